#pragma once
#include <cstdint>
#include <vector>

#include "register/register_access.h"

// Where the records that bear a number lie in the open register: a
// register from elsewhere may give one number to several records.
struct NumberFound {
  RecordPos Live = NoRecord;  // the first live record with the number
  StudentRec LiveRecord{};
  std::vector<RecordPos> Deleted;  // every deleted record with it, in file order
  StudentRec FirstDeleted{};
};

// Scans the whole open register from its first record; false when a read failed.
bool FindNumber(std::uint16_t number, NumberFound& found);
