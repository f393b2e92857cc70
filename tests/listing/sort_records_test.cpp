#include "listing/sort_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "listing/sort_order.h"
#include "register/record_block.h"
#include "register/register_access.h"
#include "support/harness.h"
#include "support/key_order.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

// The exchange sort written out pass by pass: the order SortRecords must give.
void ExchangePasses(StudentRec* a, std::int64_t last, SortKey key, bool ascending) {
  if (last < 1) return;
  const std::int64_t n = last;
  for (std::int64_t p = 1; p <= n; ++p) {
    for (std::int64_t j = 0; j <= n - p; ++j) {
      bool less = KeyLess(a[j], a[j + 1], key);
      bool exchange = ascending ? !less : less;
      if (exchange) SwapRecords(a[j], a[j + 1]);
    }
  }
}

void SetKey(StudentRec& rec, SortKey key, std::uint16_t number, const std::string& cp866) {
  switch (key) {
    case SortKey::Number:
      rec.Number = number;
      break;
    case SortKey::SecName:
      SetField(rec.SecName, cp866);
      break;
    case SortKey::Birth:
      rec.Birth = number;
      break;
    case SortKey::Address:
      SetField(rec.Address, cp866);
      break;
    case SortKey::Speciality:
      rec.Speciality = number;
      break;
    case SortKey::Group:
      SetField(rec.Group, cp866);
      break;
    case SortKey::Enter:
      rec.Enter = number;
      break;
  }
}

// Records told apart by a tag in their first mark slot, whatever their keys.
StudentRec Tagged(std::size_t tag) {
  StudentRec rec = MakeRecord({});
  rec.Marks[0].Mark = static_cast<std::uint8_t>(tag);
  rec.Marks[0].Subject = static_cast<std::uint8_t>(tag >> 8);
  return rec;
}

std::size_t TagOf(const StudentRec& rec) {
  return rec.Marks[0].Mark | static_cast<std::size_t>(rec.Marks[0].Subject) << 8;
}

std::vector<std::size_t> Tags(const std::vector<StudentRec>& records) {
  std::vector<std::size_t> tags;
  for (const StudentRec& rec : records) tags.push_back(TagOf(rec));
  return tags;
}

bool SameImages(const std::vector<StudentRec>& a, const std::vector<StudentRec>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(StudentRec)) == 0);
}

// The records as the listing reads them through SortOrder's order; the
// records themselves must stay where they are.
std::vector<StudentRec> ThroughOrder(const std::vector<StudentRec>& records, SortKey key,
                                     bool ascending) {
  std::vector<std::uint32_t> order(records.size());
  const std::vector<StudentRec> before = records;
  EXPECT_TRUE(SortOrder(records.data(), static_cast<std::uint32_t>(records.size()), key, ascending,
                        order.data()));
  EXPECT_TRUE(SameImages(records, before));
  std::vector<StudentRec> listed;
  for (std::uint32_t i : order) listed.push_back(records[i]);
  return listed;
}

std::int64_t Last(const std::vector<StudentRec>& records) {
  return static_cast<std::int64_t>(records.size()) - 1;
}

TEST(SortRecords, GivesTheExchangeOrderOnRandomArrays) {
  std::mt19937 rng(20240611);
  // Texts with shared prefixes and bytes from both halves of the code page.
  const char alphabet[] = {'A', 'a', '1', '\x80', '\x9F', '\xA0', '\xE0', '\xF0', '\xF1'};
  const std::size_t distinctCounts[] = {1, 2, 3, 4, 6, 60};
  int trial = 0;
  for (std::size_t n = 0; n <= 300; ++n) {
    for (bool ascending : {true, false}) {
      for (bool text : {false, true}) {
        const SortKey textKeys[] = {SortKey::SecName, SortKey::Address, SortKey::Group};
        const SortKey numberKeys[] = {SortKey::Number, SortKey::Birth, SortKey::Speciality,
                                      SortKey::Enter};
        SortKey key = text ? textKeys[trial % 3] : numberKeys[trial % 4];
        std::size_t distinct = distinctCounts[trial % 6];
        ++trial;
        std::vector<std::uint16_t> numbers;
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < distinct; ++k) {
          numbers.push_back(k % 3 == 2 ? 65535 : static_cast<std::uint16_t>(rng() % 70));
          std::string t;
          std::size_t len = rng() % 5;
          for (std::size_t c = 0; c < len; ++c) t += alphabet[rng() % sizeof alphabet];
          texts.push_back(t);
        }
        std::vector<StudentRec> records;
        for (std::size_t i = 0; i < n; ++i) {
          StudentRec rec = Tagged(i);
          std::size_t pick = rng() % distinct;
          SetKey(rec, key, numbers[pick], texts[pick]);
          rec.Deleted = rng() % 5 == 0 ? 1 : 0;
          records.push_back(rec);
        }
        std::vector<StudentRec> expected = records;
        ExchangePasses(expected.data(), Last(expected), key, ascending);
        ASSERT_TRUE(SameImages(ThroughOrder(records, key, ascending), expected))
            << "order, n " << n;
        SortRecords(records.data(), Last(records), key, ascending);
        ASSERT_TRUE(SameImages(records, expected))
            << "n " << n << " key " << static_cast<int>(key)
            << (ascending ? " ascending" : " descending") << " distinct " << distinct;
      }
    }
  }
}

TEST(SortRecords, GivesTheExchangeOrderOnALargeArrayOfFewKeys) {
  std::mt19937 rng(7);
  for (bool ascending : {true, false}) {
    std::vector<StudentRec> records;
    for (std::size_t i = 0; i < 2500; ++i) {
      StudentRec rec = Tagged(i);
      rec.Birth = static_cast<std::uint16_t>(rng() % 3);
      records.push_back(rec);
    }
    std::vector<StudentRec> expected = records;
    ExchangePasses(expected.data(), Last(expected), SortKey::Birth, ascending);
    SortRecords(records.data(), Last(records), SortKey::Birth, ascending);
    EXPECT_TRUE(SameImages(records, expected)) << ascending;
  }
}

// Prepared once before the direction is known, as the dialogue does while it
// asks, the sort gives the passes' order for either answer.
TEST(SortOrder, OnePreparationServesEitherAnswer) {
  std::mt19937 rng(11);
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < 2500; ++i) {
    StudentRec rec = Tagged(i);
    rec.Birth = static_cast<std::uint16_t>(rng() % 40);
    records.push_back(rec);
  }
  SortPrep prep;
  ASSERT_TRUE(PrepareSort(records.data(), static_cast<std::uint32_t>(records.size()),
                          SortKey::Birth, prep));
  for (bool ascending : {true, false, true}) {
    std::vector<StudentRec> expected = records;
    ExchangePasses(expected.data(), Last(expected), SortKey::Birth, ascending);
    std::vector<std::uint32_t> order(records.size());
    ASSERT_TRUE(FinishSort(prep, ascending, order.data()));
    std::vector<StudentRec> listed;
    for (std::uint32_t i : order) listed.push_back(records[i]);
    EXPECT_TRUE(SameImages(listed, expected)) << ascending;
  }
}

// Thousands of distinct texts among repeated ones: the table of distinct
// texts grows several times while it ranks them.
TEST(SortRecords, ManyDistinctTextsGiveTheExchangeOrder) {
  std::mt19937 rng(41);
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < 3000; ++i) {
    StudentRec rec = Tagged(i);
    std::string text;
    const std::size_t len = 1 + rng() % 20;
    for (std::size_t c = 0; c < len; ++c)
      text += static_cast<char>(rng() % 2 == 0 ? 'A' : 0x80 + rng() % 4);
    // Every third one repeats an earlier text.
    if (i % 3 == 0 && i > 0) text = std::string(FieldView(records[rng() % i].SecName));
    SetField(rec.SecName, text);
    records.push_back(rec);
  }
  for (bool ascending : {true, false}) {
    std::vector<StudentRec> expected = records;
    ExchangePasses(expected.data(), Last(expected), SortKey::SecName, ascending);
    EXPECT_TRUE(SameImages(ThroughOrder(records, SortKey::SecName, ascending), expected))
        << ascending;
  }
}

// The ranks of the records' keys as the plain comparison tells them: how
// many of the distinct keys are less than each record's.
std::vector<std::uint32_t> PlainRanks(const StudentRec* records, std::size_t count, SortKey key) {
  std::vector<const StudentRec*> distinct;
  for (std::size_t i = 0; i < count; ++i) {
    bool seen = false;
    for (const StudentRec* d : distinct)
      seen = seen || (!KeyLess(*d, records[i], key) && !KeyLess(records[i], *d, key));
    if (!seen) distinct.push_back(&records[i]);
  }
  std::vector<std::uint32_t> ranks;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t rank = 0;
    for (const StudentRec* d : distinct) rank += KeyLess(*d, records[i], key) ? 1 : 0;
    ranks.push_back(rank);
  }
  return ranks;
}

// A register file of more than 65,535 records (only a hostile or foreign
// file holds that many), loaded as the listing loads it: past 16 bits the
// count of greater keys before a record takes the counting tree. The least
// key stands now and then early and crowds the end, behind 65,536 greater
// ones; a stray piece of a record trails the file.
TEST(SortOrder, ARegisterOfMoreThan65535RecordsListsInThePassesOrder) {
  TempDir dir;
  BindRegister();
  std::mt19937 rng(65536);
  const std::string names[] = {Utf8ToCp866("Абрамов"), Utf8ToCp866("Иванов"),
                               Utf8ToCp866("Иванова"), "Smith"};
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < 65600; ++i) {
    StudentRec rec = MakeRecord({});
    rec.Number = static_cast<std::uint16_t>(i + 1);  // numbers past 65,535 wrap and repeat
    // Both keys rank alike, so that one run of the passes serves both.
    const bool least = i % 9000 == 5 || (i >= 65536 && i % 5 != 0);
    const std::size_t pick = least ? 3 : rng() % 3;
    SetField(rec.SecName, names[pick]);
    rec.Birth = static_cast<std::uint16_t>(least ? 1900 : 1990 + pick);
    rec.Deleted = rng() % 7 == 0 ? 1 : 0;
    records.push_back(rec);
  }
  WriteRegister("qorvan.dat", records, RecordBytes(records[0]).substr(0, 50));
  LoadAll();
  ASSERT_EQ(RecordCount, records.size());
  const auto count = static_cast<std::uint32_t>(RecordCount);
  const std::vector<std::uint32_t> ranks = PlainRanks(RecordArray, count, SortKey::SecName);
  ASSERT_TRUE(PlainRanks(RecordArray, count, SortKey::Birth) == ranks);
  const std::vector<std::uint32_t> expected = ExchangePassesOnRanks(ranks, true);
  ASSERT_EQ(expected.size(), records.size());
  for (SortKey key : {SortKey::SecName, SortKey::Birth}) {
    std::vector<std::uint32_t> order(count);
    ASSERT_TRUE(SortOrder(RecordArray, count, key, true, order.data()));
    EXPECT_TRUE(order == expected) << "key " << static_cast<int>(key);
  }
  FreeAll();
}

TEST(SortRecords, NamedExamplesOfEqualKeys) {
  // P, Q, R, S, T are the tags 0 to 4.
  struct Case {
    std::vector<std::uint16_t> Keys;
    std::vector<std::size_t> Ascending;
    std::vector<std::size_t> Descending;
  };
  const Case cases[] = {
      {{5, 5, 5}, {2, 1, 0}, {0, 1, 2}},
      {{1, 2, 1, 2}, {0, 2, 3, 1}, {1, 3, 0, 2}},
      {{3, 1, 2, 1, 3}, {1, 3, 2, 4, 0}, {0, 4, 2, 1, 3}},
      {{65535, 1}, {1, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    for (bool ascending : {true, false}) {
      std::vector<StudentRec> records;
      for (std::size_t i = 0; i < c.Keys.size(); ++i) {
        records.push_back(Tagged(i));
        records.back().Speciality = c.Keys[i];
      }
      std::vector<StudentRec> passes = records;
      ExchangePasses(passes.data(), Last(passes), SortKey::Speciality, ascending);
      SortRecords(records.data(), Last(records), SortKey::Speciality, ascending);
      const std::vector<std::size_t>& expected = ascending ? c.Ascending : c.Descending;
      EXPECT_EQ(Tags(passes), expected) << "the passes themselves, " << ascending;
      EXPECT_EQ(Tags(records), expected) << ascending;
    }
  }
}

TEST(SortRecords, EachKeySortsByItsOwnField) {
  // Ascending code page order of distinct texts, and the same for numbers;
  // the other fields of the same kind run the other way.
  const std::vector<std::string> texts = {"007",     "Smith",   "Zed",     "abc",  "Иванов",
                                          "Иванова", "Яковлев", "абрамов", "яшин", "Ёлкин"};
  const std::vector<std::uint16_t> numbers = {0, 1, 9, 10, 1999, 32767, 32768, 40000, 65534, 65535};
  for (int k = 0; k < SortKeyCount; ++k) {
    const SortKey key = static_cast<SortKey>(k);
    const std::size_t count = texts.size();
    std::vector<StudentRec> records;
    for (std::size_t i = 0; i < count; ++i) {
      // Tag i is the place the record must reach; they start scrambled.
      std::size_t at = (i * 7 + 3) % count;
      StudentRec rec = Tagged(at);
      for (int other = 0; other < SortKeyCount; ++other) {
        std::size_t pick = other == k ? at : count - 1 - at;
        SetKey(rec, static_cast<SortKey>(other), numbers[pick], Utf8ToCp866(texts[pick]));
      }
      records.push_back(rec);
    }
    for (bool ascending : {true, false}) {
      SortRecords(records.data(), Last(records), key, ascending);
      std::vector<std::size_t> tags = Tags(records);
      for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(tags[i], ascending ? i : count - 1 - i) << "key " << k << " at " << i;
    }
  }
}

TEST(SortRecords, TextsThatDifferOnlyByTrailingZeroBytesSortByLength) {
  // Zero bytes are characters like any other: "A" before "A\0" before "A\0\0",
  // though their padded images are the same.
  using namespace std::string_literals;
  const std::string texts[] = {"A\0"s, "A"s, "\0"s, "A\0\0"s, ""s, "A\0"s, "\0\0"s, "A\0B"s, "A"s};
  for (SortKey key : {SortKey::SecName, SortKey::Address, SortKey::Group}) {
    for (bool ascending : {true, false}) {
      std::vector<StudentRec> records;
      for (std::size_t i = 0; i < std::size(texts); ++i) {
        records.push_back(Tagged(i));
        SetKey(records.back(), key, 0, texts[i]);
      }
      std::vector<StudentRec> expected = records;
      ExchangePasses(expected.data(), Last(expected), key, ascending);
      ASSERT_TRUE(SortRecords(records.data(), Last(records), key, ascending));
      EXPECT_EQ(Tags(records), Tags(expected)) << static_cast<int>(key) << ascending;
    }
  }
}

TEST(SortRecords, WithoutMemoryForItsWorkLeavesTheRecordsAsTheyWere) {
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < 50; ++i) {
    records.push_back(Tagged(i));
    records.back().Birth = static_cast<std::uint16_t>(50 - i);
  }
  const std::vector<StudentRec> before = records;
  LimitBlocks(64);
  const bool sorted = SortRecords(records.data(), Last(records), SortKey::Birth, true);
  LimitBlocks(NoBlockLimit);
  EXPECT_FALSE(sorted);
  EXPECT_TRUE(SameImages(records, before));
  EXPECT_TRUE(SortRecords(records.data(), Last(records), SortKey::Birth, true));
  EXPECT_EQ(TagOf(records.front()), 49u);
}

TEST(SortRecords, NoRecordOrOneRecordIsLeftAlone) {
  StudentRec one = Tagged(1);
  one.Number = 9;
  StudentRec before = one;
  EXPECT_TRUE(SortRecords(&one, 0, SortKey::Number, true));
  EXPECT_EQ(std::memcmp(&one, &before, sizeof one), 0);
  EXPECT_TRUE(SortRecords(nullptr, -1, SortKey::SecName, false));
}

TEST(SwapRecords, ExchangesTheWholeRecords) {
  StudentRec a = MakeRecord({.Number = 1, .SecName = "Иванов", .Deleted = 1});
  SetSlot(a, 10, 3, 5);
  StudentRec b = MakeRecord({.Number = 2, .SecName = "Петров", .Enter = 1999});
  const StudentRec a0 = a, b0 = b;
  SwapRecords(a, b);
  EXPECT_EQ(std::memcmp(&a, &b0, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&b, &a0, sizeof b), 0);
}

}  // namespace
