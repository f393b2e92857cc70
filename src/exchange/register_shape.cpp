#include "exchange/register_shape.h"

#include <cstring>
#include <vector>

#include "exchange/locked_register.h"
#include "register/register_access.h"

namespace {

std::string LengthFault(const char* field, std::uint8_t len, std::size_t capacity) {
  if (len <= capacity) return {};
  return "длина поля «" + std::string(field) + "» " + std::to_string(len) + " больше его ёмкости " +
         std::to_string(capacity);
}

}  // namespace

std::string FormatFault(const StudentRec& rec) {
  if (rec.Deleted > 1) return "байт удаления " + std::to_string(rec.Deleted) + ", а не 0 или 1";
  for (std::string fault : {LengthFault("Фамилия", rec.SecName.Len, sizeof rec.SecName.Chars),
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

bool LooksLikeRegister(const std::string& path, bool force, CommandIo& io) {
  std::uint64_t size = 0;
  if (!FileSize(RegisterFile.File, size) || !SeekRecord(0)) {
    io.Errors.push_back(ReadFailedMessage(path));
    return false;
  }
  std::uint64_t count = size / RecordSize;
  std::string first;
  std::uint64_t faulty = 0, read = 0;
  if (count == 0 && size > 0) {
    // Too short for a record: the piece there, with the rest taken as zeros.
    StudentRec piece;
    std::memset(&piece, 0, sizeof piece);
    std::size_t got = 0;
    if (!FileRead(RegisterFile.File, &piece, static_cast<std::size_t>(size), got)) {
      io.Errors.push_back(ReadFailedMessage(path));
      return false;
    }
    first = FormatFault(piece);
  }
  std::vector<StudentRec> block(count == 0 ? 0 : RecordsPerRead);
  while (read < count) {
    std::size_t want = count - read < RecordsPerRead ? count - read : RecordsPerRead;
    std::size_t whole = 0;
    if (!ReadRecords(block.data(), want, whole)) {
      io.Errors.push_back(ReadFailedMessage(path));
      return false;
    }
    for (std::size_t i = 0; i < whole; ++i) {
      std::string fault = FormatFault(block[i]);
      if (fault.empty()) continue;
      if (read + i == 0) first = fault;
      ++faulty;
    }
    read += whole;
    if (whole < want) break;
  }
  std::string why;
  if (!first.empty())
    why = "в первой записи " + first;
  else if (2 * faulty > read)
    why = "ошибки формата в " + std::to_string(faulty) + " записях из " + std::to_string(read);
  if (why.empty() || force) return true;
  io.Errors.push_back("файл «" + path + "» не похож на файл базы: " + why +
                      "; если это всё же база, повторите команду с --force");
  return false;
}
