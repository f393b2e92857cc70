#pragma once
#include <string>

// The frame of a printable report: one self-contained HTML file, UTF-8, its
// style inline, no script and nothing fetched from elsewhere. A4 with 15 mm
// margins; every page's foot holds the register's file name, the date of
// issue and the page number; a table's header comes again on every page and
// no row is cut between two pages; each group begins a page of its own.
struct ReportFrame {
  std::string Title;         // UTF-8, not yet escaped
  std::string RegisterName;  // UTF-8, not yet escaped
  std::string Date;          // "25.12.2026"
  bool Landscape = false;
};

void BeginReport(std::string& out, const ReportFrame& frame);
void EndReport(std::string& out);

// Today's date as the reports give it, "25.12.2026".
std::string IssueDate();
