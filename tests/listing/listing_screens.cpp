/*
 * Turns the recorded screens of a run back into page numbers, and builds the keys that carry a
 * listing to its end. ListedNumbers takes the pages from TablePages and reads each with
 * PageNumbers. A screen counts as a page when its first row equals TableHeader, so a changed
 * heading gives empty lists and no error.
 */
#include "listing/listing_screens.h"

#include <cctype>

#include "support/record_fixtures.h"

const std::string TableHeader =
    "  N  │           ФИО           │ Группа │ Специальность │ Год поступления";
const std::string TableSeparator =
    "─────┼─────────────────────────┼────────┼───────────────┼────────────────";

std::vector<ScreenModel> TablePages(const RunResult& r) {
  std::vector<ScreenModel> pages;
  for (const ScreenModel& s : r.Screens)
    if (Row(s, 1) == TableHeader) pages.push_back(s);
  return pages;
}

std::vector<int> PageNumbers(const ScreenModel& page) {
  std::vector<int> numbers;
  // Rows 1 and 2 are the heading; the first row without a leading digit, such as the pause text,
  // ends the page.
  for (int row = 3; row <= ScreenRows; ++row) {
    std::string text = Row(page, row);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) break;
    // The first column is five wide and stoi stops at a blank: "21   " gives 21.
    numbers.push_back(std::stoi(text.substr(0, 5)));
  }
  return numbers;
}

std::vector<int> ListedNumbers(const RunResult& r) {
  std::vector<int> all;
  for (const ScreenModel& page : TablePages(r)) {
    std::vector<int> numbers = PageNumbers(page);
    all.insert(all.end(), numbers.begin(), numbers.end());
  }
  return all;
}

void WriteRegisterFile(const std::vector<StudentRec>& records) {
  WriteRegister("qorvan.dat", records);
}

KeyScript& FinishListing(KeyScript& keys, int pauses) {
  for (int i = 0; i < pauses; ++i) keys.Key(' ');
  return keys.Key('0');
}

KeyScript PlainListing(int pauses) {
  KeyScript keys;
  keys.Key('1').Key('n');
  return FinishListing(keys, pauses);
}

bool ShownSomewhere(const RunResult& r, const std::string& utf8) {
  for (const ScreenModel& s : r.Screens)
    for (int row = 1; row <= ScreenRows; ++row)
      if (Row(s, row).find(utf8) != std::string::npos) return true;
  return false;
}
