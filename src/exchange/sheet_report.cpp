/*
 * Writes one section with one wide table for each group: a row per student, then rows of totals.
 * The students' rows also fill a tally per subject, and the totals are worked out from nothing
 * else, so they can come only after the last student. The tallies belong to one group and start
 * anew with the next.
 */
#include <vector>

#include "exchange/html_text.h"
#include "exchange/mark_tally.h"
#include "exchange/record_groups.h"
#include "exchange/report_kinds.h"
#include "exchange/subject_marks.h"

namespace {

// Columns are the number, the name, one per subject and the average; StudentRow and TotalsRow must
// give as many cells. The sheet's layout is fixed, so the three set widths take 53 mm and the
// subjects share the rest evenly.
void Header(std::string& out) {
  out += "<table class=\"sheet\">\n<colgroup><col style=\"width:8mm\"><col style=\"width:30mm\">";
  for (int s = 1; s <= SubjectCount; ++s) out += "<col>";
  out += "<col style=\"width:15mm\"></colgroup>\n<thead><tr><th class=\"n\">№</th><th>Студент</th>";
  for (int s = 1; s <= SubjectCount; ++s)
    out += "<th class=\"subject\">" + std::to_string(s) + ". " + SubjectHtml(s) + "</th>";
  out += "<th class=\"num\">Средний балл</th></tr></thead>\n";
}

// A row of the totals: a label, a cell per subject, the last cell.
template <typename Cell>
void TotalsRow(std::string& out, const std::string& label, Cell cell, const std::string& last) {
  // The empty first cell stands under the students' numbers and keeps the label under their names.
  out += "<tr><td></td><td>" + label + "</td>";
  for (int s = 1; s <= SubjectCount; ++s) AppendAll(out, "<td>", cell(s), "</td>");
  AppendAll(out, "<td>", last, "</td></tr>\n");
}

// A student's row; their marks go into bySubject.
void StudentRow(std::string& out, const StudentRec& rec, std::size_t n,
                MarkTally (&bySubject)[SubjectCount + 1]) {
  SubjectMarks marks = MarksBySubject(rec);
  std::uint64_t sum = 0, rated = 0;
  AppendAll(out, "<tr><td class=\"n\">", std::to_string(n), "</td><td>");
  AppendShortName(out, rec);
  out += "</td>";
  // The marks' cells are centred by the sheet's style: no class of their own.
  for (int s = 1; s <= SubjectCount; ++s) {
    out += "<td>";
    if (marks.Has[s]) {
      std::uint8_t mark = marks.Mark[s];
      out += MarkText(mark);
      AddMark(bySubject[s], mark);
      sum += mark;
      // A mark of 0 is shown and tallied but left out of the average's divisor: marks 5, 4 and 0
      // give a sum of 9 over 2 rated.
      rated += mark != 0;
    }
    out += "</td>";
  }
  AppendAll(out, "<td>", AverageText(sum, rated), "</td></tr>\n");
}

// Closes the students' tbody and opens a second one for the totals, which Sheet closes.
void Totals(std::string& out, const MarkTally (&bySubject)[SubjectCount + 1]) {
  out += "</tbody>\n<tbody class=\"totals\">\n";
  MarkTally all;
  for (int s = 1; s <= SubjectCount; ++s) AddTally(all, bySubject[s]);
  // The last cell comes from the merged tally of all subjects, not from averaging the subjects'
  // averages.
  TotalsRow(
      out, "Средний балл", [&](int s) { return AverageText(bySubject[s]); }, AverageText(all));
  // A row for each mark that the group has, the highest first, «н/а» last.
  for (int mark = 255; mark >= 0; --mark) {
    // Every byte value is tried, so any mark found in a record gets its row, and those nobody has
    // get none.
    if (all.Count[mark] == 0) continue;
    TotalsRow(
        out, mark == 0 ? "Оценок «н/а»" : "Оценок «" + std::to_string(mark) + "»",
        [&](int s) { return std::to_string(bySubject[s].Count[mark]); },
        std::to_string(all.Count[mark]));
  }
}

void Sheet(std::string& out, const ReportInput& in, const std::vector<std::size_t>& group) {
  out += "<section class=\"group\">\n<h1>Ведомость успеваемости группы " +
         GroupName(in.Records, group) + "</h1>\n<p class=\"about\">" +
         GroupAbout(in.Records, group) + "</p>\n";
  Header(out);
  out += "<tbody>\n";
  MarkTally bySubject[SubjectCount + 1];
  std::size_t n = 0;
  for (std::size_t i : group) StudentRow(out, in.Records[i], ++n, bySubject);
  Totals(out, bySubject);
  out += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

void WriteSheetReport(std::string& out, const ReportInput& in) {
  for (const std::vector<std::size_t>& group : SplitIntoGroups(in.Records, in.Picks))
    Sheet(out, in, group);
}
