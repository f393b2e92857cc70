/*
 * Runs EditRecord on registers held in memory and compares the whole file, byte for byte, with one
 * built separately. Before gives the starting records; Edit stores them, makes the changes and
 * hands back the exit code, the output and the resulting bytes. WithFields builds the expected
 * file by putting images from TextImage and NumberImage at the offsets in Spans, so a byte changed
 * elsewhere shows up. A later test logs the file operations to check their order, then makes a
 * write and a flush fail.
 */
#include "exchange/edit_record.h"

#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

// The bytes of each field in the record image, written out by hand.
struct Span {
  int Field;  // index in EditableFields
  // From is the offset within the record. The Size of a text takes in its length byte, so a
  // surname with room for 20 characters has 21.
  std::size_t From, Size;
};
// WithFields looks a span up by its index, so the order here must follow Field. The spans join
// without gaps from 3 to 94: 3 + 21 = 24, 24 + 11 = 35 and so on.
const Span Spans[] = {{0, 3, 21},  {1, 24, 11}, {2, 35, 16}, {3, 51, 2},
                      {4, 53, 26}, {5, 79, 2},  {6, 81, 11}, {7, 92, 2}};

// Three records; the middle one, number 2, has bytes behind the length of
// every text, as a register from elsewhere may, and marks.
std::vector<StudentRec> Before() {
  std::vector<StudentRec> recs = NumberedRecords(3);
  recs[1] = ExampleRecord();
  recs[1].Number = 2;
  // Index 19 is the last of 20 bytes, well behind the 6 that «Иванов» takes. A new surname must
  // clear it, and an edit of another field must keep it.
  recs[1].SecName.Chars[19] = 'x';
  recs[1].Name.Chars[9] = 'y';
  recs[1].Patronymic.Chars[14] = 'z';
  recs[1].Address.Chars[24] = 'w';
  recs[1].Group.Chars[9] = 'v';
  return recs;
}

struct Edited {
  int Code;
  CommandIo Io;
  std::string Register;
};

// The five bytes of "stray" behind the last record are part of the expected result too: an edit
// must leave them in place.
Edited Edit(std::uint16_t number, std::vector<FieldEdit> changes, bool dryRun = false,
            const std::string& before = RegisterBytes(Before()) + "stray") {
  InMemoryFiles files;
  files.Memory.At(Reg) = before;
  Edited e{};
  e.Code = EditRecord({Reg, number, std::move(changes), dryRun}, e.Io);
  e.Register = files.Memory.At(Reg);
  EXPECT_EQ(files.Memory.OpenHandles(), 0u);
  return e;
}

FieldEdit NewText(int field, const std::string& text) {
  return {field, text, 0};
}
FieldEdit NewNumber(int field, std::uint16_t value) {
  return {field, "", value};
}

// The register with the fields of record 2 set to images; every other byte as before.
std::string WithFields(const std::vector<std::pair<int, std::string>>& images) {
  std::string bytes = RegisterBytes(Before()) + "stray";
  for (const auto& [field, image] : images) {
    const Span& s = Spans[field];
    // An image of another size would shift all the bytes behind it in the replace below.
    EXPECT_EQ(image.size(), s.Size);
    // Record 2 is at position 1, so its surname starts at 114 + 3 = 117.
    bytes.replace(RecordSize + s.From, s.Size, image);
  }
  return bytes;
}

// The text must fit the capacity, or the unsigned subtraction wraps around. «Петров» with a
// capacity of 20 gives a 6, six code page 866 bytes and 14 zeros, 21 bytes in all.
std::string TextImage(const std::string& utf8, std::size_t capacity) {
  Text t = Utf8ToCp866(utf8);
  return std::string(1, static_cast<char>(t.size())) + t + std::string(capacity - t.size(), '\0');
}
// The low byte comes first: 1979 is 0x07BB and gives BB 07.
std::string NumberImage(std::uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// These letters take 40 bytes in UTF-8 but 20 in code page 866, which is what the surname's
// capacity counts; one letter more is refused.
const std::string Twenty = "Абвгдежзийклмнопрсту";

TEST(EditRecord, ChangesOnlyTheNamedFieldsWithTheirTailsAndShowsOldAndNew) {
  struct Case {
    const char* What;
    std::vector<FieldEdit> Changes;
    std::vector<std::pair<int, std::string>> Images;
    std::string Lines;
  };
  // Emptying a text still rewrites its whole field: the patronymic becomes 16 zeros, so the z
  // behind its old length goes too.
  const Case cases[] = {
      {"surname", {NewText(0, "Петров")}, {{0, TextImage("Петров", 20)}},
       "Фамилия:         Иванов → Петров\n"},
      {"surname of its full capacity", {NewText(0, Twenty)}, {{0, TextImage(Twenty, 20)}},
       "Фамилия:         Иванов → " + Twenty + "\n"},
      {"name", {NewText(1, "Пётр")}, {{1, TextImage("Пётр", 10)}}, "Имя:             Иван → Пётр\n"},
      {"patronymic emptied", {NewText(2, "")}, {{2, TextImage("", 15)}},
       "Отчество:        Петрович → \n"},
      {"birth", {NewNumber(3, 1979)}, {{3, NumberImage(1979)}}, "Год рождения:    1980 → 1979\n"},
      {"address", {NewText(4, "Тверь, ул. Мира 3")}, {{4, TextImage("Тверь, ул. Мира 3", 25)}},
       "Адрес:           Москва → Тверь, ул. Мира 3\n"},
      {"speciality 65535", {NewNumber(5, 65535)}, {{5, NumberImage(65535)}},
       "Специальность:   7 → 65535\n"},
      {"group", {NewText(6, "ЭК-21")}, {{6, TextImage("ЭК-21", 10)}},
       "Группа:          ЭК-11 → ЭК-21\n"},
      {"entered 0", {NewNumber(7, 0)}, {{7, NumberImage(0)}}, "Год поступления: 1998 → 0\n"},
      // The fields between the two changed ones keep their bytes, tails too,
      // and the card's order wins over the order given.
      {"entered and surname",
       {NewNumber(7, 1999), NewText(0, "Сидоров")},
       {{0, TextImage("Сидоров", 20)}, {7, NumberImage(1999)}},
       "Фамилия:         Иванов → Сидоров\nГод поступления: 1998 → 1999\n"},
      // A field given its own value is left alone, its tail included.
      {"one field the same, one new",
       {NewText(1, "Иван"), NewNumber(3, 1981)},
       {{3, NumberImage(1981)}},
       "Год рождения:    1980 → 1981\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Edited e = Edit(2, c.Changes);
    EXPECT_EQ(e.Code, ExitOk) << Messages(e.Io);
    EXPECT_EQ(Messages(e.Io), "");
    EXPECT_EQ(e.Io.Out, "Запись номер:    2\n" + c.Lines);
    EXPECT_EQ(e.Register, WithFields(c.Images));
    // The dry run shows the same and writes nothing.
    Edited dry = Edit(2, c.Changes, true);
    EXPECT_EQ(dry.Code, ExitOk);
    EXPECT_EQ(dry.Io.Out, "Запись номер:    2\n" + c.Lines + "проверка: база не изменена\n");
    EXPECT_EQ(dry.Register, RegisterBytes(Before()) + "stray");
  }
}

TEST(EditRecord, RefusesAndLeavesEveryByte) {
  std::vector<StudentRec> deleted = Before();
  deleted[1].Deleted = 1;
  struct Case {
    const char* What;
    std::uint16_t Number;
    std::vector<FieldEdit> Changes;
    // Serves both as the starting bytes and as the bytes expected afterwards.
    std::string Register;
    std::string Messages;
  };
  const std::string before = RegisterBytes(Before()) + "stray";
  // In the second case the valid birth year must not be written either: the changes are accepted
  // together or not at all.
  const Case cases[] = {
      {"a surname one past its capacity", 2, {NewText(0, Twenty + "ф")}, before,
       "--surname: длиннее 20 знаков (21)\nничего не изменено\n"},
      {"one good field, one too long", 2, {NewNumber(3, 1), NewText(6, "ЭК-2021-весна")}, before,
       "--group: длиннее 10 знаков (13)\nничего не изменено\n"},
      {"a character the register cannot hold", 2, {NewText(4, "Köln")}, before,
       "--address: знака «ö» (U+00F6) нет в коде 866\nничего не изменено\n"},
      {"an empty surname", 2, {NewText(0, "")}, before,
       "--surname: фамилия не может быть пустой\nничего не изменено\n"},
      {"a deleted record", 2, {NewText(0, "Петров")}, RegisterBytes(deleted),
       "запись 2 удалена (вернуть её: qorvan undelete 2); ничего не изменено\n"},
      {"a missing number", 4, {NewText(0, "Петров")}, before, "нет записи с номером 4\n"},
      {"number 0", 0, {NewText(0, "Петров")}, before, "нет записи с номером 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Edited e = Edit(c.Number, c.Changes, false, c.Register);
    EXPECT_EQ(e.Code, ExitProblems);
    EXPECT_EQ(e.Io.Out, "");
    EXPECT_EQ(Messages(e.Io), c.Messages);
    EXPECT_EQ(e.Register, c.Register);
  }
}

TEST(EditRecord, ALiveRecordIsFoundBehindADeletedOneOfTheSameNumber) {
  std::vector<StudentRec> recs = Before();
  // Two records now bear number 2, so a search that stopped at the first match would find the
  // deleted one and refuse the edit.
  recs[0].Number = 2;
  recs[0].Deleted = 1;
  std::string before = RegisterBytes(recs);
  Edited e = Edit(2, {NewText(6, "ЭК-21")}, false, before);
  EXPECT_EQ(e.Code, ExitOk);
  before.replace(RecordSize + 81, 11, TextImage("ЭК-21", 10));
  EXPECT_EQ(e.Register, before);
}

// One write under the lock, flushed before the lock is let go; a failure
// of either is reported and nothing is shown as done.
TEST(EditRecord, WritesOnceUnderTheLockFlushedAndAFailureThereIsReported) {
  const EditOptions options{Reg, 2, {NewText(1, "Пётр"), NewNumber(3, 1979)}};
  MemoryFileSystem memory;
  memory.At(Reg) = RegisterBytes(Before());
  FaultyFileSystem log;
  log.Below = &memory;
  CommandIo io;
  {
    UseFiles use(log);
    ASSERT_EQ(EditRecord(options, io), ExitOk);
  }
  // The register's writes, then its flush, all between the lock and its release.
  std::string order;
  // A run of writes shrinks to one W and a run of unlocks to one U, while each flush adds an S.
  // LWSU therefore allows several writes but only one flush, after them. Operations on other files
  // are skipped.
  for (const FaultyFileSystem::Op& op : log.Log) {
    if (op.Path != Reg) continue;
    if (op.Kind == "lock" && order.empty()) order += "L";
    char last = order.empty() ? ' ' : order.back();
    if (op.Kind == "write" && last != 'W') order += "W";
    if (op.Kind == "sync") order += "S";
    if (op.Kind == "unlock" && last != 'U') order += "U";
  }
  EXPECT_EQ(order, "LWSU");
  for (const char* kind : {"write", "sync"}) {
    SCOPED_TRACE(kind);
    // The run before left the new values in the register, and with them there the edit would find
    // nothing to change.
    memory.At(Reg) = RegisterBytes(Before());
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    // Each match overwrites FailAt, so it is the last write or flush of the good run that fails.
    // The log counts from 0 and FailAt from 1.
    for (std::size_t i = 0; i < log.Log.size(); ++i)
      if (log.Log[i].Kind == kind) faulty.FailAt = i + 1;
    io = {};
    {
      UseFiles use(faulty);
      EXPECT_EQ(EditRecord(options, io), ExitProblems);
    }
    EXPECT_EQ(io.Out, "");
    EXPECT_EQ(Messages(io),
              "не удалось записать файл базы «qorvan.dat»: ошибка ввода-вывода (код 5); запись, "
              "возможно, не изменена\n");
    EXPECT_EQ(memory.OpenHandles(), 0u);
  }
}

TEST(EditRecord, ARegisterThatLooksLikeNoneIsEditedOnlyWhenForced) {
  InMemoryFiles files;
  // This is 43 bytes, less than one record of 114, so even a forced edit finds no number 1 in it.
  const std::string table = "Номер,Фамилия\r\n1,Иванов\r\n";
  files.Memory.At(Reg) = table;
  CommandIo io;
  EXPECT_EQ(EditRecord({Reg, 1, {NewText(0, "Петров")}}, io), ExitProblems);
  EXPECT_NE(Messages(io).find("не похож на файл базы"), std::string::npos) << Messages(io);
  EditOptions forced{Reg, 1, {NewText(0, "Петров")}};
  forced.Force = true;
  io = {};
  EXPECT_EQ(EditRecord(forced, io), ExitProblems);
  EXPECT_EQ(Messages(io), "нет записи с номером 1\n");  // looked for, as in a register
  EXPECT_EQ(files.Memory.At(Reg), table);
}

TEST(EditRecord, AMissingRegisterIsRefusedAndNotCreated) {
  InMemoryFiles files;
  CommandIo io;
  EXPECT_EQ(EditRecord({Reg, 1, {NewText(0, "Петров")}}, io), ExitProblems);
  EXPECT_EQ(Messages(io), "нет файла базы «qorvan.dat»\n");
  EXPECT_FALSE(files.Memory.Has(Reg));
}

}  // namespace
