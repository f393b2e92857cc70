// The listing's sort on the largest register whose records can all carry
// their own number, against std::stable_sort of the same records by the same
// key in the same run; warm (memory reused from round to round) and cold
// (fresh memory every round, as in the program). What the listing itself
// does, the sort's order and the selection's hiding without a record moved
// (ListingOrder), is timed against std::stable_sort of 32-bit indices of the
// records by the same key (StableSortIndices).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "fresh_memory.h"
#include "listing/select_records.h"
#include "listing/sort_order.h"
#include "listing/sort_records.h"
#include "register/record_block.h"
#include "support/key_order.h"
#include "text/cp866.h"

namespace {

constexpr std::size_t Records = 65535;

enum class Keys { RandomTies, AllEqual, Alternating, Sorted, Reversed };

// Birth carries the keys; SecName one of eight surnames picked by the key.
std::vector<StudentRec> MakeRegister(Keys keys) {
  static const char* const surnames[] = {"Иванов",   "Петров", "Сидоров",  "Смирнов",
                                         "Кузнецов", "Попов",  "Васильев", "Соколов"};
  std::mt19937 rng(12345);
  std::vector<StudentRec> records(Records);
  for (std::size_t i = 0; i < Records; ++i) {
    StudentRec& rec = records[i];
    std::memset(&rec, 0, sizeof rec);
    rec.Number = static_cast<std::uint16_t>(i + 1);
    std::uint16_t value = 0;
    switch (keys) {
      case Keys::RandomTies:
        value = static_cast<std::uint16_t>(rng() % 8);
        break;
      case Keys::AllEqual:
        value = 1;
        break;
      case Keys::Alternating:
        value = static_cast<std::uint16_t>(1 + i % 2);
        break;
      case Keys::Sorted:
        value = static_cast<std::uint16_t>(i);
        break;
      case Keys::Reversed:
        value = static_cast<std::uint16_t>(Records - 1 - i);
        break;
    }
    rec.Birth = value;
    SetField(rec.SecName, Utf8ToCp866(surnames[value % 8]));
  }
  return records;
}

// Times sort on a fresh copy of the register each round.
template <typename Sort>
void TimeSort(benchmark::State& state, Keys keys, bool cold, Sort sort) {
  UseFreshMemory(cold);
  const std::vector<StudentRec> original = MakeRegister(keys);
  std::vector<StudentRec> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = original;
    DropFreeMemory(cold);
    state.ResumeTiming();
    sort(work);
    benchmark::DoNotOptimize(work.data());
  }
}

void BM_SortRecords(benchmark::State& state, Keys keys, SortKey key, bool ascending, bool cold) {
  TimeSort(state, keys, cold, [&](std::vector<StudentRec>& work) {
    if (!SortRecords(work.data(), static_cast<std::int64_t>(work.size()) - 1, key, ascending))
      state.SkipWithError("out of memory");
  });
}

void BM_StableSort(benchmark::State& state, Keys keys, SortKey key, bool ascending, bool cold) {
  TimeSort(state, keys, cold, [&](std::vector<StudentRec>& work) {
    if (ascending) {
      std::stable_sort(work.begin(), work.end(), [key](const StudentRec& a, const StudentRec& b) {
        return KeyLess(a, b, key);
      });
    } else {
      std::stable_sort(work.begin(), work.end(), [key](const StudentRec& a, const StudentRec& b) {
        return KeyLess(b, a, key);
      });
    }
  });
}

// Keeps about half of the RandomTies registers: the values 0 to 3, or the
// surnames that hold "ОВ" (all but one).
Selection HalfOrSo(SortKey key) {
  Selection s;
  s.Key = key;
  s.Pattern = Utf8ToCp866("ОВ");
  s.Low = 0;
  s.High = 3;
  return s;
}

void BM_ListingOrder(benchmark::State& state, Keys keys, SortKey key, bool ascending, bool cold) {
  const Selection selection = HalfOrSo(key);
  TimeSort(state, keys, cold, [&](std::vector<StudentRec>& work) {
    Block<std::uint32_t> order(work.size());
    if (order.Data() == nullptr || !SortOrder(work.data(), static_cast<std::uint32_t>(work.size()),
                                              key, ascending, order.Data()))
      state.SkipWithError("out of memory");
    HideUnselected(work.data(), work.size(), selection);
    benchmark::DoNotOptimize(order.Data());
  });
}

void BM_StableSortIndices(benchmark::State& state, Keys keys, SortKey key, bool ascending,
                          bool cold) {
  TimeSort(state, keys, cold, [&](std::vector<StudentRec>& work) {
    std::vector<std::uint32_t> order(work.size());
    std::iota(order.begin(), order.end(), 0u);
    const StudentRec* records = work.data();
    if (ascending) {
      std::stable_sort(order.begin(), order.end(), [=](std::uint32_t a, std::uint32_t b) {
        return KeyLess(records[a], records[b], key);
      });
    } else {
      std::stable_sort(order.begin(), order.end(), [=](std::uint32_t a, std::uint32_t b) {
        return KeyLess(records[b], records[a], key);
      });
    }
    benchmark::DoNotOptimize(order.data());
  });
}

bool RegisterAll() {
  struct Case {
    const char* Name;
    Keys Kind;
    SortKey Key;
  };
  const Case cases[] = {
      {"RandomTies", Keys::RandomTies, SortKey::Birth},
      {"AllEqual", Keys::AllEqual, SortKey::Birth},
      {"Alternating", Keys::Alternating, SortKey::Birth},
      {"Sorted", Keys::Sorted, SortKey::Birth},
      {"Reversed", Keys::Reversed, SortKey::Birth},
      {"RandomTiesText", Keys::RandomTies, SortKey::SecName},
  };
  for (bool cold : {false, true}) {
    for (const Case& c : cases) {
      for (bool ascending : {true, false}) {
        std::string suffix = std::string("/") + c.Name +
                             (ascending ? "/ascending" : "/descending") + (cold ? "/cold" : "");
        benchmark::RegisterBenchmark(("SortRecords" + suffix).c_str(), BM_SortRecords, c.Kind,
                                     c.Key, ascending, cold)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StableSort" + suffix).c_str(), BM_StableSort, c.Kind, c.Key,
                                     ascending, cold)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListingOrder" + suffix).c_str(), BM_ListingOrder, c.Kind,
                                     c.Key, ascending, cold)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StableSortIndices" + suffix).c_str(), BM_StableSortIndices,
                                     c.Kind, c.Key, ascending, cold)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  return true;
}

const bool Registered = RegisterAll();

}  // namespace
