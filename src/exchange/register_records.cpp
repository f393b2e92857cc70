#include "exchange/register_records.h"

#include <algorithm>
#include <vector>

#include "exchange/locked_register.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

// Blocks of whole records from the start of the open register; a file
// found shorter than it was keeps the whole records read.
bool ReadOpenRegister(const RegisterBlocks& take) {
  std::uint64_t count = 0;
  if (!RegisterRecordCount(count) || !SeekRecord(0) || !take(nullptr, 0)) return false;
  std::vector<StudentRec> block(
      static_cast<std::size_t>(std::min<std::uint64_t>(count, RecordsPerRead)));
  std::uint64_t done = 0;
  while (done < count) {
    if (StopRequested()) return false;
    std::size_t want = count - done < RecordsPerRead ? count - done : RecordsPerRead;
    std::size_t whole = 0;
    if (!ReadRecords(block.data(), want, whole) || !take(block.data(), whole)) return false;
    done += whole;
    if (whole < want) break;
  }
  return true;
}

}  // namespace

bool ReadRegisterBlocks(const std::string& path, CommandIo& io, bool notIntoOutput,
                        const RegisterBlocks& take) {
  BindRegisterPath(path);
  if (!OpenRegisterToRead()) {
    io.Errors.push_back(OpenFailedMessage(path));
    return false;
  }
  // Compared by the open file, so that a hard link or another name of it is
  // caught as well.
  FileId reg, out;
  if (notIntoOutput && FileOutputIdentity(out) && FileIdentity(RegisterFile.File, reg) &&
      reg == out) {
    CloseRegister();
    io.Errors.push_back("стандартный вывод — это сам файл базы «" + path +
                        "»; в него ничего не пишется");
    return false;
  }
  RegisterStatus locked = LockRegister(false);
  std::size_t said = io.Errors.size();
  bool ok = locked == RegisterStatus::Done && ReadOpenRegister(take);
  UnlockRegister();  // does nothing without the lock
  CloseRegister();
  if (locked == RegisterStatus::Busy) {
    io.Errors.push_back(BusyOrStoppedMessage());
  } else if (locked == RegisterStatus::Interrupted) {
    io.Errors.push_back(InterruptedMessage);
  } else if (!ok && io.Errors.size() == said) {
    io.Errors.push_back(StopRequested() ? std::string(StoppedMessage) : ReadFailedMessage(path));
  }
  return ok;
}

bool ReadRegisterRecords(const std::string& path, std::vector<StudentRec>& records, CommandIo& io,
                         bool notIntoOutput) {
  records.clear();
  bool ok =
      ReadRegisterBlocks(path, io, notIntoOutput, [&](const StudentRec* block, std::size_t n) {
        records.insert(records.end(), block, block + n);
        return true;
      });
  if (!ok) std::vector<StudentRec>().swap(records);
  return ok;
}
