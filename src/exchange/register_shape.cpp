/*
 * Judges by format faults whether the open file can be a register. FormatFault checks one record;
 * ReadPiece or ReadShape gathers its findings into a Shape, and LooksLikeRegister decides from
 * that. RegisterFile must be open beforehand, and its position is moved, so a caller has to seek
 * before its own reading.
 */
#include "exchange/register_shape.h"

#include <cstring>
#include <vector>

#include "exchange/locked_register.h"
#include "register/register_access.h"

namespace {

std::string LengthFault(const char* field, std::uint8_t len, std::size_t capacity) {
  // A full field is no fault: a capacity of 10 passes lengths 0 to 10 and reports 11.
  if (len <= capacity) return {};
  return "длина поля «" + std::string(field) + "» " + std::to_string(len) + " больше его ёмкости " +
         std::to_string(capacity);
}

}  // namespace

std::string FormatFault(const StudentRec& rec) {
  if (rec.Deleted > 1) return "байт удаления " + std::to_string(rec.Deleted) + ", а не 0 или 1";
  for (std::string fault :
       {LengthFault("Фамилия", rec.SecName.Len, sizeof rec.SecName.Chars),
        LengthFault("Имя", rec.Name.Len, sizeof rec.Name.Chars),
        LengthFault("Отчество", rec.Patronymic.Len, sizeof rec.Patronymic.Chars),
        LengthFault("Адрес", rec.Address.Len, sizeof rec.Address.Chars),
        LengthFault("Группа", rec.Group.Len, sizeof rec.Group.Chars)})
    if (!fault.empty()) return fault;
  for (int slot = 0; slot < SlotCount; ++slot) {
    if (rec.Marks[slot].Subject > SubjectCount)
      return "в ячейке оценок " + std::to_string(slot + 1) + " предмет " +
             std::to_string(rec.Marks[slot].Subject) + ", больше " + std::to_string(SubjectCount);
  }
  return {};
}

namespace {

// What the register's records show: the fault of the first, and how many of
// those read have one.
struct Shape {
  std::string First;
  std::uint64_t Faulty = 0, Read = 0;
};

// Too short for a record: the piece there, with the rest taken as zeros.
bool ReadPiece(std::uint64_t size, Shape& shape) {
  StudentRec piece;
  // The bytes the file lacks stay zero, and zeros pass each check of FormatFault, so only bytes
  // really read can raise a fault.
  std::memset(&piece, 0, sizeof piece);
  std::size_t got = 0;
  if (!FileRead(RegisterFile.File, &piece, static_cast<std::size_t>(size), got)) return false;
  shape.First = FormatFault(piece);
  return true;
}

bool ReadShape(std::uint64_t count, Shape& shape) {
  std::vector<StudentRec> block(count == 0 ? 0 : RecordsPerRead);
  while (shape.Read < count) {
    std::size_t want = count - shape.Read < RecordsPerRead ? count - shape.Read : RecordsPerRead;
    std::size_t whole = 0;
    if (!ReadRecords(block.data(), want, whole)) return false;
    for (std::size_t i = 0; i < whole; ++i) {
      std::string fault = FormatFault(block[i]);
      if (fault.empty()) continue;
      // Read still counts the blocks before this one, so the sum is the record's place in the
      // file, and only the very first record sets First.
      if (shape.Read + i == 0) shape.First = fault;
      ++shape.Faulty;
    }
    shape.Read += whole;
    // The file gave less than its size promised. Going on could loop for ever, as a read of no
    // records would not advance Read.
    if (whole < want) break;
  }
  return true;
}

}  // namespace

bool LooksLikeRegister(const std::string& path, bool force, CommandIo& io) {
  std::uint64_t size = 0;
  Shape shape;
  bool read = FileSize(RegisterFile.File, size) && SeekRecord(0);
  // The division drops a trailing piece; it is looked at only when there is no whole record.
  std::uint64_t count = size / RecordSize;
  if (read && count == 0 && size > 0) read = ReadPiece(size, shape);
  if (read) read = ReadShape(count, shape);
  if (!read) {
    io.Errors.push_back(ReadFailedMessage(path));
    return false;
  }
  std::string why;
  // A fault in the first record is enough alone; otherwise more than half must be faulty: 5 of 10
  // pass, 6 of 10 do not. An empty file passes, as 0 is not above 0.
  if (!shape.First.empty())
    why = "в первой записи " + shape.First;
  else if (2 * shape.Faulty > shape.Read)
    why = "ошибки формата в " + std::to_string(shape.Faulty) + " записях из " +
          std::to_string(shape.Read);
  // force overrides the verdict only; a failed read has already returned false above.
  if (why.empty() || force) return true;
  io.Errors.push_back("файл «" + path + "» не похож на файл базы: " + why +
                      "; если это всё же база, повторите команду с --force");
  return false;
}
