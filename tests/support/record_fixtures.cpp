/*
 * Builds student records from readable fields and carries them to raw bytes, to register files and
 * back. MakeRecord is the base of ExampleRecord and NumberedRecords. RecordBytes and
 * RecordFromBytes copy a record's memory as it stands, so the layout of StudentRec is also the
 * layout of the file. WriteRegister and ReadRegister apply them to whole files.
 */
#include "support/record_fixtures.h"

#include <cstring>

#include "support/harness.h"
#include "text/cp866.h"

StudentRec MakeRecord(const RecordFields& f) {
  StudentRec rec;
  // Clears the marks and the bytes behind each text as well, so that records with equal fields
  // have equal images.
  std::memset(&rec, 0, sizeof rec);
  rec.Deleted = f.Deleted;
  rec.Number = f.Number;
  // Texts are converted before they are stored, so a Cyrillic letter takes one byte of the field
  // and not the two of UTF-8.
  SetField(rec.SecName, Utf8ToCp866(f.SecName));
  SetField(rec.Name, Utf8ToCp866(f.Name));
  SetField(rec.Patronymic, Utf8ToCp866(f.Patronymic));
  rec.Birth = f.Birth;
  SetField(rec.Address, Utf8ToCp866(f.Address));
  rec.Speciality = f.Speciality;
  SetField(rec.Group, Utf8ToCp866(f.Group));
  rec.Enter = f.Enter;
  return rec;
}

namespace {

// Takes pairs of digits, with A to F in capitals; spaces are skipped wherever they stand.
std::string FromHex(const char* hex) {
  std::string out;
  unsigned value = 0;
  int digits = 0;
  for (const char* p = hex; *p != '\0'; ++p) {
    char c = *p;
    if (c == ' ') continue;
    // For "8F" value goes from 8 to 8 * 16 + 15 = 143, and the second digit completes the byte.
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
    if (++digits == 2) {
      out.push_back(static_cast<char>(value));
      value = 0;
      digits = 0;
    }
  }
  return out;
}

}  // namespace

StudentRec ExampleRecord() {
  StudentRec rec = MakeRecord({.Number = 1,
                               .SecName = "Иванов",
                               .Name = "Иван",
                               .Patronymic = "Петрович",
                               .Birth = 1980,
                               .Address = "Москва",
                               .Speciality = 7,
                               .Group = "ЭК-11",
                               .Enter = 1998});
  SetSlot(rec, 9, 3, 0);
  SetSlot(rec, 10, 1, 5);
  return rec;
}

// Does not go through MakeRecord, so it can check it. A change to ExampleRecord needs the same
// change here by hand.
std::string ExampleRecordImage() {
  return FromHex(
      "00 01 00 06 88 A2 A0 AD AE A2 00 00 00 00 00 00"
      "00 00 00 00 00 00 00 00 04 88 A2 A0 AD 00 00 00"
      "00 00 00 08 8F A5 E2 E0 AE A2 A8 E7 00 00 00 00"
      "00 00 00 BC 07 06 8C AE E1 AA A2 A0 00 00 00 00"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07"
      "00 05 9D 8A 2D 31 31 00 00 00 00 00 CE 07 00 00"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03"
      "05 01");
}

void SetSlot(StudentRec& rec, int slot, std::uint8_t subject, std::uint8_t mark) {
  // Slots count from 1 and the array from 0; slot is not checked, so it must be 1 to 10.
  rec.Marks[slot - 1].Subject = subject;
  rec.Marks[slot - 1].Mark = mark;
}

std::string RecordBytes(const StudentRec& rec) {
  return std::string(reinterpret_cast<const char*>(&rec), RecordSize);
}

std::string RegisterBytes(const std::vector<StudentRec>& records) {
  std::string s;
  for (const StudentRec& rec : records) s += RecordBytes(rec);
  return s;
}

// Bytes that are not there read as zero: with 120 bytes and offset 114, 6 bytes are copied and the
// other 108 stay zero. An offset at or past the end gives a record of zeros.
StudentRec RecordFromBytes(const std::string& bytes, std::size_t offset) {
  StudentRec rec;
  std::memset(&rec, 0, sizeof rec);
  if (offset < bytes.size()) {
    std::size_t n = bytes.size() - offset < RecordSize ? bytes.size() - offset : RecordSize;
    std::memcpy(&rec, bytes.data() + offset, n);
  }
  return rec;
}

std::vector<StudentRec> NumberedRecords(std::size_t count) {
  std::vector<StudentRec> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string n = std::to_string(i + 1);
    // The 31st record (i = 30) gets birth 1970 again, speciality 3, group Г-6 and enter 2000.
    // Number has 16 bits, so the 65,536th record gets number 0, while its surname still ends in
    // 65536.
    out.push_back(MakeRecord({.Number = static_cast<std::uint16_t>(i + 1),
                              .SecName = "Фамилия" + n,
                              .Name = "Имя",
                              .Patronymic = "Отчество",
                              .Birth = static_cast<std::uint16_t>(1970 + i % 30),
                              .Address = "Адрес " + n,
                              .Speciality = static_cast<std::uint16_t>(i % 7 + 1),
                              .Group = "Г-" + std::to_string(i % 12),
                              .Enter = static_cast<std::uint16_t>(1990 + i % 20)}));
  }
  return out;
}

void WriteRegister(const std::string& path, const std::vector<StudentRec>& records,
                   const std::string& tail) {
  WriteFileBytes(path, RegisterBytes(records) + tail);
}

std::vector<StudentRec> ReadRegister(const std::string& path) {
  std::string bytes = ReadFileBytes(path);
  std::vector<StudentRec> out;
  // Stops before a piece shorter than a record: 230 bytes give two records and leave 2 bytes out.
  // A file that cannot be opened gives no records.
  for (std::size_t off = 0; off + RecordSize <= bytes.size(); off += RecordSize)
    out.push_back(RecordFromBytes(bytes, off));
  return out;
}
