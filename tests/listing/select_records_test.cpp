/*
 * Checks which records a listing keeps once a selection is typed, mostly by running the whole
 * program: a register is written to a temporary directory, a key script answers the menu and the
 * prompts, and the numbers are read back off the screens. Two tests call HideUnselected and
 * HideRecord directly, for cases too many or too small for a run. Records are numbered by their
 * place from 1, so the expected lists name places in the input.
 */
#include "listing/select_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "listing/listing_screens.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"
#include "text/text_utils.h"

namespace {

// Sorts descending by the field of the digit, selects with the lines typed,
// and gives the numbers listed, least first.
std::vector<int> Selected(const std::vector<StudentRec>& records, char digit,
                          const std::vector<std::string>& lines) {
  TempDir dir;
  WriteRegisterFile(records);
  KeyScript keys;
  // Menu key 1, y to sort, the field's digit, n for descending, y to select. The lines typed next
  // answer the prompts in order, so their number must suit the field: one for a text key, two for
  // a numeric one.
  keys.Key('1').Key('y').Key(static_cast<std::uint8_t>(digit)).Key('n').Key('y');
  for (const std::string& line : lines) keys.Line(line);
  // Each started twenty records cost one key: a pause between pages, or the menu's pause after the
  // last. 5 records give 24 / 20 = 1 key, 25 give 44 / 20 = 2. Deleted records count too, as pages
  // are cut by position.
  RunResult r = RunProgram(FinishListing(keys, static_cast<int>((records.size() + 19) / 20)));
  EXPECT_FALSE(r.RanOut);
  std::vector<int> numbers = ListedNumbers(r);
  // The order of the listing is not under test here, so the expected lists can stand in ascending
  // order whatever the sort did.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<StudentRec> WithSecNames(const std::vector<std::string>& names) {
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < names.size(); ++i)
    records.push_back(
        MakeRecord({.Number = static_cast<std::uint16_t>(i + 1), .SecName = names[i]}));
  return records;
}

// Number stays the place from 1 while set puts the value into the field under test, so the listing
// tells which record was kept even where its table has no column for that field, as with Birth.
template <typename Set>
std::vector<StudentRec> WithNumbers(const std::vector<std::uint16_t>& values, Set set) {
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < values.size(); ++i) {
    records.push_back(MakeRecord({.Number = static_cast<std::uint16_t>(i + 1)}));
    set(records.back(), values[i]);
  }
  return records;
}

TEST(SelectRecords, TextKeysKeepTheRecordsWhoseFieldHoldsThePatternUpperCased) {
  std::vector<StudentRec> names = WithSecNames(
      {"Иванов", "Сивак", "Петров", "ИВАНОВА", "Семёнов", "Ёлкин", "ёлкин", "Иванов Второй",
       "Иванович"});
  names[8].Deleted = 1;  // deleted in the file: hidden whatever it matches
  struct Case {
    std::string Pattern;
    std::vector<int> Kept;
  };
  // The pattern may stand anywhere in the field: "ива" finds Сивак, record 2, as well as Иванов.
  // Record 9, Иванович, would match the first two patterns and is missing from their lists because
  // it is deleted.
  const Case cases[] = {
      {"ива", {1, 2, 4, 8}},
      {"ИВАНОВ", {1, 4, 8}},
      {"иванов ", {8}},  // the blank belongs to the pattern
      {"ё", {5, 7}},     // ё and Ё are not folded together
      {"Ё", {6}},
      {"", {}},
      {"ИВАНОВ ВТОРОЙ ЕЩЁ ОДИН", {}},  // longer than the field
  };
  for (const Case& c : cases) EXPECT_EQ(Selected(names, '2', {c.Pattern}), c.Kept) << c.Pattern;

  // Each text key tests its own field: the other text fields say otherwise.
  std::vector<StudentRec> places = {
      MakeRecord({.Number = 1, .Address = "Москва"}),
      MakeRecord({.Number = 2, .Address = "г. Москва"}),
      MakeRecord({.Number = 3, .SecName = "Москвин", .Address = "Тверь", .Group = "МОСК"})};
  // Record 3 holds the pattern in SecName and Group but not in Address, so a test of the wrong
  // field would let it in.
  EXPECT_EQ(Selected(places, '4', {"моск"}), (std::vector<int>{1, 2}));
  std::vector<StudentRec> groups;
  for (const char* group : {"ЭК-11ABCDE", "эк-12", "ФН-1"})
    groups.push_back(MakeRecord(
        {.Number = static_cast<std::uint16_t>(groups.size() + 1), .Address = "эк", .Group = group}));
  // All three have "эк" as their address; record 3 falls out by its group alone.
  EXPECT_EQ(Selected(groups, '6', {"эк"}), (std::vector<int>{1, 2}));
  EXPECT_EQ(Selected(groups, '6', {"ЭК-11ABCDEF"}), std::vector<int>{});
}

// Every byte is upper-cased as UpperChar does, wherever it stands in the
// longest field; what lies past a field's length never matches.
TEST(HideUnselected, EveryByteOfEveryTextKeyIsUpperCasedAsUpperCharDoes) {
  for (SortKey key : {SortKey::SecName, SortKey::Address, SortKey::Group}) {
    std::vector<StudentRec> records(256);
    for (int b = 0; b < 256; ++b) {
      StudentRec& rec = records[static_cast<std::size_t>(b)];
      std::memset(&rec, 0, sizeof rec);
      // The byte last in a full field, and the same byte just past a shorter one.
      auto put = [b](auto& field) {
        const std::size_t n = sizeof field.Chars;
        std::memset(field.Chars, 'x', n);
        // Even bytes lie inside the text, as its last character. Odd ones lie one past Len, where
        // they must not count.
        field.Chars[n - 1] = static_cast<unsigned char>(b);
        field.Len = static_cast<std::uint8_t>(b % 2 == 0 ? n : n - 1);
      };
      if (key == SortKey::SecName) put(rec.SecName);
      if (key == SortKey::Address) put(rec.Address);
      if (key == SortKey::Group) put(rec.Group);
    }
    for (int p = 0; p < 256; ++p) {
      // HideUnselected marks the records in place and a set flag is not cleared again, so each
      // pattern needs a fresh copy.
      std::vector<StudentRec> work = records;
      Selection s;
      s.Key = key;
      // Called directly, HideUnselected gets its pattern already in upper case; only the fields
      // are left for it to convert.
      s.Pattern = Text(1, UpperChar(static_cast<char>(p)));
      HideUnselected(work.data(), work.size(), s);
      for (int b = 0; b < 256; ++b) {
        // The filler x becomes X, so the pattern X keeps all 256 records, those with the shortened
        // text included. Any other pattern can match only through the byte b, and so only where b
        // is even.
        const bool kept =
            s.Pattern[0] == 'X' || (b % 2 == 0 && UpperChar(static_cast<char>(b)) == s.Pattern[0]);
        ASSERT_EQ(work[static_cast<std::size_t>(b)].Deleted == 0, kept)
            << static_cast<int>(key) << " pattern " << p << " byte " << b;
      }
    }
  }
}

TEST(SelectRecords, NumericKeysKeepTheSignedRangeOfTheUnsignedValue) {
  auto birth = [](StudentRec& r, std::uint16_t v) { r.Birth = v; };
  auto speciality = [](StudentRec& r, std::uint16_t v) { r.Speciality = v; };
  auto enter = [](StudentRec& r, std::uint16_t v) { r.Enter = v; };
  const std::vector<std::uint16_t> years = {1989, 1990, 1993, 1995, 1996};
  EXPECT_EQ(Selected(WithNumbers(years, birth), '3', {"1990", "1995"}), (std::vector<int>{2, 3, 4}));

  const std::vector<std::uint16_t> codes = {0, 3, 4, 7, 8, 65535};
  struct Case {
    std::string Low, High;
    std::vector<int> Kept;
  };
  // Both bounds belong to the range: 7 to 7 keeps record 4. A range whose lower bound is the
  // greater keeps nothing. In the last case "abc" counts as 0 and "$4" as 4, which keeps the codes
  // 0, 3 and 4; an upper bound of 0 would keep record 1 alone.
  const Case cases[] = {
      {"-5", "3", {1, 2}},
      {"10", "5", {}},
      {"7", "7", {4}},
      {"-10", "10", {1, 2, 3, 4, 5}},  // 65535 is no -1
      {"0", "65534", {1, 2, 3, 4, 5}},
      {"4", "65535", {3, 4, 5, 6}},
      {"abc", "$4", {1, 2, 3}},  // a malformed bound is 0; the upper prompt still follows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Selected(WithNumbers(codes, speciality), '5', {c.Low, c.High}), c.Kept)
        << c.Low << ".." << c.High;
  }
  // The bound 70000 is not cut to 16 bits: that would make it 4464 and drop record 6, whose value
  // is 65535.
  EXPECT_EQ(Selected(WithNumbers(codes, enter), '7', {"8", "70000"}), (std::vector<int>{5, 6}));
  // Number itself, with a record deleted in the file inside the range.
  std::vector<StudentRec> numbered = NumberedRecords(5);
  numbered[2].Deleted = 1;
  EXPECT_EQ(Selected(numbered, '1', {"2", "4"}), (std::vector<int>{2, 4}));
}

TEST(SelectRecords, PromptsByKeyEachEndingInOneBlank) {
  struct Case {
    char Digit;
    std::vector<std::string> Prompts;
  };
  const std::vector<std::string> range = {"Наименьшее значение: ", "Наибольшее значение: "};
  const Case cases[] = {
      {'1', range}, {'2', {"Фамилия (SecName): "}}, {'3', range}, {'4', {"Адрес (Address): "}},
      {'5', range}, {'6', {"Группа (Group): "}},    {'7', range},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Digit);
    TempDir dir;
    WriteRegisterFile(NumberedRecords(1));
    KeyScript keys;
    keys.Key('1').Key('y').Key(static_cast<std::uint8_t>(c.Digit)).Key('n').Key('y');
    // The index of the first key typed at a prompt, and so of the screen that shows this prompt.
    std::size_t firstKey = keys.Codes.size();
    keys.Line("1").Line("1");  // the second line is the menu's pause for a text key
    RunResult r = RunProgram(FinishListing(keys, 1));
    EXPECT_FALSE(r.RanOut);
    // Screens[k] is shown before key k is read.
    for (std::size_t p = 0; p < c.Prompts.size(); ++p) {
      // A typed "1" and its Enter are two keys, so the second prompt's screen comes two after the
      // first's.
      const ScreenModel& s = r.Screens[firstKey + 2 * p];
      int row = 10 + static_cast<int>(p);
      // Row drops the blanks at the end, so the prompt's own blank is put back here and the cursor
      // has to prove it. "Фамилия (SecName): " takes 19 columns, which leaves the cursor in column
      // 20. The length is taken in CP866, one byte a column, as UTF-8 would count each Cyrillic
      // letter twice.
      std::string shown = Row(s, row) + " ";
      EXPECT_EQ(shown, c.Prompts[p]);
      EXPECT_EQ(s.Row, row);
      EXPECT_EQ(s.Col, static_cast<int>(Utf8ToCp866(c.Prompts[p]).size()) + 1);
    }
  }
}

TEST(SelectRecords, AnEmptyPatternLeavesOnlyThePageHeads) {
  TempDir dir;
  WriteRegisterFile(NumberedRecords(25));
  KeyScript keys;
  keys.Key('1').Key('y').Key('6').Key('y').Key('y').Enter();
  RunResult r = RunProgram(FinishListing(keys, 2));
  ASSERT_FALSE(r.RanOut);
  std::vector<ScreenModel> pages = TablePages(r);
  // Pages are cut by position before hidden records are skipped: 25 records still make two pages,
  // with no row on either.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Row(pages[0], 2), TableSeparator);
  EXPECT_EQ(Row(pages[0], 3), "Press any key to continue");
  EXPECT_EQ(Row(pages[1], 3), "");
  EXPECT_EQ(Row(pages[1], 4), "Press any key to continue");
}

TEST(SelectRecords, TheNextListingShowsEveryLiveRecordAndTheFileIsUnchanged) {
  TempDir dir;
  std::vector<StudentRec> records = NumberedRecords(5);
  records[3].Deleted = 1;
  WriteRegisterFile(records);
  const std::string before = ReadFileBytes("qorvan.dat");
  KeyScript keys;
  // The blank is the menu's pause after the first listing; without it the next 1 would be taken
  // for that pause.
  keys.Key('1').Key('y').Key('1').Key('y').Key('y').Line("2").Line("2").Key(' ');
  keys.Key('1').Key('n');
  RunResult r = RunProgram(FinishListing(keys, 1));
  ASSERT_FALSE(r.RanOut);
  std::vector<ScreenModel> pages = TablePages(r);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(PageNumbers(pages[0]), std::vector<int>{2});
  // Records 1, 3 and 5 are back after the selection hid them; 4 stays out because the file itself
  // has it deleted.
  EXPECT_EQ(PageNumbers(pages[1]), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
}

TEST(HideRecord, SetsTheFlagOnAFailureAndNeverClearsIt) {
  struct Case {
    std::uint8_t Deleted;
    bool Fails;
    std::uint8_t After;
  };
  // The last case shows that any flag but 0 comes out as 1, even when the record passes the test.
  const Case cases[] = {{0, false, 0}, {0, true, 1}, {1, false, 1}, {2, false, 1}};
  for (const Case& c : cases) {
    StudentRec rec = MakeRecord({.Deleted = c.Deleted});
    HideRecord(rec, c.Fails);
    EXPECT_EQ(rec.Deleted, c.After) << int(c.Deleted) << c.Fails;
  }
}

}  // namespace
