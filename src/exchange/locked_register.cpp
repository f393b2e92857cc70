#include "exchange/locked_register.h"

#include "register/io_message.h"
#include "register/register_access.h"

bool OpenLockedRegister(const std::string& path, bool exclusive, CommandIo& io,
                        CutOffWrite cutOff) {
  BindRegisterPath(path);
  if (!(exclusive ? OpenRegister() : OpenRegisterToRead())) {
    io.Errors.push_back("нет файла базы «" + path + "», или его нельзя открыть");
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
    io.Errors.push_back("не удалось заблокировать файл базы «" + path + "»");
  return false;
}

bool CloseLockedRegister() {
  UnlockRegister();
  return CloseRegister();
}

std::string ReadFailedMessage(const std::string& path) {
  return "ошибка ввода-вывода при чтении файла базы «" + path + "»";
}

int FinishLockedRegister(const std::string& path, int code, bool wrote, CommandIo& io) {
  if (CloseLockedRegister() || code != ExitOk || !wrote) return code;
  io.Out.clear();
  io.Errors.push_back("ошибка ввода-вывода при закрытии файла базы «" + path + "»");
  return ExitProblems;
}
