#pragma once
#include <cstdint>

#include "console/file_layer.h"
#include "register/student_rec.h"

// The register file "qorvan.dat": whole 114-byte records from byte 0, a
// trailing shorter piece is no record. No operation keeps it open, except
// OpenForAppend and OpenRegister, whose caller closes it.

struct RegisterHandle {
  Text Name;
  FileHandle File;
};
extern RegisterHandle RegisterFile;

// The listing's copy of the whole register.
extern StudentRec* RecordArray;
extern std::uint64_t RecordCount;

// A record position counted from 0; NoRecord when there is none.
using RecordPos = std::int64_t;
inline constexpr RecordPos NoRecord = -1;

void BindRegister();

// Opens the existing register for reading and writing.
bool OpenRegister();
bool CloseRegister();
bool RegisterRecordCount(std::uint64_t& count);  // whole records in the open file
bool SeekRecord(RecordPos pos);
// True only when a whole record was read.
bool ReadRecord(StudentRec& rec);
bool WriteRecord(const StudentRec& rec);

// Opens the register positioned after its last whole record; count tells how
// many whole records it holds.
bool OpenForAppend(std::uint64_t& count);
// The same for a register that is missing, which it creates. A register that
// exists after all is kept and appended to, never emptied.
bool CreateForAppend(std::uint64_t& count);

// Number is 16 bits, so the register takes no record beyond this many: no
// number is ever given twice.
inline constexpr std::uint64_t MaxRecords = 65535;

void LoadAll();
void FreeAll();
RecordPos FindRecord(std::uint16_t number);
// True when the record was read whole and the file closed again.
bool ReadRecordAt(RecordPos pos, StudentRec& rec);
// True when the record was written and the file closed without a failure.
bool WriteRecordAt(RecordPos pos, const StudentRec& rec);
