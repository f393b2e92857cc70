#include "register/student_rec.h"

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "register/command_scripts.h"
#include "support/record_fixtures.h"

namespace {

std::string FromHex(const char* hex) {
  std::string out;
  unsigned value = 0;
  int digits = 0;
  for (const char* p = hex; *p != '\0'; ++p) {
    char c = *p;
    if (c == ' ') continue;
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
    if (++digits == 2) {
      out.push_back(static_cast<char>(value));
      value = 0;
      digits = 0;
    }
  }
  return out;
}

// The record of Иванов Иван Петрович as the program writes it.
const char* const IvanovHex =
    "00 01 00 06 88 A2 A0 AD AE A2 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 04 88 A2 A0 AD 00 00 00"
    "00 00 00 08 8F A5 E2 E0 AE A2 A8 E7 00 00 00 00"
    "00 00 00 BC 07 06 8C AE E1 AA A2 A0 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07"
    "00 05 9D 8A 2D 31 31 00 00 00 00 00 CE 07 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03"
    "05 01";

StudentRec Ivanov() {
  StudentRec rec = IvanovRecord(1);
  SetSlot(rec, 9, 3, 0);
  SetSlot(rec, 10, 1, 5);
  return rec;
}

TEST(RecordFormat, ExampleRecordIsItsExact114Bytes) {
  std::string expected = FromHex(IvanovHex);
  ASSERT_EQ(expected.size(), RecordSize);
  EXPECT_EQ(RecordBytes(Ivanov()), expected);
  // And the image decodes to the same fields.
  StudentRec back = RecordFromBytes(expected);
  EXPECT_EQ(+back.Number, 1);
  EXPECT_EQ(+back.Birth, 1980);
  EXPECT_EQ(+back.Enter, 1998);
  EXPECT_EQ(FieldValue(back.Group), Utf8ToCp866("ЭК-11"));
  EXPECT_EQ(+back.Marks[9].Subject, 1);
  EXPECT_EQ(+back.Marks[9].Mark, 5);
}

TEST(RecordFormat, FullAndEmptyTexts) {
  StudentRec rec = MakeRecord({.SecName = "Абвгдеёжзийклмнопрст", .Name = ""});
  std::string bytes = RecordBytes(rec);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[3]), 20);
  EXPECT_EQ(bytes.substr(4, 20), Utf8ToCp866("Абвгдеёжзийклмнопрст"));
  // Name's length byte follows the 20 characters at once; its capacity bytes are zero.
  EXPECT_EQ(bytes.substr(24, 11), std::string(11, '\0'));
  EXPECT_EQ(FieldValue(rec.Name), "");

  // Text longer than the capacity keeps its first characters.
  SetField(rec.Name, Utf8ToCp866("Александрина"));
  EXPECT_EQ(FieldValue(rec.Name), Utf8ToCp866("Александри"));
}

TEST(RecordFormat, LengthAboveCapacityCountsAsCapacity) {
  StudentRec rec = MakeRecord({.Name = "Иван"});
  rec.Name.Len = 200;
  EXPECT_EQ(FieldValue(rec.Name).size(), 10u);
  EXPECT_EQ(FieldValue(rec.Name).substr(0, 4), Utf8ToCp866("Иван"));
}

}  // namespace
