#pragma once
#include <cstddef>
#include <string>

#include "exchange/table_encoding.h"
#include "os/file_layer.h"

// A table file in UTF-16 (with its byte-order mark) or Windows-1251 turned
// into UTF-8 as it is read, a block at a time, so that it is never held
// whole, decoded or not.
class DecodedTable {
 public:
  // False, with Problem or with the file's failure, when the file cannot be
  // opened or a UTF-16 file has no mark.
  bool Open(const std::string& path, TableEncoding encoding);
  // As a CsvSource: count bytes of UTF-8, fewer only at the end; false when
  // the read failed or the bytes are no UTF-16 (then Problem says where).
  bool Read(char* into, std::size_t count, std::size_t& got);
  bool Close();

  std::string Problem;
  std::string Start;  // the first of the text as decoded, for a refused header

 private:
  bool Decode();
  FileHandle file_;
  TableEncoding encoding_ = TableEncoding::Utf16;
  bool bigEndian_ = false;
  bool end_ = false;
  std::uint64_t offset_ = 0;  // of carry_'s first byte in the file
  std::string raw_, carry_, text_;
  std::size_t taken_ = 0;  // of text_ already given
};
