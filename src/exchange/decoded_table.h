#pragma once
#include <cstddef>
#include <string>

#include "exchange/table_encoding.h"
#include "os/file_layer.h"
#include "text/utf8.h"

// A table file as the reader takes it (UTF-8, or code page 866 as it is),
// read a block at a time so that it is never held whole, decoded or not:
// UTF-16 (with its byte-order mark) and Windows-1251 are turned into UTF-8,
// UTF-8 and code page 866 pass as they are. Auto passes the file as UTF-8
// while it is UTF-8 and stops at the first block that is not.
class DecodedTable {
 public:
  // False, with Problem or with the file's failure, when the file cannot be
  // opened or a UTF-16 file has no mark.
  bool Open(const std::string& path, TableEncoding encoding);
  // As a CsvSource: count bytes of text, fewer only at the end; false when
  // the read failed, the bytes are no UTF-16 (then Problem says where) or,
  // for Auto, are not UTF-8 (then NotUtf8).
  bool Read(char* into, std::size_t count, std::size_t& got);
  // For Auto, after the reader stopped early: reads the rest to see whether
  // it is UTF-8 too; false when the read failed.
  bool CheckRest();
  bool Close();

  std::string Problem;
  std::string Start;  // the first of the text as decoded, for a refused header
  // Auto only: a byte that is not UTF-8 or a NUL byte, which no text has,
  // came before the file's mark of UTF-8 or without one.
  bool NotUtf8 = false;

 private:
  bool Decode();
  bool Pass(char* into, std::size_t count, std::size_t& got);
  FileHandle file_;
  TableEncoding encoding_ = TableEncoding::Utf16;
  bool bigEndian_ = false;
  bool end_ = false;
  bool checked_ = false;      // Auto, until a mark of UTF-8 tells
  Utf8Decoder utf8_;
  std::uint64_t offset_ = 0;  // of carry_'s first byte in the file
  std::string raw_, carry_, text_;
  std::size_t taken_ = 0;  // of text_ already given
};
