#include "exchange/import_append.h"

#include "exchange/file_error_text.h"
#include "exchange/import_target.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

std::string NumbersText(std::uint16_t first, std::size_t count) {
  if (count == 1) return "номер " + std::to_string(first);
  return "номера с " + std::to_string(first) + " по " + std::to_string(first + count - 1);
}

// Another copy added records since the register was measured.
std::string FullNowMessage(const std::string& reg, std::size_t rows) {
  std::uint64_t have = 0;
  BindRegisterPath(reg);
  if (OpenRegisterToRead()) RegisterRecordCount(have);
  CloseRegister();
  return FullMessage(have, rows);
}

// Why the write failed, and what it left of the register.
std::string WriteFailedMessage(RegisterStatus status, bool made, const std::string& reg) {
  std::string failed = WithFileCause("не удалось записать в файл базы «" + reg + "»");
  if (status == RegisterStatus::Uncertain)
    // The rows went in, and taking them out failed too: the journal stays.
    return failed +
           "; вернуть базу к прежнему виду тоже не удалось: добавленные записи, "
           "возможно, в ней; " + InterruptedMessage;
  // A register made for the import may stay behind empty: it was not "as it was".
  return failed + "; " + (made ? "ни одна запись не добавлена" : "база осталась как была");
}

}  // namespace

int Append(std::vector<StudentRec>& records, const std::string& reg, CommandIo& io) {
  std::uint16_t first = 0;
  bool made = false;
  RegisterStatus status = AppendRecords(records.data(), records.size(), first, &made);
  switch (status) {
    case RegisterStatus::Done:
      io.Out += "добавлено записей: " + std::to_string(records.size()) + ", " +
                NumbersText(first, records.size()) + "\n";
      return ExitOk;
    case RegisterStatus::Busy:
      io.Errors.push_back(StopRequested() ? NothingAdded : BusyMessage);
      return ExitProblems;
    case RegisterStatus::Full:
      io.Errors.push_back(FullNowMessage(reg, records.size()));
      return ExitProblems;
    case RegisterStatus::Interrupted:
      io.Errors.push_back(InterruptedMessage);
      return ExitProblems;
    case RegisterStatus::Stopped:
      io.Errors.push_back(NothingAdded);
      return ExitProblems;
    case RegisterStatus::NotFound:
    case RegisterStatus::Failed:
    case RegisterStatus::ReadOnly:
    case RegisterStatus::Uncertain:
      break;
  }
  io.Errors.push_back(WriteFailedMessage(status, made, reg));
  return ExitProblems;
}
