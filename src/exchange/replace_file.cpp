#include "exchange/replace_file.h"

#include "os/file_layer.h"

namespace {

constexpr int ReplacementAttempts = 100;

// Creates the temporary file under a name nobody uses, writes and flushes it.
bool WriteFlushed(const std::string& path, const std::string& bytes, std::string& temporary) {
  FileHandle f;
  int attempt = 0;
  for (; attempt < ReplacementAttempts; ++attempt) {
    temporary = ReplacementPath(path, attempt);
    if (FileOpenPath(temporary, OpenMode::CreateNew, f)) break;
  }
  if (attempt == ReplacementAttempts) {
    temporary.clear();
    return false;
  }
  bool ok = FileWrite(f, bytes.data(), bytes.size()) && FileSync(f);
  bool closed = FileClose(f);
  return ok && closed;
}

}  // namespace

std::string ReplacementPath(const std::string& path, int attempt) {
  return path + ".qorvan-tmp" + (attempt == 0 ? std::string() : std::to_string(attempt));
}

ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes) {
  // The path must be a regular file, or nothing yet: a device or a pipe
  // (/dev/stdout) is not to be renamed over. An empty file made here for
  // the test goes again if the rest fails.
  FileHandle probe;
  bool made = false;
  if (!FileOpenPath(path, OpenMode::ReadWrite, probe)) {
    std::uint64_t size = 0;
    if (!FileOpenPath(path, OpenMode::CreateKeep, probe)) return ReplaceResult::Failed;
    made = FileSize(probe, size) && size == 0;
  }
  bool closed = FileClose(probe);
  std::string temporary;
  if (closed && WriteFlushed(path, bytes, temporary) && FileRenamePath(temporary, path)) {
    // The rename cannot be taken back, but a failed flush of the folder is
    // still a failed write: the old file may be back after a power cut.
    return FileSyncDirectoryPath(path) ? ReplaceResult::Done : ReplaceResult::NotFlushed;
  }
  if (!temporary.empty()) FileRemovePath(temporary);
  if (made) FileRemovePath(path);
  return ReplaceResult::Failed;
}
