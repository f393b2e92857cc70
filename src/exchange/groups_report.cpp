/*
 * Appends one HTML section for each group that SplitIntoGroups makes of the picked records: a
 * heading, a summary line, a table of students and a total. Groups hold indexes into in.Records,
 * not records.
 */
#include "exchange/html_text.h"
#include "exchange/record_groups.h"
#include "exchange/report_kinds.h"

void WriteGroupsReport(std::string& out, const ReportInput& in) {
  for (const std::vector<std::size_t>& group : SplitIntoGroups(in.Records, in.Picks)) {
    out += "<section class=\"group\">\n<h1>Список группы " + GroupName(in.Records, group) +
           "</h1>\n<p class=\"about\">" + GroupAbout(in.Records, group) + "</p>\n";
    // The number and year columns have fixed widths; the name column takes what is left.
    out +=
        "<table>\n<colgroup><col style=\"width:12mm\"><col><col style=\"width:32mm\"></colgroup>\n"
        "<thead><tr><th class=\"n\">№</th><th>Фамилия, имя, отчество</th>"
        "<th class=\"num\">Год рождения</th></tr></thead>\n<tbody>\n";
    // Numbering restarts in each group, and the last number serves as the total.
    std::size_t n = 0;
    for (std::size_t i : group) {
      const StudentRec& rec = in.Records[i];
      AppendAll(out, "<tr><td class=\"n\">", std::to_string(++n), "</td><td>");
      AppendFullName(out, rec);
      AppendAll(out, "</td><td class=\"num\">", std::to_string(rec.Birth), "</td></tr>\n");
    }
    out += "</tbody>\n</table>\n<p class=\"total\">Всего студентов: " + std::to_string(n) +
           "</p>\n</section>\n";
  }
}
