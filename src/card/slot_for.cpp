/*
 * Finds the subject's own slot, counted from 1, else the last free one, else NoSlot.
 */
#include "card/slot_for.h"

int SlotFor(const MarkSlot (&marks)[SlotCount], std::uint8_t subject) {
  int candidate = NoSlot;
  for (int i = 1; i <= SlotCount; ++i) {
    if (marks[i - 1].Subject == subject) return i;
    if (marks[i - 1].Subject == 0) candidate = i;
  }
  return candidate;
}
