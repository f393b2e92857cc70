/*
 * Checks the file layer and the text sink built on it, on real files in a temporary folder. Where
 * a failure is needed, a FaultyFileSystem is put in place through UseFiles and fails the operation
 * whose number is in FailAt, counted from 1. The tests then look both at the answer returned and
 * at the bytes left on the disk.
 */
#include "os/file_layer.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "console/text_sink.h"
#include "os/file_exists.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/unprivileged.h"
#include "text/cp866.h"

namespace {

TEST(FileExists, AnswersForOpenableFilesOnly) {
  TempDir dir;
  WriteFileBytes("plain.txt", "abc");
  std::filesystem::create_directory("folder");
  EXPECT_TRUE(FileExists("plain.txt"));
  // Asking whether a file exists opens it, so the content is checked to have survived.
  EXPECT_EQ(ReadFileBytes("plain.txt"), "abc");
  EXPECT_FALSE(FileExists("missing.txt"));
  EXPECT_FALSE(PathExists("missing.txt"));
  EXPECT_FALSE(FileExists("folder"));
  EXPECT_TRUE(FileExists(""));  // standard input and output
}

TEST(FileExists, AReadOnlyFileCountsAsMissing) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  WriteFileBytes("locked.txt", "data");
  chmod("locked.txt", 0444);
  WriteFileBytes("open.txt", "data");
  chmod("open.txt", 0666);
  // Run without privileges because root may write a file whatever its mode says. open.txt is the
  // control: if the folder itself could not be entered, locked.txt would seem missing for the
  // wrong reason.
  EXPECT_TRUE(AsUnprivileged([] { return FileExists("open.txt") && !FileExists("locked.txt"); }));
  EXPECT_EQ(ReadFileBytes("locked.txt"), "data");
}

TEST(FileExists, AFailedCloseIsAFalseAnswer) {
  TempDir dir;
  WriteFileBytes("plain.txt", "abc");
  FaultyFileSystem fs;
  UseFiles use(fs);
  fs.FailAt = 2;  // open, then close
  EXPECT_FALSE(FileExists("plain.txt"));
  // Zero matches no operation, so the same question now gets its true answer.
  fs.FailAt = 0;
  EXPECT_TRUE(FileExists("plain.txt"));
}

TEST(FileLayer, NamesAreCp866TextOfWhichTheFirst79CharactersCount) {
  TempDir dir;
  FileHandle f;
  ASSERT_TRUE(FileOpen(Utf8ToCp866("отчёт.txt"), OpenMode::CreateTruncate, f));
  ASSERT_TRUE(FileClose(f));
  EXPECT_TRUE(PathExists("отчёт.txt"));

  std::string longName(79, 'n');
  // The name passed has 79 + 7 = 86 characters; the file appears under the first 79.
  ASSERT_TRUE(FileOpen(longName + "IGNORED", OpenMode::CreateTruncate, f));
  ASSERT_TRUE(FileClose(f));
  EXPECT_TRUE(PathExists(longName));
  EXPECT_FALSE(FileOpen("", OpenMode::ReadWrite, f));
}

TEST(FileLayer, ReadsMeetTheEndAndWritesReportFailure) {
  TempDir dir;
  WriteFileBytes("f", "0123456789");
  FileHandle f;
  ASSERT_TRUE(FileOpen("f", OpenMode::ReadWrite, f));
  std::uint64_t size = 0;
  ASSERT_TRUE(FileSize(f, size));
  EXPECT_EQ(size, 10u);
  ASSERT_TRUE(FileSeek(f, 7));
  char buf[8] = {};
  std::size_t got = 0;
  // From offset 7 of 10 bytes, 8 are asked for and 3 come. Meeting the end is not a failure, so a
  // caller has to look at the count as well as the answer.
  EXPECT_TRUE(FileRead(f, buf, sizeof buf, got));
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::string(buf, got), "789");
  EXPECT_TRUE(FileTruncate(f, 4));
  EXPECT_TRUE(FileClose(f));
  EXPECT_EQ(ReadFileBytes("f"), "0123");
  EXPECT_FALSE(FileClose(f));  // already closed

  FaultyFileSystem fs;
  UseFiles use(fs);
  fs.How = FaultyFileSystem::Fault::Partial;
  fs.FailAt = 2;  // the write after the open
  ASSERT_TRUE(FileOpen("f", OpenMode::ReadWrite, f));
  // Half of the six bytes get through before the failure: "abc" covers "012" of "0123" and leaves
  // "abc3". A failed write may thus have changed the file.
  EXPECT_FALSE(FileWrite(f, "abcdef", 6));
  EXPECT_TRUE(FileClose(f));
  EXPECT_EQ(ReadFileBytes("f"), "abc3");
}

TEST(TextSink, AFileSinkWritesCrLfAndKeepsItsFailureUntilTaken) {
  TempDir dir;
  FileHandle f;
  ASSERT_TRUE(FileOpen("out.txt", OpenMode::CreateTruncate, f));
  TextSink sink = FileSink(f);
  SinkText(sink, Utf8ToCp866("Имя: "));
  SinkNumber(sink, 65535);
  SinkChar(sink, '!');
  SinkLineEnd(sink);
  SinkClose(sink);
  // Has to come after SinkClose, since closing can itself fail and is counted in the answer.
  EXPECT_FALSE(TakeSinkFailure(sink));
  EXPECT_EQ(ReadFileBytes("out.txt"), Utf8ToCp866("Имя: ") + "65535!\r\n");

  FaultyFileSystem fs;
  UseFiles use(fs);
  fs.FailAt = 3;  // open, write "a", then the failing write
  ASSERT_TRUE(FileOpen("out.txt", OpenMode::CreateTruncate, f));
  sink = FileSink(f);
  SinkText(sink, "a");
  SinkText(sink, "b");
  SinkText(sink, "c");  // not written: the sink has failed
  SinkLineEnd(sink);
  SinkClose(sink);
  EXPECT_TRUE(TakeSinkFailure(sink));
  // Taking the failure clears it, so the second call finds none.
  EXPECT_FALSE(TakeSinkFailure(sink));
  EXPECT_EQ(ReadFileBytes("out.txt"), "a");
  EXPECT_EQ(fs.Log.size(), 4u);  // open, write, failed write, close

  fs.FailAt = 3;  // a failing close counts too
  // The operations are numbered by the log; emptied, it makes the open 1, the write of "z" 2 and
  // the close 3, which is the one to fail.
  fs.Log.clear();
  ASSERT_TRUE(FileOpen("out.txt", OpenMode::CreateTruncate, f));
  sink = FileSink(f);
  SinkText(sink, "z");
  SinkClose(sink);
  EXPECT_TRUE(TakeSinkFailure(sink));
}

}  // namespace
