/*
 * Builds the HTML-ready names of students and subjects that the report bodies put in as they
 * stand.
 */
#include <array>

#include "exchange/html_text.h"
#include "exchange/report_kinds.h"
#include "register/name_with_initials.h"

void AppendFullName(std::string& out, const StudentRec& rec) {
  bool first = true;
  for (const Text& part :
       {FieldValue(rec.SecName), FieldValue(rec.Name), FieldValue(rec.Patronymic)}) {
    // Skipped before the space is added, so a missing part leaves no double or trailing blank.
    if (part.empty()) continue;
    if (!first) out += ' ';
    AppendHtmlText(out, part);
    first = false;
  }
}

void AppendShortName(std::string& out, const StudentRec& rec) {
  AppendHtmlText(out, NameWithInitials(rec));
}

const std::string& SubjectHtml(int subject) {
  // Escaped once, at the first call; subject must be 1..SubjectCount, entry 0 stays empty.
  static const std::array<std::string, SubjectCount + 1> names = [] {
    std::array<std::string, SubjectCount + 1> n;
    for (int s = 1; s <= SubjectCount; ++s) n[s] = HtmlText(Subjects[s]);
    return n;
  }();
  return names[subject];
}
