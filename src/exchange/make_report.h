#pragma once
#include <string>

#include "exchange/command_io.h"
#include "exchange/record_query.h"

enum class ReportKind { Groups, Sheet, Debts, Summary };

// "groups", "sheet", "debts" or "summary".
bool ParseReportKind(const std::string& word, ReportKind& kind);

struct ReportOptions {
  RecordQuery Query;  // an Order of DefaultOrder: by surname, name, patronymic in each group
  ReportKind Kind = ReportKind::Groups;
  std::string Output;  // "" or "-": standard output (CommandIo::Out)
  std::string Date;    // of issue, "25.12.2026"
};

// The printable report of the selected live records: one HTML file to
// Output. ExitProblems when no record matches, the register cannot be read
// or the file cannot be written.
int MakeReport(const ReportOptions& options, CommandIo& io);

// The HTML of the report of records, for picks in the order the report needs.
std::string ReportHtml(const std::vector<StudentRec>& records, std::vector<std::size_t> picks,
                       const ReportOptions& options);
