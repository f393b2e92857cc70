#include <gtest/gtest.h>

#include <filesystem>

#include "card_test_util.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"

namespace {

// Exporting into the register itself, under any of its names, would append
// text that later reads as records, and its Ctrl-Z cut would take off the
// records behind a byte 26 (here the number of the last record).
TEST(ExportRecord, TheRegisterIsNeverTheExportFile) {
  std::vector<StudentRec> records = NumberedRecords(26);
  for (const char* name :
       {"qorvan.dat", "./qorvan.dat", "sub/../qorvan.dat", "link.dat", "hard.dat"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteRegister("qorvan.dat", records);
    std::filesystem::create_directory("sub");
    std::filesystem::create_symlink("qorvan.dat", "link.dat");
    std::filesystem::create_hard_link("qorvan.dat", "hard.dat");
    std::string before = ReadFileBytes("qorvan.dat");
    RunResult r = RunProgram(KeyScript().Key('6').Line("26").Line(name).Key(' ').Key('0'));
    EXPECT_TRUE(ShowsText(r.Screens.at(r.Screens.size() - 3), "Ошибка ввода-вывода"));
    EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
  }
}

TEST(ExportRecord, TheRegistersNameInTheFuzzersFileSystem) {
  MemoryFileSystem fs;
  UseFiles use(fs);
  std::string before = RegisterBytes(NumberedRecords(26));
  fs.At("qorvan.dat") = before;
  RunProgram(KeyScript().Key('6').Line("1").Line("./qorvan.dat").Key(' ').Key('0'));
  EXPECT_EQ(fs.At("qorvan.dat"), before);
  EXPECT_EQ(fs.Contents.size(), 1u);
}

}  // namespace
