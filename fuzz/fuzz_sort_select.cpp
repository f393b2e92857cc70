// The listing's sort and selection on arbitrary records, as the listing reads
// them through the sort's order: SortOrder (and SortRecords, which moves the
// records into it) must give exactly the order of the exchange sort with its
// fixed passes, equal keys included, without moving a record, and
// SelectRecords must hide exactly the records at the positions of that order
// whose key field fails the range or the text test.
//
// Input: a flags byte (bits 0-2: the key, 0 to 6 modulo 7; bit 3: ascending;
// bit 4: select), a count P and P bytes of selection values (the two bounds
// as 32-bit little-endian, or the pattern), then the records, 114 bytes each.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "console/console.h"
#include "listing/select_records.h"
#include "listing/sort_order.h"
#include "listing/sort_records.h"
#include "record_model.h"
#include "support/scripted_console.h"

namespace {

constexpr std::size_t MaxRecords = 300;

using Image = std::vector<std::uint8_t>;

bool IsText(int key) {
  return key == 1 || key == 3 || key == 5;
}

std::uint16_t NumberKey(const ImageModel& m, int key) {
  switch (key) {
    case 0:
      return m.Number();
    case 2:
      return m.Birth();
    case 4:
      return m.Speciality();
    default:
      return m.Enter();
  }
}

std::string TextKey(const ImageModel& m, int key) {
  return key == 1 ? m.SecName() : key == 3 ? m.Address() : m.Group();
}

// By unsigned codes; a text before a longer one that begins with it.
bool Less(const Image& a, const Image& b, int key) {
  ImageModel ma{a.data()}, mb{b.data()};
  if (!IsText(key)) return NumberKey(ma, key) < NumberKey(mb, key);
  std::string ta = TextKey(ma, key), tb = TextKey(mb, key);
  return std::lexicographical_compare(
      ta.begin(), ta.end(), tb.begin(), tb.end(),
      [](char x, char y) { return static_cast<std::uint8_t>(x) < static_cast<std::uint8_t>(y); });
}

void ExchangeSort(std::vector<Image>& r, int key, bool ascending) {
  if (r.size() < 2) return;
  std::size_t n = r.size() - 1;
  for (std::size_t p = 1; p <= n; ++p)
    for (std::size_t j = 0; j <= n - p; ++j) {
      bool less = Less(r[j], r[j + 1], key);
      if (ascending ? !less : less) std::swap(r[j], r[j + 1]);
    }
}

std::string Upper(std::string s) {
  for (char& c : s) {
    auto b = static_cast<std::uint8_t>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 160 && b <= 175))
      b = static_cast<std::uint8_t>(b - 32);
    else if (b >= 224 && b <= 239)
      b = static_cast<std::uint8_t>(b - 80);
    c = static_cast<char>(b);
  }
  return s;
}

std::int32_t Le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int key = (data[0] & 7) % 7;
  const bool ascending = (data[0] & 8) != 0;
  const bool select = (data[0] & 16) != 0;
  std::size_t valuesSize = std::min<std::size_t>(data[1], size - 2);
  Image values(data + 2, data + 2 + valuesSize);
  values.resize(std::max<std::size_t>(values.size(), 8), 0);
  const std::uint8_t* at = data + 2 + valuesSize;
  std::size_t count = std::min((size - 2 - valuesSize) / RecordSize, MaxRecords);

  std::vector<Image> model;
  for (std::size_t i = 0; i < count; ++i)
    model.emplace_back(at + i * RecordSize, at + (i + 1) * RecordSize);
  std::vector<StudentRec> records(count);
  if (count > 0) std::memcpy(records.data(), at, count * RecordSize);

  ExchangeSort(model, key, ascending);
  std::vector<StudentRec> moved = records;
  FUZZ_CHECK(SortRecords(moved.data(), static_cast<std::int64_t>(count) - 1,
                         static_cast<SortKey>(key), ascending),
             "the sort ran out of memory");
  std::vector<std::uint32_t> order(count);
  FUZZ_CHECK(SortOrder(records.data(), static_cast<std::uint32_t>(count), static_cast<SortKey>(key),
                       ascending, order.data()),
             "the sort's order ran out of memory");
  for (std::size_t i = 0; i < count; ++i) {
    FUZZ_CHECK(std::memcmp(&records[order[i]], model[i].data(), RecordSize) == 0,
               "key %d %s: position %zu of %zu of the order differs from the exchange sort", key,
               ascending ? "ascending" : "descending", i, count);
    FUZZ_CHECK(std::memcmp(&records[i], at + i * RecordSize, RecordSize) == 0,
               "the order moved record %zu", i);
    FUZZ_CHECK(std::memcmp(&moved[i], model[i].data(), RecordSize) == 0,
               "key %d %s: position %zu of %zu differs from the exchange sort", key,
               ascending ? "ascending" : "descending", i, count);
  }
  if (!select) return 0;

  // The selection dialogue: the pattern as one line (codes below 32 would be
  // line editing), or the two bounds as decimal lines.
  KeyScript keys;
  std::string pattern;
  std::int32_t low = Le32(values.data()), high = Le32(values.data() + 4);
  if (IsText(key)) {
    for (std::size_t i = 0; i < valuesSize && pattern.size() < 126; ++i)
      if (values[i] >= 32) pattern += static_cast<char>(values[i]);
    for (char c : pattern) keys.Key(static_cast<std::uint8_t>(c));
    keys.Enter();
  } else {
    for (std::int32_t bound : {low, high}) {
      for (char c : std::to_string(bound)) keys.Key(static_cast<std::uint8_t>(c));
      keys.Enter();
    }
  }
  ScriptedConsole console;
  console.Keys = keys.Codes;
  console.KeepScreens = false;
  StartConsole(console);
  SelectRecords(records.data(), static_cast<std::int64_t>(count) - 1, static_cast<SortKey>(key));
  FUZZ_CHECK(!InputEnded(), "the selection asked for more than its values");
  StopConsole();

  for (std::size_t i = 0; i < count; ++i) {
    ImageModel m{model[i].data()};
    bool fails;
    if (IsText(key)) {
      std::string up = Upper(pattern);
      fails = up.empty() || Upper(TextKey(m, key)).find(up) == std::string::npos;
    } else {
      std::int32_t v = NumberKey(m, key);
      fails = v < low || v > high;
    }
    const StudentRec& listed = records[order[i]];
    std::uint8_t was = model[i][0], now = listed.Deleted;
    FUZZ_CHECK(fails || was != 0 ? now != 0 : now == 0, "position %zu: Deleted %u became %u", i,
               was, now);
    FUZZ_CHECK(std::memcmp(reinterpret_cast<const char*>(&listed) + 1, model[i].data() + 1,
                           RecordSize - 1) == 0,
               "the selection changed the record at position %zu outside its Deleted byte", i);
  }
  return 0;
}
