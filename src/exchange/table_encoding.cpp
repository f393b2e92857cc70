#include "exchange/table_encoding.h"

#include <algorithm>
#include <cstdint>

#include "exchange/csv_cells.h"

#include "text/cp1251.h"
#include "text/cp866.h"
#include "text/utf16.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsCyrillicLetter(char32_t c) {
  return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}

bool IsUpper(char32_t c) {
  return (c >= 0x0410 && c <= 0x042F) || c == 0x0401 || (c >= 'A' && c <= 'Z');
}

// How often a letter stands in Russian text, per thousand letters: a word
// read in the wrong code page is made of rare letters.
int Weight(char32_t c) {
  static constexpr int lower[32] = {
      // а  б   в   г   д   е   ж  з   и   й   к   л   м   н   о    п
      80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 110, 28,
      // р с  т   у   ф  х   ц  ч   ш  щ  ъ  ы   ь   э  ю  я
      47, 55, 63, 26, 3, 10, 5, 14, 7, 4, 1, 19, 17, 3, 6, 20};
  if (c == 0x0401 || c == 0x0451) return lower[5];
  char32_t l = c <= 0x042F ? c + 0x20 : c;
  return lower[l - 0x0430];
}

// Signs that stand between words in Russian text whichever code page holds them.
bool IsSeparator(char32_t c) {
  if (c < 0x80) return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  switch (c) {
    case 0x00A0: case 0x00AB: case 0x00BB: case 0x00B0: case 0x2013: case 0x2014:
    case 0x2026: case 0x2116: case 0x2018: case 0x2019: case 0x201C: case 0x201D:
    case 0x201E:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each word of Cyrillic letters in one of the usual cases counts its
// letters' weights; a word with a character that is neither a letter nor a
// separator counts against.
namespace {

// What a byte is in a code page, as the weighing sees it.
struct ByteKind {
  bool Separator = false, Upper = false, Cyrillic = false, Bad = false;
  std::uint8_t Weight = 0;
};

// Looked up, not worked out: the weighing sees every byte of the file.
struct ByteKinds {
  ByteKind Of[256];
  explicit ByteKinds(bool cp866) {
    for (int byte = 0; byte < 256; ++byte) {
      char32_t c = static_cast<char32_t>(byte);
      if (byte >= 0x80) {
        if (cp866) {
          c = Cp866Glyph(static_cast<std::uint8_t>(byte));
        } else if (!Cp1251Char(static_cast<std::uint8_t>(byte), c)) {
          c = 0xFFFD;
        }
      }
      ByteKind& k = Of[byte];
      k.Separator = IsSeparator(c);
      k.Upper = IsUpper(c);
      k.Cyrillic = IsCyrillicLetter(c);
      k.Bad = !k.Cyrillic && c >= 0x80;
      k.Weight = k.Cyrillic ? static_cast<std::uint8_t>(Weight(c)) : 0;
    }
  }
};

const ByteKinds& KindsOf(bool cp866) {
  static const ByteKinds as866(true), as1251(false);
  return cp866 ? as866 : as1251;
}

}  // namespace

void RussianWords::Feed(std::string_view bytes) {
  const ByteKinds& kinds = KindsOf(Cp866);
  for (char b : bytes) {
    const ByteKind& k = kinds.Of[static_cast<std::uint8_t>(b)];
    if (k.Separator) {
      if (letters_ > 0) EndWord();
      continue;
    }
    if (letters_ == 0) firstUpper_ = k.Upper;
    ++letters_;
    uppers_ += k.Upper;
    cyrillic_ = cyrillic_ || k.Cyrillic;
    bad_ = bad_ || k.Bad;
    word_ += k.Weight;
  }
}

void RussianWords::EndWord() {
  if (cyrillic_ || bad_) {
    bool cased = uppers_ == 0 || uppers_ == letters_ || (uppers_ == 1 && firstUpper_);
    score_ += bad_ || !cased ? -50L * letters_ - 50 : word_;
  }
  word_ = 0;
  bad_ = cyrillic_ = firstUpper_ = false;
  letters_ = uppers_ = 0;
}

long RussianWords::Score() const {
  RussianWords ended = *this;
  ended.EndWord();
  return ended.score_;
}

void EightBitLetters::Feed(std::string_view bytes) {
  Nul = Nul || bytes.find('\0') != std::string_view::npos;
  as1251_.Feed(bytes);
  as866_.Feed(bytes);
}

TableEncoding EightBitLetters::Likely() const {
  long as1251 = as1251_.Score(), as866 = as866_.Score();
  // A clear winner reads as words at least twice as much as the other.
  if (as1251 > 0 && as1251 >= 2 * std::max(as866, 0L)) return TableEncoding::Cp1251;
  if (as866 > 0 && as866 >= 2 * std::max(as1251, 0L)) return TableEncoding::Cp866;
  return TableEncoding::Auto;
}

bool ParseTableEncoding(const std::string& name, TableEncoding& encoding) {
  std::string n = Lower(name);
  if (n == "utf-8" || n == "utf8") {
    encoding = TableEncoding::Utf8;
  } else if (n == "utf-16" || n == "utf16") {
    encoding = TableEncoding::Utf16;
  } else if (n == "cp1251" || n == "windows-1251") {
    encoding = TableEncoding::Cp1251;
  } else if (n == "cp866") {
    encoding = TableEncoding::Cp866;
  } else {
    return false;
  }
  return true;
}

const char* EncodingName(TableEncoding encoding) {
  switch (encoding) {
    case TableEncoding::Utf8:
      return "UTF-8";
    case TableEncoding::Utf16:
      return "UTF-16";
    case TableEncoding::Cp1251:
      return "Windows-1251";
    case TableEncoding::Cp866:
      return "CP866";
    case TableEncoding::Auto:
      break;
  }
  return "?";
}

TableEncoding LikelyEightBitEncoding(std::string_view file) {
  EightBitLetters letters;
  letters.Feed(file);
  return letters.Likely();
}

bool ReadTableText(std::string_view file, TableEncoding asked, TableText& table,
                   std::string& problem) {
  table = TableText{};
  const bool utf8Mark = file.starts_with("\xEF\xBB\xBF");
  const bool leMark = file.starts_with("\xFF\xFE"), beMark = file.starts_with("\xFE\xFF");
  TableEncoding as = asked;
  if (as == TableEncoding::Auto) {
    if (utf8Mark) {
      as = TableEncoding::Utf8;
    } else if (leMark || beMark) {
      as = TableEncoding::Utf16;
    } else if (file.find('\0') != std::string_view::npos) {
      problem = NulBytesProblem;
      return false;
    } else if (ValidUtf8(file)) {
      as = TableEncoding::Utf8;
    } else {
      as = LikelyEightBitEncoding(file);
      if (as == TableEncoding::Auto) {
        problem = UnclearEncodingProblem;
        return false;
      }
      table.Guessed = true;
    }
  }
  table.Read = as;
  switch (as) {
    case TableEncoding::Utf16: {
      if (!leMark && !beMark) {
        problem = "у файла в UTF-16 нет метки порядка байтов в начале";
        return false;
      }
      std::size_t badAt = 0;
      if (!Utf16ToUtf8(file.substr(2), beMark, table.Text, badAt)) {
        problem = "байт " + std::to_string(badAt + 2) + ": не UTF-16";
        return false;
      }
      return true;
    }
    case TableEncoding::Cp1251:
      table.Text = Cp1251ToUtf8(file);
      return true;
    case TableEncoding::Cp866:
      table.Text = file;
      table.Cp866 = true;
      return true;
    case TableEncoding::Utf8:
    case TableEncoding::Auto:
      break;
  }
  // Bytes that are not UTF-8 are reported line by line as the reader finds them.
  table.Text = utf8Mark ? file.substr(3) : file;
  return true;
}

std::string EncodingHint(std::string_view file) {
  if (file.find('\0') != std::string_view::npos)
    return "похоже на UTF-16 без метки порядка байтов: сохраните файл в UTF-8";
  switch (LikelyEightBitEncoding(file)) {
    case TableEncoding::Cp1251:
      return "похоже на Windows-1251: --encoding cp1251";
    case TableEncoding::Cp866:
      return "похоже на код 866: --encoding cp866";
    default:
      return "укажите кодировку: --encoding cp1251 или --encoding cp866";
  }
}
