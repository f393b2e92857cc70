#pragma once
#include <string>
#include <vector>

#include "exchange/mark_tally.h"
#include "register/student_rec.h"

// The marks that occur in any of the tallies, the highest first, 0 («н/а») last.
std::vector<int> MarksPresent(const MarkTally (&bySubject)[SubjectCount + 1]);

// An inline SVG bar chart for each subject: a bar per mark of marks, as long
// as the count of that mark; each bar carries its count as text and as its
// title. All bars share one scale.
void AppendMarkChart(std::string& out, const MarkTally (&bySubject)[SubjectCount + 1],
                     const std::vector<int>& marks);
