// A register exported, imported into an empty register and exported again
// gives the same file, whatever the options.
#include <gtest/gtest.h>

#include <cstring>

#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "exchange_fixture.h"
#include "support/record_fixtures.h"

namespace {

// Every field at its capacity, empty fields, Ё and ё, the bytes 0 to 31 and
// the upper half, texts that start as a formula would, all ten subjects and
// some without a slot, marks in slots the marks dialogue would not use.
std::vector<StudentRec> Register() {
  // The surname fills 20 characters, and the name and group 10 each. 65535 is the largest value
  // two bytes hold.
  StudentRec full = MakeRecord({.Number = 1,
                                .SecName = "Абвгдеёжзийклмнопрст",
                                .Name = "ЁЖЗИЙКЛМНО",
                                .Patronymic = "Константинович,",
                                .Birth = 65535,
                                .Address = "г. Москва; ул. \"Мира\", 10",
                                .Speciality = 65535,
                                .Group = "Э\"К-11ёЁ│┼",
                                .Enter = 0});
  // Subject 1 goes into the last slot and each further subject one slot lower. Import gives the
  // same layout, so this record needs no correction in the final comparison.
  for (int k = 1; k <= SubjectCount; ++k)
    SetSlot(full, SlotCount + 1 - k, static_cast<std::uint8_t>(k),
            static_cast<std::uint8_t>(k + 5));
  StudentRec empty = MakeRecord({.Number = 2, .SecName = "Я"});
  StudentRec glyphs = MakeRecord({.Number = 3, .Birth = 1999, .Speciality = 7, .Enter = 2017});
  std::string low;
  // The 32 low bytes are spread over three fields: 20 in the surname, 10 in the name and the last
  // two in the group.
  for (int b = 0; b < 32; ++b) low.push_back(static_cast<char>(b));
  SetField(glyphs.SecName, low.substr(0, 20));
  SetField(glyphs.Name, low.substr(20, 10));
  SetField(glyphs.Group, low.substr(30));
  SetField(glyphs.Patronymic, std::string("\x7F\xB0\xDB\xF0\xF1\xFE\xFF \" ", 9));
  // An address of two blanks must not come back empty.
  SetField(glyphs.Address, std::string("  ", 2));
  // Mark 0 is a mark and must not be lost as if the slot were empty. Both slots are ones that
  // import will not choose, so these marks move.
  SetSlot(glyphs, 1, 5, 0);
  SetSlot(glyphs, 4, 2, 15);
  StudentRec plain = ExampleRecord();
  plain.Number = 4;
  StudentRec formulas = MakeRecord({.Number = 5,
                                    .SecName = "=1+1",
                                    .Name = "+7",
                                    .Patronymic = "-x",
                                    .Address = "=HYPERLINK(\"http://x\";\"y\")",
                                    .Group = "@A1"});
  // Texts with an apostrophe of their own, one of them before a formula sign, have to come back
  // with neither more nor fewer of them.
  StudentRec quotes = MakeRecord({.Number = 6, .SecName = "'=A1", .Name = "''", .Group = "'x"});
  SetField(quotes.Patronymic, "\x09tab");
  // The bytes of a line break inside a field must not split the row of the table.
  SetField(quotes.Address, "\x0D\x0A\x1A");
  // The numbers run from 1 to 6 in order, the same numbers import gives in an empty register.
  // Another order, or a gap, would make the second file differ from the first.
  return {full, empty, glyphs, plain, formulas, quotes};
}

TEST(RoundTrip, ExportImportExportGivesTheSameFile) {
  // 48 combinations in all, each with a file system of its own.
  for (bool raw : {false, true})
    for (bool cp866 : {false, true}) {
      for (char separator : {',', ';', '\t'}) {
        for (bool bom : {false, true}) {
          for (bool deleted : {false, true}) {
            SCOPED_TRACE(std::string(raw ? "raw " : "") + (cp866 ? "cp866" : "utf-8") +
                         " separator " + std::to_string(separator) + (bom ? " bom" : "") +
                         (deleted ? " deleted" : ""));
            InMemoryFiles fs;
            fs.Memory.At("from.dat") = RegisterBytes(Register());
            ExportOptions out;
            out.RegisterPath = "from.dat";
            out.Output = "first.csv";
            out.Separator = separator;
            out.Bom = bom;
            out.Cp866 = cp866;
            out.Deleted = deleted;
            out.Raw = raw;
            CommandIo io;
            ASSERT_EQ(ExportRegister(out, io), ExitOk) << Messages(io);

            ImportOptions in;
            in.RegisterPath = "to.dat";
            in.Input = "first.csv";
            in.New = true;
            // The encoding is named, so the result does not hang on a guess from the letters.
            in.Encoding = cp866 ? TableEncoding::Cp866 : TableEncoding::Utf8;
            in.Raw = raw;
            // Only the tab is named; for a comma or semicolon the import has to find the separator
            // itself.
            in.Separator = separator == '\t' ? '\t' : 0;
            ASSERT_EQ(ImportRegister(in, io), ExitOk) << Messages(io);
            // The same io served the export before, so the exact match also shows that an export
            // into a file prints nothing here.
            EXPECT_EQ(io.Out, "добавлено записей: 6, номера с 1 по 6\n");

            out.RegisterPath = "to.dat";
            out.Output = "second.csv";
            ASSERT_EQ(ExportRegister(out, io), ExitOk) << Messages(io);
            EXPECT_EQ(fs.Memory.At("second.csv"), fs.Memory.At("first.csv"));
            // The same records, their marks in the slots the marks dialogue gives.
            std::vector<StudentRec> want = Register();
            // The third record had subject 5 in slot 1 and subject 2 in slot 4. Import fills slots
            // from 10 down in order of subject, so subject 2 lands in slot 10 and subject 5 in
            // slot 9.
            std::memset(want[2].Marks, 0, sizeof want[2].Marks);
            SetSlot(want[2], 10, 2, 15);
            SetSlot(want[2], 9, 5, 0);
            EXPECT_EQ(fs.Memory.At("to.dat"), RegisterBytes(want));
          }
        }
      }
    }
}

}  // namespace
