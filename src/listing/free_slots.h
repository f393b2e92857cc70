#pragma once
#include <cstdint>

#include "register/record_block.h"

// The free ones among the slots 0 to m - 1, for taking "the free slot with
// k free slots before it" again and again, as the placing of tied records
// does. The slots are bits of 64-bit words; the words are found by counters
// compared all at once, or, for the largest sets, by a tree over the words.
struct FreeSlots {
  Block<std::uint64_t> Words;
  Block<std::uint32_t> Left;  // the tree: inner node i counts the free slots under its left child
};

// Room for sets of up to capacity slots; false when memory ran out.
bool FreeSlotsReserve(FreeSlots& slots, std::uint32_t capacity);

// With all of the slots 0 to m - 1 free (m at most the capacity), takes for
// t = m - 1 down to 0 the free slot with wanted[t] free slots before it
// (wanted[t] <= t), and puts that slot into wanted[t].
void TakeSlots(FreeSlots& slots, std::uint32_t m, std::uint32_t* wanted);

// About what TakeSlots costs for each slot of a set of m, in the time that
// moving one 32-bit index with memmove takes.
std::uint32_t FreeSlotCost(std::uint32_t m);
