/*
 * Writes the debts report as HTML, one section for each group in which someone owes a mark.
 * HasDebt decides whether a group and then a student appear, and AppendOwed fills the student's
 * cell by the same IsDebt test, so the two must stay alike or a listed student could show no
 * debts. When no group qualifies, a single section says that there are none.
 */
#include <algorithm>

#include "exchange/html_text.h"
#include "exchange/mark_tally.h"
#include "exchange/record_groups.h"
#include "exchange/record_selection.h"
#include "exchange/report_kinds.h"
#include "exchange/subject_marks.h"

namespace {

// The subjects and marks a student owes, one to a line; how many.
std::size_t AppendOwed(std::string& out, const StudentRec& rec, std::uint8_t below) {
  SubjectMarks marks = MarksBySubject(rec);
  std::size_t count = 0;
  for (int s = 1; s <= SubjectCount; ++s) {
    if (!marks.Has[s] || !IsDebt(MarkSlot{marks.Mark[s], static_cast<std::uint8_t>(s)}, below))
      continue;
    // The break goes before every debt but the first: three debts give two breaks and a count of
    // 3.
    if (count++ != 0) out += "<br>";
    AppendAll(out, SubjectHtml(s), ": ", MarkText(marks.Mark[s]));
  }
  return count;
}

bool HasDebt(const StudentRec& rec, std::uint8_t below) {
  SubjectMarks marks = MarksBySubject(rec);
  for (int s = 1; s <= SubjectCount; ++s)
    if (marks.Has[s] && IsDebt(MarkSlot{marks.Mark[s], static_cast<std::uint8_t>(s)}, below))
      return true;
  return false;
}

}  // namespace

void WriteDebtsReport(std::string& out, const ReportInput& in) {
  std::string rule = "долг — оценка ниже " + std::to_string(in.Below) + " или «н/а»";
  bool any = false;
  for (const std::vector<std::size_t>& group : SplitIntoGroups(in.Records, in.Picks)) {
    // Asked before the heading is written, because text is only ever appended to out and an empty
    // section could not be taken back.
    if (std::none_of(group.begin(), group.end(),
                     [&](std::size_t i) { return HasDebt(in.Records[i], in.Below); }))
      continue;
    any = true;
    AppendAll(out, "<section class=\"group\">\n<h1>Задолженности группы ",
              GroupName(in.Records, group), "</h1>\n<p class=\"about\">",
              GroupAbout(in.Records, group), "; ", rule, "</p>\n");
    out +=
        "<table>\n<colgroup><col style=\"width:12mm\"><col style=\"width:70mm\"><col>"
        "<col style=\"width:20mm\"></colgroup>\n<thead><tr><th class=\"n\">№</th>"
        "<th>Фамилия, имя, отчество</th><th>Предметы и оценки</th><th class=\"num\">Долгов</th>"
        "</tr></thead>\n<tbody>\n";
    // Both start anew for each group, so the row numbers do too.
    std::size_t students = 0, debts = 0;
    for (std::size_t i : group) {
      const StudentRec& rec = in.Records[i];
      if (!HasDebt(rec, in.Below)) continue;
      // Counted after students without debts are skipped, so the numbers have no gaps. Two
      // students owing 3 and 2 marks end as 2 students and 5 debts.
      AppendAll(out, "<tr><td class=\"n\">", std::to_string(++students), "</td><td>");
      AppendFullName(out, rec);
      out += "</td><td>";
      std::size_t count = AppendOwed(out, rec, in.Below);
      AppendAll(out, "</td><td class=\"num\">", std::to_string(count), "</td></tr>\n");
      debts += count;
    }
    AppendAll(out, "</tbody>\n</table>\n<p class=\"total\">Студентов с долгами: ",
              std::to_string(students), ", долгов: ", std::to_string(debts), "</p>\n</section>\n");
  }
  // Also reached when there was no group at all, so the report is never blank.
  if (!any)
    AppendAll(out, "<section class=\"group\">\n<h1>Задолженности</h1>\n<p>Долгов нет (", rule,
              ").</p>\n</section>\n");
}
