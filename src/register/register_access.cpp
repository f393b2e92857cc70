#include "register/register_access.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "os/stop_request.h"
#include "register/record_block.h"
#include "register/rollback_journal.h"

RegisterHandle RegisterFile;
StudentRec* RecordArray = nullptr;
std::uint64_t RecordCount = 0;

namespace {

constexpr std::size_t BlockRecords = RecordsPerRead;
// The lookup's first read, which a record near the front ends.
constexpr std::size_t FirstReadRecords = 64;

// Another copy holds a lock only for one write and its flush, so a short
// wait nearly always gets it.
constexpr int LockWaitMilliseconds = 2000;
constexpr int LockPollMilliseconds = 50;

// Whether the open register holds a lock that is to be let go.
bool lockHeld = false;
// Whether it was opened to write, as taking back a write cut off needs.
bool openedToWrite = false;

bool OpenRegisterAs(OpenMode mode) {
  openedToWrite = mode != OpenMode::ReadOnly;
  return FileOpenPath(RegisterFile.Path, mode, RegisterFile.File);
}

// A reader takes the shared lock so as not to read a record half written.
// Should another copy hold the register past the wait, it reads all the
// same: a reader changes nothing. A write cut off that cannot be taken back
// is not read.
bool OpenForReading() {
  if (!OpenRegisterToRead()) return false;
  if (LockRegister(false) != RegisterStatus::Interrupted) return true;
  CloseRegister();
  return false;
}

RegisterStatus WaitForLock(bool exclusive) {
  for (int waited = 0;; waited += LockPollMilliseconds) {
    switch (FileLock(RegisterFile.File, exclusive)) {
      case LockResult::Locked:
        lockHeld = true;
        return RegisterStatus::Done;
      case LockResult::Unsupported:
        return RegisterStatus::Done;
      case LockResult::Failed:
        return RegisterStatus::Failed;
      case LockResult::Busy:
        break;
    }
    if (waited >= LockWaitMilliseconds || StopRequested()) return RegisterStatus::Busy;
    FilePause(LockPollMilliseconds);
  }
}

// A journal found under the lock: its writer is gone, as a writer holds the
// exclusive lock for as long as its journal is there. Taking its write back
// needs the exclusive lock, which is let go of first (two readers that both
// held on to the shared one would wait for each other), and a register open
// to write; the journal is then looked at again, since another copy may have
// taken the write back in between.
RegisterStatus TakeBackCutOffWrite(bool exclusive) {
  bool holding = exclusive && openedToWrite;
  if (!holding) {
    UnlockRegister();
    if (!openedToWrite) {
      FileClose(RegisterFile.File);
      if (!OpenRegisterAs(OpenMode::ReadWrite)) return RegisterStatus::Interrupted;
    }
    if (WaitForLock(true) != RegisterStatus::Done) return RegisterStatus::Interrupted;
  }
  // The caller reads on from where a fresh opening stands.
  bool ok = RollBackJournal(RegisterFile.File, RegisterFile.Path) && FileSeek(RegisterFile.File, 0);
  if (!exclusive && WaitForLock(false) != RegisterStatus::Done) return RegisterStatus::Interrupted;
  return ok ? RegisterStatus::Done : RegisterStatus::Interrupted;
}

}  // namespace

bool RegisterExists() {
  FileHandle probe;
  return FileOpenPath(RegisterFile.Path, OpenMode::ReadOnly, probe) && FileClose(probe);
}

void BindRegister() {
  RegisterFile.Path = SystemPath(RegisterName);
  RegisterFile.File = FileHandle{};
}

void BindRegisterPath(const std::string& systemPath) {
  RegisterFile.Path = systemPath;
  RegisterFile.File = FileHandle{};
}

bool OpenRegister() {
  return OpenRegisterAs(OpenMode::ReadWrite);
}

bool OpenRegisterToRead() {
  return OpenRegisterAs(OpenMode::ReadOnly);
}

RegisterStatus OpenFailure() {
  FileError cause = LastFileError();
  bool refused = cause.Cause == FileCause::NoPermission || cause.Cause == FileCause::ReadOnly;
  if (refused && RegisterExists()) return RegisterStatus::ReadOnly;
  KeepFileError(cause);
  return RegisterStatus::Failed;
}

bool CloseRegister() {
  lockHeld = false;  // closing lets go of it
  return FileClose(RegisterFile.File);
}

RegisterStatus LockRegister(bool exclusive, CutOffWrite cutOff) {
  RegisterStatus locked = WaitForLock(exclusive);
  if (locked != RegisterStatus::Done || cutOff == CutOffWrite::Leave ||
      !JournalExists(RegisterFile.Path))
    return locked;
  return TakeBackCutOffWrite(exclusive);
}

RegisterStatus RecoverRegister() {
  if (!JournalExists(RegisterFile.Path)) return RegisterStatus::Done;
  if (!OpenRegister()) return RegisterStatus::Interrupted;
  RegisterStatus status = LockRegister(true);
  UnlockRegister();
  CloseRegister();
  return status == RegisterStatus::Done || status == RegisterStatus::Busy
             ? status
             : RegisterStatus::Interrupted;
}

void UnlockRegister() {
  if (lockHeld) FileUnlock(RegisterFile.File);
  lockHeld = false;
}

bool SyncRegister() {
  return FileSync(RegisterFile.File);
}

bool RegisterRecordCount(std::uint64_t& count) {
  std::uint64_t size = 0;
  count = 0;
  if (!FileSize(RegisterFile.File, size)) return false;
  count = size / RecordSize;
  return true;
}

bool SeekRecord(RecordPos pos) {
  return pos >= 0 && FileSeek(RegisterFile.File, static_cast<std::uint64_t>(pos) * RecordSize);
}

bool ReadRecord(StudentRec& rec) {
  std::size_t got = 0;
  return FileRead(RegisterFile.File, &rec, RecordSize, got) && got == RecordSize;
}

bool ReadRecords(StudentRec* into, std::size_t count, std::size_t& whole) {
  std::size_t got = 0;
  bool ok = FileRead(RegisterFile.File, into, count * RecordSize, got);
  whole = got / RecordSize;
  return ok;
}

bool WriteRecord(const StudentRec& rec) {
  return FileWrite(RegisterFile.File, &rec, RecordSize);
}

namespace {

bool PositionForAppend(std::uint64_t& count) {
  return RegisterRecordCount(count) && SeekRecord(static_cast<RecordPos>(count));
}

}  // namespace

bool OpenForAppend(std::uint64_t& count) {
  count = 0;
  return OpenRegister() && PositionForAppend(count);
}

bool CreateForAppend(std::uint64_t& count) {
  count = 0;
  return OpenRegisterAs(OpenMode::CreateKeep) && PositionForAppend(count);
}

namespace {

// The copy that StartLoadAll made room for and FinishLoadAll is to read:
// its records, with the register open (and locked) meanwhile.
struct PendingCopy {
  StudentRec* Records = nullptr;
  std::uint64_t Count = 0;
  bool Open = false;
} pending;

}  // namespace

bool StartLoadAll() {
  FinishLoadAll();
  FreeAll();  // a copy left behind would be lost
  if (!OpenForReading()) return true;  // nothing to copy, and no word for it
  pending.Open = true;
  std::uint64_t count = 0;
  if (!RegisterRecordCount(count) || count == 0) return true;
  if (count <= SIZE_MAX / RecordSize)
    pending.Records = static_cast<StudentRec*>(AllocateBlock(count * RecordSize));
  if (pending.Records == nullptr) return false;
  pending.Count = count;
  return true;
}

void FinishLoadAll() {
  const PendingCopy copy = pending;
  pending = {};
  if (copy.Records != nullptr) {
    RecordArray = copy.Records;
    // A read that fails part way keeps the whole records read before it.
    std::uint64_t loaded = 0;
    while (loaded < copy.Count) {
      std::uint64_t want = copy.Count - loaded < BlockRecords ? copy.Count - loaded : BlockRecords;
      std::size_t whole = 0;
      TouchPages(RecordArray + loaded, want * RecordSize);
      bool ok = ReadRecords(RecordArray + loaded, want, whole);
      loaded += whole;
      if (!ok || whole < want || StopRequested()) break;
    }
    RecordCount = loaded;
    if (RecordCount == 0) FreeAll();
  }
  if (copy.Open) CloseRegister();
}

bool LoadAll() {
  const bool had = StartLoadAll();
  FinishLoadAll();
  return had;
}

void FreeAll() {
  FreeBlock(pending.Records);
  if (pending.Open) CloseRegister();
  pending = {};
  FreeBlock(RecordArray);
  RecordArray = nullptr;
  RecordCount = 0;
}

RecordPos FindRecord(std::uint16_t number) {
  if (!OpenForReading()) return NoRecord;
  RecordPos found = NoRecord;
  // The block is kept for the run and not cleared. Reads start small and
  // double up to the whole block: a record near the front costs a small read.
  // Short of memory, a small block of its own does.
  auto* large = static_cast<StudentRec*>(KeptBlock(BlockRecords * RecordSize));
  StudentRec small[16];
  StudentRec* block = large != nullptr ? large : small;
  const std::size_t blockRecords = large != nullptr ? BlockRecords : std::size(small);
  std::size_t want = blockRecords < FirstReadRecords ? blockRecords : FirstReadRecords;
  RecordPos pos = 0;
  for (;;) {
    std::size_t whole = 0;
    bool ok = ReadRecords(block, want, whole);
    for (std::size_t i = 0; i < whole; ++i) {
      if (block[i].Number == number && block[i].Deleted == 0) {
        found = pos + static_cast<RecordPos>(i);
        break;
      }
    }
    if (found != NoRecord || !ok || whole < want || StopRequested()) break;
    pos += static_cast<RecordPos>(whole);
    want = 2 * want < blockRecords ? 2 * want : blockRecords;
  }
  CloseRegister();
  return found;
}

bool ReadRecordAt(RecordPos pos, StudentRec& rec) {
  if (!OpenForReading()) return false;
  bool ok = SeekRecord(pos) && ReadRecord(rec);
  // A close that fails is a failed read too: the view then says so.
  bool closed = CloseRegister();
  return ok && closed;
}

namespace {

// The pieces written into the open register all or nothing.
RegisterStatus WriteJournaled(std::uint64_t size, const std::vector<RegisterPiece>& pieces,
                              OnStop onStop = OnStop::Finish) {
  switch (WriteThroughJournal(RegisterFile.File, RegisterFile.Path, size, pieces, onStop)) {
    case JournaledResult::Done:
      return RegisterStatus::Done;
    case JournaledResult::RolledBack:
      return onStop == OnStop::TakeBack && StopRequested() ? RegisterStatus::Stopped
                                                           : RegisterStatus::Failed;
    case JournaledResult::Left:
      // The journal stays, and the next command takes the write back; until
      // then the change may be in the register.
      return RegisterStatus::Uncertain;
    case JournaledResult::Refused:
      break;
  }
  return RegisterStatus::Failed;
}

}  // namespace

bool WriteRecordAt(RecordPos pos, const StudentRec& rec) {
  if (pos < 0 || !OpenRegister()) return false;
  std::uint64_t size = 0;
  bool ok =
      LockRegister(true) == RegisterStatus::Done && FileSize(RegisterFile.File, size) &&
      WriteJournaled(size, {{static_cast<std::uint64_t>(pos) * RecordSize, &rec, RecordSize}}) ==
          RegisterStatus::Done;
  UnlockRegister();
  bool closed = CloseRegister();
  return ok && closed;
}

namespace {

// The add command's one record needs no journal: a write of it cut short
// leaves a trailing piece, which is no record. The records of an import go
// in all or nothing.
enum class Append { OneRecord, AllOrNothing };

// Under the exclusive lock, so that no other copy appends in between: the
// records go behind the whole records the file holds now, over any trailing
// piece, and are flushed.
RegisterStatus AppendLocked(StudentRec* records, std::size_t count, std::uint16_t& firstNumber,
                            Append how) {
  RegisterStatus locked = LockRegister(true);
  if (locked != RegisterStatus::Done) return locked;
  std::uint64_t size = 0;
  RegisterStatus status = RegisterStatus::Failed;
  if (FileSize(RegisterFile.File, size)) {
    std::uint64_t whole = size / RecordSize;
    if (whole + count > MaxRecords) {
      status = RegisterStatus::Full;
    } else {
      for (std::size_t i = 0; i < count; ++i)
        records[i].Number = static_cast<std::uint16_t>(whole + 1 + i);
      firstNumber = static_cast<std::uint16_t>(whole + 1);
      if (how == Append::AllOrNothing) {
        status = WriteJournaled(size, {{whole * RecordSize, records, count * RecordSize}},
                                OnStop::TakeBack);
      } else {
        bool written = SeekRecord(static_cast<RecordPos>(whole)) &&
                       FileWrite(RegisterFile.File, records, count * RecordSize);
        if (written && SyncRegister()) {
          status = RegisterStatus::Done;
        } else if (written) {
          // What was not flushed may or may not be on the disk: it is taken
          // back, so that a failure reported leaves no record behind. When
          // that fails too, the record may be there, and the caller says so.
          FileError cause = LastFileError();
          bool restored = FileTruncate(RegisterFile.File, size) && SyncRegister();
          KeepFileError(cause);
          if (!restored) status = RegisterStatus::Uncertain;
        }
      }
    }
  }
  UnlockRegister();
  return status;
}

}  // namespace

RegisterStatus AppendToOpenRegister(StudentRec& rec, std::uint16_t& number) {
  return AppendLocked(&rec, 1, number, Append::OneRecord);
}

RegisterStatus AppendRecords(StudentRec* records, std::size_t count, std::uint16_t& firstNumber,
                             bool* made) {
  firstNumber = 0;
  bool existed = RegisterExists();
  if (made != nullptr) *made = !existed;
  if (!OpenRegisterAs(existed ? OpenMode::ReadWrite : OpenMode::CreateKeep)) return OpenFailure();
  RegisterStatus status = RegisterStatus::Failed;
  if (existed || FileSyncDirectoryPath(RegisterFile.Path))
    status = AppendLocked(records, count, firstNumber, Append::AllOrNothing);
  // Flushed records are on the disk whatever the close says.
  CloseRegister();
  return status;
}

RegisterStatus WriteRegisterPieces(const std::vector<RegisterPiece>& pieces) {
  std::uint64_t size = 0;
  if (!FileSize(RegisterFile.File, size)) return RegisterStatus::Failed;
  return WriteJournaled(size, pieces, OnStop::TakeBack);
}

RegisterStatus ChangeRecordAt(RecordPos pos, std::uint16_t number, std::size_t offset,
                              std::size_t length, const std::function<void(StudentRec&)>& change) {
  RegisterStatus locked = LockRegister(true);
  if (locked != RegisterStatus::Done) return locked;
  StudentRec rec;
  RegisterStatus status = RegisterStatus::Failed;
  if (SeekRecord(pos) && ReadRecord(rec)) {
    if (rec.Deleted != 0 || rec.Number != number) {
      status = RegisterStatus::NotFound;
    } else {
      change(rec);
      const auto* image = reinterpret_cast<const unsigned char*>(&rec);
      auto at = static_cast<std::uint64_t>(pos) * RecordSize + offset;
      std::uint64_t size = 0;
      if (length > 1) {
        if (FileSize(RegisterFile.File, size))
          status = WriteJournaled(size, {{at, image + offset, length}});
      } else if (FileSeek(RegisterFile.File, at) &&
                 FileWrite(RegisterFile.File, image + offset, length)) {
        // One byte needs no journal; written but not flushed, it may be on the disk.
        status = SyncRegister() ? RegisterStatus::Done : RegisterStatus::Uncertain;
      }
    }
  }
  UnlockRegister();
  return status;
}
