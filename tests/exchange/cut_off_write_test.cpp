#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exchange/check_register.h"
#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/rollback_journal.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "support/unprivileged.h"

// The companion commands on a register whose last write was cut off: an
// import over a trailing piece that got part of the way.

namespace {

const std::string Reg = "qorvan.dat";
const std::string JournalName = "qorvan.dat-journal";

struct CutOffImport {
  std::string Old = RegisterBytes(NumberedRecords(3)) + "stray";
  std::string Torn = RegisterBytes(NumberedRecords(5)).substr(0, 3 * RecordSize + 150);
  std::string JournalBytes = JournalImage({Old.size(), {{3 * RecordSize, "stray"}}});
};

TEST(CutOffWrite, TheCheckSaysWhatARollbackWouldRestoreAndWritesNothing) {
  CutOffImport c;
  MemoryFileSystem memory;
  memory.At(Reg) = c.Torn;
  memory.At(JournalName) = c.JournalBytes;
  UseFiles use(memory);
  CommandIo io;
  EXPECT_EQ(CheckRegister(Reg, io), ExitProblems);
  EXPECT_EQ(io.Out,
            "прерванная запись, журнал «qorvan.dat-journal»: откат вернёт файлу длину 347 байт "
            "(записей: 3); 5 байт с байта 342 (позиция 3) станут прежними\n"
            "позиция 4: неполная запись в конце файла, 36 байт\n"
            "записей: 4, живых: 4, удалённых: 0, ошибок: 2\n");
  EXPECT_EQ(memory.At(Reg), c.Torn);
  EXPECT_EQ(memory.At(JournalName), c.JournalBytes);

  memory.At(JournalName) = c.JournalBytes.substr(0, 20);
  CommandIo cut;
  EXPECT_EQ(CheckRegister(Reg, cut), ExitProblems);
  EXPECT_EQ(cut.Out.substr(0, cut.Out.find('\n')),
            "неполный журнал прерванной записи «qorvan.dat-journal»: база ещё не менялась, журнал "
            "удалит первая команда с правом записи");
}

// The next import takes the cut-off one back first, so its rows are not
// there twice and the numbers go on from the old register.
TEST(CutOffWrite, TheNextImportTakesItBackAndAppendsOnce) {
  CutOffImport c;
  MemoryFileSystem memory;
  memory.At(Reg) = c.Torn;
  memory.At(JournalName) = c.JournalBytes;
  memory.At("new.csv") = "Фамилия\r\nИванов\r\nПетров\r\n";
  UseFiles use(memory);
  CommandIo io;
  ASSERT_EQ(ImportRegister({.Input = "new.csv"}, io), ExitOk);
  EXPECT_EQ(io.Out, "добавлено записей: 2, номера с 4 по 5\n");
  EXPECT_EQ(memory.At(Reg), c.Old.substr(0, 3 * RecordSize) +
                                RegisterBytes({MakeRecord({.Number = 4, .SecName = "Иванов"}),
                                               MakeRecord({.Number = 5, .SecName = "Петров"})}));
  EXPECT_FALSE(memory.Has(JournalName));
}

// A stop signal asks for a stop; a hook on the file system's flushes asks
// for it here, from the start, or once the journal and the new records are
// flushed, just before the import would count as made.
const MemoryFileSystem* watched = nullptr;
std::size_t stopAtSyncs = 0;
bool StopAtSyncs() {
  return watched->Syncs >= stopAtSyncs;
}

TEST(CutOffWrite, AStopKeepsAnImportFromStartingOrTakesItBack) {
  for (std::size_t syncs : {0, 2}) {
    SCOPED_TRACE(syncs);
    CutOffImport c;
    MemoryFileSystem memory;
    memory.At(Reg) = c.Old;
    memory.At("new.csv") = "Фамилия\r\nИванов\r\nПетров\r\n";
    UseFiles use(memory);
    watched = &memory;
    stopAtSyncs = syncs;
    SetStopHook(&StopAtSyncs);
    CommandIo io;
    int code = ImportRegister({.Input = "new.csv"}, io);
    SetStopHook(nullptr);
    EXPECT_EQ(code, ExitProblems);
    EXPECT_EQ(io.Errors, std::vector<std::string>{"прервано; в базу ничего не добавлено"});
    EXPECT_EQ(memory.At(Reg), c.Old);
    EXPECT_FALSE(memory.Has(JournalName));
    // Taken back, the register is flushed once more.
    EXPECT_EQ(memory.Syncs, syncs == 0 ? 0u : 3u);
  }
}

#ifndef _WIN32
// The export reads a register it may not write, but a cut-off write in it
// is not to be read; the user who may write takes it back with any command.
TEST(CutOffWrite, AReaderThatMayNotWriteRefusesAndOneThatMayRestoresFirst) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  CutOffImport c;
  WriteFileBytes(Reg, c.Torn);
  WriteFileBytes(JournalName, c.JournalBytes);
  chmod(Reg.c_str(), 0444);
  EXPECT_TRUE(AsUnprivileged([] {
    CommandIo io;
    return ExportRegister({}, io) == ExitProblems && io.Out.empty() &&
           io.Errors == std::vector<std::string>{InterruptedMessage};
  }));
  EXPECT_EQ(ReadFileBytes(Reg), c.Torn);
  EXPECT_TRUE(PathExists(JournalName));
  chmod(Reg.c_str(), 0644);
  CommandIo io;
  ASSERT_EQ(ExportRegister({}, io), ExitOk);
  EXPECT_EQ(ReadFileBytes(Reg), c.Old);
  EXPECT_FALSE(PathExists(JournalName));
  std::size_t rows = 0;
  for (char ch : io.Out) rows += ch == '\n';
  EXPECT_EQ(rows, 4u);  // the header and the three old records
}
#endif

}  // namespace
