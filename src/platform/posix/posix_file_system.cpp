#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_layer.h"

namespace {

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
    int flags = (mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode == OpenMode::CreateTruncate || mode == OpenMode::CreateKeep) flags |= O_CREAT;
    // O_EXCL also refuses a link at the name, so nothing can be redirected.
    if (mode == OpenMode::CreateNew) flags |= O_CREAT | O_EXCL;
    int fd = Retried([&] { return ::open(path.c_str(), flags, 0666); });
    // A file under another system's lease answers so instead of waiting for
    // the lease to be broken; only a file can hold one, so the open may wait.
    if (fd < 0 && errno == EWOULDBLOCK)
      fd = Retried([&] { return ::open(path.c_str(), flags & ~O_NONBLOCK, 0666); });
    if (fd < 0) return -1;
    struct stat st;
    int status = ::fcntl(fd, F_GETFL);
    bool usable =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && status >= 0 &&
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0 &&
        (mode != OpenMode::CreateTruncate || Retried([&] { return ::ftruncate(fd, 0); }) == 0);
    if (!usable) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  bool Size(int h, std::uint64_t& size) override {
    struct stat st;
    if (::fstat(h, &st) != 0) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
  }
  bool Seek(int h, std::uint64_t offset) override {
    return ::lseek(h, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
  }
  long Read(int h, void* buffer, std::size_t count) override {
    return static_cast<long>(Retried([&] { return ::read(h, buffer, count); }));
  }
  long Write(int h, const void* buffer, std::size_t count) override {
    return static_cast<long>(Retried([&] { return ::write(h, buffer, count); }));
  }
  bool Truncate(int h, std::uint64_t size) override {
    return Retried([&] { return ::ftruncate(h, static_cast<off_t>(size)); }) == 0;
  }
  bool Close(int h) override { return ::close(h) == 0; }
  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }

  // Locks of the open file description: two openings in one process
  // exclude each other as two processes do.
  LockResult Lock(int h, bool exclusive) override {
    return SetLock(h, exclusive ? F_WRLCK : F_RDLCK);
  }
  bool Unlock(int h) override { return SetLock(h, F_UNLCK) == LockResult::Locked; }
  bool Sync(int h) override {
    return Retried([&] { return ::fdatasync(h); }) == 0;
  }
  bool SyncDirectory(const std::string& path) override {
    int fd =
        Retried([&] { return ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return false;
    // EINVAL: a file system that cannot sync a folder; nothing more can be done.
    bool ok = Retried([&] { return ::fsync(fd); }) == 0 || errno == EINVAL;
    bool closed = ::close(fd) == 0;
    return ok && closed;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    // The file put in place keeps the permissions of the one it replaces:
    // a table readable by its owner alone stays so.
    struct stat old;
    if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::chmod(from.c_str(), old.st_mode & 07777) != 0)
      return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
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
    if (Retried([&] { return ::fcntl(h, F_OFD_SETLK, &lock); }) == 0) return LockResult::Locked;
    if (errno == EAGAIN || errno == EACCES) return LockResult::Busy;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return LockResult::Unsupported;
    return LockResult::Failed;
  }
};

}  // namespace

FileSystem& PosixFileSystem() {
  static Posix posix;
  return posix;
}

FileSystem& SystemFileSystem() { return PosixFileSystem(); }
