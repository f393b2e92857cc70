/*
 * Joins opening the register with locking it, so that a caller gets both or neither. After a true
 * from OpenLockedRegister or OpenRegisterToChange the caller must end with CloseLockedRegister or
 * FinishLockedRegister; after a false there is nothing left to close. No handle is passed around:
 * the functions share the one register that BindRegisterPath set.
 */
#include "exchange/locked_register.h"

#include "exchange/file_error_text.h"
#include "exchange/register_shape.h"
#include "register/io_message.h"
#include "register/register_access.h"

bool OpenLockedRegister(const std::string& path, bool exclusive, CommandIo& io,
                        CutOffWrite cutOff, FileError* refusal) {
  BindRegisterPath(path);
  bool opened = exclusive ? OpenRegister() : OpenRegisterToRead();
  if (!opened && exclusive && refusal != nullptr) {
    // Kept before the second try, which can overwrite the last error. The caller learns why
    // writing was refused, and if reading fails too, KeepFileError puts the first cause back for
    // OpenFailedMessage.
    FileError cause = LastFileError();
    if (OpenFailure() == RegisterStatus::ReadOnly && OpenRegisterToRead()) {
      *refusal = cause;
      // Makes LockRegister below ask for the shared lock.
      exclusive = false;
      opened = true;
    } else {
      KeepFileError(cause);
    }
  }
  if (!opened) {
    io.Errors.push_back(OpenFailedMessage(path));
    return false;
  }
  RegisterStatus locked = LockRegister(exclusive, cutOff);
  if (locked == RegisterStatus::Done) return true;
  UnlockRegister();
  CloseRegister();
  if (locked == RegisterStatus::Busy)
    io.Errors.push_back(BusyOrStoppedMessage());
  else if (locked == RegisterStatus::Interrupted)
    io.Errors.push_back(InterruptedMessage);
  else
    io.Errors.push_back(WithFileCause("не удалось заблокировать файл базы «" + path + "»"));
  return false;
}

bool OpenRegisterToChange(const std::string& path, bool exclusive, bool force, CommandIo& io,
                          FileError* refusal) {
  if (!OpenLockedRegister(path, exclusive, io, CutOffWrite::TakeBack, refusal)) return false;
  if (LooksLikeRegister(path, force, io)) return true;
  CloseLockedRegister();
  return false;
}

bool CloseLockedRegister() {
  UnlockRegister();
  return CloseRegister();
}

std::string OpenFailedMessage(const std::string& path) {
  if (LastFileError().Cause == FileCause::NotFound) return "нет файла базы «" + path + "»";
  return WithFileCause("не удалось открыть файл базы «" + path + "»");
}

std::string ReadFailedMessage(const std::string& path) {
  return WithFileCause("не удалось прочитать файл базы «" + path + "»");
}

std::string WriteFailedMessage(const std::string& path) {
  return WithFileCause("не удалось записать файл базы «" + path + "»");
}

int FinishLockedRegister(const std::string& path, int code, bool wrote, CommandIo& io) {
  // The close stands first so that it runs whatever the code is. An earlier failure keeps its own
  // code, and a failed close after mere reading has lost no data.
  if (CloseLockedRegister() || code != ExitOk || !wrote) return code;
  io.Out.clear();
  io.Errors.push_back(WithFileCause("не удалось закрыть файл базы «" + path + "»"));
  return ExitProblems;
}
