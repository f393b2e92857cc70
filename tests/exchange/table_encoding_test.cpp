/*
 * Checks how the bytes of a table file become text: by a byte-order mark, by being valid UTF-8, or
 * by a guess from the letters between Windows-1251 and code page 866. One short Russian table is
 * encoded in several ways and read back, and the refusals are compared with their full messages.
 * The last tests go through the import command, where the encoding and separator that were chosen
 * decide how the header is read and what the user is told about it.
 */
#include "exchange/table_encoding.h"

#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "exchange/import_csv.h"
#include "text/cp1251.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace {

// The letter Ш is absent. In code page 866 it is byte 0x98, the one byte Windows-1251 leaves
// without a character, and a test below reads this text's 866 bytes as Windows-1251.
const std::string Sheet =
    "Фамилия;Имя;Группа\r\nИванов;Иван;ЭК-11\r\nЁлкина;Анна;ЭК-11\r\nЩукин;Юрий;ЭК-12\r\n";

std::string Cp1251(const std::string& utf8) {
  return Utf8ToCp1251(utf8);
}

// UTF-16 with its byte-order mark, of text that has no character beyond U+FFFF.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  std::size_t pos = 0;
  char32_t c = 0;
  while (pos < utf8.size()) {
    DecodeUtf8(utf8, pos, c);
    // Ф is U+0424, so it is written 04 24 with the high byte first and 24 04 with the low byte
    // first. A character beyond U+FFFF would need a surrogate pair, and these two bytes would cut
    // it short.
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST(TableEncoding, AMarkOrTheBytesTellOrTheLettersDecide) {
  struct Case {
    const char* What;
    std::string File;
    TableEncoding Read;
    bool Guessed;
    // Most cases encode the whole sheet and leave this default; the one-word cases give their own
    // text.
    std::string Text = Sheet;  // as read, in UTF-8
  };
  const Case cases[] = {
      {"UTF-8", Sheet, TableEncoding::Utf8, false},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + Sheet, TableEncoding::Utf8, false},
      {"UTF-16 LE", Utf16(Sheet, false), TableEncoding::Utf16, false},
      {"UTF-16 BE", Utf16(Sheet, true), TableEncoding::Utf16, false},
      {"Windows-1251", Cp1251(Sheet), TableEncoding::Cp1251, true},
      {"code page 866", Utf8ToCp866(Sheet), TableEncoding::Cp866, true},
      // One word is enough, in capitals or not.
      {"one word in Windows-1251", Cp1251("ФАМИЛИЯ\r\n"), TableEncoding::Cp1251, true,
       "ФАМИЛИЯ\r\n"},
      {"one word in code page 866", Utf8ToCp866("Фамилия\r\n"), TableEncoding::Cp866, true,
       "Фамилия\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TableText table;
    std::string problem;
    ASSERT_TRUE(ReadTableText(c.File, TableEncoding::Auto, table, problem)) << problem;
    EXPECT_EQ(table.Read, c.Read);
    // Only a choice between the two single-byte encodings is a guess. UTF-8 and a byte-order mark
    // settle the matter by themselves.
    EXPECT_EQ(table.Guessed, c.Guessed);
    EXPECT_EQ(table.Cp866, c.Read == TableEncoding::Cp866);
    // Text in code page 866 is handed on in its own bytes with the Cp866 flag set, while the other
    // encodings arrive as UTF-8. Whoever uses the table has to look at the flag first. A leading
    // mark is not part of the text.
    EXPECT_EQ(table.Text, table.Cp866 ? Utf8ToCp866(c.Text) : c.Text);
  }
}

TEST(TableEncoding, RefusesWhatItCannotTellOrRead) {
  struct Case {
    const char* What;
    std::string File;
    TableEncoding Asked;
    std::string Problem;
  };
  // Strings that contain zero bytes are given with their length, since a plain literal would end
  // at the first zero. The byte numbers in the messages count from 0 and include the mark: in the
  // five-byte file the byte at 4 has no partner, and in the last case the unit at 2 is D800,
  // followed by an ordinary letter instead of its second half.
  const Case cases[] = {
      // Box drawing in one reading, Serbian letters and signs in the other.
      {"neither reads as Russian", "\xB0\xB1\xB2;\x80\x81\x82\r\n", TableEncoding::Auto,
       "файл не в UTF-8, и по его буквам не понять, Windows-1251 он или код 866; укажите "
       "--encoding cp1251 или --encoding cp866"},
      {"UTF-16 without its mark", std::string("\x24\x04;\x00", 4), TableEncoding::Auto,
       "в файле нулевые байты: похоже на UTF-16 без метки порядка байтов; сохраните его в UTF-8 "
       "или в UTF-16 с меткой"},
      {"UTF-16 asked for, no mark", "Фамилия", TableEncoding::Utf16,
       "у файла в UTF-16 нет метки порядка байтов в начале"},
      {"UTF-16 of an odd length", std::string("\xFF\xFE\x24\x04\x30", 5), TableEncoding::Auto,
       "байт 4: не UTF-16"},
      {"a lone surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), TableEncoding::Auto,
       "байт 2: не UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TableText table;
    std::string problem;
    EXPECT_FALSE(ReadTableText(c.File, c.Asked, table, problem));
    EXPECT_EQ(problem, c.Problem);
  }
}

TEST(TableEncoding, AnEncodingAskedForIsTakenAsItIs) {
  TableText table;
  std::string problem;
  // Windows-1251 text read as code page 866 is not refused: the header shows it.
  ASSERT_TRUE(ReadTableText(Cp1251(Sheet), TableEncoding::Cp866, table, problem));
  EXPECT_TRUE(table.Cp866);
  // Nothing was guessed, because the caller named the encoding.
  EXPECT_FALSE(table.Guessed);
  ASSERT_TRUE(ReadTableText(Utf8ToCp866(Sheet), TableEncoding::Cp1251, table, problem));
  EXPECT_EQ(table.Read, TableEncoding::Cp1251);
  // Reading succeeds although the letters are wrong; a wrong choice is not an error at this level.
  EXPECT_NE(table.Text, Sheet);
}

TEST(Cp1251, EveryByteButOneHasItsCharacterAndBack) {
  int without = 0;
  for (int b = 0; b < 256; ++b) {
    char32_t c = 0;
    if (!Cp1251Char(static_cast<std::uint8_t>(b), c)) {
      // A byte without a character is counted instead of failing the test, and the exact count is
      // checked after the loop.
      ++without;
      continue;
    }
    std::uint8_t back = 0;
    ASSERT_TRUE(Cp1251FromUnicode(c, back)) << b;
    EXPECT_EQ(back, b);
  }
  EXPECT_EQ(without, 1);  // 0x98
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9"), "АяЁё№");
  // A character that Windows-1251 does not have becomes a question mark.
  EXPECT_EQ(Utf8ToCp1251("Ёж ☺"), "\xA8\xE6 ?");
}

// The header as read shows a wrong encoding or separator, and says what to give.
TEST(TableEncoding, ARefusedHeaderIsShownAsItWasRead) {
  struct Case {
    const char* What;
    std::string File;
    char Separator;
    std::string Messages;
  };
  // The first file's encoding was guessed, so the messages open by naming it; the second is plain
  // UTF-8 and gets no such line. In the second, splitting at commas leaves the whole header as one
  // cell. The tab is shown as an arrow in the line that repeats the header, so that it can be
  // seen.
  const Case cases[] = {
      {"letters told by their look", Cp1251("Фамилия;Оценка\r\nИванов;5\r\n"), 0,
       "файл «new.csv» прочитан в кодировке Windows-1251 (другую задаёт --encoding)\n"
       "строка 1: неизвестный столбец «Оценка»\n"
       "строка заголовка в кодировке Windows-1251 читается так: «Фамилия;Оценка»\n"
       "если буквы в ней не те, укажите кодировку файла: --encoding utf-8, utf-16, cp1251 или "
       "cp866\n"},
      {"tabs split at commas", "Фамилия\tИмя\r\nИванов\tИван\r\n", ',',
       "строка 1: неизвестный столбец «Фамилия\tИмя»\n"
       "строка заголовка в кодировке UTF-8 читается так: «Фамилия→Имя»\n"
       "в ней есть табуляция: если ячейки разделяет он, укажите --separator $'\\t'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    InMemoryFiles fs;
    fs.Memory.At(Reg) = "";
    fs.Memory.At("new.csv") = c.File;
    CommandIo io;
    EXPECT_EQ(ImportRegister({.Input = "new.csv", .Separator = c.Separator}, io), ExitProblems);
    // The list of the column names is the header check's own.
    std::erase_if(io.Errors, [](const std::string& m) { return m.starts_with("названия столбцов:"); });
    EXPECT_EQ(Messages(io),
              c.Messages + "в файле «new.csv» есть ошибки; в базу ничего не добавлено\n");
  }
}

TEST(TableEncoding, TheSeparatorIsFoundFromTheHeader) {
  for (const char* sep : {",", ";", "\t"}) {
    SCOPED_TRACE(sep);
    InMemoryFiles fs;
    fs.Memory.At(Reg) = "";
    fs.Memory.At("new.csv") = std::string("Фамилия") + sep + "Имя\r\nИванов" + sep + "Иван\r\n";
    CommandIo io;
    // No separator is passed, so success means that both columns were recognised. A wrong split
    // would leave one unknown column name.
    EXPECT_EQ(ImportRegister({.Input = "new.csv"}, io), ExitOk) << Messages(io);
  }
}

}  // namespace
