#include "support/memory_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/file_exists.h"
#include "support/faulty_files.h"
#include "support/harness.h"

namespace {

// The fuzzer's file system: the file layer works on it as on disk, and no
// name, however it climbs or roots itself, reaches the machine's files.
TEST(MemoryFiles, BehavesAsFilesAndTouchesNoRealFile) {
  TempDir dir;
  MemoryFileSystem fs;
  UseFiles use(fs);
  FileHandle f;
  EXPECT_FALSE(FileOpen("a.txt", OpenMode::ReadWrite, f));
  ASSERT_TRUE(FileOpen("a.txt", OpenMode::CreateTruncate, f));
  ASSERT_TRUE(FileWrite(f, "hello", 5));
  ASSERT_TRUE(FileSeek(f, 8));
  ASSERT_TRUE(FileWrite(f, "!", 1));  // a gap past the end reads as zeros
  std::uint64_t size = 0;
  ASSERT_TRUE(FileSize(f, size));
  EXPECT_EQ(size, 9u);
  char buf[16] = {};
  std::size_t got = 0;
  ASSERT_TRUE(FileSeek(f, 3));
  ASSERT_TRUE(FileRead(f, buf, sizeof buf, got));
  EXPECT_EQ(std::string(buf, got), std::string("lo\0\0\0!", 6));
  ASSERT_TRUE(FileTruncate(f, 2));
  ASSERT_TRUE(FileClose(f));
  EXPECT_FALSE(FileClose(f));
  EXPECT_EQ(fs.At("a.txt"), "he");
  EXPECT_EQ(fs.OpenHandles(), 0u);

  // One file under its different spellings; folders cannot be opened.
  EXPECT_TRUE(FileExists("./a.txt"));
  EXPECT_TRUE(FileExists("x/../a.txt"));
  EXPECT_FALSE(FileExists("a.txt/"));
  EXPECT_FALSE(FileOpen("..", OpenMode::CreateTruncate, f));
  for (const char* name : {"../escape.txt", "/tmp/qorvan-memory-files-test"}) {
    ASSERT_TRUE(FileOpen(name, OpenMode::CreateTruncate, f)) << name;
    ASSERT_TRUE(FileClose(f));
    EXPECT_TRUE(fs.Has(name));
    EXPECT_FALSE(PathExists(name)) << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(MemoryFiles, AFileCannotOutgrowItsLimit) {
  MemoryFileSystem fs;
  UseFiles use(fs);
  FileHandle f;
  ASSERT_TRUE(FileOpen("big", OpenMode::CreateTruncate, f));
  ASSERT_TRUE(FileSeek(f, MemoryFileSystem::MaxFileSize));
  EXPECT_FALSE(FileWrite(f, "x", 1));
  EXPECT_EQ(LastFileError().Cause, FileCause::NoSpace);  // as a full disk
  EXPECT_FALSE(FileTruncate(f, MemoryFileSystem::MaxFileSize + 1));
  FileClose(f);
  EXPECT_TRUE(fs.At("big").empty());
  // The other refusals name their causes as the systems do.
  EXPECT_FALSE(FileOpenPath("missing", OpenMode::ReadOnly, f));
  EXPECT_EQ(LastFileError().Cause, FileCause::NotFound);
  EXPECT_FALSE(FileOpenPath("big", OpenMode::CreateNew, f));
  EXPECT_EQ(LastFileError().Cause, FileCause::Exists);
  EXPECT_FALSE(FileOpenPath("folder/", OpenMode::CreateKeep, f));
  EXPECT_EQ(LastFileError().Cause, FileCause::IsFolder);
}

}  // namespace
