/*
 * Checks how words that begin with a slash are read under WordStyle::Windows: as the help switch,
 * as an unknown option or as a path. RunWindows passes that style to RunCommand, while RunArgs
 * gives the results to compare with, the text of --help and the Linux reading of the same words.
 * The memory files matter to the outcome, since a word that names an existing file is a path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_outcome.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"

namespace {

Outcome RunWindows(const std::vector<std::string>& args) {
  Outcome o{};
  o.Code = RunCommand(args, o.Io, WordStyle::Windows);
  return o;
}

TEST(WindowsWords, SlashQuestionMarkIsTheHelp) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  // The empty command stands for the program called with /? alone.
  for (const std::vector<std::string>& command : {std::vector<std::string>{}, {"export"}, {"show"}}) {
    std::vector<std::string> slash = command, dashes = command;
    slash.push_back("/?");
    dashes.push_back("--help");
    Outcome o = RunWindows(slash);
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_EQ(o.Io.Out, RunArgs(dashes).Io.Out);
    EXPECT_NE(o.Io.Out.find("Использование"), std::string::npos);
  }
}

TEST(WindowsWords, ASlashWordThatNamesNoFileIsAnUnknownOptionOfItsCommand) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("qorvan.dat") = RegisterBytes({ExampleRecord()});
  Outcome o = RunWindows({"export", "/excel"});
  EXPECT_EQ(o.Code, ExitUsage);
  // Exactly three lines are required before the indexing below, which would otherwise read past
  // the end.
  ASSERT_EQ(o.Io.Errors.size(), 3u);
  EXPECT_EQ(o.Io.Errors[0], "неизвестный параметр «/excel»");
  EXPECT_TRUE(o.Io.Errors[1].starts_with("использование: qorvan export")) << o.Io.Errors[1];
  // The refused word must not have become the name of an exported file.
  EXPECT_FALSE(memory.Has("/excel"));
  // Before any command: the program's own hint.
  Outcome top = RunWindows({"/F", "check"});
  EXPECT_EQ(top.Code, ExitUsage);
  EXPECT_EQ(top.Io.Errors.at(0), "неизвестный параметр «/F»");
  EXPECT_TRUE(top.Io.Errors.at(1).starts_with("использование: qorvan КОМАНДА")) << top.Io.Errors.at(1);
  // The same words on Linux are a path.
  EXPECT_EQ(RunArgs({"export", "/excel"}).Code, ExitOk);
  EXPECT_TRUE(memory.Has("/excel"));
}

TEST(WindowsWords, PathsStayPaths) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  // Only letters follow the slash, as in /excel, so it is the file's presence that makes this word
  // a path.
  memory.At("/data") = RegisterBytes({ExampleRecord()});
  EXPECT_EQ(RunWindows({"check", "-f", "/data"}).Code, ExitOk);  // an existing file
  memory.At("qorvan.dat") = RegisterBytes({ExampleRecord()});
  // A dot, a digit and a second slash set these apart from an option. None of the files exists
  // yet, so the form alone decides.
  for (const char* path : {"/new.csv", "/x1", "/a/b"}) {  // not of the form of an option
    Outcome o = RunWindows({"export", path});
    EXPECT_EQ(o.Code, ExitOk) << path << " " << (o.Io.Errors.empty() ? "" : o.Io.Errors[0]);
    EXPECT_TRUE(memory.Has(path)) << path;
  }
}

}  // namespace
