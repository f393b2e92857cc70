#include "exchange/register_records.h"

#include "exchange/locked_register.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

bool ReadOpenRegister(std::vector<StudentRec>& records) {
  std::uint64_t count = 0;
  if (!RegisterRecordCount(count) || !SeekRecord(0)) return false;
  records.resize(count);
  std::uint64_t done = 0;
  while (done < count) {
    if (StopRequested()) return false;
    std::size_t want = count - done < RecordsPerRead ? count - done : RecordsPerRead;
    std::size_t whole = 0;
    if (!ReadRecords(records.data() + done, want, whole)) return false;
    done += whole;
    if (whole < want) break;  // shorter than it was: keep the whole records read
  }
  records.resize(done);
  return true;
}

}  // namespace

bool ReadRegisterRecords(const std::string& path, std::vector<StudentRec>& records, CommandIo& io,
                         bool notIntoOutput) {
  records.clear();
  BindRegisterPath(path);
  if (!OpenRegisterToRead()) {
    io.Errors.push_back("нет файла базы «" + path + "», или его нельзя открыть");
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
  bool ok = locked == RegisterStatus::Done && ReadOpenRegister(records);
  UnlockRegister();  // does nothing without the lock
  CloseRegister();
  if (locked == RegisterStatus::Busy) {
    io.Errors.push_back(BusyOrStoppedMessage());
  } else if (locked == RegisterStatus::Interrupted) {
    io.Errors.push_back(InterruptedMessage);
  } else if (!ok) {
    io.Errors.push_back(StopRequested() ? std::string(StoppedMessage) : ReadFailedMessage(path));
  }
  if (!ok) records.clear();
  return ok;
}
