#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "os/file_layer.h"

// The open handles of a file system held in memory, shared by the plain one
// and the one that cuts the power: handle h is slot h, reused once closed.
// File tells which file a handle is on (a path, or an id). Locks belong to a
// handle, as the real ones belong to an opening. A handle opened to read
// only refuses to write, to cut and to take the exclusive lock, as the
// system refuses them on such a descriptor (EBADF).
template <typename File>
class FileHandles {
 public:
  enum class Held { None, Shared, Exclusive };
  struct Handle {
    bool Open = false;
    File On{};
    std::uint64_t Pos = 0;
    Held Lock = Held::None;
    bool Writable = true;
  };

  Handle* Find(int h) {
    if (h < 0 || static_cast<std::size_t>(h) >= all_.size()) return nullptr;
    Handle& handle = all_[static_cast<std::size_t>(h)];
    return handle.Open ? &handle : nullptr;
  }

  int Add(File on, OpenMode mode) {
    std::size_t h = 0;
    while (h < all_.size() && all_[h].Open) ++h;
    if (h == all_.size()) all_.emplace_back();
    all_[h] = Handle{true, on, 0, Held::None, mode != OpenMode::ReadOnly};
    return static_cast<int>(h);
  }

  // Takes the lock unless another handle on the same file holds one that
  // excludes it.
  LockResult Lock(Handle& f, bool exclusive) {
    if (exclusive && !f.Writable) return LockResult::Failed;
    for (const Handle& other : all_) {
      if (&other == &f || !other.Open || other.On != f.On || other.Lock == Held::None) continue;
      if (exclusive || other.Lock == Held::Exclusive) return LockResult::Busy;
    }
    f.Lock = exclusive ? Held::Exclusive : Held::Shared;
    return LockResult::Locked;
  }

  std::size_t OpenCount() const {
    std::size_t n = 0;
    for (const Handle& h : all_) n += h.Open ? 1 : 0;
    return n;
  }

  std::vector<Handle>& All() { return all_; }

 private:
  std::vector<Handle> all_;
};

// A normalised path that can name a file: not a directory's.
inline bool NamesAFile(const std::string& name) {
  return !name.empty() && name.back() != '/' && name != "." && name != "..";
}

// Whether mode opens a file that exists, or one that is missing.
inline bool OpensExisting(OpenMode mode) {
  return mode != OpenMode::CreateNew;
}
inline bool OpensMissing(OpenMode mode) {
  return mode != OpenMode::ReadWrite && mode != OpenMode::ReadOnly;
}
