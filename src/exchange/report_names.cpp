#include "exchange/html_text.h"
#include "exchange/report_kinds.h"
#include "register/name_with_initials.h"

std::string FullNameHtml(const StudentRec& rec) {
  std::string out;
  for (const Text& part :
       {FieldValue(rec.SecName), FieldValue(rec.Name), FieldValue(rec.Patronymic)}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    AppendHtmlText(out, part);
  }
  return out;
}

std::string ShortNameHtml(const StudentRec& rec) {
  return HtmlText(NameWithInitials(rec));
}

std::string SubjectHtml(int subject) {
  return HtmlText(Subjects[subject]);
}
