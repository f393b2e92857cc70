/*
 * Judges the texts of option values and converts them. A value is handled twice: a Problem
 * function refuses a bad one during parsing, and EncodingOf or RecordNumberValue converts the text
 * once parsing is over. Both steps share ParseTableEncoding or ParseRecordNumber, so what is
 * accepted and what is read stay the same.
 */
#include "cli/argument_checks.h"

#include "exchange/export_csv.h"
#include "exchange/table_encoding.h"
#include "exchange/make_report.h"

CLI::Validator ProblemCheck(std::string (*problem)(const std::string&)) {
  // CLI11 takes an empty result as success and any other text as the error message.
  return CLI::Validator([problem](std::string& value) { return problem(value); }, "");
}

std::string SeparatorProblem(const std::string& value) {
  if (value.size() == 1 && UsableSeparator(value[0])) return "";
  return "разделитель — один знак ASCII, кроме кавычки и цифр, или табуляция";
}

std::string EncodingProblem(const std::string& value) {
  TableEncoding e = TableEncoding::Auto;
  // Other encodings parse too, so the two allowed ones are tested one by one.
  if (ParseTableEncoding(value, e) && (e == TableEncoding::Utf8 || e == TableEncoding::Cp866))
    return "";
  return "кодировка — utf-8 или cp866";
}

std::string WrittenEncodingProblem(const std::string& value) {
  TableEncoding e = TableEncoding::Auto;
  if (ParseTableEncoding(value, e) && e != TableEncoding::Utf16) return "";
  return "кодировка — utf-8, cp1251 или cp866";
}

std::string ReadEncodingProblem(const std::string& value) {
  TableEncoding e = TableEncoding::Auto;
  if (ParseTableEncoding(value, e)) return "";
  return "кодировка — utf-8, utf-16, cp1251 или cp866";
}

TableEncoding EncodingOf(const std::string& value) {
  TableEncoding e = TableEncoding::Auto;
  ParseTableEncoding(value, e);
  return e;
}

namespace {

// Decimal digits only, 0 to 65535.
bool ParseRecordNumber(const std::string& value, std::uint16_t& number) {
  if (value.empty()) return false;
  std::uint32_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
    // n was at most 65535 before this digit, so it is now at most 655359 and can't overflow,
    // however long the text.
    if (n > 65535) return false;
  }
  number = static_cast<std::uint16_t>(n);
  return true;
}

}  // namespace

std::string RecordNumberProblem(const std::string& value) {
  std::uint16_t n = 0;
  return ParseRecordNumber(value, n) ? "" : "номер записи — целое число от 0 до 65535";
}

// A text that doesn't parse gives 0, which is what Edit gets for a text field such as a surname.
std::uint16_t RecordNumberValue(const std::string& value) {
  std::uint16_t n = 0;
  ParseRecordNumber(value, n);
  return n;
}

std::string FieldNumberProblem(const std::string& value) {
  std::uint16_t n = 0;
  return ParseRecordNumber(value, n) ? "" : "значение — целое число от 0 до 65535";
}

std::string PassMarkProblem(const std::string& value) {
  std::uint16_t n = 0;
  return ParseRecordNumber(value, n) && n >= 1 && n <= 15 ? "" : "оценка — целое число от 1 до 15";
}

std::string ReportKindProblem(const std::string& value) {
  ReportKind kind;
  return ParseReportKind(value, kind) ? "" : "отчёт — groups, sheet, debts или summary";
}
