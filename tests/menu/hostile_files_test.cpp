// A register that is no regular file, and a write past the file-size limit:
// every command refuses or fails as for a register that cannot be opened,
// nothing blocks, nothing is written, and the program lives on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/harness.h"
#include "support/record_fixtures.h"

namespace {

const char* const IoError = "Ошибка ввода-вывода";
const char* const NotFound = "Запись не найдена";

std::string LastLine(const RunResult& r) { return LastLineBeforePause(r.Screens); }

struct Command {
  const char* Name;
  KeyScript Keys;
  const char* Says;
};

std::vector<Command> Commands() {
  KeyScript add;
  add.Key('2');
  for (const char* line : {"Иванов", "Иван", "", "1980", "", "7", "", "1998"}) add.Line(line);
  add.Key('n');
  return {{"list", KeyScript().Key('1'), "Ошибка: нет данных"},
          {"add", add, IoError},
          {"delete", KeyScript().Key('3').Line("1"), NotFound},
          {"view", KeyScript().Key('4').Line("1"), NotFound},
          {"marks", KeyScript().Key('5').Line("1"), NotFound},
          {"export", KeyScript().Key('6').Line("1"), NotFound}};
}

TEST(HostileFiles, ARegisterThatIsNoRegularFileIsRefusedByEveryCommand) {
  TempDir dir;
  const struct {
    const char* What;
    std::function<void()> Make;
  } registers[] = {
      {"a pipe", [] { ASSERT_EQ(::mkfifo("qorvan.dat", 0666), 0); }},
      {"a link to /dev/null", [] { std::filesystem::create_symlink("/dev/null", "qorvan.dat"); }},
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "qorvan.dat"); }},
      {"a link to /dev/tty", [] { std::filesystem::create_symlink("/dev/tty", "qorvan.dat"); }},
      {"a folder", [] { std::filesystem::create_directory("qorvan.dat"); }},
  };
  for (const auto& reg : registers) {
    std::filesystem::remove("qorvan.dat");
    reg.Make();
    auto type = std::filesystem::symlink_status("qorvan.dat").type();
    for (const Command& c : Commands()) {
      SCOPED_TRACE(std::string(reg.What) + ", " + c.Name);
      KeyScript keys = c.Keys;
      RunResult r = RunProgram(keys.Key(' ').Key('0'));
      EXPECT_EQ(LastLine(r), c.Says);
      EXPECT_FALSE(r.RanOut);
      EXPECT_EQ(std::filesystem::symlink_status("qorvan.dat").type(), type);
    }
  }
}

// Past the limit the write fails with the input-output error instead of the
// signal that would end the program with the terminal left raw; the records
// before it are kept, and a piece left behind is no record.
TEST(HostileFiles, AWritePastTheFileSizeLimitIsAnInputOutputError) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(3));
  const std::string before = ReadFileBytes("qorvan.dat");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 4 * RecordSize - 10;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    KeyScript add;
    add.Key('2');
    for (const char* line : {"Иванов", "Иван", "", "1980", "", "7", "", "1998"}) add.Line(line);
    RunResult r = RunProgram(add.Key(' ').Key('0'));
    ::_exit(LastLine(r) == IoError ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string after = ReadFileBytes("qorvan.dat");
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.size(), 4 * RecordSize - 10);
}

}  // namespace
