#include "exchange/command_output.h"

#include "exchange/replace_file.h"
#include "os/file_layer.h"

bool IsStandardOutput(const std::string& output) {
  return output.empty() || output == "-";
}

bool OutputSpared(const std::string& output, const std::string& registerPath, CommandIo& io) {
  if (IsStandardOutput(output) || !FileSameAsPath(output, registerPath)) return true;
  io.Errors.push_back("файл «" + output + "» — это сам файл базы; в него ничего не пишется");
  return false;
}

int PutOutput(const std::string& output, std::string bytes, CommandIo& io) {
  if (IsStandardOutput(output)) {
    if (io.Out.empty())
      io.Out = std::move(bytes);
    else
      io.Out += bytes;
    return ExitOk;
  }
  switch (ReplaceFile(output, bytes)) {
    case ReplaceResult::Done:
      return ExitOk;
    case ReplaceResult::NotFlushed:
      io.Errors.push_back("файл «" + output +
                          "» записан, но не сохранён на диске надёжно: ошибка ввода-вывода");
      return ExitProblems;
    case ReplaceResult::Swapped:
      io.Errors.push_back("файл «" + output +
                          "» подменён другим пользователем во время записи; ничего не записано");
      return ExitProblems;
    case ReplaceResult::Refused:
      io.Errors.push_back("«" + output +
                          "» — не обычный файл и не своя ссылка на него; в него ничего не пишется");
      return ExitProblems;
    case ReplaceResult::Failed:
      break;
  }
  io.Errors.push_back("не удалось записать файл «" + output + "»; он остался как был");
  return ExitProblems;
}
