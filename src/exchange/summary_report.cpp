/*
 * Writes a single section about all the selected records. One pass over the picks fills the counts
 * by speciality and year and a tally of marks per subject, which feed the opening line, the count
 * tables, the subjects' table and the chart. The groups' table goes over the records again, since
 * it needs tallies of its own for each group.
 */
#include <map>

#include "exchange/html_text.h"
#include "exchange/mark_chart.h"
#include "exchange/mark_tally.h"
#include "exchange/record_groups.h"
#include "exchange/report_kinds.h"
#include "exchange/subject_marks.h"

namespace {

// Adds to what bySubject already holds, so the same function serves a whole selection or one
// group; a subject without a mark adds nothing.
void AddMarks(const StudentRec& rec, MarkTally (&bySubject)[SubjectCount + 1]) {
  SubjectMarks marks = MarksBySubject(rec);
  for (int s = 1; s <= SubjectCount; ++s)
    if (marks.Has[s]) AddMark(bySubject[s], marks.Mark[s]);
}

// The map keeps its keys sorted, so the rows come in ascending order of value. title and what go
// into the page unescaped and must be fit for HTML already.
void CountTable(std::string& out, const char* title, const char* what,
                const std::map<std::uint16_t, std::size_t>& counts) {
  out += "<div class=\"block\">\n<h2>" + std::string(title) + "</h2>\n<table>\n<thead><tr><th>" +
         what + "</th><th class=\"num\">Студентов</th></tr></thead>\n<tbody>\n";
  for (const auto& [value, count] : counts)
    out += "<tr><td>" + std::to_string(value) + "</td><td class=\"num\">" + std::to_string(count) +
           "</td></tr>\n";
  out += "</tbody>\n</table>\n</div>\n";
}

void GroupsTable(std::string& out, const ReportInput& in) {
  // Unlike the other tables this one has no block around it, so a long list of groups may run over
  // several pages.
  out +=
      "<h2>Группы</h2>\n<table>\n<thead><tr><th>Группа</th><th class=\"num\">Студентов</th>"
      "<th class=\"num\">Средний балл</th></tr></thead>\n<tbody>\n";
  for (const std::vector<std::size_t>& group : SplitIntoGroups(in.Records, in.Picks)) {
    MarkTally marks[SubjectCount + 1];
    for (std::size_t i : group) AddMarks(in.Records[i], marks);
    MarkTally groupAll;
    // The group's average is taken over the marks of all its subjects merged into one tally.
    for (int s = 1; s <= SubjectCount; ++s) AddTally(groupAll, marks[s]);
    out += "<tr><td>" + GroupName(in.Records, group) + "</td><td class=\"num\">" +
           std::to_string(group.size()) + "</td><td class=\"num\">" + AverageText(groupAll) +
           "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void SubjectsTable(std::string& out, const MarkTally (&bySubject)[SubjectCount + 1],
                   const std::vector<int>& present) {
  out +=
      "<div class=\"block\">\n<h2>Предметы</h2>\n<table>\n<colgroup><col style=\"width:70mm\">"
      "</colgroup>\n<thead><tr><th>Предмет</th><th class=\"num\">Оценок</th>"
      "<th class=\"num\">Средний балл</th>";
  // The heads and the cells of each row walk the same list in the same order, which keeps every
  // count under its mark.
  for (int mark : present)
    out += "<th class=\"num\">«" + MarkText(static_cast<std::uint8_t>(mark)) + "»</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (int s = 1; s <= SubjectCount; ++s) {
    // Marks of 0 count as given too: three marks of 5, one of 4 and two of 0 make 6.
    std::uint64_t given = 0;
    for (std::uint32_t c : bySubject[s].Count) given += c;
    out += "<tr><td>" + std::to_string(s) + ". " + SubjectHtml(s) + "</td><td class=\"num\">" +
           std::to_string(given) + "</td><td class=\"num\">" + AverageText(bySubject[s]) + "</td>";
    for (int mark : present)
      out += "<td class=\"num\">" + std::to_string(bySubject[s].Count[mark]) + "</td>";
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n";
}

}  // namespace

void WriteSummaryReport(std::string& out, const ReportInput& in) {
  std::map<std::uint16_t, std::size_t> bySpeciality, byYear;
  MarkTally bySubject[SubjectCount + 1];
  for (std::size_t i : in.Picks) {
    // By value: the fields of the packed record bind no reference.
    ++bySpeciality[std::uint16_t{in.Records[i].Speciality}];
    ++byYear[std::uint16_t{in.Records[i].Enter}];
    AddMarks(in.Records[i], bySubject);
  }
  MarkTally all;
  // Only after the loop over the picks are the tallies complete and fit to be merged.
  for (int s = 1; s <= SubjectCount; ++s) AddTally(all, bySubject[s]);
  out += "<section>\n<h1>Сводка по базе ";
  AppendHtml(out, in.RegisterName);
  out += "</h1>\n<p class=\"about\">Студентов: " + std::to_string(in.Picks.size()) +
         "; средний балл: " + AverageText(all) + "</p>\n";
  CountTable(out, "Студенты по специальностям", "Специальность", bySpeciality);
  CountTable(out, "Студенты по годам поступления", "Год поступления", byYear);
  GroupsTable(out, in);
  // Found once and handed to both the table and the chart, so that they work from the same list of
  // marks.
  std::vector<int> present = MarksPresent(bySubject);
  SubjectsTable(out, bySubject, present);
  out += "<h2>Оценки по предметам</h2>\n";
  AppendMarkChart(out, bySubject, present);
  out += "</section>\n";
}
