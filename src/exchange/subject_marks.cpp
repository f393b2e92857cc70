/*
 * Walks the slots in order and files each used one under its subject, first come first kept.
 */
#include "exchange/subject_marks.h"

SubjectMarks MarksBySubject(const StudentRec& rec) {
  SubjectMarks m;
  for (const MarkSlot& slot : rec.Marks) {
    if (!IsUsedSlot(slot) || m.Has[slot.Subject]) continue;
    m.Has[slot.Subject] = true;
    m.Mark[slot.Subject] = slot.Mark;
  }
  return m;
}
