/*
 * Tests records against the conditions given, each of which can only rule a record out, and
 * collects the positions of those left.
 */
#include "exchange/record_selection.h"

#include "exchange/text_fold.h"

bool IsDebt(const MarkSlot& slot, std::uint8_t below) {
  // Zero is tested by itself so that it is a debt even when below is 0. With below 3, the marks 0,
  // 1 and 2 are debts and 3 is not.
  return IsUsedSlot(slot) && (slot.Mark == 0 || slot.Mark < below);
}

bool Matches(const StudentRec& rec, const RecordSelection& s) {
  if (s.Group && !FoldedEqual(FieldValue(rec.Group), *s.Group)) return false;
  if (s.Surname && !FoldedStartsWith(FieldValue(rec.SecName), *s.Surname)) return false;
  if (s.Speciality && rec.Speciality != *s.Speciality) return false;
  if (s.Entered && rec.Enter != *s.Entered) return false;
  if (s.Debts) {
    bool debt = false;
    for (const MarkSlot& slot : rec.Marks) debt = debt || IsDebt(slot, s.Below);
    if (!debt) return false;
  }
  return true;
}

bool Unselective(const RecordSelection& s) {
  // Below is left out, as it has an effect only together with Debts.
  return !s.Group && !s.Surname && !s.Speciality && !s.Entered && !s.Debts;
}

std::vector<std::size_t> SelectRecords(const std::vector<StudentRec>& records,
                                       const RecordSelection& selection, bool withDeleted) {
  std::vector<std::size_t> picks;
  for (std::size_t i = 0; i < records.size(); ++i)
    if ((withDeleted || records[i].Deleted == 0) && Matches(records[i], selection))
      picks.push_back(i);
  return picks;
}
