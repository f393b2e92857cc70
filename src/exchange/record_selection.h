#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "register/student_rec.h"
#include "text/text.h"

// Which records a companion command works on; every condition given must hold.
struct RecordSelection {
  std::optional<Text> Group = {};    // equal to it, under the fold (code page 866)
  std::optional<Text> Surname = {};  // surnames that begin with it, under the fold
  std::optional<std::uint16_t> Speciality = {};
  std::optional<std::uint16_t> Entered = {};
  bool Debts = false;      // records with a debt only
  std::uint8_t Below = 3;  // a mark below it is a debt
};

// A used slot's mark is a debt when it is 0 («не аттестован») or below the pass mark.
bool IsDebt(const MarkSlot& slot, std::uint8_t below);

bool Matches(const StudentRec& rec, const RecordSelection& selection);
// No condition is given: every record matches.
bool Unselective(const RecordSelection& selection);

// The positions of the records that match, in the register's order; deleted
// records only when withDeleted.
std::vector<std::size_t> SelectRecords(const std::vector<StudentRec>& records,
                                       const RecordSelection& selection, bool withDeleted = false);
