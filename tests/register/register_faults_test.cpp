#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "register/command_scripts.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/record_fixtures.h"
#include "support/unprivileged.h"

// What the add and delete commands report and leave on disk when one file
// operation fails, for each operation in turn.

namespace {

const char* const IoError = "Ошибка ввода-вывода";
const FormAnswers& Answers = IvanovAnswers;

std::string NewRecord(std::uint16_t number) {
  return RecordBytes(IvanovRecord(number));
}

std::vector<std::string> Kinds(const FaultyFileSystem& fs) {
  std::vector<std::string> kinds;
  for (const auto& op : fs.Log) kinds.push_back(op.Kind);
  return kinds;
}

// What is behind the records that were there before the command.
enum class Behind { Nothing, Piece, Record };

struct AddFault {
  const char* Kind;
  const char* Message;  // the line before the pause; "" when there is none
  Behind OnFail;
  Behind OnPartial;
  bool BeforeForm = false;  // the failure ends the command before the form
};

// Runs the add command with each operation failing in turn, fully and in
// part, over the register (or none), then adds again without a fault.
void CheckAddFaults(const std::string* initial, const std::vector<AddFault>& table) {
  std::size_t whole = initial == nullptr ? 0 : initial->size() / RecordSize;
  {
    TempDir dir;
    if (initial != nullptr) WriteFileBytes("qorvan.dat", *initial);
    FaultyFileSystem clean;
    UseFiles use(clean);
    RunProgram(AddScript({Answers}));
    std::vector<std::string> expected;
    for (const AddFault& f : table) expected.push_back(f.Kind);
    ASSERT_EQ(Kinds(clean), expected);
  }
  for (std::size_t k = 1; k <= table.size(); ++k) {
    for (auto how : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Partial}) {
      bool partial = how == FaultyFileSystem::Fault::Partial;
      SCOPED_TRACE(std::to_string(k) + " " + table[k - 1].Kind + (partial ? " partial" : " fail"));
      TempDir dir;
      if (initial != nullptr) WriteFileBytes("qorvan.dat", *initial);
      RunResult r;
      {
        FaultyFileSystem faulty;
        faulty.FailAt = k;
        faulty.How = how;
        UseFiles use(faulty);
        // A failed opening ends the command before the form: typing the form
        // anyway would hand its digits to the main menu as commands.
        r = RunProgram(table[k - 1].BeforeForm ? KeyScript().Key('2').Key(' ').Key('0')
                                               : AddScript({Answers}));
      }
      EXPECT_EQ(LineBeforePause(r), table[k - 1].Message);
      EXPECT_EQ(ScreenText(r.Final), "Good bye");
      EXPECT_FALSE(r.RanOut);

      std::string after = ReadFileBytes("qorvan.dat");
      std::string kept =
          initial == nullptr ? std::string() : initial->substr(0, whole * RecordSize);
      ASSERT_GE(after.size(), kept.size());
      EXPECT_EQ(after.substr(0, kept.size()), kept);
      std::string behind = after.substr(kept.size());
      switch (partial ? table[k - 1].OnPartial : table[k - 1].OnFail) {
        case Behind::Nothing:
          EXPECT_EQ(behind, initial == nullptr ? "" : initial->substr(kept.size()));
          break;
        case Behind::Piece:
          EXPECT_GT(behind.size(), 0u);
          EXPECT_LT(behind.size(), RecordSize);
          break;
        case Behind::Record:
          EXPECT_EQ(behind, NewRecord(static_cast<std::uint16_t>(whole + 1)));
          break;
      }

      // The next add writes over any piece left behind.
      std::size_t records = after.size() / RecordSize;
      RunProgram(AddScript({Answers}));
      std::string again = ReadFileBytes("qorvan.dat");
      EXPECT_EQ(again.size(), (records + 1) * RecordSize);
      EXPECT_EQ(again.substr(records * RecordSize),
                NewRecord(static_cast<std::uint16_t>(records + 1)));
    }
  }
}

TEST(RegisterFaults, AddingToARegister) {
  std::string initial = RegisterBytes(NumberedRecords(3)) + "stray";
  CheckAddFaults(&initial, {
                               // A look for a rollback journal that fails finds none.
                               {"open", "", Behind::Record, Behind::Record},
                               // The existence test failing by mistake: the register is
                               // opened anyway, never emptied, and appended to.
                               {"open", "", Behind::Record, Behind::Record},
                               {"close", "", Behind::Record, Behind::Record},
                               {"open", IoError, Behind::Nothing, Behind::Nothing, true},
                               {"size", IoError, Behind::Nothing, Behind::Nothing, true},
                               // The record's write under the lock, at the end
                               // measured again.
                               {"lock", IoError, Behind::Nothing, Behind::Nothing},
                               {"open", "", Behind::Record, Behind::Record},
                               {"size", IoError, Behind::Nothing, Behind::Nothing},
                               {"seek", IoError, Behind::Nothing, Behind::Nothing},
                               {"write", IoError, Behind::Nothing, Behind::Piece},
                               // A failed flush cuts the file back to its length:
                               // the stray piece's place holds the record's start.
                               {"sync", IoError, Behind::Piece, Behind::Piece},
                               {"unlock", "", Behind::Record, Behind::Record},
                               {"close", IoError, Behind::Record, Behind::Record},
                           });
}

TEST(RegisterFaults, AddingTheFirstRecord) {
  CheckAddFaults(nullptr, {
                              {"open", "", Behind::Record, Behind::Record},
                              {"open", "", Behind::Record, Behind::Record},
                              {"open", IoError, Behind::Nothing, Behind::Nothing, true},
                              {"size", IoError, Behind::Nothing, Behind::Nothing, true},
                              {"seek", IoError, Behind::Nothing, Behind::Nothing, true},
                              {"syncdir", IoError, Behind::Nothing, Behind::Nothing, true},
                              {"lock", IoError, Behind::Nothing, Behind::Nothing},
                              {"open", "", Behind::Record, Behind::Record},
                              {"size", IoError, Behind::Nothing, Behind::Nothing},
                              {"seek", IoError, Behind::Nothing, Behind::Nothing},
                              {"write", IoError, Behind::Nothing, Behind::Piece},
                              {"sync", IoError, Behind::Nothing, Behind::Nothing},
                              {"unlock", "", Behind::Record, Behind::Record},
                              {"close", IoError, Behind::Record, Behind::Record},
                          });
}

TEST(RegisterFaults, DeletingARecord) {
  struct DeleteFault {
    const char* Kind;
    const char* OnFail;  // the line the command reports
    const char* OnPartial;
  };
  const char* const notFound = "Запись не найдена";
  const char* const deleted = "Запись удалена";
  const char* const perhaps = "Ошибка ввода-вывода; запись, возможно, удалена";
  const DeleteFault table[] = {
      // A look for a rollback journal that fails finds none; there is one
      // at the start and after each lock.
      {"open", deleted, deleted},
      // The lookup: any failure finds nothing, except one after the whole
      // records were read.
      {"open", notFound, notFound},
      {"lock", deleted, deleted},  // the scan reads unlocked
      {"open", deleted, deleted},
      {"read", notFound, deleted},  // a read that delivers less is read on
      {"read", deleted, deleted},
      {"close", deleted, deleted},
      // The record read again under the lock, its deleted byte written.
      {"open", IoError, IoError},
      {"lock", IoError, IoError},
      {"open", deleted, deleted},
      {"seek", IoError, IoError},
      {"read", IoError, deleted},
      {"seek", IoError, IoError},
      {"write", IoError, IoError},
      {"sync", perhaps, perhaps},
      {"unlock", deleted, deleted},
      {"close", deleted, deleted},  // settled before the close
  };
  std::vector<StudentRec> records = NumberedRecords(3);
  std::string initial = RegisterBytes(records);
  {
    TempDir dir;
    WriteFileBytes("qorvan.dat", initial);
    FaultyFileSystem clean;
    UseFiles use(clean);
    RunProgram(DeleteScript("2"));
    std::vector<std::string> expected;
    for (const DeleteFault& f : table) expected.push_back(f.Kind);
    ASSERT_EQ(Kinds(clean), expected);
  }
  std::string deletedImage = initial;
  deletedImage[114] = '\x01';
  for (std::size_t k = 1; k <= std::size(table); ++k) {
    for (auto how : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Partial}) {
      bool partial = how == FaultyFileSystem::Fault::Partial;
      SCOPED_TRACE(std::to_string(k) + " " + table[k - 1].Kind + (partial ? " partial" : " fail"));
      TempDir dir;
      WriteFileBytes("qorvan.dat", initial);
      RunResult r;
      {
        FaultyFileSystem faulty;
        faulty.FailAt = k;
        faulty.How = how;
        UseFiles use(faulty);
        r = RunProgram(DeleteScript("2"));
      }
      std::string said = partial ? table[k - 1].OnPartial : table[k - 1].OnFail;
      std::vector<std::string> rows = RowsBeforePause(r, 15);
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(rows[0], said);
      EXPECT_EQ(ScreenText(r.Final), "Good bye");
      std::string after = ReadFileBytes("qorvan.dat");
      if (said == deleted) {
        EXPECT_TRUE(after == deletedImage);
      } else if (std::string(table[k - 1].Kind) == "sync") {
        // The byte was written, but is not known to be on the disk.
        EXPECT_TRUE(after == deletedImage);
      } else {
        EXPECT_TRUE(after == initial);
      }
    }
  }
}

TEST(RegisterFaults, AReadOnlyRegisterIsNeitherAddedToNorDeletedFrom) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  WriteRegister("qorvan.dat", NumberedRecords(3));
  std::string before = ReadFileBytes("qorvan.dat");
  ASSERT_EQ(chmod("qorvan.dat", 0444), 0);
  // The record is found, since finding only reads; the write is refused.
  const char* const readOnly = "Файл базы открыт только для чтения";
  EXPECT_TRUE(AsUnprivileged([&] {
    RunResult r = RunProgram(AddScript({Answers}));
    return LineBeforePause(r) == readOnly;
  })) << "adding";
  EXPECT_TRUE(AsUnprivileged([&] {
    RunResult r = RunProgram(DeleteScript("1"));
    std::vector<std::string> rows = RowsBeforePause(r, 15);
    return rows.size() == 3 && rows[0] == readOnly;
  })) << "deleting";
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
}

TEST(RegisterFaults, ADirectoryNamedLikeTheRegister) {
  TempDir dir;
  std::filesystem::create_directory("qorvan.dat");
  RunResult added = RunProgram(AddScript({Answers}));
  EXPECT_EQ(RowsBeforePause(added, 12),
            (std::vector<std::string>{IoError, "Press any key to continue"}));
  RunResult removed = RunProgram(DeleteScript("1"));
  EXPECT_EQ(RowsBeforePause(removed, 15).front(), "Запись не найдена");
  EXPECT_TRUE(std::filesystem::is_directory("qorvan.dat"));
  EXPECT_TRUE(std::filesystem::is_empty("qorvan.dat"));
}

}  // namespace

// Another copy holds the register past the add's wait: the record typed is
// kept and offered again until it is stored; or, with a no, nothing is
// stored and the busy line stands.
TEST(RegisterFaults, AnAddThatFindsTheRegisterHeldAsksToWriteAgain) {
  const char* const busy = "Файл базы занят другой копией программы, повторите позже";
  const std::size_t triesInAWait = 41;  // about two seconds, every 50 ms
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "written again" : "given up");
    TempDir dir;
    WriteRegister("qorvan.dat", NumberedRecords(2));
    const std::string before = ReadFileBytes("qorvan.dat");
    KeyScript keys;
    TypeForm(keys.Key('2'), Answers);
    // Written again: still held at the first retry, free at the second.
    if (retry) keys.Key('y').Key('y').Key('n');
    else keys.Key('n');
    keys.Key(' ').Key('0');
    FaultyFileSystem held;
    held.BusyTries = (retry ? 2 : 1) * triesInAWait;
    RunResult r;
    {
      UseFiles use(held);
      r = RunProgram(keys);
    }
    EXPECT_FALSE(r.RanOut);
    EXPECT_EQ(r.KeysUsed, keys.Codes.size());
    EXPECT_EQ(held.BusyTries, 0u);
    bool asked = false;
    for (const ScreenModel& s : r.Screens)
      asked = asked || ScreenText(s).find("Повторить запись [y/n] ?") != std::string::npos;
    EXPECT_TRUE(asked);
    if (retry) {
      EXPECT_EQ(ReadFileBytes("qorvan.dat"), before + NewRecord(3));
    } else {
      EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
      EXPECT_EQ(LineBeforePause(r), busy);
    }
  }
}

// A failed flush whose cut back fails too may leave the record in the file:
// the add says so rather than the bare input-output error.
TEST(RegisterFaults, AnAddWhoseFlushAndCutBackFailSaysTheRecordMayBeThere) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(3));
  std::size_t sync = 0;
  {
    FaultyFileSystem clean;
    UseFiles use(clean);
    RunProgram(AddScript({Answers}));
    for (std::size_t k = clean.Log.size(); k-- > 0;)
      if (clean.Log[k].Kind == "sync") sync = k + 1;
  }
  ASSERT_GT(sync, 0u);
  WriteRegister("qorvan.dat", NumberedRecords(3));
  FaultyFileSystem faulty;
  faulty.FailAt = sync;
  faulty.FailAlso = sync + 1;
  RunResult r;
  {
    UseFiles use(faulty);
    r = RunProgram(AddScript({Answers}));
  }
  ASSERT_GT(faulty.Log.size(), sync);
  EXPECT_EQ(faulty.Log[sync].Kind, "truncate");
  EXPECT_EQ(LineBeforePause(r), "Ошибка ввода-вывода; запись, возможно, добавлена");
}
