#include "exchange/replace_file.h"

#include "console/file_layer.h"

std::string ReplacementPath(const std::string& path) {
  return path + ".qorvan-tmp";
}

namespace {

bool WriteFlushed(const std::string& path, const std::string& bytes) {
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::CreateTruncate, f)) return false;
  bool ok = FileWrite(f, bytes.data(), bytes.size()) && FileSync(f);
  bool closed = FileClose(f);
  return ok && closed;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes) {
  // The path must be a regular file, or nothing yet: a device or a pipe
  // (/dev/stdout) is not to be renamed over. An empty file made here for
  // the test goes again if the rest fails.
  FileHandle probe;
  bool made = false;
  if (!FileOpenPath(path, OpenMode::ReadWrite, probe)) {
    std::uint64_t size = 0;
    if (!FileOpenPath(path, OpenMode::CreateKeep, probe)) return false;
    made = FileSize(probe, size) && size == 0;
  }
  bool closed = FileClose(probe);
  std::string temporary = ReplacementPath(path);
  if (closed && WriteFlushed(temporary, bytes) && Files().Rename(temporary, path)) {
    // The rename is done; a failed directory flush cannot take it back.
    FileSyncDirectoryPath(path);
    return true;
  }
  if (closed) Files().Remove(temporary);
  if (made) Files().Remove(path);
  return false;
}
