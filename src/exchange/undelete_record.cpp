#include "exchange/undelete_record.h"

#include <vector>

#include "exchange/find_number.h"
#include "exchange/locked_register.h"
#include "register/register_access.h"
#include "register/table_row.h"
#include "text/cp866.h"

namespace {

// Refuses, or undeletes the one deleted record found; ExitOk when it is on the disk.
int Undelete(std::uint16_t number, NumberFound& found, const std::string& path, CommandIo& io) {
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
  // The Deleted byte is the record's first byte: only it is written.
  const std::uint8_t live = 0;
  if (!SeekRecord(found.Deleted.front()) || !FileWrite(RegisterFile.File, &live, 1) ||
      !SyncRegister()) {
    io.Errors.push_back("ошибка ввода-вывода при записи файла базы «" + path +
                        "»; запись, возможно, не восстановлена");
    return ExitProblems;
  }
  found.FirstDeleted.Deleted = 0;
  return ExitOk;
}

}  // namespace

int UndeleteRecord(const std::string& registerPath, std::uint16_t number, CommandIo& io) {
  if (!OpenLockedRegister(registerPath, true, io)) return ExitProblems;
  NumberFound found;
  int code = Undelete(number, found, registerPath, io);
  if (!CloseLockedRegister() && code == ExitOk) {
    io.Errors.push_back("ошибка ввода-вывода при закрытии файла базы «" + registerPath + "»");
    code = ExitProblems;
  }
  if (code == ExitOk) io.Out += Cp866ToUtf8(TableRow(found.FirstDeleted)) + "\n";
  return code;
}
