#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "version.h"

namespace {

const char* const MenuRows[] = {
    "",  // the banner is checked on its own
    "",
    "--- Основное меню ---",
    "",
    "1. Просмотреть базу",
    "2. Добавить запись",
    "3. Удалить запись",
    "4. Просмотреть запись",
    "5. Выставить оценки",
    "6. Вывести в файл",
    "0. Закончить работу",
};

void ExpectMenuRows(const ScreenModel& s) {
  for (int r = 2; r <= 11; ++r) EXPECT_EQ(Row(s, r), MenuRows[r - 1]) << "row " << r;
}

void ExpectMenu(const ScreenModel& s) {
  ExpectMenuRows(s);
  for (int r = 12; r <= 25; ++r) EXPECT_EQ(Row(s, r), "") << "row " << r;
  EXPECT_EQ(s.Col, 1);
  EXPECT_EQ(s.Row, 12);
}

TEST(MainMenu, DrawsTheMenuAndWaitsAtRow12) {
  TempDir dir;
  RunResult r = RunProgram(KeyScript().Key('0'));
  ASSERT_GE(r.Screens.size(), 2u);
  ExpectMenu(r.Screens[0]);
  std::string banner = Row(r.Screens[0], 1);
  // It names the program and its version; that it fits one row shows in the
  // rows below it, which a longer banner would push down.
  EXPECT_NE(banner.find("qorvan " QORVAN_VERSION), std::string::npos);
  EXPECT_FALSE(r.RanOut);
}

TEST(MainMenu, ZeroAndEscSayGoodByeOnAClearedScreen) {
  for (std::uint8_t key : {std::uint8_t{'0'}, std::uint8_t{27}}) {
    TempDir dir;
    RunResult r = RunProgram(KeyScript().Key(key));
    EXPECT_EQ(ScreenText(r.Final), "Good bye");
    EXPECT_EQ(r.Final.Col, 1);
    EXPECT_EQ(r.Final.Row, 2);
    EXPECT_FALSE(r.RanOut);
  }
}

TEST(MainMenu, KeysOutsideTheMenuAreDroppedWithoutASign) {
  TempDir dir;
  KeyScript keys;
  keys.Key('7').Key('8').Key('9').Type("a").Enter().Key(' ').Type("ж").Special(59).Key('0');
  RunResult r = RunProgram(keys);
  // One screen per key read, each the untouched menu.
  ASSERT_EQ(r.Screens.size(), keys.Codes.size() + 1);
  for (std::size_t i = 0; i + 1 < r.Screens.size(); ++i) ExpectMenu(r.Screens[i]);
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
}

TEST(MainMenu, SpecialKeyWithADigitSecondCodeActsAsThatDigit) {
  TempDir dir;
  RunResult r = RunProgram(KeyScript().Special('0'));
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
  EXPECT_EQ(r.KeysUsed, 2u);
}

TEST(MainMenu, RunningOutOfKeysEndsTheProgram) {
  TempDir dir;
  RunResult r = RunProgram(KeyScript().Key('x'));
  EXPECT_TRUE(r.RanOut);
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
}

}  // namespace

namespace {

TEST(MainMenu, EveryCommandEndsWithThePauseBeforeTheMenuComesBack) {
  TempDir dir;
  // Key 3 with no register: the command writes below the menu from row 12.
  RunResult r = RunProgram(KeyScript().Key('3').Line("5").Key(' ').Key('0'));
  ASSERT_GE(r.Screens.size(), 4u);
  const ScreenModel& pause = r.Screens[r.Screens.size() - 3];
  ExpectMenuRows(pause);
  EXPECT_EQ(Row(pause, 12), "");
  EXPECT_EQ(Row(pause, 13), "----- Удаление записей -----");
  EXPECT_EQ(Row(pause, 14), "Номер записи: 5");
  EXPECT_EQ(Row(pause, 15), "Запись не найдена");
  EXPECT_EQ(Row(pause, 16), "");
  EXPECT_EQ(Row(pause, 17), "Press any key to continue");
  // After the pause the menu is drawn again on a cleared screen.
  ExpectMenu(r.Screens[r.Screens.size() - 2]);
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
  EXPECT_FALSE(PathExists("qorvan.dat"));
}

}  // namespace
