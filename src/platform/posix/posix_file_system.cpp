#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/file_layer.h"
#include "platform/posix/posix_syscalls.h"

namespace {

// open and fcntl take their last argument as "...": these give them a type.
int OpenFile(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
int GetFileFlags(int fd) {
  return ::fcntl(fd, F_GETFL);
}
int SetFileFlags(int fd, int flags) {
  return ::fcntl(fd, F_SETFL, flags);
}
int SetFileLock(int fd, struct flock* lock) {
  return ::fcntl(fd, F_OFD_SETLK, lock);
}

const PosixSyscalls Real = {OpenFile,     ::close,     ::read,   ::write,  ::lseek, ::ftruncate,
                            ::fdatasync,  ::fsync,     ::fstat,  ::stat,   ::lstat, GetFileFlags,
                            SetFileFlags, SetFileLock, ::fchmod, ::rename, ::unlink};
PosixSyscalls calls = Real;

template <typename Call>
auto Retried(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// The folder that holds path: what comes before its last slash.
std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileError FromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return {FileCause::NotFound, e};
    case EEXIST:
      return {FileCause::Exists, e};
    case EACCES:
    case EPERM:
      return {FileCause::NoPermission, e};
    case EROFS:
    case EBADF:  // a write on a handle opened for reading
      return {FileCause::ReadOnly, e};
    case ENOSPC:
    case EDQUOT:
      return {FileCause::NoSpace, e};
    case EFBIG:
      return {FileCause::TooLarge, e};
    case ENAMETOOLONG:
      return {FileCause::NameTooLong, e};
    case EISDIR:
      return {FileCause::IsFolder, e};
    case ENXIO:
    case ENODEV:
      return {FileCause::NotRegular, e};
    default:
      return {FileCause::Other, e};
  }
}

struct Posix final : FileSystem {
  Posix() {
    // A write past the file-size limit then fails with EFBIG like a full
    // disk, instead of ending the program with the terminal left raw.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  }

  int Open(const std::string& path, OpenMode mode) override {
    // O_NONBLOCK so that a pipe cannot hold the open itself; no O_TRUNC
    // before the file is known to be a regular one.
    int flags =
        (mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode == OpenMode::CreateTruncate || mode == OpenMode::CreateKeep) flags |= O_CREAT;
    // O_EXCL also refuses a link at the name, so nothing can be redirected;
    // the file is its owner's alone until it is given its mode by handle.
    mode_t bits = 0666;
    if (mode == OpenMode::CreateNew) {
      flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
      bits = 0600;
    }
    int fd = Retried([&] { return calls.Open(path.c_str(), flags, bits); });
    // A file under another system's lease answers so instead of waiting for
    // the lease to be broken; only a file can hold one, so the open may wait.
    if (fd < 0 && errno == EWOULDBLOCK)
      fd = Retried([&] { return calls.Open(path.c_str(), flags & ~O_NONBLOCK, bits); });
    if (fd < 0) return -1;
    struct stat st {};
    int status = calls.GetFlags(fd);
    bool stated = calls.Fstat(fd, &st) == 0;
    bool usable =
        stated && S_ISREG(st.st_mode) && status >= 0 &&
        calls.SetFlags(fd, status & ~O_NONBLOCK) == 0 &&
        (mode != OpenMode::CreateTruncate || Retried([&] { return calls.Ftruncate(fd, 0); }) == 0);
    if (!usable) {
      // A folder or a pipe opens for reading, and is named for what it is.
      int cause = !stated || S_ISREG(st.st_mode) ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
      calls.Close(fd);
      errno = cause;
      return -1;
    }
    return fd;
  }
  bool Size(int h, std::uint64_t& size) override {
    struct stat st;
    if (calls.Fstat(h, &st) != 0) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
  }
  bool Seek(int h, std::uint64_t offset) override {
    return calls.Lseek(h, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
  }
  long Read(int h, void* buffer, std::size_t count) override {
    return static_cast<long>(Retried([&] { return calls.Read(h, buffer, count); }));
  }
  long Write(int h, const void* buffer, std::size_t count) override {
    return static_cast<long>(Retried([&] { return calls.Write(h, buffer, count); }));
  }
  bool Truncate(int h, std::uint64_t size) override {
    return Retried([&] { return calls.Ftruncate(h, static_cast<off_t>(size)); }) == 0;
  }
  bool Close(int h) override { return calls.Close(h) == 0; }
  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    return calls.Stat(a.c_str(), &sa) == 0 && calls.Stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }

  // Locks of the open file description: two openings in one process
  // exclude each other as two processes do.
  LockResult Lock(int h, bool exclusive) override {
    return SetLock(h, exclusive ? F_WRLCK : F_RDLCK);
  }
  bool Unlock(int h) override { return SetLock(h, F_UNLCK) == LockResult::Locked; }
  bool Sync(int h) override {
    return Retried([&] { return calls.Fdatasync(h); }) == 0;
  }
  bool SyncDirectory(const std::string& path) override {
    int fd = Retried(
        [&] { return calls.Open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    if (fd < 0) return false;
    // EINVAL: a file system that cannot sync a folder; nothing more can be done.
    bool ok = Retried([&] { return calls.Fsync(fd); }) == 0 || errno == EINVAL;
    bool closed = calls.Close(fd) == 0;
    return ok && closed;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return calls.Rename(from.c_str(), to.c_str()) == 0;
  }
  bool Remove(const std::string& path) override { return calls.Unlink(path.c_str()) == 0; }
  bool Identity(int h, FileId& id) override {
    struct stat st;
    if (calls.Fstat(h, &st) != 0) return false;
    id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
  }
  bool OutputIdentity(FileId& id) override {
    struct stat st;
    if (calls.Fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
  }
  bool Status(const std::string& path, PathStatus& status) override {
    struct stat st;
    status = {};
    if (calls.Lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    status.Mode = static_cast<unsigned>(st.st_mode & 07777);
    status.Mine = st.st_uid == ::geteuid();
    status.Id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    status.Kind = S_ISREG(st.st_mode)   ? PathKind::Regular
                  : S_ISLNK(st.st_mode) ? PathKind::Link
                                        : PathKind::Other;
    return true;
  }
  bool Resolve(const std::string& path, std::string& resolved) override {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return false;
    resolved = real;
    ::free(real);
    return true;
  }
  bool SetMode(int h, unsigned mode) override {
    return Retried([&] { return calls.Fchmod(h, static_cast<mode_t>(mode)); }) == 0;
  }
  unsigned NewFileMode() override {
    // The umask can only be read by setting it; nothing else runs meanwhile.
    mode_t mask = ::umask(077);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
  }
  // errno is the cause: the file layer asks before any other call is made.
  FileError LastError() override { return FromErrno(errno); }
  void Pause(int milliseconds) override {
    struct timespec wait {};
    wait.tv_sec = milliseconds / 1000;
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal cuts the pause short, so that a stop is not delayed by it.
    ::nanosleep(&wait, nullptr);
  }

 private:
  static LockResult SetLock(int h, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    if (Retried([&] { return calls.SetLock(h, &lock); }) == 0) return LockResult::Locked;
    if (errno == EAGAIN || errno == EACCES) return LockResult::Busy;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return LockResult::Unsupported;
    return LockResult::Failed;
  }
};

}  // namespace

PosixSyscalls& Syscalls() {
  return calls;
}

const PosixSyscalls& RealSyscalls() {
  return Real;
}

FileSystem& PosixFileSystem() {
  static Posix posix;
  return posix;
}

FileSystem& SystemFileSystem() {
  return PosixFileSystem();
}
