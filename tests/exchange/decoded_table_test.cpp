// UTF-16 and Windows-1251 tables are decoded a block at a time: a character
// cut by the end of a block comes whole, and a file that is no UTF-16 is
// named by its byte.
#include "exchange/decoded_table.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/import_csv.h"
#include "exchange_fixture.h"
#include "text/cp1251.h"

namespace {

// UTF-16 of ASCII text and of the few other characters used here.
std::string Utf16(const std::u16string& text, bool big) {
  std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out.push_back(big ? hi : lo);
    out.push_back(big ? lo : hi);
  }
  return out;
}

std::string ReadAll(const std::string& path, TableEncoding encoding, DecodedTable& table) {
  EXPECT_TRUE(table.Open(path, encoding)) << table.Problem;
  std::string text, piece(1000, '\0');
  std::size_t got = 0;
  while (table.Read(piece.data(), piece.size(), got) && got > 0) text.append(piece, 0, got);
  table.Close();
  return text;
}

TEST(DecodedTable, ACharacterAcrossTwoBlocksComesWhole) {
  InMemoryFiles fs;
  // The emoji's two units: the first ends the first block of 1 MB behind the mark.
  std::u16string text(((1u << 20) - 2) / 2, u'a');
  text += u"\U0001F600Жz";
  const std::string want = std::string(text.size() - 4, 'a') + "\U0001F600Жz";
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    fs.Memory.At("t.csv") = Utf16(text, big);
    DecodedTable table;
    EXPECT_EQ(ReadAll("t.csv", TableEncoding::Utf16, table), want);
    EXPECT_EQ(table.Problem, "");
    EXPECT_EQ(table.Start, want.substr(0, 64u << 10));

    // A last byte without its pair, and a file without the mark.
    fs.Memory.At("t.csv") += "x";
    DecodedTable cut;
    ReadAll("t.csv", TableEncoding::Utf16, cut);
    EXPECT_EQ(cut.Problem,
              "байт " + std::to_string(fs.Memory.At("t.csv").size() - 1) + ": не UTF-16");
  }
  fs.Memory.At("t.csv") = "ab";
  DecodedTable unmarked;
  EXPECT_FALSE(unmarked.Open("t.csv", TableEncoding::Utf16));
  EXPECT_EQ(unmarked.Problem, "у файла в UTF-16 нет метки порядка байтов в начале");
  unmarked.Close();

  fs.Memory.At("w.csv") = std::string(3u << 20, '\xC6');  // Ж
  DecodedTable cp1251;
  EXPECT_EQ(ReadAll("w.csv", TableEncoding::Cp1251, cp1251), Cp1251ToUtf8(fs.Memory.At("w.csv")));
}

// A UTF-16 table of many blocks imports as its UTF-8 form does.
TEST(DecodedTable, AUtf16TableImportsAsItsUtf8Form) {
  InMemoryFiles fs;
  std::u16string text = u"Фамилия,Имя,Отчество,Информатика\r\n";
  std::string utf8 = "Фамилия,Имя,Отчество,Информатика\r\n";
  for (int i = 0; i < 40000; ++i) {
    std::string n = std::to_string(i);
    text += u"Ж";
    text.append(n.begin(), n.end());
    text += u",Ёлочка,Константинович,5\r\n";
    utf8.append("Ж").append(n).append(",Ёлочка,Константинович,5\r\n");
  }
  fs.Memory.At("u16.csv") = Utf16(text, false);
  fs.Memory.At("u8.csv") = utf8;
  ASSERT_GT(fs.Memory.At("u16.csv").size(), 2u << 20);
  for (const char* file : {"u8.csv", "u16.csv"}) {
    ImportOptions options;
    options.RegisterPath = std::string(file) + ".dat";
    options.Input = file;
    options.New = true;
    CommandIo io;
    ASSERT_EQ(ImportRegister(options, io), ExitOk) << file << "\n" << Messages(io);
  }
  EXPECT_EQ(fs.Memory.At("u16.csv.dat"), fs.Memory.At("u8.csv.dat"));
}

}  // namespace
