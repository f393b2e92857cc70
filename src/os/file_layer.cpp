/*
 * Passes file operations to the current file system and keeps the cause of a failure for
 * LastFileError. Calls that take a program name convert it with SystemPath and go on to their Path
 * twins; calls that take a handle refuse one that is not open before the file system is reached.
 * The current file system and the last error are shared by the whole program.
 */
#include "os/file_layer.h"

#include "text/cp866.h"

namespace {

// Null stands for the operating system's file system; the object is borrowed and not deleted here.
FileSystem* current = nullptr;
FileError lastError;

// Keeps the cause of a failure the file system just answered.
bool Failed() {
  // Asked at once, before another call can replace the cause.
  lastError = Files().LastError();
  return false;
}

bool Checked(bool ok) {
  // Success leaves lastError as it was, so it has a meaning only after a failure.
  return ok || Failed();
}

}  // namespace

FileSystem& Files() {
  return current != nullptr ? *current : SystemFileSystem();
}

void UseFileSystem(FileSystem* fs) {
  current = fs;
}

std::string SystemPath(const Text& name) {
  // The cut comes before the conversion, as the limit counts code page 866 characters: a Cyrillic
  // letter takes two bytes in UTF-8.
  return Cp866NameToUtf8(name.substr(0, FileNameLength));
}

bool FileOpen(const Text& name, OpenMode mode, FileHandle& f) {
  f.Id = -1;
  return !name.empty() && FileOpenPath(SystemPath(name), mode, f);
}

bool FileOpenPath(const std::string& systemPath, OpenMode mode, FileHandle& f) {
  if (systemPath.empty()) {
    f.Id = -1;
    // No file system was asked, so the cause is set by hand.
    lastError = {FileCause::NotFound, 0};
    return false;
  }
  f.Id = Files().Open(systemPath, mode);
  return Checked(f.Id >= 0);
}

bool FileSize(FileHandle f, std::uint64_t& size) {
  size = 0;
  return f.Id >= 0 && Checked(Files().Size(f.Id, size));
}

bool FileSeek(FileHandle f, std::uint64_t offset) {
  return f.Id >= 0 && Checked(Files().Seek(f.Id, offset));
}

bool FileRead(FileHandle f, void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  if (f.Id < 0) return false;
  auto* p = static_cast<unsigned char*>(buffer);
  // Of 100 bytes asked, a Read of 60 is followed by one for 40 at p + 60; if that gives 0, the
  // file has ended and got stays 60.
  while (got < count) {
    long n = Files().Read(f.Id, p + got, count - got);
    if (n < 0) return Failed();
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileWrite(FileHandle f, const void* buffer, std::size_t count) {
  if (f.Id < 0) return false;
  auto* p = static_cast<const unsigned char*>(buffer);
  std::size_t put = 0;
  while (put < count) {
    long n = Files().Write(f.Id, p + put, count - put);
    if (n < 0) return Failed();
    // Going on after 0 bytes could repeat the loop forever.
    if (n == 0) {
      lastError = {FileCause::Other, 0};  // nothing moved, and the system said nothing
      return false;
    }
    put += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileTruncate(FileHandle f, std::uint64_t size) {
  return f.Id >= 0 && Checked(Files().Truncate(f.Id, size));
}

bool FileClose(FileHandle& f) {
  if (f.Id < 0) return false;
  bool ok = Checked(Files().Close(f.Id));
  // Cleared even when Close fails, so a second FileClose cannot reach a number the system may have
  // given to another file.
  f.Id = -1;
  return ok;
}

bool FileSameAs(const Text& a, const Text& b) {
  return !a.empty() && !b.empty() && FileSameAsPath(SystemPath(a), SystemPath(b));
}

bool FileSameAsPath(const std::string& a, const std::string& b) {
  // False may just mean two different files, so no cause is kept.
  return !a.empty() && !b.empty() && Files().SameFile(a, b);
}

LockResult FileLock(FileHandle f, bool exclusive) {
  if (f.Id < 0) return LockResult::Failed;
  LockResult r = Files().Lock(f.Id, exclusive);
  // Busy and Unsupported are answers for the caller and leave lastError alone.
  if (r == LockResult::Failed) Failed();
  return r;
}

bool FileUnlock(FileHandle f) {
  return f.Id >= 0 && Checked(Files().Unlock(f.Id));
}

bool FileSync(FileHandle f) {
  return f.Id >= 0 && Checked(Files().Sync(f.Id));
}

bool FileSyncDirectory(const Text& name) {
  return !name.empty() && FileSyncDirectoryPath(SystemPath(name));
}

bool FileSyncDirectoryPath(const std::string& systemPath) {
  return !systemPath.empty() && Checked(Files().SyncDirectory(systemPath));
}

bool FileRenamePath(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && Checked(Files().Rename(from, to));
}

bool FileRemovePath(const std::string& systemPath) {
  return !systemPath.empty() && Checked(Files().Remove(systemPath));
}

void FilePause(int milliseconds) {
  Files().Pause(milliseconds);
}

bool FileIdentity(FileHandle f, FileId& id) {
  return f.Id >= 0 && Files().Identity(f.Id, id);
}

bool FileOutputIdentity(FileId& id) {
  return Files().OutputIdentity(id);
}

bool FileStatusPath(const std::string& systemPath, PathStatus& status) {
  status = {};
  return !systemPath.empty() && Files().Status(systemPath, status);
}

bool FileResolvePath(const std::string& systemPath, std::string& resolved) {
  resolved.clear();
  return !systemPath.empty() && Files().Resolve(systemPath, resolved) && !resolved.empty();
}

bool FileSetMode(FileHandle f, unsigned mode) {
  return f.Id >= 0 && Files().SetMode(f.Id, mode);
}

unsigned FileNewMode() {
  return Files().NewFileMode();
}

FileError LastFileError() {
  return lastError;
}

void KeepFileError(FileError error) {
  lastError = error;
}
