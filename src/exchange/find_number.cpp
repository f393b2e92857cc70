/*
 * Scans the open register block by block, keeping the first live match and every deleted one. It
 * moves the register's read position, and after a failed read found may hold part of the result.
 */
#include "exchange/find_number.h"

bool FindNumber(std::uint16_t number, NumberFound& found) {
  found = NumberFound{};
  if (!SeekRecord(0)) return false;
  std::vector<StudentRec> block(RecordsPerRead);
  RecordPos pos = 0;
  for (;;) {
    std::size_t whole = 0;
    if (!ReadRecords(block.data(), block.size(), whole)) return false;
    for (std::size_t i = 0; i < whole; ++i, ++pos) {
      if (block[i].Number != number) continue;
      if (block[i].Deleted == 0) {
        if (found.Live == NoRecord) {
          found.Live = pos;
          found.LiveRecord = block[i];
        }
      } else {
        if (found.Deleted.empty()) found.FirstDeleted = block[i];
        found.Deleted.push_back(pos);
      }
    }
    // A short block ends the file; a register that fills its last block exactly takes one more
    // read, which gives 0 records.
    if (whole < block.size()) return true;
  }
}
