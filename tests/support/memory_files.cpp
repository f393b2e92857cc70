#include "support/memory_files.h"

#include <cstring>
#include <filesystem>

#include "support/utf8_paths.h"

std::string MemoryFileSystem::Normalise(const std::string& path) {
  return Utf8Name(Utf8Path(path).lexically_normal());
}

std::size_t MemoryFileSystem::OpenHandles() const {
  std::size_t n = 0;
  for (const Handle& h : handles_) n += h.Open ? 1 : 0;
  return n;
}

MemoryFileSystem::Handle* MemoryFileSystem::Find(int h) {
  if (h < 0 || static_cast<std::size_t>(h) >= handles_.size()) return nullptr;
  Handle& handle = handles_[static_cast<std::size_t>(h)];
  return handle.Open ? &handle : nullptr;
}

int MemoryFileSystem::Open(const std::string& path, OpenMode mode) {
  std::string name = Normalise(path);
  if (name.empty() || name.back() == '/' || name == "." || name == "..") return -1;
  auto it = Contents.find(name);
  if (it != Contents.end() && mode == OpenMode::CreateNew) return -1;
  if (it == Contents.end()) {
    if (mode == OpenMode::ReadWrite || mode == OpenMode::ReadOnly) return -1;
    it = Contents.emplace(name, std::string()).first;
  }
  if (mode == OpenMode::CreateTruncate) it->second.clear();
  std::size_t h = 0;
  while (h < handles_.size() && handles_[h].Open) ++h;
  if (h == handles_.size()) handles_.emplace_back();
  handles_[h] = Handle{true, name, 0, Held::None};
  return static_cast<int>(h);
}

bool MemoryFileSystem::Size(int h, std::uint64_t& size) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  size = Contents[f->Path].size();
  return true;
}

bool MemoryFileSystem::Seek(int h, std::uint64_t offset) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Pos = offset;
  return true;
}

long MemoryFileSystem::Read(int h, void* buffer, std::size_t count) {
  Handle* f = Find(h);
  if (f == nullptr) return -1;
  const std::string& bytes = Contents[f->Path];
  if (f->Pos >= bytes.size()) return 0;
  std::size_t n = bytes.size() - f->Pos < count ? bytes.size() - f->Pos : count;
  std::memcpy(buffer, bytes.data() + f->Pos, n);
  f->Pos += n;
  return static_cast<long>(n);
}

long MemoryFileSystem::Write(int h, const void* buffer, std::size_t count) {
  Handle* f = Find(h);
  if (f == nullptr || f->Pos + count > MaxFileSize) return -1;
  std::string& bytes = Contents[f->Path];
  if (bytes.size() < f->Pos + count) bytes.resize(f->Pos + count, '\0');
  std::memcpy(bytes.data() + f->Pos, buffer, count);
  f->Pos += count;
  return static_cast<long>(count);
}

bool MemoryFileSystem::Truncate(int h, std::uint64_t size) {
  Handle* f = Find(h);
  if (f == nullptr || size > MaxFileSize) return false;
  Contents[f->Path].resize(size, '\0');
  return true;
}

bool MemoryFileSystem::Close(int h) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Open = false;
  return true;
}

LockResult MemoryFileSystem::Lock(int h, bool exclusive) {
  Handle* f = Find(h);
  if (f == nullptr) return LockResult::Failed;
  for (const Handle& other : handles_) {
    if (&other == f || !other.Open || other.Path != f->Path || other.Lock == Held::None) continue;
    if (exclusive || other.Lock == Held::Exclusive) return LockResult::Busy;
  }
  f->Lock = exclusive ? Held::Exclusive : Held::Shared;
  return LockResult::Locked;
}

bool MemoryFileSystem::Unlock(int h) {
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Lock = Held::None;
  return true;
}

bool MemoryFileSystem::Sync(int h) {
  if (Find(h) == nullptr) return false;
  ++Syncs;
  return true;
}

bool MemoryFileSystem::SyncDirectory(const std::string& path) {
  if (!Has(path)) return false;
  ++FolderSyncs;
  return true;
}

void MemoryFileSystem::Detach(const std::string& name) {
  auto it = Contents.find(name);
  if (it == Contents.end()) return;
  std::string away(1, '\0');
  away.append(std::to_string(++detached_));
  bool held = false;
  for (Handle& h : handles_) {
    if (h.Open && h.Path == name) {
      h.Path = away;
      held = true;
    }
  }
  if (held) Contents[away] = std::move(it->second);
  Contents.erase(name);
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string a = Normalise(from);
  std::string b = Normalise(to);
  auto it = Contents.find(a);
  if (it == Contents.end()) return false;
  if (a == b) return true;
  std::string bytes = std::move(it->second);
  Contents.erase(it);
  Detach(b);
  Contents[b] = std::move(bytes);
  for (Handle& h : handles_)
    if (h.Open && h.Path == a) h.Path = b;
  return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
  std::string name = Normalise(path);
  if (Contents.count(name) == 0) return false;
  Detach(name);
  return true;
}
