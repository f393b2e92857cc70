#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "exchange/undelete_record.h"
#include "platform/posix/posix_syscalls.h"
#include "support/harness.h"
#include "support/record_fixtures.h"

// The commands that write, on the real file system in a temporary folder,
// with the system calls logged as they reach the system: whatever the
// in-memory file systems say, every write must reach the disk (fdatasync)
// while the file is still locked and open, every file made, renamed or
// removed must have its folder flushed (fsync), and the rollback journal
// must be on the disk, folder and all, before the register is touched, and
// be removed, folder and all, only after the register is flushed.

namespace {

struct Event {
  std::string Kind;  // create, write, fdatasync, fsync, close, lock, unlock, rename, unlink
  std::string Path;  // a folder for the fsync of one
};

std::vector<Event> events;
std::map<int, std::string> pathOf;

int LoggedOpen(const char* path, int flags, mode_t mode) {
  struct stat st;
  bool existed = RealSyscalls().Lstat(path, &st) == 0;
  int fd = RealSyscalls().Open(path, flags, mode);
  if (fd >= 0) {
    pathOf[fd] = path;
    if ((flags & O_CREAT) != 0 && !existed) events.push_back({"create", path});
  }
  return fd;
}
int LoggedClose(int fd) {
  events.push_back({"close", pathOf[fd]});
  pathOf.erase(fd);
  return RealSyscalls().Close(fd);
}
ssize_t LoggedWrite(int fd, const void* buffer, std::size_t count) {
  events.push_back({"write", pathOf[fd]});
  return RealSyscalls().Write(fd, buffer, count);
}
int LoggedFdatasync(int fd) {
  events.push_back({"fdatasync", pathOf[fd]});
  return RealSyscalls().Fdatasync(fd);
}
int LoggedFsync(int fd) {
  events.push_back({"fsync", pathOf[fd]});
  return RealSyscalls().Fsync(fd);
}
int LoggedSetLock(int fd, struct flock* lock) {
  events.push_back({lock->l_type == F_UNLCK ? "unlock" : "lock", pathOf[fd]});
  return RealSyscalls().SetLock(fd, lock);
}
int LoggedRename(const char* from, const char* to) {
  events.push_back({"rename", to});
  return RealSyscalls().Rename(from, to);
}
int LoggedUnlink(const char* path) {
  events.push_back({"unlink", path});
  return RealSyscalls().Unlink(path);
}

// Puts the logging calls in place for the life of the object.
struct Logged {
  Logged() {
    events.clear();
    pathOf.clear();
    PosixSyscalls& calls = Syscalls();
    calls.Open = LoggedOpen;
    calls.Close = LoggedClose;
    calls.Write = LoggedWrite;
    calls.Fdatasync = LoggedFdatasync;
    calls.Fsync = LoggedFsync;
    calls.SetLock = LoggedSetLock;
    calls.Rename = LoggedRename;
    calls.Unlink = LoggedUnlink;
  }
  ~Logged() { Syscalls() = RealSyscalls(); }
};

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The first event of kind on path at or after from; events.size() if none.
std::size_t Next(const std::string& kind, const std::string& path, std::size_t from = 0) {
  while (from < events.size() && !(events[from].Kind == kind && events[from].Path == path)) ++from;
  return from;
}

std::string Log() {
  std::string s;
  for (const Event& e : events) s += e.Kind + " " + e.Path + "\n";
  return s;
}

void CheckFlushes() {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    SCOPED_TRACE("event " + std::to_string(i) + ": " + e.Kind + " " + e.Path);
    if (e.Kind == "write") {
      std::size_t sync = Next("fdatasync", e.Path, i);
      ASSERT_LT(sync, events.size()) << "a write never flushed\n" << Log();
      EXPECT_LT(sync, Next("close", e.Path, i)) << "flushed after the close\n" << Log();
      EXPECT_LT(sync, Next("unlock", e.Path, i)) << "flushed after the lock was let go\n" << Log();
    } else if (e.Kind == "create" || e.Kind == "rename" || e.Kind == "unlink") {
      EXPECT_LT(Next("fsync", FolderOf(e.Path), i), events.size())
          << "its folder is never flushed\n"
          << Log();
    }
  }
}

const std::string Reg = "qorvan.dat";
const std::string JournalName = "qorvan.dat-journal";

// The journal, with its folder, on the disk before the register's first
// write; removed, with its folder flushed, after the register's last flush.
void CheckJournal() {
  std::size_t made = Next("create", JournalName);
  ASSERT_LT(made, events.size()) << "no journal\n" << Log();
  std::size_t written = Next("write", JournalName, made);
  std::size_t flushed = Next("fdatasync", JournalName, written);
  std::size_t closed = Next("close", JournalName, flushed);
  std::size_t folder = Next("fsync", ".", closed);
  std::size_t first = Next("write", Reg, made);
  EXPECT_LT(folder, first) << Log();
  std::size_t last = first;
  for (std::size_t i = first; i < events.size(); ++i)
    if (events[i].Kind == "write" && events[i].Path == Reg) last = i;
  std::size_t synced = Next("fdatasync", Reg, last);
  std::size_t removed = Next("unlink", JournalName, synced);
  EXPECT_LT(Next("fsync", ".", removed), events.size()) << Log();
  EXPECT_EQ(Next("unlink", JournalName), removed) << "removed before the register was flushed\n"
                                                  << Log();
}

struct Case {
  const char* What;
  std::vector<StudentRec> Before;  // empty: no register
  std::function<void()> Run;
  bool Journal;
  Event Must = {"write", Reg};  // what shows that it wrote
};

std::vector<StudentRec> ThreeOneDeleted() {
  std::vector<StudentRec> recs = NumberedRecords(3);
  recs[2].Deleted = 1;
  return recs;
}

void Import() {
  WriteFileBytes("new.csv", "Фамилия\r\nИванов\r\nПетров\r\n");
  CommandIo io;
  ImportRegister({.Input = "new.csv", .New = true}, io);
}

KeyScript AddOne() {
  KeyScript keys;
  keys.Key('2');
  for (const char* answer : {"Иванов", "Иван", "Петрович", "1980", "Москва", "7", "ЭК-11", "1998"})
    keys.Line(answer);
  return keys.Key('n').Key(' ').Key('0');
}

TEST(DurableOrder, EveryWriteIsFlushedAndEveryNewNameHasItsFolderFlushed) {
  const Case cases[] = {
      {"add", ThreeOneDeleted(), [] { RunProgram(AddOne(), false); }, false},
      {"add the first record", {}, [] { RunProgram(AddOne(), false); }, false},
      {"delete", ThreeOneDeleted(),
       [] { RunProgram(KeyScript().Key('3').Line("2").Key(' ').Key('0'), false); }, false},
      {"marks", ThreeOneDeleted(),
       [] {
         RunProgram(KeyScript().Key('5').Line("2").Line("3").Line("5").Line("0").Key(' ').Key('0'),
                    false);
       },
       true},
      {"import", ThreeOneDeleted(), Import, true},
      {"import into no register", {}, Import, true},
      {"export", ThreeOneDeleted(),
       [] {
         CommandIo io;
         ExportRegister({.Output = "table.csv"}, io);
       },
       false, {"rename", "table.csv"}},
      {"undelete", ThreeOneDeleted(),
       [] {
         CommandIo io;
         UndeleteRecord(Reg, 3, false, io);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    if (!c.Before.empty()) WriteFileBytes(Reg, RegisterBytes(c.Before));
    {
      Logged logged;
      c.Run();
    }
    ASSERT_LT(Next(c.Must.Kind, c.Must.Path), events.size()) << "nothing written\n" << Log();
    if (c.Before.empty()) {
      EXPECT_LT(Next("create", Reg), events.size()) << Log();
    }
    CheckFlushes();
    if (c.Journal) CheckJournal();
    EXPECT_FALSE(PathExists(JournalName));
  }
}

}  // namespace
