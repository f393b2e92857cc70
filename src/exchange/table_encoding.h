#pragma once
#include <string>
#include <string_view>

// The encodings in which offices save table files.
enum class TableEncoding {
  Auto,    // found from the file
  Utf8,    // with or without the byte-order mark
  Utf16,   // little- or big-endian, told by its byte-order mark
  Cp1251,  // Windows-1251
  Cp866,   // code page 866, the register's own
};

// "utf-8", "utf-16", "cp1251" (or "windows-1251"), "cp866", in any case;
// false for another name.
bool ParseTableEncoding(const std::string& name, TableEncoding& encoding);
// The name a message gives it: "UTF-8", "Windows-1251", ...
const char* EncodingName(TableEncoding encoding);

// A table file as the reader takes it: UTF-8 without a byte-order mark, or
// the bytes of code page 866 as they are.
struct TableText {
  std::string Text;
  bool Cp866 = false;
  TableEncoding Read = TableEncoding::Utf8;  // what the file was read as
  bool Guessed = false;                      // told by its letters, not by its mark or its bytes
};

// The file read in the encoding asked for or, for Auto, in the one it is
// in: a byte-order mark tells; else a file that is UTF-8 throughout is
// UTF-8; else the one of Windows-1251 and code page 866 in which far more
// of it reads as Russian words. False, with problem, when the file is no
// text in the encoding asked for, or when neither reading wins clearly.
bool ReadTableText(std::string_view file, TableEncoding asked, TableText& table,
                   std::string& problem);

// How much of a text in bytes that are not UTF-8 reads as Russian words in
// one of the code pages, fed a block at a time.
class RussianWords {
 public:
  explicit RussianWords(bool cp866) : Cp866(cp866) {}
  void Feed(std::string_view bytes);
  long Score() const;  // of what was fed

 private:
  void EndWord();
  bool Cp866;
  long score_ = 0, word_ = 0;
  bool bad_ = false, cyrillic_ = false, firstUpper_ = false;
  int letters_ = 0, uppers_ = 0;
};

// Windows-1251 and code page 866 weighed against each other over a file
// fed a block at a time.
class EightBitLetters {
 public:
  void Feed(std::string_view bytes);
  // The clear winner of what was fed, or Auto.
  TableEncoding Likely() const;
  bool Nul = false;  // a NUL byte was fed

 private:
  RussianWords as1251_{false}, as866_{true};
};

// The refusals of a file without a mark that is not UTF-8: it has NUL
// bytes, which no text has but UTF-16 has in every ASCII character; or
// neither code page reads clearly as Russian.
inline constexpr const char* NulBytesProblem =
    "в файле нулевые байты: похоже на UTF-16 без метки порядка байтов; сохраните его в UTF-8 "
    "или в UTF-16 с меткой";
inline constexpr const char* UnclearEncodingProblem =
    "файл не в UTF-8, и по его буквам не понять, Windows-1251 он или код 866; укажите "
    "--encoding cp1251 или --encoding cp866";

// The likelier of Windows-1251 and code page 866 for bytes that are not
// UTF-8, or Auto when neither wins clearly: for the hint of a refusal.
TableEncoding LikelyEightBitEncoding(std::string_view file);
// What a refusal of bytes that are not UTF-8 suggests: the encoding the
// file is likely in.
std::string EncodingHint(std::string_view file);
