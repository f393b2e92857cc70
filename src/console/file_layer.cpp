/*
 * Gives the program file operations on handles, passed to a replaceable FileSystem. The File
 * functions check the handle or name, convert names to UTF-8 and repeat partial transfers; the
 * POSIX back end makes the system calls. A handle belongs to the back end that opened it, so the
 * back end must not change while files are open.
 */
#include "console/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/cp866.h"

namespace {

struct Posix final : FileSystem {
  int Open(const std::string& path, OpenMode mode) override {
    int flags = O_RDWR | O_CLOEXEC;
    // Both creating modes make a missing file, but only CreateTruncate empties an existing one;
    // ReadWrite fails when the file is missing.
    if (mode == OpenMode::CreateTruncate) flags |= O_CREAT | O_TRUNC;
    if (mode == OpenMode::CreateKeep) flags |= O_CREAT;
    int fd;
    // A signal can interrupt the call before it does anything; that is not a failure, so it is
    // tried again.
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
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
    ssize_t n;
    do {
      n = ::read(h, buffer, count);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
  }
  long Write(int h, const void* buffer, std::size_t count) override {
    ssize_t n;
    do {
      n = ::write(h, buffer, count);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
  }
  bool Truncate(int h, std::uint64_t size) override {
    return ::ftruncate(h, static_cast<off_t>(size)) == 0;
  }
  bool Close(int h) override { return ::close(h) == 0; }
  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    // Device and inode together identify a file, so two paths to it, such as hard links, compare
    // equal. If either path cannot be examined the answer is false.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }
};

FileSystem* current = nullptr;

}  // namespace

FileSystem& PosixFileSystem() {
  static Posix posix;
  return posix;
}

FileSystem& Files() { return current != nullptr ? *current : PosixFileSystem(); }

// Null brings back the POSIX back end. The pointer is only borrowed, so fs must outlive its use.
void UseFileSystem(FileSystem* fs) { current = fs; }

std::string SystemPath(const Text& name) {
  // Only the first FileNameLength characters count, so longer names that differ after them reach
  // the same file.
  return Cp866NameToUtf8(name.substr(0, FileNameLength));
}

bool FileOpen(const Text& name, OpenMode mode, FileHandle& f) {
  f.Id = -1;
  if (name.empty()) return false;
  f.Id = Files().Open(SystemPath(name), mode);
  return f.Id >= 0;
}

bool FileSize(FileHandle f, std::uint64_t& size) {
  size = 0;
  return f.Id >= 0 && Files().Size(f.Id, size);
}

bool FileSeek(FileHandle f, std::uint64_t offset) { return f.Id >= 0 && Files().Seek(f.Id, offset); }

bool FileRead(FileHandle f, void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  if (f.Id < 0) return false;
  auto* p = static_cast<unsigned char*>(buffer);
  while (got < count) {
    long n = Files().Read(f.Id, p + got, count - got);
    if (n < 0) return false;
    // End of file is a success with got below count: asking for 100 bytes where 60 remain gives
    // true and got 60. Callers must compare got themselves.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileWrite(FileHandle f, const void* buffer, std::size_t count) {
  if (f.Id < 0) return false;
  auto* p = static_cast<const unsigned char*>(buffer);
  std::size_t put = 0;
  while (put < count) {
    long n = Files().Write(f.Id, p + put, count - put);
    // Zero is a failure here too, otherwise the loop could repeat forever without progress.
    if (n <= 0) return false;
    put += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileTruncate(FileHandle f, std::uint64_t size) { return f.Id >= 0 && Files().Truncate(f.Id, size); }

bool FileClose(FileHandle& f) {
  if (f.Id < 0) return false;
  bool ok = Files().Close(f.Id);
  // The handle is cleared even when closing fails, so a second FileClose returns false without
  // touching a descriptor number that may have been reused.
  f.Id = -1;
  return ok;
}

bool FileSameAs(const Text& a, const Text& b) {
  return !a.empty() && !b.empty() && Files().SameFile(SystemPath(a), SystemPath(b));
}
