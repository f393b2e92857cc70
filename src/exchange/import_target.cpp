/*
 * Decides whether an import may add its rows to a register, and words the refusals. RegisterThere
 * finds out whether the file exists, and RegisterTakesRows needs that answer: it opens, locks and
 * counts the register, then lets go of it. The lock is dropped before RegisterTakesRows returns,
 * so its yes describes the register at that moment and reserves nothing for the append.
 */
#include "exchange/import_target.h"

#include "exchange/file_error_text.h"
#include "exchange/locked_register.h"
#include "exchange/register_shape.h"
#include "os/file_layer.h"
#include "os/stop_request.h"
#include "register/register_access.h"

// Counts without taking a lock, so the number can be out of date as soon as it is returned.
std::uint64_t RegisterSize(const std::string& path) {
  std::uint64_t count = 0;
  BindRegisterPath(path);
  if (!OpenRegisterToRead()) return 0;
  if (!RegisterRecordCount(count)) count = 0;
  CloseRegister();
  return count;
}

std::string FullMessage(std::uint64_t have, std::size_t rows) {
  return "в базе записей " + std::to_string(have) + "; с " + std::to_string(rows) +
         " новыми их стало бы больше " + std::to_string(MaxRecords) + "; ничего не добавлено";
}

namespace {

// The folder in which a register at path lies, as a full path when it can
// be told.
std::string FolderOf(const std::string& path) {
  // "reg.dat" gives ".", "data/reg.dat" gives "data", and "/reg.dat" keeps its slash, since
  // cutting at 0 would leave an empty folder name.
  std::size_t slash = path.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string resolved;
  return FileResolvePath(folder, resolved) ? resolved : folder;
}

}  // namespace

bool RegisterThere(const ImportOptions& options, bool& exists, CommandIo& io) {
  PathStatus status;
  // A status that cannot be told counts as existing, so the open in RegisterTakesRows meets the
  // trouble instead of the clerk being told to use --new.
  exists = !FileStatusPath(options.RegisterPath, status) || status.Kind != PathKind::Missing;
  if (exists || options.New) return true;
  io.Errors.push_back("нет файла базы «" + options.RegisterPath + "» в каталоге «" +
                      FolderOf(options.RegisterPath) +
                      "»; чтобы начать там новую базу, повторите с --new; ничего не добавлено");
  return false;
}

bool RegisterTakesRows(const ImportOptions& options, bool exists, std::size_t rows,
                       CommandIo& io) {
  const std::string& reg = options.RegisterPath;
  // Binding comes before the probe below, which takes its path from RegisterFile.Path.
  BindRegisterPath(reg);
  if (!exists) return true;
  FileHandle probe;
  bool writable = options.DryRun ? FileOpenPath(RegisterFile.Path, OpenMode::ReadWrite, probe) &&
                                       FileClose(probe)
                                 : OpenRegister();
  if (!writable) {
    io.Errors.push_back(WithFileCause("файл базы «" + reg + "» нельзя открыть для записи") +
                        "; ничего не добавлено");
    return false;
  }
  if (options.DryRun && !OpenRegisterToRead()) {
    io.Errors.push_back(OpenFailedMessage(reg));
    return false;
  }
  // Shared in both runs: the append takes the exclusive lock for its write.
  RegisterStatus locked = LockRegister(false);
  bool ok = locked == RegisterStatus::Done && LooksLikeRegister(reg, options.Force, io);
  std::uint64_t have = 0;
  if (ok && !RegisterRecordCount(have)) {
    io.Errors.push_back(ReadFailedMessage(reg));
    ok = false;
  }
  CloseLockedRegister();
  if (locked == RegisterStatus::Busy)
    io.Errors.push_back(StopRequested() ? NothingAdded : BusyMessage);
  if (locked == RegisterStatus::Interrupted) io.Errors.push_back(InterruptedMessage);
  if (locked == RegisterStatus::Failed)
    io.Errors.push_back(WithFileCause("не удалось заблокировать файл базы «" + reg + "»"));
  // Landing exactly on MaxRecords passes; only a sum beyond it is refused.
  if (ok && have + rows > MaxRecords) {
    io.Errors.push_back(FullMessage(have, rows));
    ok = false;
  }
  return ok;
}
