#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

// The system calls that the POSIX file system makes, by name, so that a test
// can put its own in the place of any of them (to log them, or to make one
// fail) while the rest still reach the system. The table starts out with the
// system's own calls, which RealSyscalls() keeps.
struct PosixSyscalls {
  int (*Open)(const char* path, int flags, mode_t mode);
  int (*Close)(int fd);
  ssize_t (*Read)(int fd, void* buffer, std::size_t count);
  ssize_t (*Write)(int fd, const void* buffer, std::size_t count);
  off_t (*Lseek)(int fd, off_t offset, int whence);
  int (*Ftruncate)(int fd, off_t length);
  int (*Fdatasync)(int fd);
  int (*Fsync)(int fd);
  int (*Fstat)(int fd, struct stat* st);
  int (*Stat)(const char* path, struct stat* st);
  int (*Lstat)(const char* path, struct stat* st);
  int (*GetFlags)(int fd);                     // fcntl F_GETFL
  int (*SetFlags)(int fd, int flags);          // fcntl F_SETFL
  int (*SetLock)(int fd, struct flock* lock);  // fcntl F_OFD_SETLK
  int (*Fchmod)(int fd, mode_t mode);
  int (*Rename)(const char* from, const char* to);
  int (*Unlink)(const char* path);
};

PosixSyscalls& Syscalls();
const PosixSyscalls& RealSyscalls();
