#pragma once
#include <array>
#include <cstdint>
#include <string>

// The marks of a group of students, of one subject or of all: how many of
// each value, and their average. Mark 0 («не аттестован», «н/а») is counted
// but left out of the average.
struct MarkTally {
  std::array<std::uint32_t, 256> Count{};
  std::uint64_t Sum = 0;
  std::uint32_t Rated = 0;  // marks other than 0
};

void AddMark(MarkTally& tally, std::uint8_t mark);
void AddTally(MarkTally& into, const MarkTally& from);

// The average with one decimal and the Russian comma, "4,3", rounded half up
// on whole numbers; "" when no mark counts.
std::string AverageText(const MarkTally& tally);
std::string AverageText(std::uint64_t sum, std::uint64_t count);

// A mark as the reports write it: its number, or «н/а» for 0.
std::string MarkText(std::uint8_t mark);
