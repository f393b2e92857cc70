/*
 * Counts marks, merges tallies and words averages in whole-number arithmetic, with Sum and Rated
 * kept in step so that a mark of 0 changes neither.
 */
#include "exchange/mark_tally.h"

void AddMark(MarkTally& tally, std::uint8_t mark) {
  ++tally.Count[mark];
  if (mark == 0) return;
  tally.Sum += mark;
  ++tally.Rated;
}

void AddTally(MarkTally& into, const MarkTally& from) {
  for (std::size_t m = 0; m < from.Count.size(); ++m) into.Count[m] += from.Count[m];
  into.Sum += from.Sum;
  into.Rated += from.Rated;
}

std::string AverageText(std::uint64_t sum, std::uint64_t count) {
  if (count == 0) return "";
  // Tenths, half up: (20 * sum + count) / (2 * count) is sum * 10 / count rounded.
  std::uint64_t tenths = (20 * sum + count) / (2 * count);
  // A sum of 17 over 4 marks is 4.25: 344 / 8 gives 43 tenths, written "4,3".
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

std::string AverageText(const MarkTally& tally) {
  return AverageText(tally.Sum, tally.Rated);
}

std::string MarkText(std::uint8_t mark) {
  return mark == 0 ? "н/а" : std::to_string(mark);
}
