#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "os/file_layer.h"

// A file system over the real one (or over Below) that makes one chosen
// operation fail.
// Operations are counted from 1 in the order the program makes them.
struct FaultyFileSystem final : FileSystem {
  enum class Fault {
    Fail,     // the operation reports failure and does nothing
    Partial,  // a read delivers, a write stores, half the bytes (at least 1 less); then it fails
  };
  struct Op {
    // "open", "size", "seek", "read", "write", "truncate", "close", "lock",
    // "unlock", "sync", "syncdir", "rename", "remove", "status", "mode" (a pause is no
    // operation)
    std::string Kind;
    std::string Path;  // the path of the file the operation is on
  };

  std::size_t FailAt = 0;       // 0: nothing fails
  std::size_t FailAlso = 0;     // a second operation that fails, 0 for none
  FileSystem* Below = nullptr;  // null: the real file system
  Fault How = Fault::Fail;
  std::vector<Op> Log;
  // A lock that is made to fail answers Failed. Besides, when LockAnswer is
  // Busy or Unsupported every lock answers it (another copy holds the file;
  // the file system refuses locks); BusyTries makes only the first so many
  // lock tries answer Busy.
  LockResult LockAnswer = LockResult::Locked;
  // What the failure made to happen answers as its cause.
  FileError Cause{FileCause::Other, 5};
  // Every open for writing (or creating) fails as on a file or folder that
  // may only be read: NoPermission.
  bool WriteProtected = false;
  std::size_t BusyTries = 0;
  long PausedMilliseconds = 0;

  int Open(const std::string& path, OpenMode mode) override;
  bool Size(int h, std::uint64_t& size) override;
  bool Seek(int h, std::uint64_t offset) override;
  long Read(int h, void* buffer, std::size_t count) override;
  long Write(int h, const void* buffer, std::size_t count) override;
  bool Truncate(int h, std::uint64_t size) override;
  bool Close(int h) override;
  // Not a counted operation: it opens nothing.
  bool SameFile(const std::string& a, const std::string& b) override {
    return Base().SameFile(a, b);
  }
  LockResult Lock(int h, bool exclusive) override;
  bool Unlock(int h) override;
  bool Sync(int h) override;
  bool SyncDirectory(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  void Pause(int milliseconds) override { PausedMilliseconds += milliseconds; }
  // Not counted: they look and change nothing.
  bool Identity(int h, FileId& id) override { return Base().Identity(h, id); }
  bool OutputIdentity(FileId& id) override { return Base().OutputIdentity(id); }
  bool Resolve(const std::string& path, std::string& resolved) override {
    return Base().Resolve(path, resolved);
  }
  unsigned NewFileMode() override { return Base().NewFileMode(); }
  bool Status(const std::string& path, PathStatus& status) override;
  bool SetMode(int h, unsigned mode) override;
  FileError LastError() override { return injected_ ? injectedCause_ : Base().LastError(); }
  // How many operations of a kind were made.
  std::size_t Count(const std::string& kind) const;

 private:
  FileSystem& Base() { return Below != nullptr ? *Below : SystemFileSystem(); }
  bool Hit(const char* kind, int handle, const std::string& path = {});
  std::vector<std::string> paths_;  // by handle
  bool injected_ = false;  // whether the latest operation failed here
  FileError injectedCause_;
};

// Puts a file system in place for the life of the object.
struct UseFiles {
  explicit UseFiles(FileSystem& fs) { UseFileSystem(&fs); }
  ~UseFiles() { UseFileSystem(nullptr); }
};
