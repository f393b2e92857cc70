#include "register/student_rec.h"

#include <gtest/gtest.h>

#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

TEST(RecordFormat, ExampleRecordIsItsExact114Bytes) {
  std::string expected = ExampleRecordImage();
  ASSERT_EQ(expected.size(), RecordSize);
  EXPECT_EQ(RecordBytes(ExampleRecord()), expected);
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
