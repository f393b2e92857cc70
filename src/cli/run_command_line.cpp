/*
 * Defines the commands and their options, parses the words and runs the command chosen.
 * RunCommandLine calls RunCommand, whose ParseAndRun fills one Arguments through the parser,
 * refuses combinations that the parser doesn't check, and lets Run copy the values into the
 * options of the function that does the work. Results travel in CommandIo: text in Out or through
 * Sink, messages in Errors, the form of the output in Kind. The options are bound to the fields of
 * Arguments by reference, so these hold the user's values only after parsing.
 */
#include "cli/run_command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <new>

#include "cli/argument_checks.h"
#include "cli/bash_completion.h"
#include "cli/command_help.h"
#include "cli/message_line.h"
#include "cli/selection_options.h"
#include "cli/usage_error.h"
#include "exchange/check_register.h"
#include "exchange/edit_record.h"
#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "exchange/list_records.h"
#include "exchange/make_report.h"
#include "exchange/marks_sheet.h"
#include "exchange/report_page.h"
#include "exchange/regroup.h"
#include "exchange/show_record.h"
#include "exchange/undelete_record.h"
#include "os/file_exists.h"
#include "os/file_layer.h"
#include "os/output_kind.h"
#include "register/student_rec.h"
#include "text/cp866.h"
#include "version.h"

namespace {

// Everything the command line can hold; each command reads its part.
struct Arguments {
  // Bound to -f of the program and of every command, so the option may stand before or after the
  // command's name.
  std::string File = RegisterNameUtf8;
  bool Excel = false;
  // One byte when given; empty means the default, which depends on the command and on --excel.
  std::string Separator;
  std::string Encoding;  // "": utf-8 for what is written, found from the file for what is read
  bool Deleted = false;
  bool Raw = false;
  std::string Output;
  bool DryRun = false;
  bool Force = false;
  std::string Input;
  // Kept as text so that the check can word its refusal in Russian; RecordNumberValue converts it
  // later.
  std::string Number;
  SelectionArguments Select;
  // Indexed like EditableFields. An empty entry doesn't tell an option left out from one given as
  // "", so Edit asks the parser which were typed.
  std::string Fields[EditableFieldCount];  // edit's new values
  std::string Kind;
  bool New = false, SkipDuplicates = false, AllowDuplicates = false;
  bool Csv = false;
  std::string OldGroup, NewGroup;
};

void AddFileOption(CLI::App& app, Arguments& a) {
  app.add_option("-f,--file", a.File, "файл базы; без него qorvan.dat\nтекущего каталога")
      ->option_text("БАЗА");
}

// otherwise ends the help text with the default of the command at hand, such as a comma for
// export.
void AddSeparatorOption(CLI::App& app, Arguments& a, const std::string& otherwise) {
  app.add_option("--separator", a.Separator, "разделитель ячеек; без него " + otherwise)
      ->option_text("ЗНАК")
      ->check(ProblemCheck(SeparatorProblem));
}

void AddWrittenEncodingOption(CLI::App& app, Arguments& a) {
  app.add_option("--encoding", a.Encoding, "кодировка: utf-8 (без него), cp1251\nили cp866")
      ->option_text("utf-8|cp1251|cp866")
      ->check(ProblemCheck(WrittenEncodingProblem));
}

void AddReadEncodingOption(CLI::App& app, Arguments& a) {
  app.add_option("--encoding", a.Encoding,
                 "кодировка файла; без него — по метке\nпорядка байтов или по тексту")
      ->option_text("utf-8|utf-16|cp1251|cp866")
      ->check(ProblemCheck(ReadEncodingProblem));
}

// CLI11 would otherwise accept a value on a flag, such as --raw=false; here a flag is either
// present or not.
void AddFlag(CLI::App& app, const std::string& name, bool& value, const std::string& what) {
  app.add_flag(name, value, what)->disable_flag_override();
}

// A command that writes refuses a register whose records fail the format checks.
void AddForceFlag(CLI::App& app, Arguments& a) {
  AddFlag(app, "--force", a.Force, "писать и в файл, который не похож\nна файл базы");
}

// Binds the options to the fields of a, which must therefore outlive the parsing. Commands may
// share a field, as import and marks share Input. The order of definition is also the order of the
// commands in the completion script.
void DefineCommands(CLI::App& app, Arguments& a) {
  app.description("qorvan — картотека студентов факультета в одном файле, qorvan.dat.");
  // CLI11 copies these defaults to a subcommand when it is created and applies them to options
  // added afterwards, so they have to be set before the definitions below.
  app.option_defaults()->group("Параметры");
  // A later value of an option replaces an earlier one, as usual for commands.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_help_flag("-h,--help", "эта справка; qorvan КОМАНДА --help —\nсправка о команде")
      ->group("Параметры");
  app.set_version_flag("-V,--version", std::string("qorvan ") + QORVAN_VERSION, "версия программы")
      ->group("Параметры");
  // Words that no option takes are reported by the command line itself, in Russian.
  app.allow_extras();
  // The parser's own reading of "/x" on Windows would take every path that
  // starts with a slash for an option; WindowsWords reads them instead.
  app.allow_windows_style_options(false);
  AddFileOption(app, a);
  app.footer(
      "Команды работают с файлом qorvan.dat текущего каталога или с файлом -f БАЗА.\n"
      "Результат пишется в стандартный вывод, сообщения — в стандартный поток ошибок.\n"
      "Код выхода: 0 — успешно; 1 — команда нашла ошибки или отказала;\n"
      "2 — ошибка в командной строке (у check также: файл не прочитать).");

  // The names given here are compared as texts in Run, OutputOf and ParseAndRun, so a command
  // renamed here has to be renamed there too.
  CLI::App* exp = app.add_subcommand(
      "export", "все записи, кроме удалённых, — в таблицу CSV:\nстрока заголовка, затем по строке на запись");
  AddFileOption(*exp, a);
  AddFlag(*exp, "--excel", a.Excel, "для электронной таблицы: UTF-8 с пометкой,\nпо которой она узнаёт кодировку, и «;»");
  AddSeparatorOption(*exp, a, "«,»");
  AddWrittenEncodingOption(*exp, a);
  AddFlag(*exp, "--raw", a.Raw,
          "тексты как в базе, без апострофа перед\nначалом, похожим на формулу (=, +, -, @)");
  AddFlag(*exp, "--deleted", a.Deleted,
          "и удалённые записи, с первым столбцом\n«Удалена» (да/нет)");
  AddSelectionOptions(*exp, a.Select);
  exp->add_option("ФАЙЛ", a.Output, "файл CSV; без него или «-» —\nстандартный вывод");
  exp->footer("Пример: qorvan export --excel студенты.csv");

  CLI::App* imp = app.add_subcommand(
      "import",
      "добавить записи из файла CSV в виде, который\nпишет export; при любой ошибке "
      "в файле\nне добавляется ничего");
  AddFileOption(*imp, a);
  AddFlag(*imp, "--dry-run", a.DryRun, "только проверить файл, ничего не записывая");
  AddFlag(*imp, "--raw", a.Raw,
          "тексты как в файле: апостроф, который export\nставит перед формулой, не убирается");
  AddForceFlag(*imp, a);
  AddSeparatorOption(*imp, a, "«,», «;» или табуляция\nпо строке заголовка");
  AddReadEncodingOption(*imp, a);
  AddFlag(*imp, "--new", a.New, "начать новую базу, если файла базы нет");
  AddFlag(*imp, "--skip-duplicates", a.SkipDuplicates,
          "студентов, что уже есть в базе или выше\nв файле, пропустить, остальных добавить");
  AddFlag(*imp, "--allow-duplicates", a.AllowDuplicates, "добавить и повторы");
  imp->add_option("ФАЙЛ", a.Input, "файл CSV с новыми студентами")->required();
  imp->footer("Пример: qorvan import --dry-run новые.csv && qorvan import новые.csv");

  CLI::App* chk = app.add_subcommand(
      "check", "проверить формат базы: по строке на ошибку,\nзатем итог; ничего не записывает");
  AddFileOption(*chk, a);
  chk->footer("Пример: qorvan check -f копия.dat");

  CLI::App* und = app.add_subcommand(
      "undelete", "вернуть удалённую запись с номером НОМЕР\nи показать её строку таблицы");
  AddFileOption(*und, a);
  AddForceFlag(*und, a);
  und->add_option("НОМЕР", a.Number, "номер записи")
      ->required()
      ->check(ProblemCheck(RecordNumberProblem));
  und->footer("Пример: qorvan undelete 17");

  CLI::App* list =
      app.add_subcommand("list",
                         "записи по выбору, кроме удалённых, — таблицей:\nномер, фамилия с инициалами, группа, "
                         "специальность,\nгод поступления; в конце «найдено:» и их число");
  AddFileOption(*list, a);
  AddSelectionOptions(*list, a.Select);
  list->footer(
      "Без --sort: по группе, затем по фамилии, имени, отчеству.\n"
      "Код выхода, как у grep: 0 — записи нашлись, 1 — не нашлось ни одной.\n"
      "Пример: qorvan list --surname петров");

  CLI::App* show = app.add_subcommand("show", "карточка и оценки записи\nс номером НОМЕР");
  AddFileOption(*show, a);
  show->add_option("НОМЕР", a.Number, "номер записи")
      ->required()
      ->check(ProblemCheck(RecordNumberProblem));
  // The shared helpers don't fit here: show takes two encodings only, and giving the option also
  // turns its output from text into data, as OutputOf decides.
  show->add_option("--encoding", a.Encoding,
                   "кодировка файла: utf-8 (с пометкой, по которой\nБлокнот узнаёт кодировку) или cp866")
      ->option_text("utf-8|cp866")
      ->check(ProblemCheck(EncodingProblem));
  show->footer("Пример: qorvan show 17; в файл: qorvan show 17 --encoding utf-8 > карточка.txt");

  CLI::App* edit = app.add_subcommand(
      "edit", "изменить поля записи с номером НОМЕР;\nномер и оценки остаются");
  AddFileOption(*edit, a);
  // Makes one option for each entry of EditableFields. Edit and AnyFieldGiven look the options up
  // by the same names, built from the same table.
  for (int i = 0; i < EditableFieldCount; ++i) {
    const EditableField& f = EditableFields[i];
    // The labels are stored in code page 866 while the help is UTF-8. The text from the colon on
    // is cut off; without a colon, find gives npos and the whole label stays.
    std::string label = Cp866ToUtf8(FieldLabels().*f.Label);
    label = label.substr(0, label.find(':'));
    // Capacity 0 marks a numeric field, whose range the parser checks. For a text the capacity is
    // only mentioned in the help, and no check is attached to the option.
    if (f.Capacity == 0) {
      edit->add_option(std::string("--") + f.Option, a.Fields[i], label + ", от 0 до 65535")
          ->option_text("ЧИСЛО")
          ->check(ProblemCheck(FieldNumberProblem));
    } else {
      edit->add_option(std::string("--") + f.Option, a.Fields[i],
                       label + ", до " + std::to_string(f.Capacity) + " знаков")
          ->option_text("ТЕКСТ");
    }
  }
  AddFlag(*edit, "--dry-run", a.DryRun, "только показать изменения, ничего не записывая");
  AddForceFlag(*edit, a);
  edit->add_option("НОМЕР", a.Number, "номер записи")
      ->required()
      ->check(ProblemCheck(RecordNumberProblem));
  edit->footer("Пример: qorvan edit 17 --surname Петрова --address \"Тверь, ул. Мира 3\"");

  CLI::App* report = app.add_subcommand(
      "report", "отчёт для печати из любого браузера:\nодин файл HTML, A4, по группе на страницу");
  AddFileOption(*report, a);
  AddSelectionOptions(*report, a.Select);
  // CLI11 fills positionals in the order of their definition, so the kind has to be added before
  // the output file.
  report
      ->add_option("ВИД", a.Kind,
                   "groups — списки групп; sheet — ведомости;\n"
                   "debts — задолженности; summary — сводка")
      ->required()
      ->check(ProblemCheck(ReportKindProblem));
  AddFlag(*report, "--csv", a.Csv,
          "ведомость (sheet) — таблицей CSV для\nпреподавателя: номер, ФИО, оценки");
  // This option, the separator and the encoding belong to --csv; ParseAndRun refuses them for a
  // report without it.
  AddFlag(*report, "--excel", a.Excel, "с --csv: для электронной таблицы, как у export");
  AddSeparatorOption(*report, a, "«,»; с --csv");
  AddWrittenEncodingOption(*report, a);
  report->add_option("ФАЙЛ", a.Output, "файл HTML (с --csv — CSV); без него\nили «-» — стандартный вывод");
  report->footer(
      "В каждой группе — по фамилии, имени, отчеству, если не дан --sort.\n"
      "Пример: qorvan report sheet --group ЭК-11 ведомость.html\n"
      "Ведомость для преподавателя: qorvan report sheet --group ЭК-11 --csv --excel в.csv");
  CLI::App* marks = app.add_subcommand(
      "marks", "записать оценки из ведомости преподавателя:\nтаблицы, которую пишет report sheet --csv");
  AddFileOption(*marks, a);
  AddFlag(*marks, "--dry-run", a.DryRun, "только показать, какие оценки изменятся");
  AddSeparatorOption(*marks, a, "«,», «;» или табуляция\nпо строке заголовка");
  AddReadEncodingOption(*marks, a);
  AddForceFlag(*marks, a);
  marks->add_option("ФАЙЛ", a.Input, "ведомость CSV с оценками")->required();
  marks->footer("Пример: qorvan marks --dry-run ведомость.csv && qorvan marks ведомость.csv");

  CLI::App* reg = app.add_subcommand(
      "regroup", "перевести все записи группы СТАРАЯ\nв группу НОВАЯ (например, на следующий курс)");
  AddFileOption(*reg, a);
  AddFlag(*reg, "--dry-run", a.DryRun, "только сказать, сколько записей перешло бы");
  AddForceFlag(*reg, a);
  reg->add_option("СТАРАЯ", a.OldGroup, "группа сейчас; регистр букв и ё/е не важны")->required();
  reg->add_option("НОВАЯ", a.NewGroup, "новая группа, до 10 знаков")->required();
  reg->footer("Пример: qorvan regroup --dry-run ЭК-11 ЭК-21 && qorvan regroup ЭК-11 ЭК-21");

  // Reaches the commands that exist by now, so it has to stay after the last add_subcommand.
  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group("Команды");
    sub->set_help_flag("-h,--help", "эта справка")->group("Параметры");
  }
}

// The command being parsed: the innermost one chosen so far.
const CLI::App& CurrentCommand(const CLI::App& app) {
  // Without an argument CLI11 returns the commands found by the parse, not all those defined. A
  // command enters that list when its name is read, so this also works after an error in its
  // options.
  std::vector<CLI::App*> chosen = app.get_subcommands();
  return chosen.empty() ? app : *chosen.front();
}

// Puts the message first and the hint after it, worded for the command chosen so far, and returns
// the code for the caller to pass on.
int UsageError(const CLI::App& app, const CommandHelp& help, const std::string& message,
               CommandIo& io) {
  io.Errors.push_back(message);
  for (std::string& line : UsageHint(CurrentCommand(app), help)) io.Errors.push_back(line);
  return ExitUsage;
}

// The options of export that a table file of the register takes.
ExportOptions TableOptions(const Arguments& a) {
  ExportOptions options;
  options.RegisterPath = a.File;
  options.Output = a.Output;
  options.Bom = a.Excel;
  // --excel means ';', but a separator given as well wins.
  options.Separator = !a.Separator.empty() ? a.Separator[0] : a.Excel ? ';' : ',';
  // Without an encoding both flags are false, which stands for UTF-8.
  options.Cp866 = EncodingOf(a.Encoding) == TableEncoding::Cp866;
  options.Cp1251 = EncodingOf(a.Encoding) == TableEncoding::Cp1251;
  return options;
}

int Export(const Arguments& a, CommandIo& io) {
  ExportOptions options = TableOptions(a);
  options.Deleted = a.Deleted;
  options.Raw = a.Raw;
  // Selected records only; in the register's order unless --sort is given.
  RecordQuery query = QueryOf(a.Select, a.File, true);
  options.Select = query.Select;
  options.Order = query.Order;
  return ExportRegister(options, io);
}

int Import(const Arguments& a, CommandIo& io) {
  ImportOptions options;
  options.RegisterPath = a.File;
  options.Input = a.Input;
  options.DryRun = a.DryRun;
  options.Raw = a.Raw;
  options.Force = a.Force;
  // 0 leaves the separator to be found from the header line.
  options.Separator = a.Separator.empty() ? 0 : a.Separator[0];
  options.Encoding = EncodingOf(a.Encoding);
  options.New = a.New;
  // Refusing is the default. ParseAndRun has already turned away the two flags together, so the
  // order of these tests decides nothing.
  options.Duplicates = a.SkipDuplicates    ? DuplicateRule::Skip
                       : a.AllowDuplicates ? DuplicateRule::Allow
                                           : DuplicateRule::Refuse;
  return ImportRegister(options, io);
}

int Edit(const CLI::App& command, const Arguments& a, CommandIo& io) {
  EditOptions options;
  options.RegisterPath = a.File;
  options.Number = RecordNumberValue(a.Number);
  options.DryRun = a.DryRun;
  options.Force = a.Force;
  for (int i = 0; i < EditableFieldCount; ++i) {
    // count tells whether the option was typed: --address "" is a change to an empty text, while
    // an option left out is no change.
    if (command.get_option(std::string("--") + EditableFields[i].Option)->count() == 0) continue;
    // The value goes along both as text and as a number; for a text that is no number, the number
    // is 0.
    options.Changes.push_back({i, a.Fields[i], RecordNumberValue(a.Fields[i])});
  }
  return EditRecord(options, io);
}

// Makes the same test as Edit, so a command line that passes here gives Edit at least one change.
bool AnyFieldGiven(const CLI::App& edit) {
  for (const EditableField& f : EditableFields)
    if (edit.get_option(std::string("--") + f.Option)->count() > 0) return true;
  return false;
}

int Report(const Arguments& a, CommandIo& io) {
  // The kind isn't looked at on this path, because ParseAndRun lets --csv through only with the
  // kind sheet.
  if (a.Csv) {
    // The teacher's sheet, in the report's order.
    ExportOptions sheet = TableOptions(a);
    sheet.Sheet = true;
    RecordQuery query = QueryOf(a.Select, a.File);
    sheet.Select = query.Select;
    sheet.Order = query.Order;
    return ExportRegister(sheet, io);
  }
  ReportOptions options;
  options.Query = QueryOf(a.Select, a.File);
  // The result can be ignored: the parser's check has already accepted this text with the same
  // function.
  ParseReportKind(a.Kind, options.Kind);
  options.Output = a.Output;
  options.Date = IssueDate();
  return MakeReport(options, io);
}

bool EncodingGiven(const CLI::App& command) {
  // This lookup gives null for a command that has no such option, where get_option would throw.
  const CLI::Option* encoding = command.get_option_no_throw("--encoding");
  return encoding != nullptr && encoding->count() > 0;
}

// The card as the text of the console, or, with an encoding given, as a file
// in it: UTF-8 with its byte order mark (by which Notepad knows it) or code
// page 866.
int Show(const CLI::App& command, const Arguments& a, CommandIo& io) {
  int code = ShowRecord(a.File, RecordNumberValue(a.Number), io);
  // An empty output stays empty, so that no file is made of a byte order mark alone. The
  // conversion needs the whole card in Out and therefore follows ShowRecord.
  if (!EncodingGiven(command) || io.Out.empty()) return code;
  if (EncodingOf(a.Encoding) == TableEncoding::Cp866) {
    io.Out = Utf8ToCp866(io.Out);
  } else {
    io.Out.insert(0, "\xEF\xBB\xBF");
  }
  return code;
}

// What a command writes on standard output: text for a person, or data
// (tables and reports), whose bytes no front end may change. The encoding
// of show's output, when the user gives it, makes it data too (import's
// is that of the file it reads).
OutputKind OutputOf(const CLI::App& command) {
  const std::string& name = command.get_name();
  if (name == "show") return EncodingGiven(command) ? OutputKind::Data : OutputKind::HumanText;
  // A name not listed counts as data, as export and report do, so a new command that writes for
  // people has to be added here.
  for (const char* text : {"check", "edit", "import", "list", "marks", "regroup", "undelete"})
    if (name == text) return OutputKind::HumanText;
  return OutputKind::Data;
}

// The last line takes any name that the tests above leave over, which among the defined commands
// is undelete. A new command needs its own test before it.
int Run(const CLI::App& command, const Arguments& a, CommandIo& io) {
  const std::string& name = command.get_name();
  if (name == "export") return Export(a, io);
  if (name == "import") return Import(a, io);
  if (name == "check") return CheckRegister(a.File, io);
  if (name == "list") return ListRecords(QueryOf(a.Select, a.File), io);
  if (name == "show") return Show(command, a, io);
  if (name == "edit") return Edit(command, a, io);
  if (name == "report") return Report(a, io);
  // These values are passed by position, so their order has to match the fields of the options
  // type: register, sheet, dry run, separator, encoding, force.
  if (name == "marks")
    return StoreSheetMarks({a.File, a.Input, a.DryRun, a.Separator.empty() ? '\0' : a.Separator[0],
                            EncodingOf(a.Encoding), a.Force},
                           io);
  if (name == "regroup") return Regroup({a.File, a.OldGroup, a.NewGroup, a.DryRun, a.Force}, io);
  return UndeleteRecord(a.File, RecordNumberValue(a.Number), a.Force, io);
}

// Takes a slash followed by letters or question marks alone: "/f" and "/help" count, but
// "/dev/null" doesn't because of its second slash, nor does "/a.csv" because of its dot. A lone
// "/" is no option either.
bool IsSlashOption(const std::string& word) {
  if (word.size() < 2 || word[0] != '/') return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    char c = word[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '?')) return false;
  }
  return true;
}

// The words in Windows' style: "/?" is --help; the first "/x" that is no file
// is an unknown option, reported for the command given before it.
int WindowsWords(CLI::App& app, const CommandHelp& help, std::vector<std::string>& words, CommandIo& io) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Replaced before the test below, which then passes the word over because it no longer starts
    // with a slash.
    if (words[i] == "/?") words[i] = "--help";
    if (!IsSlashOption(words[i]) || FilePathExists(words[i])) continue;
    try {
      // Parses just the words before this one, to learn which command the hint should be about.
      // The parser wants them last first, hence the reverse range: for "export /x" and i = 1 it
      // holds export alone. The values stored on the way don't matter, as this path ends in a
      // usage error.
      app.parse(std::vector<std::string>(words.rend() - static_cast<std::ptrdiff_t>(i), words.rend()));
    } catch (const CLI::Error&) {
      // Only the command chosen so far counts.
    }
    return UsageError(app, help, "неизвестный параметр «" + words[i] + "»", io);
  }
  return ExitOk;
}

// Defines, parses, checks combinations and then runs. No command starts until all checks have
// passed, so a usage error leaves the register as it was.
int ParseAndRun(std::vector<std::string> args, WordStyle style, CommandIo& io) {
  auto help = std::make_shared<CommandHelp>();
  CLI::App app("", "qorvan");
  // Set before the commands are defined, since in CLI11 a subcommand takes over its parent's
  // formatter when it is created.
  app.formatter(help);
  Arguments a;
  DefineCommands(app, a);
  // Not in the help: the build writes the shell's completion script with it.
  if (args.size() == 1 && args[0] == "--bash-completion") {
    // The script comes from the definitions alone, so this needs no parsing; the parser itself
    // doesn't know the option.
    io.Out = BashCompletion(app);
    io.Kind = OutputKind::Data;
    return ExitOk;
  }
  if (style == WordStyle::Windows) {
    // args may be changed here, as "/?" has to become --help before the parser sees it.
    int code = WindowsWords(app, *help, args, io);
    if (code != ExitOk) return code;
  }
  // In CLI11 the calls for help and version are parse errors too, so their handlers have to stand
  // before the general one.
  try {
    // The parser takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Without a command the help expands every command in full. After a command, CLI11 passes the
    // request on to it, and only its own help is shown.
    bool whole = app.get_subcommands().empty();
    io.Out = app.help("", whole ? CLI::AppFormatMode::All : CLI::AppFormatMode::Normal);
    return ExitOk;
  } catch (const CLI::CallForVersion& e) {
    // CLI11 delivers the text given to set_version_flag as the message of this exception.
    io.Out = std::string(e.what()) + "\n";
    return ExitOk;
  } catch (const CLI::ParseError& e) {
    return UsageError(app, *help, ParseErrorMessage(CurrentCommand(app), e), io);
  }
  const CLI::App& command = CurrentCommand(app);
  // Words left over may be held by the program or by the command, so both are asked, the program
  // first. If no command was chosen, both pointers are the same and the second round finds nothing
  // new. The cast gives the list one element type.
  for (const CLI::App* c : {static_cast<const CLI::App*>(&app), &command}) {
    std::string extras = ExtrasMessage(*c);
    if (!extras.empty()) return UsageError(app, *help, extras, io);
  }
  // Tested after the leftover words, so that a mistyped command is reported as an unknown word and
  // not as a missing command.
  if (&command == &app) return UsageError(app, *help, "не указана команда", io);
  if (command.get_name() == "edit" && !AnyFieldGiven(command))
    return UsageError(app, *help, "не указано ни одного поля для изменения", io);
  if (command.get_name() == "report" && !a.Csv &&
      (a.Excel || !a.Separator.empty() || !a.Encoding.empty())) {
    return UsageError(app, *help, "--excel, --separator и --encoding отчёт берёт только с --csv",
                      io);
  }
  if (command.get_name() == "report" && a.Csv && a.Kind != "sheet")
    return UsageError(app, *help, "таблицей CSV (--csv) бывает только ведомость: report sheet --csv",
                      io);
  // Both flags stay false for commands that don't define them, so the command's name needn't be
  // tested.
  if (a.SkipDuplicates && a.AllowDuplicates)
    return UsageError(app, *help, "--skip-duplicates и --allow-duplicates не сочетаются", io);
  // --excel with utf-8 says the same thing twice and is accepted; with cp1251 or cp866 it is
  // refused, because the mark that --excel asks for belongs to UTF-8.
  if (a.Excel && !a.Encoding.empty() && EncodingOf(a.Encoding) != TableEncoding::Utf8)
    return UsageError(app, *help, "--excel пишет UTF-8 и не сочетается с --encoding " + a.Encoding,
                      io);
  // Set before the command runs, because it may write through the sink meanwhile, and
  // StandardOutput reads Kind at each write.
  io.Kind = OutputOf(command);
  return Run(command, a, io);
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, CommandIo& io, WordStyle style) {
  // A cause left by an earlier command in the same process is not this one's.
  KeepFileError();
  // The parser reports usage errors by throwing; nothing thrown leaves here.
  try {
    return ParseAndRun(args, style, io);
  } catch (const std::bad_alloc&) {
    io.Errors.push_back("не хватает памяти");
  } catch (...) {
    io.Errors.push_back("внутренняя ошибка");
  }
  // This drops the buffered text; bytes that already went through the sink stay written.
  io.Out.clear();  // a result cut short is no result
  return ExitProblems;
}

// Standard output as a command writes it, in the form its kind of output needs.
struct StandardOutput final : OutputSink {
  explicit StandardOutput(const CommandIo& io) : Io(io) {}
  // A reference and not a copy, because Kind gets its value after this object has been made.
  const CommandIo& Io;
  bool Write(std::string_view bytes) override {
    SetOutputKind(Io.Kind);
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Once the stream has failed its state stays set, so later writes report failure too.
    return static_cast<bool>(std::cout);
  }
};

int RunCommandLine(const std::vector<std::string>& args, WordStyle style) {
  CommandIo io;
  // out reads io, and io points back to out, so both have to live until the command has returned.
  StandardOutput out(io);
  io.Sink = &out;
  int code = RunCommand(args, io, style);
  // Needed here as well, since a command that didn't use the sink hasn't set the form of the
  // output yet. Out follows whatever the sink has already written.
  SetOutputKind(io.Kind);
  std::cout.write(io.Out.data(), static_cast<std::streamsize>(io.Out.size()));
  // Flushed before the test, as a full disk or a closed pipe may show only when the buffered bytes
  // go out.
  std::cout.flush();
  if (!std::cout || io.SinkFailed) {
    io.Errors.push_back("не удалось записать стандартный вывод");
    // Changes success alone, so that a failure code of the command itself is kept.
    if (code == ExitOk) code = ExitProblems;
  }
  // The messages go out last, so that a failed write of the output can be among them.
  for (const std::string& message : io.Errors) std::cerr << MessageLine(message);
  std::cerr.flush();
  return code;
}
