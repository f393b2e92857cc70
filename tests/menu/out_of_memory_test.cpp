#include <gtest/gtest.h>

#include <new>
#include <string>

#include "console/console.h"
#include "menu/main_menu.h"
#include "register/register_access.h"
#include "support/harness.h"
#include "support/record_fixtures.h"
#include "support/scripted_console.h"

namespace {

// The scripted console, except that showing a screen while the listing holds
// its copy of the register, or the register open to read it, throws as an
// allocation short of memory does.
struct ShortOfMemory final : ConsoleDevice {
  ScriptedConsole Script;
  int Thrown = 0;
  bool KeyReady() override { return Script.KeyReady(); }
  bool NextKey(std::uint8_t& code) override { return Script.NextKey(code); }
  void Show(const ScreenModel& s) override {
    Script.Show(s);
    if (RecordArray != nullptr || RegisterFile.File.Id != -1) {
      ++Thrown;
      throw std::bad_alloc();
    }
  }
};

bool Shown(const ScriptedConsole& c, const std::string& utf8) {
  for (const ScreenModel& s : c.Screens)
    for (int row = 1; row <= ScreenRows; ++row)
      if (Row(s, row) == utf8) return true;
  return false;
}

TEST(MainMenu, ACommandCutShortByMemoryIsReportedAndTheMenuGoesOn) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(3));
  ShortOfMemory console;
  // The listing, cut short at its first question; the pause; the listing
  // again, cut short again; the pause; the end.
  console.Script.Keys = {'1', ' ', '1', ' ', '0'};
  StartConsole(console);
  MainMenu();
  StopConsole();
  EXPECT_EQ(console.Thrown, 2);
  EXPECT_FALSE(console.Script.RanOut);
  EXPECT_TRUE(Shown(console.Script, "Недостаточно памяти, команда прервана"));
  EXPECT_EQ(RecordArray, nullptr);
  EXPECT_EQ(RegisterFile.File.Id, -1);
  EXPECT_EQ(ScreenText(console.Script.Screens.back()), "Good bye");
}

}  // namespace
