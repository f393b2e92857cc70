#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "os/file_layer.h"
#include "support/file_handles.h"

// A file system held in memory: files by path, nothing on the machine is
// read or written, whatever name the program is given ("../x", "/etc/...").
// Paths are taken lexically ("a/../b" and "./b" are "b"); a path that ends in
// a slash or names nothing but dots is a directory and cannot be opened.
// Locks belong to a handle, as the real ones belong to an opening: two
// handles on one file exclude each other as two copies of the program do.
struct MemoryFileSystem final : FileSystem {
  // Longer than any file the program should make; a write past it fails
  // like a full disk.
  static constexpr std::uint64_t MaxFileSize = 16u << 20;

  std::map<std::string, std::string> Contents;  // by normalised path

  static std::string Normalise(const std::string& path);
  bool Has(const std::string& path) const { return Contents.count(Normalise(path)) != 0; }
  std::string& At(const std::string& path) { return Contents[Normalise(path)]; }
  std::size_t OpenHandles() const;
  std::size_t Syncs = 0;  // syncs of a file, directory syncs
  std::size_t FolderSyncs = 0;
  long PausedMilliseconds = 0;

  int Open(const std::string& path, OpenMode mode) override;
  bool Size(int h, std::uint64_t& size) override;
  bool Seek(int h, std::uint64_t offset) override;
  long Read(int h, void* buffer, std::size_t count) override;
  long Write(int h, const void* buffer, std::size_t count) override;
  bool Truncate(int h, std::uint64_t size) override;
  bool Close(int h) override;
  bool SameFile(const std::string& a, const std::string& b) override {
    return Has(a) && Normalise(a) == Normalise(b);
  }
  LockResult Lock(int h, bool exclusive) override;
  bool Unlock(int h) override;
  bool Sync(int h) override;
  bool SyncDirectory(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  void Pause(int milliseconds) override { PausedMilliseconds += milliseconds; }
  bool Identity(int h, FileId& id) override;
  // The file that standard output is bound to (as `>> name` does), or none.
  std::string StandardOutput;
  bool OutputIdentity(FileId& id) override;
  bool Status(const std::string& path, PathStatus& status) override;
  FileError LastError() override { return last_; }

 private:
  // The cause of a failure, kept for LastError; answers the failure.
  template <typename T>
  T Fail(FileCause cause, T answer) {
    last_ = {cause, 0};
    return answer;
  }
  FileError last_;
  using Handles = FileHandles<std::string>;  // on a normalised path
  using Handle = Handles::Handle;
  Handle* Find(int h) { return handles_.Find(h); }
  // Open handles on a file that is renamed over or removed keep its old
  // content under a name no path normalises to.
  void Detach(const std::string& name);
  // A file's identity follows it through renames; given on first sight.
  std::uint64_t IdOf(const std::string& name);
  std::map<std::string, std::uint64_t> ids_;
  std::uint64_t nextId_ = 0;
  std::size_t detached_ = 0;
  Handles handles_;
};
