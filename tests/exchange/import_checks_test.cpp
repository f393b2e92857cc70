/*
 * Runs imports against a register held in memory and checks the exit code, the messages and the
 * register's bytes, so that a refusal must also leave the register untouched. Each call of Import
 * starts with its own file system; a test that needs two imports in a row passes the Register of
 * the first result to the second. One test gives records straight to FindDuplicates instead.
 */
#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "exchange/import_csv.h"
#include "exchange/import_duplicates.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

// What import refuses that a clerk would not notice: rows without a
// surname, a register that is not there, and students added twice.

namespace {

constexpr const char* In = "new.csv";

struct Imported {
  int Code;
  CommandIo Io;
  std::string Register;  // "" when there is none
};

// Imports file into a register holding before, or into none when before is null. The table is
// stored under In, so options.Input has to name In too.
Imported Import(const std::string* before, const std::string& file, ImportOptions options) {
  InMemoryFiles fs;
  if (before != nullptr) fs.Memory.At(Reg) = *before;
  fs.Memory.At(In) = file;
  Imported r{};
  r.Code = ImportRegister(options, r.Io);
  // A missing register and an empty one both come out as an empty string here.
  r.Register = fs.Memory.Has(Reg) ? fs.Memory.At(Reg) : "";
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
  return r;
}

TEST(ImportChecks, ARowWithoutASurnameIsRefused) {
  struct Case {
    const char* What;
    std::string File;
    std::string Messages;
  };
  const Case cases[] = {
      {"an empty cell", "Фамилия,Имя\r\nИванов,Иван\r\n,Пётр\r\n",
       "строка 3, столбец «Фамилия»: нет фамилии\n"},
      {"blanks alone", "Имя;Фамилия\r\nПётр;  \r\n", "строка 2, столбец «Фамилия»: нет фамилии\n"},
      {"no such column", "Имя,Группа\r\nИван,ЭК-11\r\n", "строка 1: нет столбца «Фамилия»\n"},
  };
  const std::string before = RegisterBytes(NumberedRecords(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Imported r = Import(&before, c.File, {.Input = In});
    EXPECT_EQ(r.Code, ExitProblems);
    EXPECT_EQ(Messages(r.Io),
              c.Messages + "в файле «new.csv» есть ошибки; в базу ничего не добавлено\n");
    EXPECT_EQ(r.Register, before);
  }
}

TEST(ImportChecks, AMissingRegisterIsMadeOnlyWithNew) {
  const std::string file = "Фамилия\r\nИванов\r\n";
  for (bool dryRun : {false, true}) {
    SCOPED_TRACE(dryRun ? "dry run" : "import");
    Imported r = Import(nullptr, file, {.Input = In, .DryRun = dryRun});
    EXPECT_EQ(r.Code, ExitProblems);
    EXPECT_EQ(Messages(r.Io),
              "нет файла базы «qorvan.dat» в каталоге «.»; чтобы начать там новую базу, повторите "
              "с --new; ничего не добавлено\n");
    EXPECT_EQ(r.Register, "");
  }
  // The next import finishes reading r.Register before its result replaces r, so passing a pointer
  // into r works.
  Imported r = Import(nullptr, file, {.Input = In, .New = true});
  EXPECT_EQ(r.Code, ExitOk);
  EXPECT_EQ(r.Register, RecordBytes(MakeRecord({.Number = 1, .SecName = "Иванов"})));
  // With a register there, --new changes nothing.
  r = Import(&r.Register, "Фамилия\r\nПетров\r\n", {.Input = In, .New = true});
  EXPECT_EQ(r.Io.Out, "добавлено записей: 1, номер 2\n");
}

// Иванов Иван Петрович of 1980 is live, Петров deleted.
std::vector<StudentRec> Register() {
  // The deleted record still holds number 2, so imported rows start at 3.
  return {MakeRecord({.Number = 1, .SecName = "Иванов", .Name = "Иван", .Patronymic = "Петрович",
                      .Birth = 1980}),
          MakeRecord({.Number = 2, .SecName = "Петров", .Name = "Пётр", .Birth = 1981,
                      .Deleted = 1})};
}

const std::string Rows =
    "Фамилия,Имя,Отчество,Год рождения\r\n"
    "ИВАНОВ,иван,петрович,1980\r\n"   // 2: the live record, in capitals
    "Петров,Пётр,,1981\r\n"           // 3: only a deleted record has him
    "Семёнов,Олег,,1990\r\n"          // 4: new
    "Иванов,Иван,Петрович,1981\r\n"   // 5: another year of birth
    "Семенов,Олег,,1990\r\n";         // 6: row 4 again, е for ё

StudentRec Row(std::uint16_t number, const char* surname, const char* name,
               const char* patronymic, std::uint16_t birth) {
  return MakeRecord({.Number = number, .SecName = surname, .Name = name,
                     .Patronymic = patronymic, .Birth = birth});
}

TEST(ImportChecks, DuplicatesAreListedAndNothingIsAddedUnlessSkippedOrAllowed) {
  const std::string before = RegisterBytes(Register());
  // Case and ё against е make no difference to a match. A match in the register is reported by
  // record number, one within the table by the line of the earlier row.
  const std::string listed =
      "строка 2: ИВАНОВ иван петрович, 1980 г. р. — уже в базе, запись 1\n"
      "строка 6: Семенов Олег, 1990 г. р. — как в строке 4\n";
  for (bool dryRun : {false, true}) {
    Imported r = Import(&before, Rows, {.Input = In, .DryRun = dryRun});
    EXPECT_EQ(r.Code, ExitProblems);
    EXPECT_EQ(r.Io.Out, "");
    EXPECT_EQ(Messages(r.Io), listed +
                                  "повторов: 2; в базу ничего не добавлено (--skip-duplicates "
                                  "добавит остальные строки, --allow-duplicates — все)\n");
    EXPECT_EQ(r.Register, before);
  }

  Imported skip = Import(&before, Rows, {.Input = In, .Duplicates = DuplicateRule::Skip});
  EXPECT_EQ(skip.Code, ExitOk) << Messages(skip.Io);
  EXPECT_EQ(skip.Io.Out, "пропущена строка 2: ИВАНОВ иван петрович, 1980 г. р. — уже в базе, "
                         "запись 1\nпропущена строка 6: Семенов Олег, 1990 г. р. — как в строке "
                         "4\nдобавлено записей: 3, номера с 3 по 5\n");
  EXPECT_EQ(skip.Register, before + RegisterBytes({Row(3, "Петров", "Пётр", "", 1981),
                                                   Row(4, "Семёнов", "Олег", "", 1990),
                                                   Row(5, "Иванов", "Иван", "Петрович", 1981)}));

  // All five rows are added after the two records there, hence numbers 3 to 7.
  Imported allow = Import(&before, Rows, {.Input = In, .Duplicates = DuplicateRule::Allow});
  EXPECT_EQ(allow.Code, ExitOk);
  EXPECT_EQ(allow.Io.Out, "добавлено записей: 5, номера с 3 по 7\n");
  EXPECT_EQ(allow.Register.size(), before.size() + 5 * RecordSize);
}

// A line feed (byte 10) inside a field, which a register brought in from
// elsewhere may hold, moves no text into the next field.
TEST(ImportChecks, FieldsThatHoldALineFeedAreNoDuplicateOfTheirNeighbours) {
  auto record = [](const Text& surname, const Text& name) {
    StudentRec rec = Row(0, "", "", "", 1980);
    SetField(rec.SecName, surname);
    SetField(rec.Name, name);
    return rec;
  };
  const Text ivanov = Utf8ToCp866("Иванов"), ivan = Utf8ToCp866("Иван"), petr = Utf8ToCp866("Пётр");
  // The live record and row 0 both read Иванов, line feed, Иван, line feed, Пётр if their fields
  // are joined by line feeds. A key built that way would take row 0 for a duplicate; only row 1,
  // equal field by field, may match.
  std::vector<StudentRec> live = {record(ivanov + '\n' + ivan, petr)};
  live[0].Number = 1;
  const std::vector<StudentRec> rows = {record(ivanov, ivan + '\n' + petr),
                                        record(ivanov + '\n' + ivan, petr)};
  const std::vector<DuplicateRow> found = FindDuplicates(rows, live);
  ASSERT_EQ(found.size(), 1u);
  // Row counts from zero within rows, unlike the line numbers in messages.
  EXPECT_EQ(found[0].Row, 1u);
  EXPECT_TRUE(found[0].InRegister);
}

TEST(ImportChecks, TheSameImportTwiceAddsNothingTheSecondTime) {
  const std::string file = "Фамилия,Имя\r\nИванов,Иван\r\nПетров,Пётр\r\n";
  Imported first = Import(nullptr, file, {.Input = In, .New = true});
  ASSERT_EQ(first.Code, ExitOk);
  for (DuplicateRule rule : {DuplicateRule::Refuse, DuplicateRule::Skip}) {
    Imported again = Import(&first.Register, file, {.Input = In, .Duplicates = rule});
    EXPECT_EQ(again.Register, first.Register);
    if (rule == DuplicateRule::Refuse) {
      EXPECT_EQ(again.Code, ExitProblems);
      // One message for each of the two repeated rows and one for the refusal.
      EXPECT_EQ(again.Io.Errors.size(), 3u) << Messages(again.Io);
    } else {
      EXPECT_EQ(again.Code, ExitOk);
      // The skipped rows are listed first, so only the end is compared.
      EXPECT_TRUE(again.Io.Out.ends_with("новых записей нет; база не изменена\n"))
          << again.Io.Out;
    }
  }
}

}  // namespace
