/*
 * Runs the whole program on scripted keys and compares the screen, the bytes of the export file
 * and the names in the directory with what an export should leave. RunExports strings the keys of
 * one or more exports into a single run and keeps the screen of the last pause. The expected
 * blocks are built from IvanovCard and literal lines, apart from the command's own output. The
 * register is written to a fresh TempDir before the program starts.
 */
#include "card/export_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "card_test_util.h"
#include "support/unprivileged.h"

namespace {

const char* const BlockEnd = "-------------------";

// The card's last, empty line is what parts it from the marks heading. A used slot with mark 0
// still gets its line, as not attested; an unused slot gets none.
std::string IvanovBlock() {
  std::vector<std::string> lines = IvanovCard();
  for (const char* l : {"Оценки по предметам", "", "Иностранный язык: не аттестован",
                        "Высшая математика: 5", BlockEnd})
    lines.push_back(l);
  return CrLfLines(lines);
}

StudentRec Petrov() {
  return MakeRecord({.Number = 2,
                     .SecName = "Петров",
                     .Name = "Пётр",
                     .Patronymic = "Ильич",
                     .Birth = 1981,
                     .Speciality = 12,
                     .Group = "ЭК-12",
                     .Enter = 1999});
}

// No mark slot used: the empty line after the heading, then the hyphens.
std::string PetrovBlock() {
  return CrLfLines({"Запись номер:    2", "Фамилия:         Петров", "Имя:             Пётр",
                    "Отчество:        Ильич", "Год рождения:    1981",
                    "Адрес:           ", "Специальность:   12", "Группа:          ЭК-12",
                    "Год поступления: 1999", "", "Оценки по предметам", "", BlockEnd});
}

// Menu key 6 on the number and the name.
KeyScript ExportKeys(const char* number, const std::string& name) {
  return KeyScript().Key('6').Line(number).Line(name);
}

struct Export {
  RunResult Run;
  ScreenModel AtPause;
};

// Screens[i] is the screen at which the program waits for key code i, so the index is the number
// of codes before the pause key is added. With several exports the last pause is kept. The closing
// '0' leaves the menu, and a run that asks for more keys fails through RanOut.
Export RunExports(const std::vector<std::pair<const char*, std::string>>& exports) {
  KeyScript keys;
  std::size_t pauseAt = 0;
  for (const auto& [number, name] : exports) {
    keys.Then(ExportKeys(number, name));
    pauseAt = keys.Codes.size();
    keys.Key(' ');
  }
  keys.Key('0');
  Export e{RunProgram(keys), {}};
  EXPECT_FALSE(e.Run.RanOut);
  e.AtPause = e.Run.Screens.at(pauseAt);
  return e;
}

TEST(ExportRecord, NewFileHoldsExactlyOneBlockUnderItsCyrillicName) {
  struct Case {
    std::uint16_t number;
    std::string block;
  };
  for (const Case& c : {Case{1, IvanovBlock()}, Case{2, PetrovBlock()}}) {
    SCOPED_TRACE(c.number);
    TempDir dir;
    WriteRegister("qorvan.dat", {ExampleRecord(), Petrov()});
    std::string reg = ReadFileBytes("qorvan.dat");
    Export e = RunExports({{c.number == 1 ? "1" : "2", "Карточка студента.txt"}});
    EXPECT_EQ(Row(e.AtPause, 13), "----- Вывод в файл -----");
    EXPECT_EQ(Row(e.AtPause, 14), "Номер записи: " + std::to_string(c.number));
    EXPECT_EQ(Row(e.AtPause, 15), "Имя файла: Карточка студента.txt");
    EXPECT_EQ(Row(e.AtPause, 16), "Данные записаны в файл Карточка студента.txt");
    EXPECT_EQ(Row(e.AtPause, 17), "");
    EXPECT_EQ(Row(e.AtPause, 18), "Press any key to continue");
    // The name is UTF-8 for the file system; the text stays code page 866.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"qorvan.dat", "Карточка студента.txt"}));
    EXPECT_EQ(ReadFileBytes("Карточка студента.txt"), c.block);
    EXPECT_EQ(ReadFileBytes("qorvan.dat"), reg);
  }
}

TEST(ExportRecord, SecondExportFollowsTheFirstBlocksHyphenLine) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord(), Petrov()});
  RunExports({{"1", "out.txt"}, {"2", "out.txt"}});
  EXPECT_EQ(ReadFileBytes("out.txt"), IvanovBlock() + PetrovBlock());
}

// A Ctrl-Z ends the text only within the last 128 bytes, and the first one there makes the cut.
// With 127 bytes behind it the file has 130 bytes, so the searched part starts at offset 2, on the
// Ctrl-Z itself; with 128 behind it the file has 131, the part starts at offset 3 and the Ctrl-Z
// stays as text.
TEST(ExportRecord, AppendsBehindTheTextCuttingACtrlZNearTheEnd) {
  // Kept as a string of its own, since a letter such as b right behind \x1A in one literal would
  // be read as another hex digit.
  const std::string z = "\x1A";
  struct Case {
    const char* what;
    std::string before;
    std::string kept;
  };
  const Case cases[] = {
      {"empty file", "", ""},
      {"no final line end", "abc", "abc"},
      {"Ctrl-Z as the last byte", "text\r\n" + z, "text\r\n"},
      {"Ctrl-Z alone", z, ""},
      {"Ctrl-Z 128 bytes before the end", "ab" + z + std::string(127, 'x'), "ab"},
      {"Ctrl-Z 129 bytes before the end", "ab" + z + std::string(128, 'x'),
       "ab" + z + std::string(128, 'x')},
      {"the first of two", "a" + z + "b" + z, "a"},
      {"long file", std::string(300, 'y') + z + "zz", std::string(300, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteRegister("qorvan.dat", {ExampleRecord()});
    WriteFileBytes("out.txt", c.before);
    Export e = RunExports({{"1", "out.txt"}});
    EXPECT_EQ(Row(e.AtPause, 16), "Данные записаны в файл out.txt");
    EXPECT_EQ(ReadFileBytes("out.txt"), c.kept + IvanovBlock());
  }
}

TEST(ExportRecord, ConfirmationRepeatsTheNameAsTyped) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  const std::string name = "  отчёт 1.txt ";
  Export e = RunExports({{"1", name}});
  // 23 bytes of message and 14 of name make 37. The raw row is compared because Row drops trailing
  // blanks, and the name's last blank has to show.
  EXPECT_EQ(RawRow(e.AtPause, 16).substr(0, 37), Cp866("Данные записаны в файл " + name));
  EXPECT_EQ(ReadFileBytes(name), IvanovBlock());
}

// Only the first 79 characters of a name count: the confirmation shows the
// name the file got, not the rest that was typed.
TEST(ExportRecord, ConfirmationShowsTheNameTheFileGot) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  // Letters without blanks, so that the row break inside the name cannot fall on a blank that Row
  // would drop before the two rows are joined.
  std::string counted;
  for (int i = 0; i < 79; ++i) counted += static_cast<char>('a' + i % 26);
  Export e = RunExports({{"1", counted + "IGNORED"}});
  // The typed name takes two rows, and so does the confirmation.
  EXPECT_EQ(Row(e.AtPause, 17) + Row(e.AtPause, 18), "Данные записаны в файл " + counted);
  EXPECT_EQ(ReadFileBytes(counted), IvanovBlock());
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{counted, "qorvan.dat"}));
}

TEST(ExportRecord, EmptyNameWritesTheBlockToTheScreen) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  Export e = RunExports({{"1", ""}});
  // The 15 lines of the block behind the name prompt scroll the screen by 8 rows.
  std::vector<std::string> rows(5, "");
  rows.push_back("Номер записи: 1");
  rows.push_back("Имя файла:");
  for (const std::string& l : IvanovCard()) rows.push_back(l);
  for (const char* l :
       {"Оценки по предметам", "", "Иностранный язык: не аттестован", "Высшая математика: 5",
        BlockEnd, "Данные записаны в файл", "", "Press any key to continue"})
    rows.push_back(l);
  // The list has 5 + 2 + 10 + 8 = 25 entries, one for each screen row. The first five only keep
  // rows[r - 1] in step and are not compared.
  for (int r = 6; r <= 25; ++r) EXPECT_EQ(Row(e.AtPause, r), rows[r - 1]) << "row " << r;
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"qorvan.dat"});
}

TEST(ExportRecord, UnwritableTargetsSayIoErrorAndChangeNothing) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  WriteRegister("qorvan.dat", {ExampleRecord()});
  // Keeps the register accessible after the change of user, so that the error on the screen comes
  // from the export target.
  chmod("qorvan.dat", 0666);
  // An export that got through would cut the final Ctrl-Z, so finding it later shows that the file
  // was left alone.
  WriteFileBytes("locked.txt", "old text\x1A");
  chmod("locked.txt", 0444);
  std::filesystem::create_directory("folder");
  std::string reg = ReadFileBytes("qorvan.dat");
  // Run as a user who may not write the read-only file (root may).
  bool ok = AsUnprivileged([] {
    bool all = true;
    for (const char* name : {"locked.txt", "нет такой папки/out.txt", "folder"}) {
      Export e = RunExports({{"1", name}});
      all = all && Row(e.AtPause, 16) == "Ошибка ввода-вывода" && Row(e.AtPause, 17) == "" &&
            Row(e.AtPause, 18) == "Press any key to continue";
    }
    return all;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(ReadFileBytes("locked.txt"), "old text\x1A");
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), reg);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"folder", "locked.txt", "qorvan.dat"}));
  EXPECT_TRUE(std::filesystem::is_empty("folder"));
}

TEST(ExportRecord, NameCutOffByTheEndOfInputIsNotWrittenTo) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  // Type sends no line end, so the input runs out while the name is still unfinished, and no
  // out.txt may appear.
  RunResult r = RunProgram(KeyScript().Key('6').Line("1").Type("out.txt"));
  EXPECT_TRUE(r.RanOut);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"qorvan.dat"});
}

}  // namespace
