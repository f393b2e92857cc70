/*
 * Serves the file system calls from a map of contents by normalised path. A call on a handle finds
 * its slot, takes the file's name from it and looks the content up under that name, so Rename and
 * Detach must change names in the map, the ids and the open handles together. Open and Write
 * record why they failed for LastError.
 */
#include "support/memory_files.h"

#include <cstring>
#include <filesystem>

#include "support/utf8_paths.h"

std::string MemoryFileSystem::Normalise(const std::string& path) {
  return Utf8Name(Utf8Path(path).lexically_normal());
}

std::size_t MemoryFileSystem::OpenHandles() const {
  return handles_.OpenCount();
}

int MemoryFileSystem::Open(const std::string& path, OpenMode mode) {
  std::string name = Normalise(path);
  if (!NamesAFile(name)) return Fail(FileCause::IsFolder, -1);
  // The name is looked up before anything is created, so a refused open leaves Contents as it was.
  auto it = Contents.find(name);
  if (it != Contents.end() && !OpensExisting(mode)) return Fail(FileCause::Exists, -1);
  if (it == Contents.end()) {
    if (!OpensMissing(mode)) return Fail(FileCause::NotFound, -1);
    it = Contents.emplace(name, std::string()).first;
  }
  // Other handles on the file keep their positions; one now past the end reads 0 bytes until the
  // file grows again.
  if (mode == OpenMode::CreateTruncate) it->second.clear();
  return handles_.Add(name, mode);
}

bool MemoryFileSystem::Size(int h, std::uint64_t& size) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  size = Contents[f->On].size();
  return true;
}

// The offset may lie past the end: Read then returns 0, and Write fills the gap with zeros.
bool MemoryFileSystem::Seek(int h, std::uint64_t offset) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Pos = offset;
  return true;
}

long MemoryFileSystem::Read(int h, void* buffer, std::size_t count) {
  Handle* f = Find(h);
  if (f == nullptr) return -1;
  const std::string& bytes = Contents[f->On];
  if (f->Pos >= bytes.size()) return 0;
  // The check above keeps the subtraction from wrapping. With 10 bytes, position 8 and count 4, n
  // is 2.
  std::size_t n = bytes.size() - f->Pos < count ? bytes.size() - f->Pos : count;
  std::memcpy(buffer, bytes.data() + f->Pos, n);
  f->Pos += n;
  return static_cast<long>(n);
}

long MemoryFileSystem::Write(int h, const void* buffer, std::size_t count) {
  Handle* f = Find(h);
  if (f == nullptr) return Fail(FileCause::Other, -1L);
  if (!f->Writable) return Fail(FileCause::ReadOnly, -1L);  // EBADF
  // A write that would pass the limit is refused whole: neither the content nor the position
  // changes.
  if (f->Pos + count > MaxFileSize) return Fail(FileCause::NoSpace, -1L);
  std::string& bytes = Contents[f->On];
  // With 3 bytes held, position 5 and count 2, the content grows to 7 bytes, and bytes 3 and 4 are
  // zero.
  if (bytes.size() < f->Pos + count) bytes.resize(f->Pos + count, '\0');
  std::memcpy(bytes.data() + f->Pos, buffer, count);
  f->Pos += count;
  return static_cast<long>(count);
}

// Lengthens with zeros as well as cutting. No handle's position moves.
bool MemoryFileSystem::Truncate(int h, std::uint64_t size) {
  Handle* f = Find(h);
  if (f == nullptr || !f->Writable || size > MaxFileSize) return false;
  Contents[f->On].resize(size, '\0');
  return true;
}

bool MemoryFileSystem::Close(int h) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  // This also gives up the lock, since Lock passes over closed slots and Add resets the slot when
  // it is reused.
  f->Open = false;
  return true;
}

LockResult MemoryFileSystem::Lock(int h, bool exclusive) {
  Handle* f = Find(h);
  if (f == nullptr) return LockResult::Failed;
  return handles_.Lock(*f, exclusive);
}

bool MemoryFileSystem::Unlock(int h) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Lock = Handles::Held::None;
  return true;
}

bool MemoryFileSystem::Sync(int h) {
  if (Find(h) == nullptr) return false;
  ++Syncs;
  return true;
}

// The path must be that of a file in Contents; a folder's own path is not found there.
bool MemoryFileSystem::SyncDirectory(const std::string& path) {
  if (!Has(path)) return false;
  ++FolderSyncs;
  return true;
}

void MemoryFileSystem::Detach(const std::string& name) {
  auto it = Contents.find(name);
  if (it == Contents.end()) return;
  // The leading zero byte and a fresh number keep the detached names apart from ordinary paths and
  // from each other.
  std::string away(1, '\0');
  away.append(std::to_string(++detached_));
  bool held = false;
  for (Handle& h : handles_.All()) {
    if (h.Open && h.On == name) {
      h.On = away;
      held = true;
    }
  }
  // With no open handle on it, the content is simply dropped below.
  if (held) {
    Contents[away] = std::move(it->second);
    ids_[away] = IdOf(name);
  }
  Contents.erase(name);
  ids_.erase(name);
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string a = Normalise(from);
  std::string b = Normalise(to);
  auto it = Contents.find(a);
  if (it == Contents.end()) return false;
  if (a == b) return true;
  // Content and identity are taken out first, because the entries under the old name are erased
  // before the new ones are made.
  std::string bytes = std::move(it->second);
  std::uint64_t id = IdOf(a);
  Contents.erase(it);
  ids_.erase(a);
  // Must come before the handles of a move to b: done later, it would send them off with the
  // replaced file.
  Detach(b);
  Contents[b] = std::move(bytes);
  ids_[b] = id;
  for (Handle& h : handles_.All())
    if (h.Open && h.On == a) h.On = b;
  return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
  std::string name = Normalise(path);
  if (Contents.count(name) == 0) return false;
  Detach(name);
  return true;
}

bool MemoryFileSystem::Identity(int h, FileId& id) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  id = {1, IdOf(f->On)};
  return true;
}

bool MemoryFileSystem::OutputIdentity(FileId& id) {
  if (!Has(StandardOutput)) return false;
  id = {1, IdOf(Normalise(StandardOutput))};
  return true;
}

// Answers true for a missing path too, with status left at its defaults.
bool MemoryFileSystem::Status(const std::string& path, PathStatus& status) {
  std::string name = Normalise(path);
  status = {};
  if (Contents.count(name) != 0)
    status = {PathKind::Regular, 0644, true, {1, IdOf(name)}};
  else if (!NamesAFile(name)) status.Kind = PathKind::Other;
  return true;
}

std::uint64_t MemoryFileSystem::IdOf(const std::string& name) {
  std::uint64_t& id = ids_[name];
  // A new map entry starts at 0, so 0 means no number yet and the numbers start at 1. The number
  // of a removed file is not given out again.
  if (id == 0) id = ++nextId_;
  return id;
}
