/*
 * Checks how records are compared, picked and sorted. Texts are turned from UTF-8 into CP866
 * before they reach the code under test, both for the order keys and for the folded comparisons.
 * The selection and sorting tests share the records of Students(): SelectRecords gives indexes
 * into them, OrderRecords rearranges those indexes, and Numbers turns them into record numbers to
 * compare. A change to one record in Students() can therefore alter the expected lists of both
 * tests.
 */
#include "exchange/record_order.h"

#include <gtest/gtest.h>

#include "exchange/record_selection.h"
#include "exchange/russian_order.h"
#include "exchange/text_fold.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

// Order is tested on the keys alone: plain comparison of two key strings has to give the readers'
// order.
std::string Key(const std::string& utf8) {
  std::string key;
  AppendOrderKey(key, Utf8ToCp866(utf8));
  return key;
}

TEST(RussianOrder, PutsTextsAsAReaderExpects) {
  // Each text sorts strictly before the next one.
  const std::vector<std::string> ascending = {
      "",   " ", "-",       "0",       "9а",       "а",  "А б",  "Аб",   "аба",
      "Ая", "б", "Веселов", "Весёлов", "веселова", "Ёж", "ёжик", "Ежов", "Жуков",
      "И",  "й", "Ю",       "я",       "Яя",       "a",  "B",    "z",
  };
  // Comparing neighbours is enough, since a strict order carries over along the list. In it ё
  // counts as е until all else is equal: «Весёлов» follows «Веселов» yet precedes «веселова», and
  // «ёжик» precedes «Ежов» because и comes before о.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    SCOPED_TRACE(ascending[i] + " < " + ascending[i + 1]);
    EXPECT_LT(Key(ascending[i]), Key(ascending[i + 1]));
  }
}

TEST(RussianOrder, CaseMakesNoDifference) {
  // The first entry spells out std::pair because a list of bare braces gives the compiler no type
  // to deduce.
  for (auto [a, b] : {std::pair{"иванов", "ИВАНОВ"}, {"Petrov", "pETROV"}, {"ёлка", "ЁЛКА"}})
    EXPECT_EQ(Key(a), Key(b)) << a;
}

TEST(TextFold, TakesCaseAndYoAsOne) {
  struct Case {
    const char* Text;
    const char* Prefix;
    bool Starts;
  };
  for (const Case& c : {Case{"Алёшин", "алеш", true},
                        {"Алешин", "АЛЁШ", true},
                        {"Petrov", "PET", true},
                        {"Иванов", "Ивановa", false},
                        {"ЭК-11", "эк-1", true},
                        {"Бе", "е", false},
                        {"", "", true}}) {
    SCOPED_TRACE(std::string(c.Text) + " / " + c.Prefix);
    EXPECT_EQ(FoldedStartsWith(Utf8ToCp866(c.Text), Utf8ToCp866(c.Prefix)), c.Starts);
  }
  // Equality needs the whole text: «ЭК-1» begins «ЭК-11» but does not equal it. Unlike the order
  // keys, folding makes ё and е fully the same.
  EXPECT_TRUE(FoldedEqual(Utf8ToCp866("эк-1"), Utf8ToCp866("ЭК-1")));
  EXPECT_FALSE(FoldedEqual(Utf8ToCp866("ЭК-11"), Utf8ToCp866("ЭК-1")));
}

// The numbers come out in the order of the picks, so the same helper serves to check sorting.
std::vector<std::uint16_t> Numbers(const std::vector<StudentRec>& recs,
                                   const std::vector<std::size_t>& picks) {
  std::vector<std::uint16_t> n;
  // By value: the field is unaligned.
  for (std::size_t i : picks) n.push_back(static_cast<std::uint16_t>(recs[i].Number));
  return n;
}

// Record number n stands at index n - 1. Records 1, 4, 5 and 8 share a surname and differ in
// group, deletion or the case of the name, while 7 has a Latin one that looks alike.
std::vector<StudentRec> Students() {
  std::vector<StudentRec> r = {
      MakeRecord({.Number = 1,
                  .SecName = "Петрова",
                  .Name = "Анна",
                  .Speciality = 7,
                  .Group = "ЭК-1",
                  .Enter = 2022}),
      MakeRecord({.Number = 2,
                  .SecName = "Алёшин",
                  .Name = "Пётр",
                  .Speciality = 7,
                  .Group = "ЭК-11",
                  .Enter = 2021}),
      MakeRecord(
          {.Number = 3, .SecName = "алешина", .Speciality = 8, .Group = "эк-1", .Enter = 2022}),
      MakeRecord(
          {.Number = 4, .SecName = "Петрова", .Name = "Анна", .Group = "ЭК-1", .Deleted = 1}),
      MakeRecord(
          {.Number = 5, .SecName = "Петрова", .Name = "Анна", .Speciality = 7, .Group = "ЭК-12"}),
      MakeRecord({.Number = 6, .SecName = "", .Group = ""}),
      MakeRecord({.Number = 7, .SecName = "Petrov", .Group = "ЭК-1"}),
      MakeRecord({.Number = 8, .SecName = "Петрова", .Name = "анна", .Group = "ЭК-1"}),
  };
  // The arguments after the record are slot, subject and mark.
  SetSlot(r[0], 1, 1, 5);
  SetSlot(r[0], 2, 2, 2);   // a 2: a debt
  SetSlot(r[1], 10, 3, 0);  // «не аттестован»: a debt
  SetSlot(r[2], 4, 4, 3);
  SetSlot(r[4], 5, 0, 1);  // no subject: no debt
  return r;
}

TEST(RecordSelection, EveryConditionNarrowsAndDeletedRecordsStayOut) {
  struct Case {
    const char* What;
    RecordSelection Select;
    std::vector<std::uint16_t> Numbers;
  };
  // With no Below given a 2 is a debt and a 3 is not, so record 3 joins only at Below = 4; at 1
  // only the mark 0 is left. In the last case the group leaves 1, 3, 7 and 8, the surname 1 and 8,
  // and the speciality 1 alone.
  const std::vector<Case> cases = {
      {"nothing", {}, {1, 2, 3, 5, 6, 7, 8}},
      {"whole group, any case", {.Group = Utf8ToCp866("эк-1")}, {1, 3, 7, 8}},
      {"surname with ё for е", {.Surname = Utf8ToCp866("АЛЕШ")}, {2, 3}},
      {"surname, whole", {.Surname = Utf8ToCp866("алешина")}, {3}},
      {"Latin surname", {.Surname = Utf8ToCp866("pet")}, {7}},
      {"speciality", {.Speciality = 7}, {1, 2, 5}},
      {"year of entry", {.Entered = 2022}, {1, 3}},
      {"debts", {.Debts = true}, {1, 2}},
      {"debts below 4", {.Debts = true, .Below = 4}, {1, 2, 3}},
      {"debts below 1: only «не аттестован»", {.Debts = true, .Below = 1}, {2}},
      {"all at once",
       {.Group = Utf8ToCp866("ЭК-1"), .Surname = Utf8ToCp866("п"), .Speciality = 7, .Debts = true},
       {1}},
  };
  std::vector<StudentRec> recs = Students();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Numbers(recs, SelectRecords(recs, c.Select)), c.Numbers);
  }
  // The third argument lets deleted records in, which adds number 4; the other conditions still
  // apply to it.
  EXPECT_EQ(Numbers(recs, SelectRecords(recs, {.Group = Utf8ToCp866("ЭК-1")}, true)),
            (std::vector<std::uint16_t>{1, 3, 4, 7, 8}));
}

TEST(RecordOrder, SortsByTheKeysGivenAndKeepsTheRegistersOrderOfEqualKeys) {
  struct Case {
    const char* Keys;
    std::vector<std::uint16_t> Numbers;
  };
  // Records with no speciality or year sort ahead of those that have one. Under "entered,surname"
  // that puts 6, 5, 8 and 7 first by surname, then 2 of 2021, then 3 and 1 of 2022.
  const std::vector<Case> cases = {
      // Empty first; then the groups (эк-1 and ЭК-1 are one), then surnames:
      // Cyrillic before Latin; 1 and 8 differ only in case and keep their order.
      {"group,surname,name,patronymic", {6, 3, 1, 8, 7, 2, 5}},
      {"surname", {6, 2, 3, 1, 5, 8, 7}},
      {"speciality,number", {6, 7, 8, 1, 2, 5, 3}},
      {"entered,surname", {6, 5, 8, 7, 2, 3, 1}},
      {"number", {1, 2, 3, 5, 6, 7, 8}},
  };
  std::vector<StudentRec> recs = Students();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    std::vector<SortField> fields;
    std::string bad;
    ASSERT_TRUE(ParseSortFields(c.Keys, fields, bad));
    std::vector<std::size_t> picks = SelectRecords(recs, {});
    // Only picks is rearranged; the records stay where they are, so the indexes remain valid for
    // Numbers.
    OrderRecords(recs, picks, fields);
    EXPECT_EQ(Numbers(recs, picks), c.Numbers);
  }
}

TEST(RecordOrder, NamesABadKey) {
  std::vector<SortField> fields;
  // Keys must be written in full and in lower case, and an empty list or a trailing comma counts
  // as an empty key.
  for (auto [list, bad] :
       {std::pair{"group,sur", "sur"}, {"", ""}, {"number,", ""}, {"Group", "Group"}}) {
    // Starts as a text no case expects, so that a bad key reported as empty can be told from one
    // never set.
    std::string found = "?";
    EXPECT_FALSE(ParseSortFields(list, fields, found)) << list;
    EXPECT_EQ(found, bad) << list;
  }
}

}  // namespace
