/*
 * Runs whole commands over an in-memory file system and checks how each run labels its output, as
 * text for a person or as data, and which bytes show writes for a chosen encoding. Both tests
 * install the memory files first and put a register under qorvan.dat, which the commands find
 * without being given a path. RunArgs then returns the exit code together with the captured
 * output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_outcome.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

struct KindCase {
  std::vector<std::string> Args;
  OutputKind Kind;
};

// Text for a person goes to a Windows file or pipe in the console's code
// page; data, and show's output in an encoding the user gave, as it is.
TEST(OutputKind, EachCommandSaysWhetherItWritesTextOrData) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  // Record 2 is marked deleted so that undelete 2 has something to bring back. All cases share
  // this one memory in turn, so the import, edit, regroup and marks rows carry --dry-run.
  memory.At("qorvan.dat") =
      RegisterBytes({ExampleRecord(), MakeRecord({.Number = 2, .SecName = "Петров", .Deleted = 1})});
  memory.At("new.csv") = "Фамилия\nСидоров\n";
  memory.At("sheet.csv") = "Номер,Фамилия,Информатика\n1,Иванов,5\n";
  const KindCase cases[] = {
      {{"--help"}, OutputKind::HumanText},
      {{"export", "--help"}, OutputKind::HumanText},
      {{"--version"}, OutputKind::HumanText},
      {{"check"}, OutputKind::HumanText},
      {{"list"}, OutputKind::HumanText},
      {{"show", "1"}, OutputKind::HumanText},
      {{"undelete", "2"}, OutputKind::HumanText},
      // import's encoding is that of the file it reads.
      {{"import", "--dry-run", "--encoding", "utf-8", "new.csv"}, OutputKind::HumanText},
      {{"edit", "1", "--dry-run", "--surname", "Сидоров"}, OutputKind::HumanText},
      {{"regroup", "--dry-run", "ЭК-11", "ЭК-21"}, OutputKind::HumanText},
      {{"marks", "--dry-run", "sheet.csv"}, OutputKind::HumanText},
      {{"report", "sheet", "--csv"}, OutputKind::Data},
      {{"show", "1", "--encoding", "utf-8"}, OutputKind::Data},
      {{"show", "1", "--encoding", "cp866"}, OutputKind::Data},
      {{"export"}, OutputKind::Data},
      {{"export", "--excel"}, OutputKind::Data},
      {{"report", "summary"}, OutputKind::Data},
      {{"--bash-completion"}, OutputKind::Data},
  };
  for (const KindCase& c : cases) {
    std::string line;
    for (const std::string& word : c.Args) line += word + " ";
    Outcome o = RunArgs(c.Args);
    // The kind alone would say little about a run that printed nothing, so each case must also
    // produce output.
    EXPECT_FALSE(o.Io.Out.empty()) << line;
    EXPECT_EQ(o.Io.Kind, c.Kind) << line;
  }
}

TEST(OutputKind, ShowWritesTheCardInTheEncodingGiven) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("qorvan.dat") = RegisterBytes({ExampleRecord()});
  std::string card = RunArgs({"show", "1"}).Io.Out;
  // The expectations below are built from card, so the test stops here if the surname is not in
  // it.
  ASSERT_NE(card.find("Иванов"), std::string::npos);
  // An explicit utf-8 puts the byte order mark EF BB BF before the same text; the plain run has
  // none.
  EXPECT_EQ(RunArgs({"show", "1", "--encoding", "utf-8"}).Io.Out, "\xEF\xBB\xBF" + card);
  EXPECT_EQ(RunArgs({"show", "1", "--encoding", "cp866"}).Io.Out, Utf8ToCp866(card));
  EXPECT_EQ(RunArgs({"show", "1", "--encoding", "CP866"}).Io.Out, Utf8ToCp866(card));
  // No card, no mark alone.
  Outcome missing = RunArgs({"show", "9", "--encoding", "utf-8"});
  EXPECT_EQ(missing.Code, ExitProblems);
  EXPECT_TRUE(missing.Io.Out.empty());
  // An unknown encoding name is a mistake in the command line, while a missing record is a problem
  // with the data, and the exit codes differ.
  EXPECT_EQ(RunArgs({"show", "1", "--encoding", "koi8"}).Code, ExitUsage);
}

}  // namespace
