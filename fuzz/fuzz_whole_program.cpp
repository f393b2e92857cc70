// The whole program from the main menu on an arbitrary register file and an
// arbitrary key script, over a file system in memory. Whatever it is given,
// it must end (the script runs out, so every dialogue runs out to the menu),
// close every file it opened, and change the register only as the commands
// may: whole records appended over any trailing piece, and in place only the
// Deleted byte and the marks of live records. One file operation may be made
// to fail, fully or in part; a write cut short may then leave a trailing piece
// behind the records added, while a change of marks is all or nothing and
// leaves no rollback journal behind.
//
// Input: a flags byte (bit 0: there is a register file; bit 1: an operation
// fails, bit 2: in part), the register's length and the number of the
// operation that fails (from 1), each two bytes little-endian, that many
// bytes of register, then keys.
#include <cstdint>
#include <cstring>
#include <string>

#include "check.h"
#include "console/console.h"
#include "menu/main_menu.h"
#include "register/student_rec.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace {

constexpr std::size_t MarksAt = offsetof(StudentRec, Marks);

StudentRec At(const std::string& bytes, std::size_t pos) {
  StudentRec rec;
  std::memcpy(&rec, bytes.data() + pos * RecordSize, RecordSize);
  return rec;
}

template <std::size_t N>
bool CleanText(const FieldText<N>& f) {
  if (f.Len > N) return false;
  for (std::size_t i = f.Len; i < N; ++i)
    if (f.Chars[i] != 0) return false;
  return true;
}

// Marks as the marks entry leaves them: every used slot has a subject 1..10
// that no other slot has and a mark 0..15, and the used slots are the last ones.
bool SystemMarks(const StudentRec& rec) {
  bool seen[SubjectCount + 1] = {};
  bool used = false;
  for (const MarkSlot& slot : rec.Marks) {
    if (slot.Subject == 0) {
      if (used || slot.Mark != 0) return false;
      continue;
    }
    used = true;
    if (slot.Subject > SubjectCount || seen[slot.Subject] || slot.Mark > 15) return false;
    seen[slot.Subject] = true;
  }
  return true;
}

// A record that this run appended at position pos.
void CheckAppended(const StudentRec& rec, std::size_t pos) {
  FUZZ_CHECK(rec.Deleted <= 1, "record %zu: Deleted %u", pos, rec.Deleted);
  FUZZ_CHECK(rec.Number == static_cast<std::uint16_t>(pos + 1), "record %zu numbered %u", pos,
             static_cast<unsigned>(rec.Number));
  FUZZ_CHECK(CleanText(rec.SecName) && CleanText(rec.Name) && CleanText(rec.Patronymic) &&
                 CleanText(rec.Address) && CleanText(rec.Group),
             "record %zu: a text field has a bad length or bytes behind its text", pos);
  FUZZ_CHECK(SystemMarks(rec), "record %zu: its marks are not as the marks entry sets them", pos);
}

bool HasSubject(const StudentRec& rec, std::uint8_t subject) {
  for (const MarkSlot& slot : rec.Marks)
    if (slot.Subject == subject) return true;
  return false;
}

// A record that was in the file before the run.
void CheckKept(const StudentRec& before, const StudentRec& after, std::size_t pos) {
  if (std::memcmp(&before, &after, RecordSize) == 0) return;
  FUZZ_CHECK(before.Deleted == 0, "record %zu changed although it was deleted", pos);
  FUZZ_CHECK(std::memcmp(reinterpret_cast<const char*>(&before) + 1,
                         reinterpret_cast<const char*>(&after) + 1, MarksAt - 1) == 0,
             "record %zu changed outside its Deleted byte and its marks", pos);
  FUZZ_CHECK(after.Deleted <= 1, "record %zu: Deleted became %u", pos, after.Deleted);
  for (int i = 0; i < SlotCount; ++i) {
    const MarkSlot& b = before.Marks[i];
    const MarkSlot& a = after.Marks[i];
    if (b.Mark == a.Mark && b.Subject == a.Subject) continue;
    FUZZ_CHECK(a.Subject >= 1 && a.Subject <= SubjectCount && a.Mark <= 15,
               "record %zu slot %d became subject %u mark %u", pos, i + 1, a.Subject, a.Mark);
    // A slot keeps its subject; an empty one takes a subject that the record lacked.
    FUZZ_CHECK(b.Subject == a.Subject || (b.Subject == 0 && !HasSubject(before, a.Subject)),
               "record %zu slot %d: subject %u became %u", pos, i + 1, b.Subject, a.Subject);
  }
}

void CheckRegister(const std::string& before, const std::string& after, bool faulted) {
  std::size_t kept = before.size() / RecordSize;
  FUZZ_CHECK(after.size() >= kept * RecordSize, "the register shrank from %zu to %zu bytes",
             before.size(), after.size());
  for (std::size_t pos = 0; pos < kept; ++pos) CheckKept(At(before, pos), At(after, pos), pos);
  if (after.size() == before.size() &&
      after.compare(kept * RecordSize, std::string::npos, before, kept * RecordSize) == 0)
    return;  // nothing appended, the trailing piece untouched
  FUZZ_CHECK(after.size() % RecordSize == 0 || faulted,
             "the register of %zu bytes became %zu bytes, not whole records", before.size(),
             after.size());
  for (std::size_t pos = kept; pos < after.size() / RecordSize; ++pos)
    CheckAppended(At(after, pos), pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t Head = 5;
  bool hasRegister = false;
  std::string before;
  std::size_t keysAt = 0;
  MemoryFileSystem fs;
  FaultyFileSystem faulty;
  faulty.Below = &fs;
  if (size >= Head) {
    hasRegister = (data[0] & 1) != 0;
    if ((data[0] & 2) != 0) faulty.FailAt = data[3] | (static_cast<std::size_t>(data[4]) << 8);
    if ((data[0] & 4) != 0) faulty.How = FaultyFileSystem::Fault::Partial;
    std::size_t length = data[1] | (static_cast<std::size_t>(data[2]) << 8);
    if (length > size - Head) length = size - Head;
    if (hasRegister) before.assign(reinterpret_cast<const char*>(data) + Head, length);
    keysAt = Head + length;
  }

  if (hasRegister) fs.At(RegisterNameUtf8) = before;
  UseFiles use(faulty);
  ScriptedConsole console;
  console.Keys.assign(data + keysAt, data + size);
  console.KeepScreens = false;
  StartConsole(console);
  MainMenu();
  const ScreenModel& last = Screen();
  FUZZ_CHECK(std::memcmp(last.Cells[0], "Good bye ", 9) == 0, "the program did not say good bye");
  StopConsole();

  FUZZ_CHECK(fs.OpenHandles() == 0, "%zu files left open", fs.OpenHandles());
  // One failing operation never keeps a rollback journal: a write that
  // fails is taken back and its journal removed by operations that work.
  FUZZ_CHECK(!fs.Has(std::string(RegisterNameUtf8) + "-journal"), "a rollback journal is left");
  if (hasRegister || fs.Has(RegisterNameUtf8)) {
    FUZZ_CHECK(fs.Has(RegisterNameUtf8), "the register file is gone");
    CheckRegister(before, fs.At(RegisterNameUtf8),
                  faulty.FailAt != 0 && faulty.Log.size() >= faulty.FailAt);
  }
  return 0;
}
