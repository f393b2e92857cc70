#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "register/student_rec.h"

// Building student records and register files for tests. Texts are UTF-8 and
// stored as code page 866; bytes behind each text are zero.
struct RecordFields {
  std::uint16_t Number = 1;
  std::string SecName = {};
  std::string Name = {};
  std::string Patronymic = {};
  std::uint16_t Birth = 0;
  std::string Address = {};
  std::uint16_t Speciality = 0;
  std::string Group = {};
  std::uint16_t Enter = 0;
  std::uint8_t Deleted = 0;
};

// e.g. MakeRecord({.Number = 2, .SecName = "Петров", .Birth = 1981})
StudentRec MakeRecord(const RecordFields& f);
// Slot 1..10 gets the subject and the mark.
void SetSlot(StudentRec& rec, int slot, std::uint8_t subject, std::uint8_t mark);

// Иванов Иван Петрович, number 1, group ЭК-11: slot 9 holds subject 3
// without a mark, slot 10 subject 1 with 5; and its 114 bytes as the program
// writes them, written out by hand.
StudentRec ExampleRecord();
std::string ExampleRecordImage();

// The 114-byte image of a record, and back.
std::string RecordBytes(const StudentRec& rec);
StudentRec RecordFromBytes(const std::string& bytes, std::size_t offset = 0);
// The images of the records one after the other: a register's content.
std::string RegisterBytes(const std::vector<StudentRec>& records);

// Records numbered 1..count in file order, with distinct surnames
// ("Фамилия1", ...) and small varying numbers.
std::vector<StudentRec> NumberedRecords(std::size_t count);

// Writes the records as a register file, then the tail bytes (stray bytes of
// a cut-off write, say).
void WriteRegister(const std::string& path, const std::vector<StudentRec>& records,
                   const std::string& tail = {});
// The whole records of a register file in order; a trailing piece is left out.
std::vector<StudentRec> ReadRegister(const std::string& path);
