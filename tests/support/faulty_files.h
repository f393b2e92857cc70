#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/file_layer.h"

// A file system over the real one (or over Below) that makes one chosen
// operation fail.
// Operations are counted from 1 in the order the program makes them.
struct FaultyFileSystem final : FileSystem {
  enum class Fault {
    Fail,     // the operation reports failure and does nothing
    Partial,  // a read delivers, a write stores, half the bytes (at least 1 less); then it fails
  };
  struct Op {
    std::string Kind;  // "open", "size", "seek", "read", "write", "truncate", "close"
    std::string Path;  // the path of the file the operation is on
  };

  std::size_t FailAt = 0;  // 0: nothing fails
  FileSystem* Below = nullptr;  // null: the real file system
  Fault How = Fault::Fail;
  std::vector<Op> Log;

  int Open(const std::string& path, OpenMode mode) override;
  bool Size(int h, std::uint64_t& size) override;
  bool Seek(int h, std::uint64_t offset) override;
  long Read(int h, void* buffer, std::size_t count) override;
  long Write(int h, const void* buffer, std::size_t count) override;
  bool Truncate(int h, std::uint64_t size) override;
  bool Close(int h) override;
  // Not a counted operation: it opens nothing.
  bool SameFile(const std::string& a, const std::string& b) override {
    return Base().SameFile(a, b);
  }

 private:
  FileSystem& Base() { return Below != nullptr ? *Below : PosixFileSystem(); }
  bool Hit(const char* kind, int handle, const std::string& path = {});
  std::vector<std::string> paths_;  // by handle
};

// Puts a file system in place for the life of the object.
struct UseFiles {
  explicit UseFiles(FileSystem& fs) { UseFileSystem(&fs); }
  ~UseFiles() { UseFileSystem(nullptr); }
};
