#include "console/prompts.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/harness.h"
#include "support/scripted_console.h"
#include "text/cp866.h"

namespace {

const std::string SortQuestion = "Сортировать данные [y/n] ?";

TEST(AskYesNo, AnswersByOneKeyAndIgnoresTheRest) {
  struct Case {
    KeyScript keys;
    bool yes;
    std::size_t used;
  };
  Case cases[] = {
      {KeyScript().Enter(), true, 1},
      {KeyScript().Type("Y"), true, 1},
      {KeyScript().Type("y"), true, 1},
      {KeyScript().Type("Н"), true, 1},
      {KeyScript().Type("н"), true, 1},
      {KeyScript().Esc(), false, 1},
      {KeyScript().Type("N"), false, 1},
      {KeyScript().Type("n"), false, 1},
      {KeyScript().Type("Т"), false, 1},
      {KeyScript().Type("т"), false, 1},
      // x, 1, Space and F1 change nothing; the next key answers.
      {KeyScript().Type("x1 ").Special(59).Type("y"), true, 6},
      // A special key whose second code is in the set counts as that key.
      {KeyScript().Special('n'), false, 2},
  };
  for (Case& c : cases) {
    bool yes = !c.yes;
    RunResult r = RunDialog(c.keys, [&] { yes = AskYesNo(Utf8ToCp866(SortQuestion)); });
    EXPECT_EQ(yes, c.yes);
    EXPECT_EQ(r.KeysUsed, c.used);
    // While it waits, the question stands and nothing else shows.
    for (std::size_t i = 0; i + 1 < r.Screens.size(); ++i) EXPECT_EQ(Row(r.Screens[i], 1), SortQuestion);
  }
}

TEST(AskYesNo, ErasesItselfSoTheNextLineLandsWhereItBegan) {
  RunResult r = RunDialog(KeyScript().Type("y"), [] {
    StartPrompts();
    SetCursor(1, 12);
    AskYesNo(Utf8ToCp866(SortQuestion));
    EXPECT_EQ(GetCursor().Col, 1);
    EXPECT_EQ(GetCursor().Row, 12);
    Write("next");
  });
  EXPECT_EQ(Row(r.Final, 12), "next");
  EXPECT_EQ(Row(r.Final, 13), "");
}

TEST(AskYesNo, OnTheLastRowScrollsAndComesBackToTheNewBlankRow) {
  RunResult r = RunDialog(KeyScript().Type("n"), [] {
    StartPrompts();
    SetCursor(1, 1);
    Write("top");
    SetCursor(1, 24);
    Write("above");
    SetCursor(3, 25);
    AskYesNo("Go [y/n] ?");
    EXPECT_EQ(GetCursor().Col, 3);
    EXPECT_EQ(GetCursor().Row, 25);
  });
  EXPECT_EQ(Row(r.Final, 1), "");  // "top" scrolled away
  EXPECT_EQ(Row(r.Final, 23), "above");
  EXPECT_EQ(Row(r.Final, 24), "");
  EXPECT_EQ(Row(r.Final, 25), "");
}

TEST(AskYesNo, WithoutErasingWritesTheLetterOfTheAnswer) {
  RunResult r = RunDialog(KeyScript().Enter().Esc(), [] {
    EraseAnswers = 0;
    AskYesNo("A?");
    AskYesNo("B?");
    StartPrompts();
  });
  EXPECT_EQ(Row(r.Final, 1), "A?y");
  EXPECT_EQ(Row(r.Final, 2), "B?n");
}

TEST(PressAnyKey, Erases25CellsFromItsColumnAndMovesToTheNextRow) {
  RunResult r = RunDialog(KeyScript().Key('q'), [] {
    StartPrompts();
    Write(std::string(80, '#'));
    SetCursor(10, 1);
    PressAnyKey();
    EXPECT_EQ(GetCursor().Col, 1);
    EXPECT_EQ(GetCursor().Row, 2);
  });
  ASSERT_EQ(r.Screens.size(), 2u);
  EXPECT_EQ(Row(r.Screens[0], 1), std::string(9, '#') + "Press any key to continue" + std::string(46, '#'));
  EXPECT_EQ(Row(r.Final, 1), std::string(9, '#') + std::string(25, ' ') + std::string(46, '#'));
}

TEST(PressAnyKey, TakesOnlyTheZeroOfASpecialKey) {
  std::uint8_t menuKey = 0;
  RunResult r = RunDialog(KeyScript().Special('5').Special(59).Type("x3"), [&] {
    StartPrompts();
    PressAnyKey();  // takes the 0 of the first key
    PressAnyKey();  // takes its '5' at once
    menuKey = ReadKeyFrom(MakeKeySet({'1', '2', '3'}));  // 0, 59, x dropped
  });
  EXPECT_EQ(menuKey, '3');
  EXPECT_EQ(r.KeysUsed, 6u);
  EXPECT_EQ(Row(r.Screens[1], 2), "Press any key to continue");
  EXPECT_EQ(ScreenText(r.Final), "");
}

// What the work given to a question saw of the console when it ran.
struct Seen {
  ScriptedConsole* Console;
  int Runs;
  std::size_t KeysTaken;
  std::string Shown;  // the first row of the last screen shown
};

void Look(void* context) {
  auto& seen = *static_cast<Seen*>(context);
  ++seen.Runs;
  seen.KeysTaken = seen.Console->Next;
  seen.Shown = seen.Console->Screens.empty() ? "" : Row(seen.Console->Screens.back(), 1);
}

// The work given to a question runs once, when the question is on the
// screen and before any key is taken, ignored keys or not; after the end of
// input it still runs, with no screen shown.
TEST(AskYesNo, RunsItsWorkOnceWithTheQuestionShownBeforeTheAnswer) {
  for (const std::string& keys : {std::string("x1n"), std::string()}) {
    ScriptedConsole console;
    console.Keys.assign(keys.begin(), keys.end());
    Seen seen{&console, 0, 0, ""};
    StartConsole(console);
    if (keys.empty()) ReadKey();  // input ends
    const bool yes = AskYesNo(Utf8ToCp866(SortQuestion), WhileWaiting{&Look, &seen});
    StopConsole();
    EXPECT_FALSE(yes) << keys;
    EXPECT_EQ(seen.Runs, 1) << keys;
    EXPECT_EQ(seen.KeysTaken, 0u) << keys;
    EXPECT_EQ(seen.Shown, keys.empty() ? "" : SortQuestion) << keys;
    EXPECT_EQ(console.Next, keys.size());
  }
}

TEST(ReadKeyFrom, AtTheEndOfInputGivesEscOrTheFirstKeyOfTheSet) {
  std::uint8_t withEsc = 0, withoutEsc = 0;
  RunResult r = RunDialog(KeyScript().Type("ab"), [&] {
    withEsc = ReadKeyFrom(MakeKeySet({27, '5'}));
    withoutEsc = ReadKeyFrom(MakeKeySet({'7', '3'}));
  });
  EXPECT_TRUE(r.RanOut);
  EXPECT_EQ(withEsc, 27);
  EXPECT_EQ(withoutEsc, '3');
}

}  // namespace
