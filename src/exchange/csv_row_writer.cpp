/*
 * Builds one table per encoding that maps each of the 256 stored bytes to the bytes written for
 * it. The tables are constants of the program, so the references CellBytesFor returns stay good
 * while it runs.
 */
#include "exchange/csv_row_writer.h"

CellBytes::CellBytes(Encoding encoding) {
  for (int b = 0; b < 256; ++b) {
    std::string s;
    std::uint8_t in1251 = '?';
    if (encoding == Cp866) {
      s += static_cast<char>(b);
    } else if (encoding == Utf8) {
      AppendUtf8(s, Cp866Glyph(static_cast<std::uint8_t>(b)));
    } else {
      Cp1251FromUnicode(Cp866Glyph(static_cast<std::uint8_t>(b)), in1251);
      s += static_cast<char>(in1251);
    }
    Of[b].Size = static_cast<std::uint8_t>(s.size());
    // Three Chars are enough, as code page 866 has no character beyond U+FFFF.
    std::memcpy(Of[b].Chars, s.data(), s.size());
  }
}

namespace {

const CellBytes utf8Bytes(CellBytes::Utf8);
const CellBytes cp866Bytes(CellBytes::Cp866);
const CellBytes cp1251Bytes(CellBytes::Cp1251);

}  // namespace

const CellBytes& CellBytesFor(const ExportOptions& options) {
  return options.Cp866 ? cp866Bytes : options.Cp1251 ? cp1251Bytes : utf8Bytes;
}
