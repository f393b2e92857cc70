#include "cli/selection_options.h"

#include "cli/argument_checks.h"
#include "text/cp866.h"

namespace {

std::string SortProblem(const std::string& value) {
  std::vector<SortField> fields;
  std::string bad;
  if (ParseSortFields(value, fields, bad)) return "";
  return "неизвестный ключ сортировки «" + bad + "»; ключи: " + SortFieldNames();
}

}  // namespace

void AddSelectionOptions(CLI::App& command, SelectionArguments& a) {
  command.add_option("--group", a.Group, "только группа G, целиком, без учёта\nрегистра")
      ->option_text("G");
  command
      .add_option("--surname", a.Surname,
                  "фамилии, что начинаются с TEXT; регистр\nне важен, е и ё — одна буква")
      ->option_text("TEXT");
  command.add_option("--speciality", a.Speciality, "только специальность N")
      ->option_text("N")
      ->check(ProblemCheck(FieldNumberProblem));
  command.add_option("--entered", a.Entered, "только год поступления YEAR")
      ->option_text("YEAR")
      ->check(ProblemCheck(FieldNumberProblem));
  command.add_flag("--debts", a.Debts, "только с долгом: оценка ниже 3\nили «не аттестован»")
      ->disable_flag_override();
  command
      .add_option("--below", a.Below,
                  "долг — оценка ниже M, а не ниже 3\n(для --debts и в отчётах)")
      ->option_text("M")
      ->check(ProblemCheck(PassMarkProblem));
  command
      .add_option("--sort", a.Sort,
                  "порядок по ключам через запятую: number,\nsurname, name, patronymic, birth, "
                  "address,\nspeciality, group, entered")
      ->option_text("KEYS")
      ->check(ProblemCheck(SortProblem));
}

RecordQuery QueryOf(const SelectionArguments& a, const std::string& registerPath, bool keepOrder) {
  RecordQuery q;
  q.RegisterPath = registerPath;
  if (!a.Group.empty()) q.Select.Group = Utf8ToCp866(a.Group);
  if (!a.Surname.empty()) q.Select.Surname = Utf8ToCp866(a.Surname);
  if (!a.Speciality.empty()) q.Select.Speciality = RecordNumberValue(a.Speciality);
  if (!a.Entered.empty()) q.Select.Entered = RecordNumberValue(a.Entered);
  q.Select.Debts = a.Debts;
  if (!a.Below.empty()) q.Select.Below = static_cast<std::uint8_t>(RecordNumberValue(a.Below));
  std::string bad;
  if (!a.Sort.empty())
    ParseSortFields(a.Sort, q.Order, bad);
  else if (keepOrder)
    q.Order.clear();
  return q;
}
