#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "exchange/csv_writer.h"
#include "exchange/export_csv.h"
#include "exchange/formula_guard.h"
#include "register/student_rec.h"
#include "text/cp1251.h"
#include "text/cp866.h"

// The bytes each stored byte is written as: its screen glyph in UTF-8, so
// that a text keeps every byte, the byte itself in code page 866, or the
// glyph in Windows-1251, "?" where that has none.
struct CellBytes {
  struct Bytes {
    char Chars[3];
    std::uint8_t Size;
  };
  std::array<Bytes, 256> Of{};
  enum Encoding { Utf8, Cp866, Cp1251 };
  explicit CellBytes(Encoding encoding);
};

// The bytes of the encoding that options ask for.
const CellBytes& CellBytesFor(const ExportOptions& options);

// Rows written straight into the file's bytes; a row is never longer than
// Room, which Begin makes sure of. Each cell is followed by the separator,
// which End turns into the line end.
struct RowWriter {
  static constexpr std::size_t Room = 1024;
  const ExportOptions& Options;
  std::string& Out;
  const CellBytes& Written;
  // Whether a stored byte as written holds a byte that makes a cell quoted:
  // the quoting rule taken once per byte, not once per cell.
  bool Quotes[256];
  // Whether a text that starts with the stored byte gets the apostrophe.
  bool Guards[256];
  std::size_t Length = 0;  // of Out that holds rows
  char* P = nullptr;

  RowWriter(const ExportOptions& options, std::string& out)
      : Options(options), Out(out), Written(CellBytesFor(options)) {
    for (int b = 0; b < 256; ++b) {
      const CellBytes::Bytes& w = Written.Of[b];
      Quotes[b] = CsvCellNeedsQuotes(std::string_view(w.Chars, w.Size), options.Separator);
      Guards[b] = !options.Raw && StartsLikeFormula(std::string_view(w.Chars, w.Size),
                                                    options.Cp866 || options.Cp1251);
    }
  }

  void Begin() {
    if (Out.size() - Length < Room) Out.resize(std::max(Out.size() * 2, Length + Room));
    P = Out.data() + Length;
  }
  // A name of the program (UTF-8) in the file's encoding.
  void PutName(const std::string& utf8) {
    std::string cell = Options.Cp866    ? Utf8ToCp866(utf8)
                       : Options.Cp1251 ? Utf8ToCp1251(utf8)
                                        : utf8;
    P = WriteCsvCell(P, cell, Options.Separator);
    *P++ = Options.Separator;
  }
  // Most texts need no quotation marks: written at once, and written again
  // quoted when one of their bytes calls for it.
  void PutText(const std::uint8_t* chars, std::size_t len) {
    char* start = P;
    bool quote = false;
    if (len > 0 && Guards[chars[0]]) *P++ = FormulaGuard;
    for (std::size_t i = 0; i < len; ++i) {
      std::uint8_t b = chars[i];
      std::memcpy(P, &Written.Of[b], 4);  // the size rides along, overwritten next
      P += Written.Of[b].Size;
      quote |= Quotes[b];
    }
    if (quote) {
      char cell[1 + MaxTextLength * sizeof(CellBytes::Bytes::Chars)];
      std::size_t size = static_cast<std::size_t>(P - start);
      std::memcpy(cell, start, size);
      P = WriteQuotedCsvCell(start, std::string_view(cell, size));
    }
    *P++ = Options.Separator;
  }
  // Digits, which no separator can be: never quoted.
  void PutNumber(unsigned n) {
    char digits[8];
    char* d = digits + sizeof digits;
    do {
      *--d = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    std::size_t size = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(P, d, size);
    P += size;
    *P++ = Options.Separator;
  }
  void PutEmpty() { *P++ = Options.Separator; }
  void End() {
    P[-1] = '\r';
    *P++ = '\n';
    Length = static_cast<std::size_t>(P - Out.data());
  }
};
