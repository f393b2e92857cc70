#include "support/record_fixtures.h"

#include <cstring>

#include "console/cp866.h"
#include "support/harness.h"

StudentRec MakeRecord(const RecordFields& f) {
  StudentRec rec;
  std::memset(&rec, 0, sizeof rec);
  rec.Deleted = f.Deleted;
  rec.Number = f.Number;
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

void SetSlot(StudentRec& rec, int slot, std::uint8_t subject, std::uint8_t mark) {
  rec.Marks[slot - 1].Subject = subject;
  rec.Marks[slot - 1].Mark = mark;
}

std::string RecordBytes(const StudentRec& rec) {
  return std::string(reinterpret_cast<const char*>(&rec), RecordSize);
}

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
  std::string bytes;
  bytes.reserve(records.size() * RecordSize + tail.size());
  for (const StudentRec& rec : records) bytes += RecordBytes(rec);
  bytes += tail;
  WriteFileBytes(path, bytes);
}

std::vector<StudentRec> ReadRegister(const std::string& path) {
  std::string bytes = ReadFileBytes(path);
  std::vector<StudentRec> out;
  for (std::size_t off = 0; off + RecordSize <= bytes.size(); off += RecordSize)
    out.push_back(RecordFromBytes(bytes, off));
  return out;
}
