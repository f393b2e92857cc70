/*
 * Builds a report as one HTML string and puts it out only when it is complete. MakeReport checks
 * the output, reads the register, selects the picks and stops if there are none; ReportHtml then
 * sorts the picks and writes the frame around the body that the kind's own writer adds. The
 * writers get the picks through ReportInput, so the sorting has to come before it is filled.
 */
#include "exchange/make_report.h"

#include "exchange/command_output.h"
#include "exchange/register_records.h"
#include "exchange/report_kinds.h"
#include "exchange/report_page.h"

namespace {

struct KindName {
  const char* Name;
  ReportKind Kind;
  const char* Title;
};

constexpr KindName kinds[] = {
    {"groups", ReportKind::Groups, "Списки групп"},
    {"sheet", ReportKind::Sheet, "Ведомости успеваемости"},
    {"debts", ReportKind::Debts, "Задолженности"},
    {"summary", ReportKind::Summary, "Сводка"},
};

// The reference points into the static table and so outlives the call; a kind that is not listed
// gets the first entry.
const KindName& NameOf(ReportKind kind) {
  for (const KindName& k : kinds)
    if (k.Kind == kind) return k;
  return kinds[0];
}

}  // namespace

bool ParseReportKind(const std::string& word, ReportKind& kind) {
  for (const KindName& k : kinds) {
    // The match is exact, letter case included, and kind keeps its value when no name fits.
    if (word != k.Name) continue;
    kind = k.Kind;
    return true;
  }
  return false;
}

std::string ReportHtml(const std::vector<StudentRec>& records, std::vector<std::size_t> picks,
                       const ReportOptions& options) {
  // Groups together (ЭК-1 and эк-1 as one), and in each the order asked for.
  std::vector<SortField> order{SortField::GroupLetters};
  if (options.Query.Order == DefaultOrder())
    order.insert(order.end(), {SortField::SecName, SortField::Name, SortField::Patronymic});
  else
    order.insert(order.end(), options.Query.Order.begin(), options.Query.Order.end());
  // picks is this function's own copy, so sorting it leaves the caller's order alone.
  OrderRecords(records, picks, order);

  ReportFrame frame;
  frame.Title = std::string(NameOf(options.Kind).Title) + " — " + options.Query.RegisterPath;
  frame.RegisterName = options.Query.RegisterPath;
  frame.Date = options.Date;
  frame.Landscape = options.Kind == ReportKind::Sheet;
  ReportInput in{records, picks, options.Query.Select.Below, options.Query.RegisterPath};
  std::string out;
  // An estimate that spares regrowth, not a limit: 100 picks reserve 56096 bytes for a sheet and
  // 24096 for the other kinds.
  out.reserve(4096 + picks.size() * (options.Kind == ReportKind::Sheet ? 520 : 200));
  BeginReport(out, frame);
  switch (options.Kind) {
    case ReportKind::Groups:
      WriteGroupsReport(out, in);
      break;
    case ReportKind::Sheet:
      WriteSheetReport(out, in);
      break;
    case ReportKind::Debts:
      WriteDebtsReport(out, in);
      break;
    case ReportKind::Summary:
      WriteSummaryReport(out, in);
      break;
  }
  EndReport(out);
  return out;
}

int MakeReport(const ReportOptions& options, CommandIo& io) {
  // Asked first, so that a refused output ends the command before the register is read.
  if (!OutputSpared(options.Output, options.Query.RegisterPath, io)) return ExitProblems;
  std::vector<StudentRec> records;
  if (!ReadRegisterRecords(options.Query.RegisterPath, records, io,
                           IsStandardOutput(options.Output)))
    return ExitProblems;
  std::vector<std::size_t> picks = SelectRecords(records, options.Query.Select);
  if (picks.empty()) {
    io.Errors.push_back("ни одна живая запись не подходит под выбор; отчёт не составлен");
    return ExitProblems;
  }
  return PutOutput(options.Output, ReportHtml(records, std::move(picks), options), io);
}
