/*
 * Checks how an output file is replaced as a whole through a temporary file, and which targets are
 * refused. The first tests run on files in memory; the rest use real files in a temporary folder,
 * because links, modes and descriptors are what they examine. Those tests change state that
 * belongs to the whole process, such as the umask and standard output, and put it back before
 * going on. The export command is run as well, to see a refusal turned into its message and exit
 * code.
 */
#include "exchange/replace_file.h"

#include <gtest/gtest.h>

#include "exchange/export_csv.h"
#include "exchange_fixture.h"
#include "os/stop_request.h"
#include "support/harness.h"
#include "support/record_fixtures.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace {

TEST(ReplaceFile, StandardOutputIntoTheRegisterIsRefused) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes({ExampleRecord()});
  const std::string before = fs.Memory.At(Reg);
  // The path is spelt differently from the register's own name, so comparing the two strings would
  // not find the match.
  fs.Memory.StandardOutput = "./qorvan.dat";
  CommandIo io;
  EXPECT_EQ(ExportRegister({}, io), ExitProblems);
  EXPECT_EQ(io.Out, "");
  EXPECT_EQ(Messages(io),
            "стандартный вывод — это сам файл базы «qorvan.dat»; в него ничего не пишется\n");
  EXPECT_EQ(fs.Memory.At(Reg), before);
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
  // Into another file it goes.
  fs.Memory.At("other.csv") = "";
  fs.Memory.StandardOutput = "other.csv";
  io = {};
  EXPECT_EQ(ExportRegister({}, io), ExitOk);
}

// At namespace scope, so that the stop hook can read it without capturing anything.
bool stopNow = false;

TEST(ReplaceFile, AStopRemovesTheTemporaryFile) {
  InMemoryFiles fs;
  SetStopHook([] { return stopNow; });
  Replacement r;
  // The first replacement begins while no stop is asked for, so its temporary file exists when the
  // second one is stopped.
  ASSERT_EQ(BeginReplacement("out.csv", r), ReplaceResult::Done);
  ASSERT_TRUE(fs.Memory.Has(r.Temporary));
  stopNow = true;
  EXPECT_EQ(ReplaceFile("out.csv", "bytes"), ReplaceResult::Failed);
  stopNow = false;
  // The hook is taken away before the test ends, so no later test runs with it. The empty file
  // system below then shows that the stopped call left nothing and that abandoning removed the
  // first temporary file.
  SetStopHook(nullptr);
  AbandonReplacement(r);
  EXPECT_TRUE(fs.Memory.Contents.empty());
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
}

#ifndef _WIN32
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  // readdir promises no order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself and not at its target. The value for a failure lies outside
  // 07777, so it can equal no real mode.
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
}

// The mode comes from the old file (less set-user-id and the like), or is a
// new file's under the umask; a link to a file replaces that file in its own
// folder; a link that leads nowhere, and a folder, are refused untouched.
TEST(ReplaceFile, FollowsALinkToAFileKeepsItsModeAndRefusesTheRest) {
  TempDir dir;
  // A new file gets 0666 less 027, which is 0640. The old umask comes back at once, so the modes
  // checked later do not depend on this one.
  mode_t was = umask(027);
  EXPECT_EQ(ReplaceFile("new.csv", "a"), ReplaceResult::Done);
  EXPECT_EQ(ModeOf("new.csv"), 0640u);
  umask(was);
  WriteFileBytes("old.csv", "old");
  // The 4 in front is set-user-id; it has to go, and 0751 has to stay.
  ASSERT_EQ(chmod("old.csv", 04751), 0);
  EXPECT_EQ(ReplaceFile("old.csv", "b"), ReplaceResult::Done);
  EXPECT_EQ(ModeOf("old.csv"), 0751u);
  EXPECT_EQ(ReadFileBytes("old.csv"), "b");

  ASSERT_EQ(mkdir("shared", 0700), 0);
  WriteFileBytes("shared/table.csv", "stale");
  ASSERT_EQ(chmod("shared/table.csv", 0604), 0);
  // Two links in a row lead to the file. Its unusual mode 0604 shows that the mode was copied from
  // the old file, and link.csv must still be a link afterwards.
  ASSERT_EQ(symlink("shared/table.csv", "link.csv"), 0);
  ASSERT_EQ(symlink("link.csv", "link2.csv"), 0);
  EXPECT_EQ(ReplaceFile("link2.csv", "fresh"), ReplaceResult::Done);
  EXPECT_EQ(ReadFileBytes("shared/table.csv"), "fresh");
  EXPECT_EQ(ModeOf("shared/table.csv"), 0604u);
  struct stat st;
  ASSERT_EQ(lstat("link.csv", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The temporary file must not stay behind in the target's folder either.
  EXPECT_EQ(Names("shared"), std::vector<std::string>{"table.csv"});

  // A link that someone else made is not followed, wherever it leads.
  if (geteuid() == 0) {
    ASSERT_EQ(symlink("shared/table.csv", "theirs.csv"), 0);
    ASSERT_EQ(lchown("theirs.csv", 65534, 65534), 0);
    EXPECT_EQ(ReplaceFile("theirs.csv", "x"), ReplaceResult::Refused);
    EXPECT_EQ(ReadFileBytes("shared/table.csv"), "fresh");
    ASSERT_EQ(unlink("theirs.csv"), 0);
  }

  // In the first link the folder is missing as well; in the second only the file is. Neither
  // target may be created.
  ASSERT_EQ(symlink("nowhere/made.csv", "dangling.csv"), 0);
  ASSERT_EQ(symlink("gone.csv", "dangling2.csv"), 0);
  EXPECT_EQ(ReplaceFile("dangling.csv", "x"), ReplaceResult::Refused);
  EXPECT_EQ(ReplaceFile("dangling2.csv", "x"), ReplaceResult::Refused);
  EXPECT_EQ(ReplaceFile("shared", "x"), ReplaceResult::Refused);
  ASSERT_EQ(symlink("/dev/null", "device.csv"), 0);
  EXPECT_EQ(ReplaceFile("device.csv", "x"), ReplaceResult::Refused);
  // The full listing proves that the refusals left no temporary file and made no target.
  EXPECT_EQ(Names("."), (std::vector<std::string>{"dangling.csv", "dangling2.csv", "device.csv",
                                                  "link.csv", "link2.csv", "new.csv", "old.csv",
                                                  "shared"}));

  WriteFileBytes("qorvan.dat", RegisterBytes({ExampleRecord()}));
  ExportOptions options;
  options.Output = "dangling2.csv";
  CommandIo io;
  EXPECT_EQ(ExportRegister(options, io), ExitProblems);
  EXPECT_EQ(Messages(io),
            "«dangling2.csv» — не обычный файл и не своя ссылка на него; в него ничего не пишется\n");
  EXPECT_FALSE(PathExists("gone.csv"));
}

// A target name at the file system's limit still gets a temporary name, and
// names taken already are passed over.
TEST(ReplaceFile, WorksForNamesAtTheLengthLimit) {
  TempDir dir;
  // A file name is commonly limited to 255 bytes, so a temporary name made by adding to the
  // longest one would not fit. Each length is written twice, once as a new file and once over an
  // old one.
  for (std::size_t length : {245u, 250u, 255u}) {
    std::string name(length - 4, 'n');
    name += ".csv";
    EXPECT_EQ(ReplaceFile(name, "x"), ReplaceResult::Done) << length;
    EXPECT_EQ(ReadFileBytes(name), "x");
    EXPECT_EQ(ReplaceFile(name, "y"), ReplaceResult::Done) << length;
    EXPECT_EQ(ReadFileBytes(name), "y");
    ASSERT_EQ(unlink(name.c_str()), 0);
  }
  EXPECT_TRUE(Names(".").empty());
}

// Standard output into the register itself, by its name, a hard link or
// 1<>, is found by the file's identity.
TEST(ReplaceFile, StandardOutputOntoTheRegisterByAnyNameIsRefused) {
  TempDir dir;
  const std::string image = RegisterBytes({ExampleRecord()});
  WriteFileBytes("qorvan.dat", image);
  ASSERT_EQ(link("qorvan.dat", "hard.dat"), 0);
  // Text still buffered for standard output would otherwise be written into the register once the
  // descriptor points there.
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  // These are what >> and 1<> open. Neither empties the file, so its bytes can still be compared
  // afterwards.
  for (int flags : {O_WRONLY | O_APPEND, O_RDWR}) {
    for (const char* name : {"qorvan.dat", "hard.dat"}) {
      int fd = open(name, flags);
      ASSERT_GE(fd, 0);
      dup2(fd, STDOUT_FILENO);
      close(fd);
      CommandIo io;
      int exit = ExportRegister({}, io);
      // Standard output is put back before anything is checked, since a failure message would
      // otherwise go into the register.
      dup2(saved, STDOUT_FILENO);
      EXPECT_EQ(exit, ExitProblems) << name;
      EXPECT_EQ(io.Out, "");
      EXPECT_EQ(ReadFileBytes("qorvan.dat"), image);
    }
  }
  close(saved);
}
#endif

}  // namespace
