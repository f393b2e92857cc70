#include "exchange/undelete_record.h"

#include <vector>

#include "exchange/find_number.h"
#include "exchange/file_error_text.h"
#include "exchange/locked_register.h"
#include "register/register_access.h"
#include "register/table_row.h"
#include "text/cp866.h"

namespace {

// Refuses, or undeletes the one deleted record found; ExitOk when it is on the disk. refusal: why
// the register could not be opened for writing, None when it is open so.
int Undelete(std::uint16_t number, NumberFound& found, const std::string& path, FileError refusal,
             CommandIo& io) {
  if (!FindNumber(number, found)) {
    io.Errors.push_back(ReadFailedMessage(path));
    return ExitProblems;
  }
  if (found.Live != NoRecord) {
    io.Errors.push_back("номер " + std::to_string(number) + " уже носит живая запись (позиция " +
                        std::to_string(found.Live) + "); ничего не изменено");
    return ExitProblems;
  }
  if (found.Deleted.empty()) {
    io.Errors.push_back("нет удалённой записи с номером " + std::to_string(number));
    return ExitProblems;
  }
  if (found.Deleted.size() > 1) {
    // Which of them is meant cannot be told; qorvan check shows the register's damage.
    std::string where;
    for (RecordPos p : found.Deleted) where += (where.empty() ? "" : ", ") + std::to_string(p);
    io.Errors.push_back("номер " + std::to_string(number) +
                        " носят несколько удалённых записей (позиции " + where +
                        "); ничего не изменено");
    return ExitProblems;
  }
  if (refusal.Cause != FileCause::None) {
    io.Errors.push_back("файл базы «" + path + "» нельзя открыть для записи: " +
                        FileErrorText(refusal) + "; ничего не изменено");
    return ExitProblems;
  }
  // The Deleted byte is the record's first byte: only it is written.
  const std::uint8_t live = 0;
  if (!SeekRecord(found.Deleted.front()) || !FileWrite(RegisterFile.File, &live, 1) ||
      !SyncRegister()) {
    io.Errors.push_back(WriteFailedMessage(path) +
                        "; запись, возможно, не восстановлена");
    return ExitProblems;
  }
  found.FirstDeleted.Deleted = 0;
  return ExitOk;
}

}  // namespace

int UndeleteRecord(const std::string& registerPath, std::uint16_t number, bool force,
                   CommandIo& io) {
  // A register that may only be read is searched all the same, so that the
  // answer says what stands in the way: the record, or the right to write.
  FileError refusal;
  if (!OpenRegisterToChange(registerPath, true, force, io, &refusal)) return ExitProblems;
  NumberFound found;
  int code = FinishLockedRegister(registerPath,
                                  Undelete(number, found, registerPath, refusal, io), true, io);
  if (code == ExitOk) io.Out += Cp866ToUtf8(TableRow(found.FirstDeleted)) + "\n";
  return code;
}
