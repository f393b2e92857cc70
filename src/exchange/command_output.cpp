/*
 * Sends what a command makes to io when the output is standard output, otherwise to a file through
 * the replacement calls, whose ReplaceResult becomes an exit code and a message in io.Errors.
 * PutOutput does this in one step. A streamed output goes through Begin, Write and Finish with one
 * StreamedOutput, whose Output picks the same branch in each.
 */
#include "exchange/command_output.h"

#include "exchange/file_error_text.h"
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

namespace {

// existed: whether there was a file at output to stay as it was.
int Outcome(const std::string& output, ReplaceResult result, bool existed, CommandIo& io) {
  switch (result) {
    case ReplaceResult::Done:
      return ExitOk;
    // The new bytes are in place here although the code is ExitProblems, so a caller must not take
    // ExitProblems to mean that the old file is still there.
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
  io.Errors.push_back(WithFileCause("не удалось записать файл «" + output + "»") +
                      (existed ? "; он остался как был" : ""));
  return ExitProblems;
}

}  // namespace

int PutOutput(const std::string& output, std::string bytes, CommandIo& io) {
  if (IsStandardOutput(output)) {
    if (io.Sink != nullptr) {
      io.Put(bytes);
    } else if (io.Out.empty()) {
      io.Out = std::move(bytes);
    } else {
      io.Out += bytes;
    }
    return ExitOk;
  }
  bool existed = false;
  ReplaceResult result = ReplaceFile(output, bytes, &existed);
  return Outcome(output, result, existed, io);
}

int BeginOutput(StreamedOutput& out, CommandIo& io) {
  if (IsStandardOutput(out.Output)) return ExitOk;
  ReplaceResult result = BeginReplacement(out.Output, out.File);
  return Outcome(out.Output, result, out.File.Existed, io);
}

bool WriteOutput(StreamedOutput& out, std::string_view bytes, CommandIo& io) {
  if (IsStandardOutput(out.Output)) return io.Put(bytes);
  if (WriteReplacement(out.File, bytes.data(), bytes.size())) return true;
  io.Errors.push_back(WithFileCause("не удалось записать файл «" + out.Output + "»") +
                      (out.File.Existed ? "; он остался как был" : ""));
  // The replacement is neither finished nor abandoned here; after false that is left to the
  // caller.
  return false;
}

int FinishOutput(StreamedOutput& out, CommandIo& io) {
  // SinkFailed stays set once a write fails, so a failure in any earlier Put shows here even if
  // its false was ignored.
  if (IsStandardOutput(out.Output)) return io.SinkFailed ? ExitProblems : ExitOk;
  // Taken first, so that the message rests on the state before the finish, whatever
  // FinishReplacement leaves in out.File.
  bool existed = out.File.Existed;
  ReplaceResult result = FinishReplacement(out.File);
  return Outcome(out.Output, result, existed, io);
}

void AbandonOutput(StreamedOutput& out) {
  if (!IsStandardOutput(out.Output)) AbandonReplacement(out.File);
}
