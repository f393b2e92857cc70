#include "exchange/mark_tally.h"
#include "exchange/record_groups.h"
#include "exchange/record_selection.h"
#include "exchange/report_kinds.h"
#include "exchange/subject_marks.h"

namespace {

// The subjects and marks a student owes, one to a line, and how many.
std::string Owed(const StudentRec& rec, std::uint8_t below, std::size_t& count) {
  SubjectMarks marks = MarksBySubject(rec);
  std::string lines;
  count = 0;
  for (int s = 1; s <= SubjectCount; ++s) {
    if (!marks.Has[s] || !IsDebt(MarkSlot{marks.Mark[s], static_cast<std::uint8_t>(s)}, below))
      continue;
    if (count++ != 0) lines += "<br>";
    lines += SubjectHtml(s) + ": " + MarkText(marks.Mark[s]);
  }
  return lines;
}

}  // namespace

void WriteDebtsReport(std::string& out, const ReportInput& in) {
  std::string rule = "долг — оценка ниже " + std::to_string(in.Below) + " или «н/а»";
  bool any = false;
  for (const std::vector<std::size_t>& group : SplitIntoGroups(in.Records, in.Picks)) {
    std::string rows;
    std::size_t students = 0, debts = 0;
    for (std::size_t i : group) {
      std::size_t count = 0;
      std::string owed = Owed(in.Records[i], in.Below, count);
      if (count == 0) continue;
      rows += "<tr><td class=\"n\">" + std::to_string(++students) + "</td><td>" +
              FullNameHtml(in.Records[i]) + "</td><td>" + owed + "</td><td class=\"num\">" +
              std::to_string(count) + "</td></tr>\n";
      debts += count;
    }
    if (students == 0) continue;
    any = true;
    out += "<section class=\"group\">\n<h1>Задолженности группы " + GroupName(in.Records, group) +
           "</h1>\n<p class=\"about\">" + GroupAbout(in.Records, group) + "; " + rule + "</p>\n";
    out +=
        "<table>\n<colgroup><col style=\"width:12mm\"><col style=\"width:70mm\"><col>"
        "<col style=\"width:20mm\"></colgroup>\n<thead><tr><th class=\"n\">№</th>"
        "<th>Фамилия, имя, отчество</th><th>Предметы и оценки</th><th class=\"num\">Долгов</th>"
        "</tr></thead>\n<tbody>\n" +
        rows +
        "</tbody>\n</table>\n<p class=\"total\">Студентов с долгами: " + std::to_string(students) +
        ", долгов: " + std::to_string(debts) + "</p>\n</section>\n";
  }
  if (!any)
    out += "<section class=\"group\">\n<h1>Задолженности</h1>\n<p>Долгов нет (" + rule +
           ").</p>\n</section>\n";
}
