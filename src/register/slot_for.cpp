/*
 * Picks a subject's slot in one pass over the array and writes the mark there.
 */
#include "register/slot_for.h"

int SlotFor(const MarkSlot (&marks)[SlotCount], std::uint8_t subject) {
  int candidate = NoSlot;
  for (int i = 1; i <= SlotCount; ++i) {
    if (marks[i - 1].Subject == subject) return i;
    // Each later empty slot replaces the candidate: with 3 and 7 empty, 7 is returned.
    if (marks[i - 1].Subject == 0) candidate = i;
  }
  return candidate;
}

bool StoreMark(MarkSlot (&marks)[SlotCount], MarkEntry entry) {
  int slot = SlotFor(marks, entry.Subject);
  if (slot == NoSlot) return false;
  marks[slot - 1].Mark = entry.Mark;
  marks[slot - 1].Subject = entry.Subject;
  return true;
}
