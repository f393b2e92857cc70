#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "os/file_layer.h"
#include "support/crash_files.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/unprivileged.h"

namespace {

// The seam's locks, renames and syncs behave alike on the disk and in memory,
// so that the commands tested in memory behave so on the disk.
struct SeamCase {
  const char* Name;
  std::function<std::unique_ptr<FileSystem>()> Make;  // null: the operating system's back end
};

void PrintTo(const SeamCase& c, std::ostream* os) {
  *os << c.Name;
}

class FileSeam : public ::testing::TestWithParam<SeamCase> {
 protected:
  void SetUp() override {
    if (GetParam().Make) own_ = GetParam().Make();
    fs_ = own_ ? own_.get() : &SystemFileSystem();
  }
  FileSystem& Fs() { return *fs_; }
  std::string Content(const std::string& path) {
    int h = Fs().Open(path, OpenMode::ReadWrite);
    EXPECT_GE(h, 0) << path;
    std::string bytes(64, '\0');
    long n = h >= 0 ? Fs().Read(h, bytes.data(), bytes.size()) : -1;
    if (h >= 0) Fs().Close(h);
    return n >= 0 ? bytes.substr(0, static_cast<std::size_t>(n)) : "(unreadable)";
  }
  void Put(const std::string& path, const std::string& bytes) {
    int h = Fs().Open(path, OpenMode::CreateTruncate);
    ASSERT_GE(h, 0) << path;
    ASSERT_EQ(Fs().Write(h, bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
    ASSERT_TRUE(Fs().Close(h));
  }

  TempDir dir_;

 private:
  std::unique_ptr<FileSystem> own_;
  FileSystem* fs_ = nullptr;
};

TEST_P(FileSeam, TwoOpeningsOfOneFileExcludeEachOther) {
  Put("reg", "x");
  Put("other", "y");
  int a = Fs().Open("reg", OpenMode::ReadWrite);
  int b = Fs().Open("reg", OpenMode::ReadWrite);
  int c = Fs().Open("other", OpenMode::ReadWrite);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  EXPECT_EQ(Fs().Lock(a, false), LockResult::Locked);
  EXPECT_EQ(Fs().Lock(b, false), LockResult::Locked);  // readers share
  EXPECT_EQ(Fs().Lock(b, true), LockResult::Busy);
  EXPECT_EQ(Fs().Lock(c, true), LockResult::Locked);  // another file is free
  EXPECT_TRUE(Fs().Unlock(a));
  EXPECT_EQ(Fs().Lock(b, true), LockResult::Locked);
  EXPECT_EQ(Fs().Lock(a, false), LockResult::Busy);
  EXPECT_EQ(Fs().Lock(a, true), LockResult::Busy);
  EXPECT_TRUE(Fs().Close(b));  // closing lets go of the lock
  EXPECT_EQ(Fs().Lock(a, true), LockResult::Locked);
  EXPECT_TRUE(Fs().Sync(a));
  EXPECT_TRUE(Fs().Close(a));
  EXPECT_TRUE(Fs().Close(c));
  EXPECT_EQ(Fs().Lock(a, true), LockResult::Failed);  // closed
  EXPECT_FALSE(Fs().Sync(a));
}

// What is opened to read only is not written or cut through that opening;
// it reads, and shares a lock.
TEST_P(FileSeam, AnOpeningToReadOnlyRefusesToWrite) {
  Put("reg", "kept");
  int h = Fs().Open("reg", OpenMode::ReadOnly);
  ASSERT_GE(h, 0);
  EXPECT_LT(Fs().Write(h, "xx", 2), 0);
  EXPECT_FALSE(Fs().Truncate(h, 1));
#ifndef _WIN32
  // POSIX refuses a write lock through a descriptor opened to read (EBADF);
  // Windows grants one, which the program never asks for.
  EXPECT_EQ(Fs().Lock(h, true), LockResult::Failed);
#endif
  EXPECT_EQ(Fs().Lock(h, false), LockResult::Locked);
  char bytes[8] = {};
  EXPECT_EQ(Fs().Read(h, bytes, sizeof bytes), 4);
  EXPECT_TRUE(Fs().Close(h));
  EXPECT_EQ(Content("reg"), "kept");
}

TEST_P(FileSeam, RenameReplacesTheTargetAndRemoveDeletes) {
  Put("new", "fresh");
  Put("old", "stale");
  int kept = Fs().Open("old", OpenMode::ReadWrite);
  ASSERT_GE(kept, 0);
  EXPECT_TRUE(Fs().Rename("new", "old"));
  EXPECT_EQ(Content("old"), "fresh");
  EXPECT_LT(Fs().Open("new", OpenMode::ReadWrite), 0);
  char bytes[8] = {};
  EXPECT_EQ(Fs().Read(kept, bytes, sizeof bytes), 5);  // an opening keeps the file it opened
  EXPECT_EQ(std::string(bytes, 5), "stale");
  EXPECT_TRUE(Fs().Close(kept));
  EXPECT_FALSE(Fs().Rename("missing", "old"));
  EXPECT_EQ(Content("old"), "fresh");

  EXPECT_TRUE(Fs().SyncDirectory("old"));
  EXPECT_TRUE(Fs().Remove("old"));
  EXPECT_LT(Fs().Open("old", OpenMode::ReadWrite), 0);
  EXPECT_FALSE(Fs().Remove("old"));
  Fs().Pause(1);
}

INSTANTIATE_TEST_SUITE_P(
    Both, FileSeam,
    ::testing::Values(SeamCase{"System", nullptr},
                      SeamCase{"Memory", [] { return std::make_unique<MemoryFileSystem>(); }},
                      SeamCase{"Crash", [] { return std::make_unique<CrashFileSystem>(); }}),
    [](const ::testing::TestParamInfo<SeamCase>& param) { return std::string(param.param.Name); });

// FIFOs, links to devices, O_NONBLOCK and the file-size limit are POSIX's.
#ifndef _WIN32
TEST(PosixFiles, OnlyRegularFilesOpenAndNothingBlocks) {
  TempDir dir;
  FileSystem& fs = PosixFileSystem();
  ASSERT_EQ(::mkfifo("pipe", 0666), 0);
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("/dev/null", "null");
  std::filesystem::create_symlink("/dev/zero", "zero");
  for (const char* path : {"pipe", "folder", "null", "zero", "/dev/null", "/dev/zero"}) {
    for (OpenMode mode : {OpenMode::ReadWrite, OpenMode::CreateKeep, OpenMode::CreateTruncate})
      EXPECT_LT(fs.Open(path, mode), 0) << path << " mode " << static_cast<int>(mode);
  }
  EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
  EXPECT_TRUE(std::filesystem::is_symlink("null"));

  // A regular file reached through a link opens, and a blocking one it is.
  WriteFileBytes("plain", "abcdef");
  std::filesystem::create_symlink("plain", "link");
  int h = fs.Open("link", OpenMode::CreateTruncate);
  ASSERT_GE(h, 0);
  EXPECT_EQ(::fcntl(h, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_TRUE(fs.Close(h));
  EXPECT_EQ(ReadFileBytes("plain"), "");  // emptied only once known to be a file
  EXPECT_FALSE(fs.SyncDirectory("missing-folder/x"));
  EXPECT_TRUE(fs.SyncDirectory(dir.Path() + "/plain"));
}

// Each refusal of the system comes to the file layer with its cause.
TEST(PosixFiles, EachFailureNamesItsCause) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  UseFiles use(PosixFileSystem());
  ASSERT_EQ(::mkfifo("pipe", 0666), 0);
  std::filesystem::create_directory("folder");
  std::filesystem::create_directory("closed");
  WriteFileBytes("plain", "abc");
  WriteFileBytes("locked", "abc");
  ASSERT_EQ(::chmod("locked", 0444), 0);
  ASSERT_EQ(::chmod("closed", 0555), 0);
  struct Case {
    std::string Path;
    OpenMode Mode;
    FileCause Cause;
  };
  const std::vector<Case> cases = {
      {"missing", OpenMode::ReadWrite, FileCause::NotFound},
      {"missing-folder/x", OpenMode::CreateKeep, FileCause::NotFound},
      {"plain/x", OpenMode::ReadOnly, FileCause::NotFound},
      {"folder", OpenMode::ReadWrite, FileCause::IsFolder},
      {"folder", OpenMode::ReadOnly, FileCause::IsFolder},
      {"pipe", OpenMode::ReadWrite, FileCause::NotRegular},
      {"/dev/null", OpenMode::ReadOnly, FileCause::NotRegular},
      {"plain", OpenMode::CreateNew, FileCause::Exists},
      {std::string(300, 'n'), OpenMode::CreateKeep, FileCause::NameTooLong},
  };
  auto causes = [&](const std::vector<Case>& all) {
    bool ok = true;
    for (const Case& c : all) {
      FileHandle f;
      KeepFileError();
      bool opened = FileOpenPath(c.Path, c.Mode, f);
      if (opened) FileClose(f);
      ok = ok && !opened && LastFileError().Cause == c.Cause;
      EXPECT_FALSE(opened) << c.Path;
      EXPECT_EQ(static_cast<int>(LastFileError().Cause), static_cast<int>(c.Cause)) << c.Path;
    }
    return ok;
  };
  causes(cases);
  // Refused to an ordinary user: a file and a folder that may only be read.
  EXPECT_TRUE(AsUnprivileged([&] {
    return causes({{"locked", OpenMode::ReadWrite, FileCause::NoPermission},
                   {"closed/new", OpenMode::CreateKeep, FileCause::NoPermission}});
  }));
  // A write through a handle opened to read.
  FileHandle f;
  ASSERT_TRUE(FileOpenPath("plain", OpenMode::ReadOnly, f));
  EXPECT_FALSE(FileWrite(f, "x", 1));
  EXPECT_EQ(LastFileError().Cause, FileCause::ReadOnly);
  EXPECT_EQ(LastFileError().Code, EBADF);
  FileClose(f);
  ::chmod("closed", 0755);
}

// With the file-size limit passed the write fails, and the program lives on.
TEST(PosixFiles, AWritePastTheFileSizeLimitFailsInsteadOfKilling) {
  TempDir dir;
  FileSystem& fs = PosixFileSystem();  // ignores the limit's signal from here on
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 1000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    UseFileSystem(&fs);
    FileHandle f;
    if (!FileOpen("big", OpenMode::CreateTruncate, f)) ::_exit(4);
    std::string bytes(2000, 'x');
    bool wrote = FileWrite(f, bytes.data(), bytes.size());
    int error = errno;
    FileError cause = LastFileError();
    FileClose(f);
    ::_exit(!wrote && error == EFBIG && cause.Cause == FileCause::TooLarge ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::filesystem::file_size("big"), 1000u);
}

#else
// Windows' devices have names in every folder; none of them is a register.
// Names do not tell capital letters from small ones there.
TEST(WindowsFiles, OnlyFilesOnADiskOpenWhateverTheCaseOfTheirNames) {
  TempDir dir;
  FileSystem& fs = SystemFileSystem();
  std::filesystem::create_directory("folder");
  for (const char* path : {"NUL", "CON", "CONIN$", "COM1", "folder", "nul.dat"}) {
    for (OpenMode mode : {OpenMode::ReadWrite, OpenMode::CreateKeep, OpenMode::CreateTruncate})
      EXPECT_LT(fs.Open(path, mode), 0) << path << " mode " << static_cast<int>(mode);
  }
  WriteFileBytes("qorvan.dat", "abc");
  int h = fs.Open("QORVAN.DAT", OpenMode::ReadWrite);
  ASSERT_GE(h, 0);
  std::uint64_t size = 0;
  EXPECT_TRUE(fs.Size(h, size));
  EXPECT_EQ(size, 3u);
  EXPECT_TRUE(fs.Close(h));
  EXPECT_TRUE(fs.SameFile("qorvan.dat", "Qorvan.Dat"));
  EXPECT_FALSE(fs.SameFile("qorvan.dat", "missing.dat"));
}
#endif

// Each new operation can be made to fail; a lock can be made to answer as
// a held lock or as a file system without locks.
TEST(FaultyFiles, FailsEachNewOperationAndAnswersLocksAsTold) {
  MemoryFileSystem memory;
  FaultyFileSystem fs;
  fs.Below = &memory;
  memory.At("a") = "1";
  int h = fs.Open("a", OpenMode::ReadWrite);
  ASSERT_GE(h, 0);
  EXPECT_EQ(fs.Lock(h, true), LockResult::Locked);
  EXPECT_TRUE(fs.Unlock(h));
  EXPECT_TRUE(fs.Sync(h));
  EXPECT_TRUE(fs.SyncDirectory("a"));
  EXPECT_TRUE(fs.Rename("a", "b"));
  EXPECT_TRUE(fs.Remove("b"));
  std::vector<std::string> kinds;
  for (const auto& op : fs.Log) kinds.push_back(op.Kind + " " + op.Path);
  EXPECT_EQ(kinds, (std::vector<std::string>{"open a", "lock a", "unlock a", "sync a", "syncdir a",
                                             "rename a", "remove b"}));

  memory.At("a") = "1";
  for (std::size_t k = 2; k <= fs.Log.size(); ++k) {
    FaultyFileSystem failing;
    failing.Below = &memory;
    failing.FailAt = k;
    int g = failing.Open("a", OpenMode::ReadWrite);
    bool ok = failing.Lock(g, true) == LockResult::Locked;
    ok = failing.Unlock(g) && ok;
    ok = failing.Sync(g) && ok;
    ok = failing.SyncDirectory("a") && ok;
    bool renamed = failing.Rename("a", "b");
    ok = renamed && ok;
    ok = failing.Remove(renamed ? "b" : "a") && ok;
    EXPECT_FALSE(ok) << "operation " << k;
    failing.Close(g);
    memory.At("a") = "1";
  }

  fs.LockAnswer = LockResult::Unsupported;
  h = fs.Open("a", OpenMode::ReadWrite);
  EXPECT_EQ(fs.Lock(h, false), LockResult::Unsupported);
  fs.LockAnswer = LockResult::Locked;
  fs.BusyTries = 2;
  EXPECT_EQ(fs.Lock(h, true), LockResult::Busy);
  EXPECT_EQ(fs.Lock(h, true), LockResult::Busy);
  EXPECT_EQ(fs.Lock(h, true), LockResult::Locked);
  EXPECT_EQ(fs.Count("lock"), 5u);
  fs.Pause(30);
  EXPECT_EQ(fs.PausedMilliseconds, 30);
  EXPECT_TRUE(fs.Close(h));
}

}  // namespace
