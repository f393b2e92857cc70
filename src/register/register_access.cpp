#include "register/register_access.h"

#include <memory>
#include <new>
#include <vector>

#include "console/file_exists.h"

RegisterHandle RegisterFile;
StudentRec* RecordArray = nullptr;
std::uint64_t RecordCount = 0;

namespace {

// Records per read when scanning or loading: large blocks, not one read a record.
constexpr std::size_t BlockRecords = 4096;

}  // namespace

void BindRegister() {
  RegisterFile.Name = RegisterName;
  RegisterFile.File = FileHandle{};
}

bool OpenRegister() { return FileOpen(RegisterFile.Name, OpenMode::ReadWrite, RegisterFile.File); }

bool CloseRegister() { return FileClose(RegisterFile.File); }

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

bool WriteRecord(const StudentRec& rec) { return FileWrite(RegisterFile.File, &rec, RecordSize); }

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
  return FileOpen(RegisterFile.Name, OpenMode::CreateKeep, RegisterFile.File) &&
         PositionForAppend(count);
}

void LoadAll() {
  FreeAll();  // a copy left behind would be lost
  if (!OpenRegister()) return;
  std::uint64_t count = 0;
  if (RegisterRecordCount(count) && count > 0) {
    RecordArray = new (std::nothrow) StudentRec[count];
    if (RecordArray != nullptr) {
      // A read that fails part way keeps the whole records read before it.
      std::uint64_t loaded = 0;
      while (loaded < count) {
        std::uint64_t want = count - loaded < BlockRecords ? count - loaded : BlockRecords;
        std::size_t got = 0;
        bool ok = FileRead(RegisterFile.File, RecordArray + loaded, want * RecordSize, got);
        loaded += got / RecordSize;
        if (!ok || got < want * RecordSize) break;
      }
      RecordCount = loaded;
      if (RecordCount == 0) {
        delete[] RecordArray;
        RecordArray = nullptr;
      }
    }
  }
  CloseRegister();
}

void FreeAll() {
  delete[] RecordArray;
  RecordArray = nullptr;
  RecordCount = 0;
}

RecordPos FindRecord(std::uint16_t number) {
  if (!FileExists(RegisterName)) return NoRecord;
  if (!OpenRegister()) return NoRecord;
  RecordPos found = NoRecord;
  std::vector<StudentRec> block(BlockRecords);
  RecordPos pos = 0;
  for (;;) {
    std::size_t got = 0;
    bool ok = FileRead(RegisterFile.File, block.data(), BlockRecords * RecordSize, got);
    std::size_t whole = got / RecordSize;
    for (std::size_t i = 0; i < whole; ++i) {
      if (block[i].Number == number && block[i].Deleted == 0) {
        found = pos + static_cast<RecordPos>(i);
        break;
      }
    }
    if (found != NoRecord || !ok || got < BlockRecords * RecordSize) break;
    pos += static_cast<RecordPos>(whole);
  }
  CloseRegister();
  return found;
}

bool ReadRecordAt(RecordPos pos, StudentRec& rec) {
  if (!OpenRegister()) return false;
  bool ok = SeekRecord(pos) && ReadRecord(rec);
  // A close that fails is a failed read too: the view then says so.
  bool closed = CloseRegister();
  return ok && closed;
}

bool WriteRecordAt(RecordPos pos, const StudentRec& rec) {
  if (!OpenRegister()) return false;
  bool ok = SeekRecord(pos) && WriteRecord(rec);
  bool closed = CloseRegister();
  return ok && closed;
}
