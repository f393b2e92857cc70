#pragma once
#include <cstdint>

#include "register/student_rec.h"

// A record's marks by subject number 1..10 rather than by slot. A subject
// in two slots (a damaged record) counts with its first.
struct SubjectMarks {
  bool Has[SubjectCount + 1] = {};
  std::uint8_t Mark[SubjectCount + 1] = {};
};

SubjectMarks MarksBySubject(const StudentRec& rec);
