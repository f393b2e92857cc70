#include <gtest/gtest.h>

#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/record_fixtures.h"

// A register that may be read but not written (a backup, a read-only share):
// what only reads it works as on any register, and what would write it says
// why it cannot.

namespace {

const char* const ReadOnly = "Файл базы открыт только для чтения";

struct Case {
  const char* What;
  KeyScript Keys;
  std::string Shown;  // a line some screen shows
};

TEST(ReadOnlyRegister, IsListedAndShownAndRefusesMarks) {
  const std::vector<StudentRec> records = {MakeRecord({.Number = 1, .SecName = "Алексеев"}),
                                           MakeRecord({.Number = 2, .SecName = "Борисова"}),
                                           MakeRecord({.Number = 3, .SecName = "Волков"})};
  const Case cases[] = {
      {"listing", KeyScript().Key('1').Key('n').Key(' ').Key(' ').Key('0'), ""},
      {"card", KeyScript().Key('4').Line("2").Key('y').Key(' ').Key('0'), ""},
      {"marks", KeyScript().Key('5').Line("2").Line("3").Line("4").Line("0").Key(' ').Key('0'),
       ReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    WriteRegister("qorvan.dat", records);
    const std::string before = ReadFileBytes("qorvan.dat");
    FaultyFileSystem protectedFiles;
    protectedFiles.WriteProtected = true;
    RunResult r;
    {
      UseFiles use(protectedFiles);
      r = RunProgram(c.Keys);
    }
    EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
    std::string all;
    for (const ScreenModel& s : r.Screens) all += ScreenText(s) + "\n";
    EXPECT_EQ(all.find("Ошибка: нет данных"), std::string::npos);
    EXPECT_EQ(all.find("Запись не найдена"), std::string::npos);
    if (c.Shown.empty()) {
      // The record's surname, on the table or the card.
      EXPECT_NE(all.find("Борисова"), std::string::npos) << all;
    } else {
      EXPECT_EQ(LastLineBeforePause(r.Screens), c.Shown);
    }
  }
}

}  // namespace
