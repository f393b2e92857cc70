#include <gtest/gtest.h>

#include "card_test_util.h"

namespace {

// The three commands on one record share their start: one empty line, the
// title, the number prompt; without a live record the message ends them.
TEST(OneRecordCommands, NumberWithoutALiveRecordIsNotFound) {
  struct Command {
    char key;
    const char* title;
  };
  const Command commands[] = {{'4', "----- Просмотр записей -----"},
                              {'5', "----- Выставление оценок -----"},
                              {'6', "----- Вывод в файл -----"}};
  struct Case {
    const char* what;
    bool registerThere;
    const char* typed;
    bool withZero = true;
  };
  const Case cases[] = {
      {"no register", false, "1"},
      {"deleted record", true, "2"},
      {"number no record bears", true, "9"},
      {"zero", true, "0", false},
      {"malformed", true, "abc"},
      {"not a whole number", true, "1.5"},
  };
  StudentRec deleted = MakeRecord({.Number = 2, .SecName = "Петров", .Deleted = 1});
  // A record numbered 0, as after 65,536 appends: a malformed answer must not find it.
  StudentRec zero = MakeRecord({.Number = 0, .SecName = "Нулев"});
  for (const Command& cmd : commands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(1, cmd.key) + ": " + c.what);
      TempDir dir;
      if (c.registerThere) {
        std::vector<StudentRec> recs = {ExampleRecord(), deleted};
        if (c.withZero) recs.push_back(zero);
        WriteRegister("qorvan.dat", recs);
      }
      std::string before = ReadFileBytes("qorvan.dat");
      KeyScript keys;
      keys.Key(static_cast<std::uint8_t>(cmd.key)).Line(c.typed);
      std::size_t pauseAt = keys.Codes.size();
      keys.Key(' ').Key('0');
      RunResult r = RunProgram(keys);
      ASSERT_FALSE(r.RanOut);  // nothing more was asked for
      const ScreenModel& s = r.Screens[pauseAt];
      EXPECT_EQ(Row(s, 12), "");
      EXPECT_EQ(Row(s, 13), cmd.title);
      EXPECT_EQ(Row(s, 14), std::string("Номер записи: ") + c.typed);
      EXPECT_EQ(Row(s, 15), "Запись не найдена");
      EXPECT_EQ(Row(s, 16), "");
      EXPECT_EQ(Row(s, 17), "Press any key to continue");
      EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
      EXPECT_EQ(DirectoryNames(), c.registerThere ? std::vector<std::string>{"qorvan.dat"}
                                                  : std::vector<std::string>{});
    }
  }
}

}  // namespace
