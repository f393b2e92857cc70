#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "register/student_rec.h"

// The students of ordered picks cut into study groups: runs of records whose
// groups are equal under the fold (ЭК-1 and эк-1 are one group).
std::vector<std::vector<std::size_t>> SplitIntoGroups(const std::vector<StudentRec>& records,
                                                      const std::vector<std::size_t>& picks);

// A group's name as the earliest of its records in the register writes it
// (escaped), or «без группы».
std::string GroupName(const std::vector<StudentRec>& records,
                      const std::vector<std::size_t>& group);
// Every speciality and year of entry that the group's records hold, escaped:
// "специальность 7 · год поступления 2021", "специальности 7, 8 · ...".
std::string GroupAbout(const std::vector<StudentRec>& records,
                       const std::vector<std::size_t>& group);
