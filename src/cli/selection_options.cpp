/*
 * Declares the options that pick and order records, and turns their texts into a RecordQuery.
 * CLI11 fills the strings of a SelectionArguments while parsing, and the checks refuse a bad value
 * there. QueryOf runs afterwards and converts without checking again, so it relies on those checks
 * having passed.
 */
#include "cli/selection_options.h"

#include "cli/argument_checks.h"
#include "text/cp866.h"

namespace {

// Returns an empty string for a good list, otherwise a message quoting the key that
// ParseSortFields left in bad.
std::string SortProblem(const std::string& value) {
  std::vector<SortField> fields;
  std::string bad;
  if (ParseSortFields(value, fields, bad)) return "";
  return "неизвестный ключ сортировки «" + bad + "»; ключи: " + SortFieldNames();
}

}  // namespace

// CLI11 keeps references to the fields of a, so a must outlive the parsing.
void AddSelectionOptions(CLI::App& command, SelectionArguments& a) {
  command.add_option("--group", a.Group, "только эта группа, целиком, без учёта\nрегистра")
      ->option_text("ГРУППА");
  command
      .add_option("--surname", a.Surname,
                  "фамилии с этим началом; регистр\nне важен, е и ё — одна буква")
      ->option_text("НАЧАЛО");
  command.add_option("--speciality", a.Speciality, "только специальность с этим кодом")
      ->option_text("КОД")
      ->check(ProblemCheck(FieldNumberProblem));
  command.add_option("--entered", a.Entered, "только этот год поступления")
      ->option_text("ГОД")
      ->check(ProblemCheck(FieldNumberProblem));
  command.add_flag("--debts", a.Debts, "только с долгом: оценка ниже 3\nили «не аттестован»")
      ->disable_flag_override();
  command
      .add_option("--below", a.Below,
                  "долг — оценка ниже этой, а не ниже 3\n(для --debts и в отчётах)")
      ->option_text("ОЦЕНКА")
      ->check(ProblemCheck(PassMarkProblem));
  command
      .add_option("--sort", a.Sort,
                  "порядок по ключам через запятую: number,\nsurname, name, patronymic, birth, "
                  "address,\nspeciality, group, entered")
      ->option_text("КЛЮЧИ")
      ->check(ProblemCheck(SortProblem));
}

RecordQuery QueryOf(const SelectionArguments& a, const std::string& registerPath, bool keepOrder) {
  RecordQuery q;
  q.RegisterPath = registerPath;
  // An empty text counts as an option not given and leaves the query's own default in place.
  if (!a.Group.empty()) q.Select.Group = Utf8ToCp866(a.Group);
  if (!a.Surname.empty()) q.Select.Surname = Utf8ToCp866(a.Surname);
  if (!a.Speciality.empty()) q.Select.Speciality = RecordNumberValue(a.Speciality);
  if (!a.Entered.empty()) q.Select.Entered = RecordNumberValue(a.Entered);
  q.Select.Debts = a.Debts;
  if (!a.Below.empty()) q.Select.Below = static_cast<std::uint8_t>(RecordNumberValue(a.Below));
  std::string bad;
  // The result and bad can be ignored here: SortProblem has already parsed the same text.
  if (!a.Sort.empty())
    ParseSortFields(a.Sort, q.Order, bad);
  else if (keepOrder)
    q.Order.clear();
  return q;
}
