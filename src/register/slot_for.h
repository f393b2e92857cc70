#pragma once
#include <cstdint>

#include "register/student_rec.h"

inline constexpr int NoSlot = 0;

// The slot (1 to 10) that receives a mark of subject: the slot that holds the
// subject already, else the highest-numbered empty slot. NoSlot when there is
// neither, which only a register from elsewhere can bring about.
int SlotFor(const MarkSlot (&marks)[SlotCount], std::uint8_t subject);

struct MarkEntry {
  std::uint8_t Subject;  // 1..10
  std::uint8_t Mark;     // 0..15
};

// Sets the mark in the slot that SlotFor picks; false, changing nothing,
// when there is none.
bool StoreMark(MarkSlot (&marks)[SlotCount], MarkEntry entry);
