/*
 * Builds expected texts, compares screens and lists files for the card tests. Expected texts are
 * written in UTF-8 and go through Cp866 before they meet raw screen rows or file bytes, while
 * ShowsText works the other way and searches the screen turned into UTF-8.
 */
#include "card_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "console/prompts.h"
#include "register/register_access.h"
#include "support/utf8_paths.h"
#include "text/cp866.h"

std::vector<std::string> IvanovCard() {
  return {"Запись номер:    1",    "Фамилия:         Иванов",
          "Имя:             Иван", "Отчество:        Петрович",
          "Год рождения:    1980", "Адрес:           Москва",
          "Специальность:   7",    "Группа:          ЭК-11",
          "Год поступления: 1998", ""};
}

std::string Cp866(const std::string& utf8) {
  return Utf8ToCp866(utf8);
}

void ExpectScreen(const ScreenModel& s, const std::vector<std::string>& rows, int col, int row) {
  for (int r = 1; r <= ScreenRows; ++r) {
    std::string want = r <= static_cast<int>(rows.size()) ? Cp866(rows[r - 1]) : "";
    // Padded after the conversion, when one byte fills one cell; in UTF-8 a Cyrillic letter would
    // count as two.
    want.resize(ScreenCols, ' ');
    EXPECT_EQ(RawRow(s, r), want) << "row " << r << ": " << Row(s, r);
  }
  EXPECT_EQ(s.Col, col);
  EXPECT_EQ(s.Row, row);
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += Cp866(line) + "\r\n";
  return out;
}

bool ShowsText(const ScreenModel& s, const std::string& utf8) {
  return ScreenText(s).find(utf8) != std::string::npos;
}

std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    names.push_back(Utf8Name(e.path().filename()));
  // Directory iteration has no fixed order, so without this callers could not compare the list.
  std::sort(names.begin(), names.end());
  return names;
}

void StartCommandState() {
  StartPrompts();
  BindRegister();
}
