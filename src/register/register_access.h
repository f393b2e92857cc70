#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "os/file_layer.h"
#include "register/rollback_journal.h"
#include "register/student_rec.h"

// The register file "qorvan.dat": whole 114-byte records from byte 0, a
// trailing shorter piece is no record. No operation keeps it open, except
// OpenForAppend and OpenRegister, whose caller closes it.

struct RegisterHandle {
  std::string Path;  // the path the operating system gets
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
// Binds RegisterFile to a path of the operating system as given (UTF-8, no 79-character cut): the
// companion commands' -f FILE.
void BindRegisterPath(const std::string& systemPath);
// True if the bound register is there to be read (it may be one that may
// only be read).
bool RegisterExists();

// Another copy of the program may work on the same register: a write takes
// the exclusive lock around the write alone, a reader the shared lock while
// it reads. A file system without locks is worked on unlocked.
// Interrupted: a write that another copy left unfinished (its rollback
// journal is there) could not be taken back. Stopped: a stop was asked for,
// and the write was taken back. Uncertain: a write failed after it reached
// the file and could not be taken back at once (a failed flush), so the
// change may be there. ReadOnly: the system refuses to let the register be
// written.
enum class RegisterStatus { Done, Busy, Full, NotFound, Failed, Interrupted, Stopped, Uncertain, ReadOnly };
// Whether taking the lock also takes back a write that was cut off: every
// command does, except the check, which only reports it.
enum class CutOffWrite { TakeBack, Leave };
// Takes the register's lock on the open RegisterFile, trying for about two seconds; Unsupported
// counts as Done (works unlocked). Then a rollback journal that no writer holds any more is rolled
// back under the exclusive lock, for which a register opened to read only is opened again to write;
// the lock asked for is held again afterwards.
RegisterStatus LockRegister(bool exclusive, CutOffWrite cutOff = CutOffWrite::TakeBack);
// For the full-screen commands, before they begin: takes back a write cut off, if there is one.
RegisterStatus RecoverRegister();
void UnlockRegister();
bool SyncRegister();  // fdatasync of the open register

// Opens the existing register for reading and writing.
bool OpenRegister();
// Opens it for reading only: whatever only reads also reads a register that
// may not be written, such as a backup copy or a read-only share.
bool OpenRegisterToRead();
// What a failed open of the register for writing comes to: ReadOnly when the
// register is there but the system refused to let it be written, otherwise
// Failed.
RegisterStatus OpenFailure();
bool CloseRegister();
bool RegisterRecordCount(std::uint64_t& count);  // whole records in the open file
bool SeekRecord(RecordPos pos);
// True only when a whole record was read.
bool ReadRecord(StudentRec& rec);
// Reads up to count records on from the file position into into; whole gets
// the whole records read (fewer at the end of the file). False when the read
// failed, with whole what came before.
bool ReadRecords(StudentRec* into, std::size_t count, std::size_t& whole);
// Records per read when scanning or loading: large blocks, not one read a
// record, yet small enough (about 114 KB) to stay in the processor's cache
// and to map few fresh pages.
inline constexpr std::size_t RecordsPerRead = 1024;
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

// Appends count records at the register's true end under the exclusive lock (measured again under
// it), numbering them on from it (Number = position + 1), flushed; creates the register when
// missing (and syncs its directory). All or nothing, through the rollback journal: when it cannot
// be made nothing is written; when a write or the flush fails, or a stop is asked for, the file is
// as it was (Stopped for the stop), or, when that fails too, Uncertain, and the journal stays for
// the next command to take the write back. Full when the register would pass MaxRecords.
// firstNumber gets the Number of the first appended record; made, when given, whether the register
// was missing (a failure may then leave it behind empty). Leaves the register closed.
RegisterStatus AppendRecords(StudentRec* records, std::size_t count, std::uint16_t& firstNumber,
                             bool* made = nullptr);

// The same on the open register for the add command: a failed write leaves
// its piece behind (no record: the next append writes over it), only a failed
// flush cuts the file back. The register stays open.
RegisterStatus AppendToOpenRegister(StudentRec& rec, std::uint16_t& number);

// False only when memory for the copy ran out: the copy is then empty.
bool LoadAll();
// The same in two steps, so that the reading can wait until the next screen
// is shown: StartLoadAll opens the register and takes the memory for the
// copy (its result is LoadAll's), FinishLoadAll reads the copy and closes
// the register. Until then the copy is empty and the register held open.
bool StartLoadAll();
void FinishLoadAll();
// Gives back the copy, a pending one too (closing the register held for it).
void FreeAll();
RecordPos FindRecord(std::uint16_t number);
// True when the record was read whole and the file closed again.
bool ReadRecordAt(RecordPos pos, StudentRec& rec);
// True when the record was written under the exclusive lock through the
// rollback journal, flushed, and the file closed without a failure.
bool WriteRecordAt(RecordPos pos, const StudentRec& rec);

// Writes the pieces into the open register all or nothing, through the
// rollback journal, flushed; the caller holds the exclusive lock. A stop
// asked for meanwhile takes the write back (Stopped).
RegisterStatus WriteRegisterPieces(const std::vector<RegisterPiece>& pieces);

// Changes one live record in place, as another copy of the program may have
// changed it since it was found: on the open register, under the exclusive
// lock, the record at pos is read again; only when it is still live and still
// bears number does change run on it, and then only its bytes from offset to
// offset + length are written back, and flushed; more than one byte goes
// through the rollback journal, all or nothing (a single byte cannot be torn
// apart). NotFound when the record is gone; Busy and Failed as for
// AppendRecords; Uncertain when the change may be there all the same (a
// byte whose flush failed, a journal left). The register stays open.
RegisterStatus ChangeRecordAt(RecordPos pos, std::uint16_t number, std::size_t offset,
                              std::size_t length, const std::function<void(StudentRec&)>& change);
