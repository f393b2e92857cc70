/*
 * Runs the command line in-process through RunArgs and checks the exit code, standard output,
 * error lines and resulting file bytes. Help, version and usage errors are tested on their output
 * alone; the commands that touch a register run against an in-memory file system installed by
 * UseFiles. Expected files and CSV text mostly come from the same helpers that build the input, so
 * these tests check that options reach the command behind them rather than the formats themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command_outcome.h"
#include "cli/message_line.h"
#include "cli/run_command_line.h"
#include "exchange/export_csv.h"
#include "register/student_rec.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

TEST(CommandLine, HelpNamesTheFullScreenUseAndEveryCommandWithItsOptions) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    Outcome o = RunArgs({flag});
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_TRUE(o.Io.Errors.empty());
    const std::string& help = o.Io.Out;
    // The program name followed only by padding is the row for a call without a command.
    EXPECT_TRUE(Contains(help, "  qorvan          ")) << help;
    EXPECT_TRUE(Contains(help, "полноэкранная программа"));
    for (const char* piece : {"qorvan export [ПАРАМЕТРЫ] [ФАЙЛ]", "qorvan import [ПАРАМЕТРЫ] ФАЙЛ",
                              "qorvan check [ПАРАМЕТРЫ]", "qorvan undelete [ПАРАМЕТРЫ] НОМЕР",
                              "--excel", "--separator ЗНАК", "--encoding utf-8|cp866", "--deleted",
                              "--dry-run", "-f,--file БАЗА", "-V,--version", "Код выхода: 0"}) {
      EXPECT_TRUE(Contains(help, piece)) << piece;
    }
  }
}

TEST(CommandLine, EachCommandHasItsOwnHelp) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
      {"export", {"--excel", "--separator ЗНАК", "--encoding", "--deleted", "ФАЙЛ"}},
      {"import", {"--dry-run", "--separator ЗНАК", "--encoding", "ФАЙЛ"}},
      {"check", {"-f,--file БАЗА"}},
      {"undelete", {"НОМЕР", "-f,--file БАЗА"}},
      {"edit", {"НОМЕР", "--surname ТЕКСТ", "--group ТЕКСТ", "--entered ЧИСЛО", "--dry-run"}},
      {"regroup", {"СТАРАЯ", "НОВАЯ", "--dry-run", "-f,--file БАЗА"}},
  };
  for (const auto& [name, pieces] : commands) {
    SCOPED_TRACE(name);
    // Help wins over anything else on the line, even a missing argument.
    Outcome o = RunArgs({name, "--help"});
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_TRUE(o.Io.Errors.empty());
    EXPECT_TRUE(Contains(o.Io.Out, "Использование: qorvan " + name)) << o.Io.Out;
    EXPECT_TRUE(Contains(o.Io.Out, "Пример: qorvan " + name));
    for (const std::string& piece : pieces) {
      EXPECT_TRUE(Contains(o.Io.Out, piece)) << piece;
    }
    // Only this command's help.
    for (const auto& [other, unused] : commands) {
      // A command's own name has to appear in its help, so only the others are looked for.
      if (other == name) continue;
      EXPECT_FALSE(Contains(o.Io.Out, "qorvan " + other + " ")) << other;
    }
  }
}

// Characters, not bytes: the help is UTF-8.
std::size_t WidestLine(const std::string& text) {
  std::size_t widest = 0, width = 0;
  for (char c : text) {
    if (c == '\n') {
      widest = std::max(widest, width);
      width = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      // Bytes of the form 10xxxxxx continue a character and are not counted: "НО" is four bytes
      // but adds two to the width.
      ++width;
    }
  }
  // The last line may lack a line end, in which case its width has not been compared yet.
  return std::max(widest, width);
}

TEST(CommandLine, EveryHelpFitsAnEightyColumnTerminal) {
  for (const char* command : {"", "export", "import", "check", "undelete", "edit", "regroup", "marks"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args{"--help"};
    // The empty name stands for the top-level help, which is asked for with --help alone.
    if (*command != '\0') args.insert(args.begin(), command);
    Outcome o = RunArgs(args);
    EXPECT_LE(WidestLine(o.Io.Out), 80u) << o.Io.Out;
  }
}

// The character column where a help line's description starts: behind a
// run of two blanks or more (or the indentation alone); 0 when none.
std::size_t DescriptionColumn(const std::string& line) {
  // For "  --excel   text" the name starts at column 2 and ends at column 8, three blanks follow,
  // and the t is met with blanks at 3, so the result is 12.
  std::size_t column = 0, blanks = 0;
  bool name = false;
  for (char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    // Requiring a column above 2 keeps the option's name, itself behind two blanks of indentation,
    // from being taken for the description.
    if (c != ' ' && (blanks >= 2 || (!name && blanks > 0)) && column > 2) return column;
    name = name || (c != ' ' && column > 0);
    blanks = c == ' ' ? blanks + 1 : 0;
    ++column;
  }
  return 0;
}

TEST(CommandLine, TheDescriptionsOfACommandsHelpStartInOneColumn) {
  // The Russian placeholders are two bytes a character, and must not push
  // their descriptions to the right.
  for (const char* command : {"export", "import", "undelete", "edit", "regroup"}) {
    SCOPED_TRACE(command);
    Outcome o = RunArgs({command, "--help"});
    // Measuring starts behind the first blank line, so the text above it is left out. The variable
    // end is declared here because the loop condition assigns it and the step reads it.
    std::size_t from = o.Io.Out.find("\n\n") + 2, end;
    std::size_t lines = 0;
    for (; (end = o.Io.Out.find('\n', from)) != std::string::npos; from = end + 1) {
      std::string line = o.Io.Out.substr(from, end - from);
      // Headings and blank lines are not indented by two and have no description to measure.
      if (!line.starts_with("  ")) continue;
      // An option too long for the column stands alone, its description below.
      if (line.find("   ", 2) == std::string::npos && line.find("--encoding ") == 2) continue;
      ++lines;
      EXPECT_EQ(DescriptionColumn(line), 26u) << line;
    }
    // Without a lower bound the test would pass when the loop had skipped all lines and measured
    // nothing.
    EXPECT_GE(lines, 3u);
  }
}

TEST(CommandLine, VersionIsOneLineOnStandardOutput) {
  for (const char* flag : {"--version", "-V"}) {
    Outcome o = RunArgs({flag});
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_EQ(o.Io.Out, "qorvan 1.0.0\n");
    EXPECT_TRUE(o.Io.Errors.empty());
  }
}

TEST(CommandLine, UsageErrorsExitWithTwoAndSayWhatIsWrongAndHowToCall) {
  // One wrong call with the first two error lines it must produce. The third line is the same kind
  // of hint in all cases and is only searched for --help.
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
    std::string Usage;
  };
  const std::string top = "использование: qorvan КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]";
  const std::string exportUsage = "использование: qorvan export [ПАРАМЕТРЫ] [ФАЙЛ]";
  const std::string undeleteUsage = "использование: qorvan undelete [ПАРАМЕТРЫ] НОМЕР";
  const std::string editUsage = "использование: qorvan edit [ПАРАМЕТРЫ] НОМЕР";
  const std::string separator =
      "--separator: разделитель — один знак ASCII, кроме кавычки и цифр, или табуляция";
  // The top usage line is expected while no command has been recognised, and the command's own
  // afterwards. Numbers are tried just outside the range, 65536 and -1, and +5 shows that a sign
  // is refused even when the value would fit. The bytes D1 8F are one Cyrillic letter, a single
  // character but not ASCII, so it cannot be a separator. The accepted encodings differ by
  // command, which is why the same option has several messages.
  const Case cases[] = {
      {{"foo"}, "неизвестная команда «foo»", top},
      {{"--foo"}, "неизвестный параметр «--foo»", top},
      {{"-f", "x.dat"}, "не указана команда", top},
      {{"-f"}, "у параметра --file нет значения", top},
      {{"export", "--foo"}, "неизвестный параметр «--foo»", exportUsage},
      {{"export", "a.csv", "b.csv"}, "лишний аргумент «b.csv»", exportUsage},
      {{"export", "--separator"}, "у параметра --separator нет значения", exportUsage},
      {{"export", "--excel=yes"}, "у параметра --excel не бывает значения", exportUsage},
      {{"export", "--separator", ";;"}, separator, exportUsage},
      {{"export", "--separator", "\""}, separator, exportUsage},
      {{"export", "--separator", "\n"}, separator, exportUsage},
      {{"export", "--separator", "7"}, separator, exportUsage},
      {{"import", "--separator", "\xD1\x8F", "a.csv"},
       separator,
       "использование: qorvan import [ПАРАМЕТРЫ] ФАЙЛ"},
      {{"export", "--encoding", "koi8-r"},
       "--encoding: кодировка — utf-8, cp1251 или cp866",
       exportUsage},
      {{"export", "--encoding", "utf-16"},
       "--encoding: кодировка — utf-8, cp1251 или cp866",
       exportUsage},
      {{"show", "1", "--encoding", "cp1251"},
       "--encoding: кодировка — utf-8 или cp866",
       "использование: qorvan show [ПАРАМЕТРЫ] НОМЕР"},
      {{"import", "--encoding", "koi8-r", "a.csv"},
       "--encoding: кодировка — utf-8, utf-16, cp1251 или cp866",
       "использование: qorvan import [ПАРАМЕТРЫ] ФАЙЛ"},
      {{"export", "--excel", "--encoding", "cp1251"},
       "--excel пишет UTF-8 и не сочетается с --encoding cp1251",
       exportUsage},
      {{"export", "--excel", "--encoding", "cp866"},
       "--excel пишет UTF-8 и не сочетается с --encoding cp866",
       exportUsage},
      {{"import"}, "не указан аргумент ФАЙЛ", "использование: qorvan import [ПАРАМЕТРЫ] ФАЙЛ"},
      {{"check", "extra"}, "лишний аргумент «extra»", "использование: qorvan check [ПАРАМЕТРЫ]"},
      {{"undelete"}, "не указан аргумент НОМЕР", undeleteUsage},
      {{"undelete", "1", "2"}, "лишний аргумент «2»", undeleteUsage},
      {{"undelete", "abc"}, "НОМЕР: номер записи — целое число от 0 до 65535", undeleteUsage},
      {{"undelete", "65536"}, "НОМЕР: номер записи — целое число от 0 до 65535", undeleteUsage},
      {{"undelete", "-5"}, "НОМЕР: номер записи — целое число от 0 до 65535", undeleteUsage},
      {{"undelete", "+5"}, "НОМЕР: номер записи — целое число от 0 до 65535", undeleteUsage},
      {{"edit", "2"}, "не указано ни одного поля для изменения", editUsage},
      {{"edit", "2", "--dry-run"}, "не указано ни одного поля для изменения", editUsage},
      {{"edit", "--surname", "Петров"}, "не указан аргумент НОМЕР", editUsage},
      {{"edit", "2", "--birth", "65536"}, "--birth: значение — целое число от 0 до 65535", editUsage},
      {{"edit", "2", "--entered", "-1"}, "--entered: значение — целое число от 0 до 65535", editUsage},
      {{"edit", "2", "--speciality", "7a"}, "--speciality: значение — целое число от 0 до 65535", editUsage},
      {{"import", "--skip-duplicates", "--allow-duplicates", "a.csv"},
       "--skip-duplicates и --allow-duplicates не сочетаются",
       "использование: qorvan import [ПАРАМЕТРЫ] ФАЙЛ"},
      {{"regroup", "ЭК-11"}, "не указан аргумент НОВАЯ", "использование: qorvan regroup [ПАРАМЕТРЫ] СТАРАЯ НОВАЯ"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    SCOPED_TRACE(line);
    Outcome o = RunArgs(c.Args);
    EXPECT_EQ(o.Code, ExitUsage);
    EXPECT_EQ(o.Io.Out, "");
    // This has to stop the case at once, because the checks below index the three lines directly.
    ASSERT_EQ(o.Io.Errors.size(), 3u);
    EXPECT_EQ(o.Io.Errors[0], c.Message);
    EXPECT_EQ(o.Io.Errors[1], c.Usage);
    EXPECT_TRUE(Contains(o.Io.Errors[2], "--help"));
  }
}

}  // namespace

namespace {

// Builds the stored form of a record by hand: the deleted flag in byte 0, the number in bytes 1
// and 2 with the low byte first, zeros elsewhere. Number 258 would be stored as 02 01.
std::string RecordImage(std::uint16_t number, std::uint8_t deleted) {
  std::string bytes(RecordSize, '\0');
  bytes[0] = static_cast<char>(deleted);
  bytes[1] = static_cast<char>(number & 0xFF);
  bytes[2] = static_cast<char>(number >> 8);
  return bytes;
}

TEST(CommandLine, CheckAndUndeleteWorkOnQorvanDatOrTheFileOfDashF) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  const std::string two = RecordImage(1, 0) + RecordImage(2, 1);
  memory.At("qorvan.dat") = two;
  // The two extra bytes are less than a record, so this copy has an incomplete tail while its two
  // whole records stay readable.
  memory.At("копия.dat") = two + "xx";
  Outcome o = RunArgs({"check"});
  EXPECT_EQ(o.Code, ExitOk);
  EXPECT_EQ(o.Io.Out, "записей: 2, живых: 1, удалённых: 1, ошибок: 0\n");
  // The same check with the option behind the command, in front of it, and joined to its value by
  // an equals sign.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "-f", "копия.dat"},
                                               {"-f", "копия.dat", "check"},
                                               {"check", "--file=копия.dat"}}) {
    o = RunArgs(args);
    // The incomplete tail alone turns the result into ExitProblems; the record counts stay as in
    // the sound file.
    EXPECT_EQ(o.Code, ExitProblems);
    EXPECT_EQ(o.Io.Out,
              "позиция 2: неполная запись в конце файла, 2 байта\n"
              "записей: 2, живых: 1, удалённых: 1, ошибок: 1\n");
  }
  // The incomplete tail reported above does not keep undelete from working on the whole records.
  o = RunArgs({"undelete", "--file", "копия.dat", "2"});
  EXPECT_EQ(o.Code, ExitOk);
  // Eight bytes are five columns of number and padding plus the three UTF-8 bytes of the bar.
  EXPECT_EQ(o.Io.Out.substr(0, 8), "2    \xE2\x94\x82");  // the row: number, bar
  // Offset RecordSize is the first byte of the second record, its deleted flag, which must now be
  // clear.
  EXPECT_EQ(memory.At("копия.dat")[RecordSize], '\0');
  // Naming another file must leave the default register alone, where record 2 is still deleted.
  EXPECT_EQ(memory.At("qorvan.dat"), two);
  o = RunArgs({"undelete", "2"});
  EXPECT_EQ(o.Code, ExitOk);
  EXPECT_EQ(memory.At("qorvan.dat"), RecordImage(1, 0) + RecordImage(2, 0));
}

TEST(CommandLine, EditOptionsReachTheEdit) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("копия.dat") = RegisterBytes(NumberedRecords(2));
  // Options stand on both sides of the record number here, so the number must be found between
  // them.
  Outcome o = RunArgs({"edit", "-f", "копия.dat", "2", "--dry-run", "--entered", "1999",
                       "--group", "ЭК-21"});
  EXPECT_EQ(o.Code, ExitOk);
  EXPECT_TRUE(Contains(o.Io.Out, "проверка: база не изменена")) << o.Io.Out;
  EXPECT_EQ(memory.At("копия.dat"), RegisterBytes(NumberedRecords(2)));
  // Every field by its option; a later value of one option wins.
  o = RunArgs({"edit", "-f", "копия.dat", "2", "--surname", "Петров", "--name", "Пётр",
               "--patronymic", "Ильич", "--birth", "1979", "--address", "Тверь", "--speciality",
               "65535", "--group", "ЭК-2", "--group", "ЭК-21", "--entered", "0"});
  EXPECT_EQ(o.Code, ExitOk);
  // Speciality and entry year take the two ends of the accepted range, 65535 and 0. The group is
  // the second of the two values given.
  StudentRec want = MakeRecord({.Number = 2, .SecName = "Петров", .Name = "Пётр",
                                .Patronymic = "Ильич", .Birth = 1979, .Address = "Тверь",
                                .Speciality = 65535, .Group = "ЭК-21", .Enter = 0});
  // None of the options used touches the marks, so the expected record takes them from the
  // original; an edit that lost or reset them would fail the comparison below.
  std::memcpy(want.Marks, NumberedRecords(2)[1].Marks, sizeof want.Marks);
  // Comparing the whole file also shows that record 1 was not changed and that no record was
  // added.
  EXPECT_EQ(memory.At("копия.dat"), RegisterBytes({NumberedRecords(2)[0], want}));
}

TEST(CommandLine, RegroupArgumentsReachTheRegroup) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  std::vector<StudentRec> recs = NumberedRecords(2);
  // Register fields hold CP866, while the source text and the arguments are UTF-8, so the fixture
  // has to convert.
  for (StudentRec& r : recs) SetField(r.Group, Utf8ToCp866("ЭК-11"));
  memory.At("копия.dat") = RegisterBytes(recs);
  // The old group is typed in lower case although the records hold it in upper case: matching
  // ignores case, and both records are counted.
  Outcome o = RunArgs({"regroup", "-f", "копия.dat", "--dry-run", "эк-11", "ЭК-21"});
  EXPECT_EQ(o.Code, ExitOk);
  EXPECT_EQ(o.Io.Out, "проверка: в группу «ЭК-21» перешли бы записей: 2; база не изменена\n");
  o = RunArgs({"regroup", "-f", "копия.dat", "эк-11", "ЭК-21"});
  EXPECT_EQ(o.Code, ExitOk);
  // The input records are reused as the expected result: only the group may differ after the run.
  for (StudentRec& r : recs) SetField(r.Group, Utf8ToCp866("ЭК-21"));
  EXPECT_EQ(memory.At("копия.dat"), RegisterBytes(recs));
}

}  // namespace

namespace {

// The deleted record sits between the live ones, so leaving it out shows up in the order as well
// as in the count.
std::vector<StudentRec> TwoLiveOneDeleted() {
  std::vector<StudentRec> recs = NumberedRecords(3);
  recs[1].Deleted = 1;
  return recs;
}

TEST(CommandLine, ExportOptionsReachTheExport) {
  // The arguments of a call and the ExportOptions values they must amount to.
  struct Case {
    std::vector<std::string> Args;
    char Separator;
    bool Bom;
    bool Cp866;
    bool Deleted;
  };
  // With --excel the separator becomes a semicolon and a byte order mark is written; an explicit
  // separator replaces the semicolon but keeps the mark. A lone "-" means standard output, just
  // like no file name. The encoding name is accepted in upper case too.
  const Case cases[] = {
      {{"export"}, ',', false, false, false},
      {{"export", "-"}, ',', false, false, false},
      {{"export", "--excel"}, ';', true, false, false},
      {{"export", "--excel", "--separator", ","}, ',', true, false, false},
      {{"export", "--separator", "\t"}, '\t', false, false, false},
      {{"export", "--separator=;", "--encoding", "cp866"}, ';', false, true, false},
      {{"export", "--encoding", "UTF-8", "--deleted"}, ',', false, false, true},
      {{"export", "--deleted", "--excel", "-f", "qorvan.dat"}, ';', true, false, true},
  };
  MemoryFileSystem memory;
  UseFiles use(memory);
  std::vector<StudentRec> recs = TwoLiveOneDeleted();
  memory.At("qorvan.dat") = RegisterBytes(recs);
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    SCOPED_TRACE(line);
    ExportOptions expected;
    expected.Separator = c.Separator;
    expected.Bom = c.Bom;
    expected.Cp866 = c.Cp866;
    expected.Deleted = c.Deleted;
    Outcome o = RunArgs(c.Args);
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_TRUE(o.Io.Errors.empty());
    // The expected text comes from calling the exporter directly, so a failure here points to the
    // passing of options and not to the CSV format.
    EXPECT_EQ(o.Io.Out, RecordsCsv(recs.data(), recs.size(), expected));
  }
  // To a file, nothing on standard output.
  Outcome o = RunArgs({"export", "--excel", "список.csv"});
  EXPECT_EQ(o.Code, ExitOk);
  EXPECT_EQ(o.Io.Out, "");
  ExportOptions excel;
  excel.Separator = ';';
  excel.Bom = true;
  // These are the options that --excel alone must produce, now checked on the written file.
  EXPECT_EQ(memory.At("список.csv"), RecordsCsv(recs.data(), recs.size(), excel));
}

TEST(CommandLine, ImportOptionsReachTheImport) {
  // Options go to the import command; the other fields describe how its input file is written.
  struct Case {
    std::vector<std::string> Options;
    char Separator;
    bool Bom;
    bool Cp866;
  };
  // The first two cases pass no options, so the import has to cope with a comma, and with a
  // semicolon behind a byte order mark, unaided.
  const Case cases[] = {
      {{}, ',', false, false},
      {{}, ';', true, false},  // the separator found from the header
      {{"--separator", "\t"}, '\t', false, false},
      {{"--encoding", "cp866"}, ',', false, true},
      {{"--separator", "|", "--encoding", "cp866"}, '|', false, true},
  };
  std::vector<StudentRec> recs = TwoLiveOneDeleted();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.Separator) + (c.Cp866 ? " cp866" : ""));
    MemoryFileSystem memory;
    UseFiles use(memory);
    ExportOptions written;
    written.Separator = c.Separator;
    written.Bom = c.Bom;
    written.Cp866 = c.Cp866;
    // Deleted stays at its default, so only records 1 and 3 get into the input file.
    memory.At("новые.csv") = RecordsCsv(recs.data(), recs.size(), written);

    // The dry-run option is placed at index 1 on purpose: the steps below edit the argument list
    // at that position.
    std::vector<std::string> args{"import", "--dry-run", "--new"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    args.push_back("новые.csv");
    Outcome o = RunArgs(args);
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_FALSE(memory.Has("qorvan.dat"));  // a dry run writes nothing

    // Turns the dry run into a real one: the option at index 1 goes, and -f with its file name
    // takes its place.
    args.erase(args.begin() + 1);
    args.insert(args.begin() + 1, {"-f", "база.dat"});
    o = RunArgs(args);
    EXPECT_EQ(o.Code, ExitOk);
    ASSERT_TRUE(memory.Has("база.dat"));
    // The two live records, numbered from 1 anew.
    std::vector<StudentRec> expected{recs[0], recs[2]};
    // The second live record was number 3 in the source; --new numbers the rows afresh, so it
    // arrives as 2.
    expected[1].Number = 2;
    EXPECT_EQ(memory.At("база.dat"), RegisterBytes(expected));
    // Again: every row is a duplicate now.
    EXPECT_EQ(RunArgs(args).Code, ExitProblems);
    // Skipping makes the repeated import succeed, and the file must stay exactly as the first real
    // import left it.
    args.insert(args.begin() + 1, "--skip-duplicates");
    EXPECT_EQ(RunArgs(args).Code, ExitOk);
    EXPECT_EQ(memory.At("база.dat"), RegisterBytes(expected));
    // Overwrites the option just inserted at index 1, since the two cannot be given together.
    args[1] = "--allow-duplicates";
    EXPECT_EQ(RunArgs(args).Code, ExitOk);
    // Two records from the first real import and two more from this one make four.
    EXPECT_EQ(memory.At("база.dat").size(), 4 * RecordSize);
  }
}

}  // namespace

namespace {

TEST(CommandLine, EveryMessageIsOneLineOfUtf8BehindThePrefix) {
  EXPECT_EQ(MessageLine("нет файла базы «x.dat»"), "qorvan: нет файла базы «x.dat»\n");
  // A file name of bytes that are no UTF-8, a line end and an escape in it.
  EXPECT_EQ(MessageLine("файл «a\xFF\xC0\xAF\nb\x1B[2J»"),
            "qorvan: файл «a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xEF\xBF\xBD[2J»\n");
}

}  // namespace
