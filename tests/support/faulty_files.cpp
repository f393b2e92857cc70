/*
 * Passes file operations on to the file system underneath, logging each counted one and making the
 * chosen ones fail. Hit comes first in every counted operation: it adds to the log, whose size is
 * the operation's number, and decides whether this is one to fail. An injected failure mostly
 * stops the call before it reaches the layer below; a close and a partial read or write still go
 * through.
 */
#include "support/faulty_files.h"

bool FaultyFileSystem::Hit(const char* kind, int handle, const std::string& path) {
  std::string p = path;
  if (p.empty() && handle >= 0 && static_cast<std::size_t>(handle) < paths_.size())
    p = paths_[handle];
  Log.push_back({kind, p});
  // The operation is already logged, so the first one is number 1. The flag is set anew each time,
  // so LastError answers with the injected cause only until the next counted operation.
  injected_ = (FailAt != 0 && Log.size() == FailAt) || (FailAlso != 0 && Log.size() == FailAlso);
  injectedCause_ = Cause;
  return injected_;
}

int FaultyFileSystem::Open(const std::string& path, OpenMode mode) {
  if (Hit("open", -1, path)) return -1;
  if (WriteProtected && mode != OpenMode::ReadOnly) {
    // Set by hand because Hit found nothing to fail, so that LastError gives this cause and not
    // that of the layer below.
    injected_ = true;
    injectedCause_ = {FileCause::NoPermission, 13};
    return -1;
  }
  int h = Base().Open(path, mode);
  if (h >= 0) {
    if (paths_.size() <= static_cast<std::size_t>(h))
      paths_.resize(static_cast<std::size_t>(h) + 1);
    // A reused handle number takes the new path; the entry outlives the close.
    paths_[h] = path;
  }
  return h;
}

bool FaultyFileSystem::Size(int h, std::uint64_t& size) {
  if (Hit("size", h)) return false;
  return Base().Size(h, size);
}

bool FaultyFileSystem::Seek(int h, std::uint64_t offset) {
  if (Hit("seek", h)) return false;
  return Base().Seek(h, offset);
}

long FaultyFileSystem::Read(int h, void* buffer, std::size_t count) {
  if (Hit("read", h)) {
    // A partial read of 20 bytes asks for 10 and reports what it got. One byte can't be halved,
    // and a result of 0 would look like the end of the file, so it fails.
    if (How == Fault::Fail || count < 2) return -1;
    return Base().Read(h, buffer, count / 2);
  }
  return Base().Read(h, buffer, count);
}

long FaultyFileSystem::Write(int h, const void* buffer, std::size_t count) {
  if (Hit("write", h)) {
    if (How == Fault::Fail || count < 2) return -1;
    // Of 20 bytes the first 10 are stored, yet the caller is told of failure, as with a torn
    // write.
    Base().Write(h, buffer, count / 2);
    return -1;
  }
  return Base().Write(h, buffer, count);
}

bool FaultyFileSystem::Truncate(int h, std::uint64_t size) {
  if (Hit("truncate", h)) return false;
  return Base().Truncate(h, size);
}

bool FaultyFileSystem::Close(int h) {
  bool hit = Hit("close", h);
  bool ok = Base().Close(h);  // the handle is released either way
  return ok && !hit;
}

LockResult FaultyFileSystem::Lock(int h, bool exclusive) {
  if (Hit("lock", h)) return LockResult::Failed;
  // Busy answers come after Hit, so each try is logged and counted, and a try that Hit fails
  // doesn't use one up.
  if (BusyTries > 0) {
    --BusyTries;
    return LockResult::Busy;
  }
  if (LockAnswer != LockResult::Locked) return LockAnswer;
  return Base().Lock(h, exclusive);
}

bool FaultyFileSystem::Unlock(int h) {
  if (Hit("unlock", h)) return false;
  return Base().Unlock(h);
}

bool FaultyFileSystem::Sync(int h) {
  if (Hit("sync", h)) return false;
  return Base().Sync(h);
}

bool FaultyFileSystem::SyncDirectory(const std::string& path) {
  if (Hit("syncdir", -1, path)) return false;
  return Base().SyncDirectory(path);
}

bool FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (Hit("rename", -1, from)) return false;
  return Base().Rename(from, to);
}

bool FaultyFileSystem::Remove(const std::string& path) {
  if (Hit("remove", -1, path)) return false;
  return Base().Remove(path);
}

bool FaultyFileSystem::Status(const std::string& path, PathStatus& status) {
  if (Hit("status", -1, path)) return false;
  return Base().Status(path, status);
}

bool FaultyFileSystem::SetMode(int h, unsigned mode) {
  if (Hit("mode", h)) return false;
  return Base().SetMode(h, mode);
}

std::size_t FaultyFileSystem::Count(const std::string& kind) const {
  std::size_t n = 0;
  for (const Op& op : Log) n += op.Kind == kind;
  return n;
}
