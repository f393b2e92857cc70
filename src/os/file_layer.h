#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/text.h"

// The program's only way to the file system. Every operation answers whether
// it worked; nothing throws and nothing is buffered.

enum class OpenMode {
  ReadWrite,       // an existing file, for reading and writing
  ReadOnly,        // an existing file, for reading only (a file to import that may not be written)
  CreateTruncate,  // create it, or empty an existing one
  CreateKeep,      // create it if missing; an existing one keeps its content
  CreateNew,       // create it, readable by its owner alone (0600) until given its mode; fails
                   // when anything is there already, a link included, and never follows one
};

enum class LockResult { Locked, Busy, Unsupported, Failed };

// Which file an opening or a name reaches: two are one file when both parts agree.
struct FileId {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  bool operator==(const FileId&) const = default;
};

// What a name is, the name itself and not what a link there points to.
enum class PathKind { Missing, Regular, Link, Other };
struct PathStatus {
  PathKind Kind = PathKind::Missing;
  unsigned Mode = 0;  // permission bits where the system has them
  bool Mine = true;   // owned by the user the program runs as
  FileId Id;          // of the name itself
};

// Why a file operation failed, in words both systems share. Code is the
// system's own number (errno, or GetLastError on Windows), which is all that
// Other can tell.
enum class FileCause {
  None,
  NotFound,
  Exists,
  NoPermission,
  ReadOnly,  // a file system, disk or handle that may only be read
  NoSpace,
  TooLarge,
  NameTooLong,
  IsFolder,
  NotRegular,        // a pipe, a device
  SharingViolation,  // another program holds the file open (Windows)
  Other,
};
struct FileError {
  FileCause Cause = FileCause::None;
  long Code = 0;
};

// The seam below the file layer: the operating system's calls by default; tests put
// in a file system that fails any chosen operation, the fuzzer one in memory.
// Only regular files are opened: a pipe or a device gives -1.
struct FileSystem {
  virtual ~FileSystem() = default;
  // A handle of 0 or more, or -1.
  virtual int Open(const std::string& path, OpenMode mode) = 0;
  virtual bool Size(int handle, std::uint64_t& size) = 0;
  virtual bool Seek(int handle, std::uint64_t offset) = 0;
  // Bytes moved, which may be fewer than asked, or -1 on failure.
  virtual long Read(int handle, void* buffer, std::size_t count) = 0;
  virtual long Write(int handle, const void* buffer, std::size_t count) = 0;
  virtual bool Truncate(int handle, std::uint64_t size) = 0;
  virtual bool Close(int handle) = 0;
  // True when both paths name one existing file (links included). Opens
  // nothing; by default only equal paths do.
  virtual bool SameFile(const std::string& a, const std::string& b) { return a == b; }
  // Tries once and never waits: a shared (exclusive = false) or exclusive lock on the whole file.
  // Unsupported: the file system refuses locks altogether (ENOLCK, EINVAL); the caller then works
  // unlocked.
  virtual LockResult Lock(int handle, bool exclusive) = 0;
  virtual bool Unlock(int handle) = 0;
  // The file's data on the disk (fdatasync).
  virtual bool Sync(int handle) = 0;
  // The directory entry of a newly created file on the disk: fsync of the directory that holds
  // path.
  virtual bool SyncDirectory(const std::string& path) = 0;
  // Renames a file over another (for writing a whole file through a temporary one), a link at
  // to itself and not what it points to; Remove deletes a file.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Sleeps between tries of a held lock (the in-memory file systems return at once).
  virtual void Pause(int milliseconds) = 0;

  // The defaults suit a file system in memory, which has no links, no
  // permission bits and no standard output.
  virtual bool Identity(int handle, FileId& id) = 0;
  // The file standard output writes to; false when it is none (a terminal, a pipe, closed).
  virtual bool OutputIdentity(FileId&) { return false; }
  // False only when the name cannot be looked at (Missing is an answer).
  virtual bool Status(const std::string& path, PathStatus& status) = 0;
  // The path with every link resolved; false when a link leads nowhere.
  virtual bool Resolve(const std::string& path, std::string& resolved) {
    resolved = path;
    return true;
  }
  // Permission bits set on the open file itself, never through its name.
  virtual bool SetMode(int, unsigned) { return true; }
  // The bits a file newly made by the user gets: 0666 less the umask.
  virtual unsigned NewFileMode() { return 0644; }
  // Why the latest operation that answered failure failed, asked right after it.
  virtual FileError LastError() { return {FileCause::Other, 0}; }
};

// The operating system's file system: the POSIX calls, or in the Windows
// build the Windows API (src/platform/windows/windows_file_system.cpp).
FileSystem& SystemFileSystem();
FileSystem& PosixFileSystem();  // Linux only
FileSystem& Files();
// Null puts back the operating system's file system.
void UseFileSystem(FileSystem* fs);

// A program file name is code page 866 text of which the first 79 characters
// count; the operating system gets it in UTF-8.
inline constexpr std::size_t FileNameLength = 79;
std::string SystemPath(const Text& name);

struct FileHandle {
  int Id = -1;
};

bool FileOpen(const Text& name, OpenMode mode, FileHandle& f);
// The same for a path of the operating system as given (UTF-8, no cut).
bool FileOpenPath(const std::string& systemPath, OpenMode mode, FileHandle& f);
bool FileSize(FileHandle f, std::uint64_t& size);
bool FileSeek(FileHandle f, std::uint64_t offset);
// got/put tell how many bytes moved; a read that meets the end of the file
// early succeeds with fewer bytes, a write that stops early fails.
bool FileRead(FileHandle f, void* buffer, std::size_t count, std::size_t& got);
bool FileWrite(FileHandle f, const void* buffer, std::size_t count);
bool FileTruncate(FileHandle f, std::uint64_t size);
// Closes in every case; false if the close reported a failure.
bool FileClose(FileHandle& f);
// True when the two names reach one existing file.
bool FileSameAs(const Text& a, const Text& b);
bool FileSameAsPath(const std::string& a, const std::string& b);
LockResult FileLock(FileHandle f, bool exclusive);
bool FileUnlock(FileHandle f);
// The file's data on the disk.
bool FileSync(FileHandle f);
// The directory entry of the named file on the disk, after creating it.
bool FileSyncDirectory(const Text& name);
bool FileSyncDirectoryPath(const std::string& systemPath);
// Puts from in the place of to, replacing a file there.
bool FileRenamePath(const std::string& from, const std::string& to);
bool FileRemovePath(const std::string& systemPath);
void FilePause(int milliseconds);
bool FileIdentity(FileHandle f, FileId& id);
bool FileOutputIdentity(FileId& id);
bool FileStatusPath(const std::string& systemPath, PathStatus& status);
bool FileResolvePath(const std::string& systemPath, std::string& resolved);
bool FileSetMode(FileHandle f, unsigned mode);
unsigned FileNewMode();
// Why the latest operation above that failed did so (a lock that is busy is
// no failure).
FileError LastFileError();
// Puts back a cause taken earlier, so that the cleaning up after a failure
// does not hide it; with no cause it is forgotten.
void KeepFileError(FileError error = {});
