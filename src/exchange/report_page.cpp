/*
 * Writes what surrounds a report's body. BeginReport leaves the body element open, the body's
 * writer appends to the same string, and EndReport closes it, so the three must run in that order.
 */
#include "exchange/report_page.h"

#include <cstdio>
#include <ctime>

#include "exchange/html_text.h"

namespace {

// The class names here are shared with the code that writes the bodies and must change together
// with it. A group breaks the page only after another group, so the first one leaves no blank
// page; td + td + td centres a sheet's cells from the third on.
constexpr const char* Style = R"(
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt; margin: 0; }
h1 { font-size: 14pt; margin: 0 0 2mm; }
h2 { font-size: 12pt; margin: 5mm 0 2mm; break-after: avoid; }
p { margin: 0 0 3mm; }
.about { color: #333; }
section.group + section.group { break-before: page; }
.block { break-inside: avoid; }
table { border-collapse: collapse; width: 100%; margin-bottom: 3mm; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
th, td { border: 0.3mm solid #555; padding: 0.8mm 1.2mm; text-align: left; vertical-align: top;
         overflow-wrap: break-word; }
th { background: #e8e8e8; font-weight: bold; }
td.n, th.n { text-align: right; width: 9mm; }
td.num, th.num { text-align: center; }
tbody.totals td { background: #f4f4f4; }
table.sheet { font-size: 8pt; table-layout: fixed; }
table.sheet th { font-size: 6pt; padding: 0.8mm 0.4mm; }
table.sheet th.subject { font-weight: normal; font-size: 5.5pt; }
table.sheet td + td + td { text-align: center; padding: 0.8mm 0.4mm; }
.total { font-weight: bold; }
svg text { font-family: inherit; }
)";

}  // namespace

void BeginReport(std::string& out, const ReportFrame& frame) {
  out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtml(out, frame.Title);
  out += "</title>\n<style>\n@page {\n  size: A4";
  out += frame.Landscape ? " landscape" : " portrait";
  out += ";\n  margin: 15mm 15mm 18mm;\n  @bottom-left { content: ";
  // This text stands inside a style rule, so it is quoted as a CSS string and not escaped as HTML.
  out += CssString(frame.RegisterName + " \u00B7 " + frame.Date);
  out +=
      "; font: 8pt sans-serif; }\n  @bottom-right { content: \"Страница \" counter(page) \" из \" "
      "counter(pages); font: 8pt sans-serif; }\n}";
  out += Style;
  out += "</style>\n</head>\n<body>\n";
}

void EndReport(std::string& out) {
  out += "</body>\n</html>\n";
}

std::string IssueDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // When localtime gives null, local stays all zeros and the date reads "00.01.1900".
  if (const std::tm* t = std::localtime(&now)) local = *t;
  char text[16];
  // Months count from 0 and years from 1900: 25, 11, 126 gives "25.12.2026". The remainders bound
  // each number's width, so the text fits its 16 bytes.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday % 100, (local.tm_mon + 1) % 100,
                (local.tm_year + 1900) % 10000);
  return text;
}
