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

// The likelier of Windows-1251 and code page 866 for bytes that are not
// UTF-8, or Auto when neither wins clearly: for the hint of a refusal.
TableEncoding LikelyEightBitEncoding(std::string_view file);
// What a refusal of bytes that are not UTF-8 suggests: the encoding the
// file is likely in.
std::string EncodingHint(std::string_view file);
