#include "exchange/import_csv.h"

#include "exchange/export_csv.h"
#include "os/file_layer.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

// A stop signal came before the records were in: none of them are.
const std::string NothingAdded = std::string(StoppedMessage) + "; в базу ничего не добавлено";

bool ReadInput(const std::string& path, std::string& bytes, CommandIo& io) {
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::ReadOnly, f)) {
    io.Errors.push_back("не удалось открыть файл «" + path + "»");
    return false;
  }
  std::uint64_t size = 0;
  bool ok = FileSize(f, size);
  if (ok && size > MaxImportBytes) {
    FileClose(f);
    io.Errors.push_back("файл «" + path + "» больше " + std::to_string(MaxImportBytes >> 20) +
                        " МБ: столько записей база не вместит");
    return false;
  }
  std::size_t got = 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = FileRead(f, bytes.data(), bytes.size(), got);
    bytes.resize(got);
  }
  bool closed = FileClose(f);
  if (!ok || !closed) io.Errors.push_back("ошибка ввода-вывода при чтении файла «" + path + "»");
  return ok && closed;
}

// The register's whole records now; a missing register has none.
std::uint64_t RegisterSize(const std::string& path) {
  std::uint64_t count = 0;
  BindRegisterPath(path);
  if (!OpenRegister()) return 0;
  if (!RegisterRecordCount(count)) count = 0;
  CloseRegister();
  return count;
}

std::string NumbersText(std::uint16_t first, std::size_t count) {
  if (count == 1) return "номер " + std::to_string(first);
  return "номера с " + std::to_string(first) + " по " + std::to_string(first + count - 1);
}

// The checked records appended, and what became of them.
int Append(std::vector<StudentRec>& records, const std::string& reg, const std::string& full,
           CommandIo& io) {
  std::uint16_t first = 0;
  bool made = false;
  switch (AppendRecords(records.data(), records.size(), first, &made)) {
    case RegisterStatus::Done:
      io.Out += "добавлено записей: " + std::to_string(records.size()) + ", " +
                NumbersText(first, records.size()) + "\n";
      return ExitOk;
    case RegisterStatus::Busy:
      io.Errors.push_back(StopRequested() ? NothingAdded : BusyMessage);
      return ExitProblems;
    case RegisterStatus::Full:
      io.Errors.push_back(full);
      return ExitProblems;
    case RegisterStatus::Interrupted:
      io.Errors.push_back(InterruptedMessage);
      return ExitProblems;
    case RegisterStatus::Stopped:
      io.Errors.push_back(NothingAdded);
      return ExitProblems;
    case RegisterStatus::NotFound:
    case RegisterStatus::Failed:
      break;
  }
  // A register made for the import may stay behind empty: it was not "as it was".
  io.Errors.push_back("ошибка ввода-вывода при записи в файл базы «" + reg + "»; " +
                      (made ? "ни одна запись не добавлена" : "база осталась как была"));
  return ExitProblems;
}

}  // namespace

int ImportRegister(const ImportOptions& options, CommandIo& io) {
  if (options.Separator != 0 && !UsableSeparator(options.Separator)) {
    io.Errors.push_back(SeparatorRule);
    return ExitProblems;
  }
  std::string file;
  if (!ReadInput(options.Input, file, io)) return ExitProblems;
  std::vector<StudentRec> records;
  const std::string& reg = options.RegisterPath;
  if (!CsvRecords(file, options.Separator, options.Cp866, records, io, options.Raw)) {
    io.Errors.push_back("в файле «" + options.Input + "» есть ошибки; в базу ничего не добавлено");
    return ExitProblems;
  }
  std::uint64_t have = RegisterSize(reg);
  std::string full = "в базе записей " + std::to_string(have) + "; с " +
                     std::to_string(records.size()) + " новыми их стало бы больше " +
                     std::to_string(MaxRecords) + "; ничего не добавлено";
  if (have + records.size() > MaxRecords) {
    io.Errors.push_back(full);
    return ExitProblems;
  }
  if (options.DryRun) {
    io.Out += "проверка: ошибок нет, записей к добавлению " + std::to_string(records.size()) +
              "; база не изменена\n";
    return ExitOk;
  }
  if (records.empty()) {
    io.Out += "в файле нет записей; база не изменена\n";
    return ExitOk;
  }
  if (StopRequested()) {
    io.Errors.push_back(NothingAdded);
    return ExitProblems;
  }
  return Append(records, reg, full, io);
}
