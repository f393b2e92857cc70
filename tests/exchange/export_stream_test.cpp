// Export writes the table as it reads the register, a block at a time, and
// a stop on the way leaves no file behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export_csv.h"
#include "exchange/replace_file.h"
#include "exchange_fixture.h"
#include "os/stop_request.h"
#include "register/register_access.h"
#include "support/record_fixtures.h"

namespace {

struct Pieces final : OutputSink {
  std::vector<std::string> Written;
  bool Write(std::string_view bytes) override {
    Written.emplace_back(bytes);
    return true;
  }
};

std::vector<StudentRec> Many(std::size_t n) {
  std::vector<StudentRec> records;
  for (std::size_t i = 0; i < n; ++i)
    records.push_back(MakeRecord({.Number = static_cast<std::uint16_t>(i + 1),
                                  .SecName = "Фамилия" + std::to_string(i),
                                  .Deleted = static_cast<std::uint8_t>(i % 5 == 0)}));
  return records;
}

TEST(ExportStream, StandardOutputGetsTheTableABlockAtATime) {
  InMemoryFiles fs;
  const std::vector<StudentRec> records = Many(3 * RecordsPerRead + 5);
  fs.Memory.At(Reg) = RegisterBytes(records);
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    ExportOptions options;
    if (sorted) options.Order = {SortField::Number};  // the order the records have already
    Pieces pieces;
    CommandIo io;
    io.Sink = &pieces;
    ASSERT_EQ(ExportRegister(options, io), ExitOk) << Messages(io);
    EXPECT_EQ(io.Out, "");
    ASSERT_GE(pieces.Written.size(), 3u);
    std::string whole;
    for (const std::string& piece : pieces.Written) {
      EXPECT_LE(piece.size(), RecordsPerRead * 200);
      whole += piece;
    }
    EXPECT_EQ(whole, RecordsCsv(records.data(), records.size(), options));
  }
}

int stopAfter = 0;

// A stop between two blocks (Ctrl-C, a hangup): the temporary file goes and
// the old table stays.
TEST(ExportStream, AStopLeavesTheOldFileAndNoTemporaryOne) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes(Many(3 * RecordsPerRead));
  fs.Memory.At("out.csv") = "old";
  stopAfter = 2;
  SetStopHook([] { return --stopAfter < 0; });
  ExportOptions options;
  options.Output = "out.csv";
  CommandIo io;
  EXPECT_EQ(ExportRegister(options, io), ExitProblems);
  SetStopHook(nullptr);
  EXPECT_EQ(Messages(io), "прервано\n");
  EXPECT_EQ(fs.Memory.At("out.csv"), "old");
  EXPECT_EQ(fs.Memory.Contents.size(), 2u);  // the register and the old table
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
}

}  // namespace
