#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "os/file_layer.h"
#include "support/file_handles.h"

// A file system in memory that knows what has reached the disk and can cut
// the power after any operation.
//
// Each file keeps its content on the disk (as of its last Sync) and the
// writes and cuts made since, which sit in the cache. Each directory keeps
// its entries on the disk (as of its last SyncDirectory) and the creations,
// renames and removals made since. When the power goes, every later
// operation fails, and AfterReboot tells every disk a reboot may find:
// - a directory keeps any first few of its unsynced changes, in order;
// - a file keeps each 512-byte sector as it stood at any moment since the
//   last Sync, independently of the other sectors; its length is any length
//   it had since then, or one that stops at a sector's end among the bytes
//   it appended, but (as journalling file systems order data before
//   metadata) never one that takes in appended bytes whose sector had not
//   yet reached the disk when the file had that length.
struct CrashFileSystem final : FileSystem {
  static constexpr std::size_t SectorSize = 512;
  static constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();
  using Disk = std::map<std::string, std::string>;  // bytes by normalised path

  struct Op {
    std::string Kind;  // "open", "size", ..., "sync", "syncdir", "rename", "remove"
    std::string Path;
  };

  // Boots from a disk: all of it is on the disk, nothing in the cache.
  explicit CrashFileSystem(const Disk& disk = {});

  // The power goes after this many operations (0: before the first).
  std::size_t CutAfter = Never;
  // The operations made while the power was on.
  std::vector<Op> Log;
  bool Off() const { return off_; }

  // The files as the running program sees them.
  Disk Current() const;
  // The shortest length the file has had since the boot (0 if it is missing).
  std::uint64_t Shortest(const std::string& path) const;
  // Every distinct disk a reboot may find, at most limit of them; Capped
  // tells whether some were left out (then the ones of the main shapes are
  // kept: nothing, everything, each moment in order, each sector prefix).
  std::vector<Disk> AfterReboot(std::size_t limit = 100000);
  bool Capped = false;

  int Open(const std::string& path, OpenMode mode) override;
  bool Size(int h, std::uint64_t& size) override;
  bool Seek(int h, std::uint64_t offset) override;
  long Read(int h, void* buffer, std::size_t count) override;
  long Write(int h, const void* buffer, std::size_t count) override;
  bool Truncate(int h, std::uint64_t size) override;
  bool Close(int h) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  LockResult Lock(int h, bool exclusive) override;
  bool Unlock(int h) override;
  bool Sync(int h) override;
  bool SyncDirectory(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  void Pause(int) override {}
  bool Identity(int h, FileId& id) override;
  bool Status(const std::string& path, PathStatus& status) override;

 private:
  struct Change {  // a write, or a new length (Bytes empty)
    std::uint64_t Offset = 0;
    std::string Bytes;
    bool Cut = false;
  };
  struct File {
    std::string Durable;
    std::string Current;
    std::vector<Change> Pending;
    std::uint64_t Shortest = 0;
  };
  // A change of a directory, which reaches the disk whole or not at all: each
  // name then names the file given, or nothing (-1). A rename is one change.
  struct DirChange {
    std::string Dir;
    std::vector<std::pair<std::string, int>> Names;
  };
  using Handles = FileHandles<int>;  // on a file's id
  using Handle = Handles::Handle;

  bool PowerOn(const char* kind, const std::string& path);
  bool PowerOn(const char* kind, int h);
  Handle* Find(int h) { return handles_.Find(h); }
  void Apply(int fileId, const Change& c);
  void ChangeDir(const std::string& dir, std::vector<std::pair<std::string, int>> names);
  std::vector<std::string> Outcomes(const File& f, std::size_t limit, bool& capped) const;

  bool off_ = false;
  std::vector<File> files_;
  std::map<std::string, int> names_;    // as the program sees them
  std::map<std::string, int> durable_;  // as the disk holds them
  std::vector<DirChange> dirChanges_;   // not yet synced, in order
  Handles handles_;
};
