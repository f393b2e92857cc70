#include "exchange/decoded_table.h"

#include <algorithm>
#include <cstring>

#include "text/cp1251.h"
#include "text/utf16.h"

namespace {

constexpr std::size_t Block = 1u << 20;
constexpr std::size_t StartBytes = 64u << 10;

// False at a byte that is not UTF-8 after the ones d has taken, or at a NUL
// byte. Runs of ASCII and two-byte characters (all of Cyrillic) are taken
// without the decoder: this check sees every byte of the table.
bool StillUtf8(Utf8Decoder& d, const char* p, std::size_t n) {
  constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
  std::size_t i = 0;
  while (i < n) {
    if (d.Due == 0) {
      std::uint64_t v;
      if (n - i >= 8 && (std::memcpy(&v, p + i, 8), ((v | ((v - Ones) & ~v)) & Highs) == 0)) {
        i += 8;  // eight ASCII bytes, none of them NUL
        continue;
      }
      auto b = static_cast<std::uint8_t>(p[i]);
      if (b != 0 && b < 0x80) {
        ++i;
        continue;
      }
      if (b >= 0xC2 && b <= 0xDF && i + 1 < n &&
          (static_cast<std::uint8_t>(p[i + 1]) & 0xC0) == 0x80) {
        i += 2;
        continue;
      }
    }
    auto b = static_cast<std::uint8_t>(p[i]);
    if (b == 0 || Utf8Feed(d, b) == Utf8Step::Bad) return false;
    ++i;
  }
  return true;
}

}  // namespace

bool DecodedTable::Open(const std::string& path, TableEncoding encoding) {
  encoding_ = encoding;
  checked_ = encoding == TableEncoding::Auto;
  if (!FileOpenPath(path, OpenMode::ReadOnly, file_)) return false;
  if (encoding_ != TableEncoding::Utf16) return true;
  char mark[2] = {};
  std::size_t got = 0;
  if (!FileRead(file_, mark, 2, got)) return false;
  bigEndian_ = got == 2 && mark[0] == '\xFE' && mark[1] == '\xFF';
  if (got < 2 || (!bigEndian_ && !(mark[0] == '\xFF' && mark[1] == '\xFE'))) {
    Problem = "у файла в UTF-16 нет метки порядка байтов в начале";
    return false;
  }
  offset_ = 2;
  return true;
}

// The next block of the file behind what is left of the last one.
bool DecodedTable::Decode() {
  raw_.assign(carry_);
  raw_.resize(carry_.size() + Block);
  std::size_t got = 0;
  if (!FileRead(file_, raw_.data() + carry_.size(), Block, got)) return false;
  raw_.resize(carry_.size() + got);
  end_ = got < Block;
  std::size_t whole = raw_.size();
  if (encoding_ == TableEncoding::Utf16 && !end_) {
    // A unit cut in two, or a high surrogate whose pair is still to come,
    // waits for the next block.
    whole -= whole % 2;
    if (whole >= 2) {
      auto hi = static_cast<std::uint8_t>(raw_[whole - (bigEndian_ ? 2 : 1)]);
      if (hi >= 0xD8 && hi <= 0xDB) whole -= 2;
    }
  }
  std::string_view part(raw_.data(), whole);
  text_.erase(0, taken_);
  taken_ = 0;
  if (encoding_ == TableEncoding::Utf16) {
    std::string utf8;
    std::size_t badAt = 0;
    if (!Utf16ToUtf8(part, bigEndian_, utf8, badAt)) {
      Problem = "байт " + std::to_string(offset_ + badAt) + ": не UTF-16";
      return false;
    }
    text_ += utf8;
  } else {
    text_ += Cp1251ToUtf8(part);
  }
  if (Start.size() < StartBytes) Start.append(text_, 0, StartBytes - Start.size());
  carry_.assign(raw_, whole, std::string::npos);
  offset_ += whole;
  return true;
}

// UTF-8 and code page 866 straight from the file into the reader's buffer.
bool DecodedTable::Pass(char* into, std::size_t count, std::size_t& got) {
  got = 0;
  if (end_) return true;
  if (!FileRead(file_, into, count, got)) return false;
  end_ = got < count;
  if (Start.size() < StartBytes) Start.append(into, std::min(got, StartBytes - Start.size()));
  if (checked_ && offset_ == 0 && Start.starts_with("\xEF\xBB\xBF")) checked_ = false;
  offset_ += got;
  if (!checked_) return true;
  NotUtf8 = !StillUtf8(utf8_, into, got) || (end_ && utf8_.Due > 0);
  if (NotUtf8) checked_ = false;
  return !NotUtf8;
}

bool DecodedTable::CheckRest() {
  std::string block(checked_ && !end_ ? Block : 0, '\0');
  std::size_t got = 0;
  while (checked_ && !end_)
    if (!Pass(block.data(), block.size(), got)) return NotUtf8;
  return true;
}

bool DecodedTable::Read(char* into, std::size_t count, std::size_t& got) {
  if (encoding_ == TableEncoding::Utf8 || encoding_ == TableEncoding::Cp866 ||
      encoding_ == TableEncoding::Auto)
    return Pass(into, count, got);
  got = 0;
  while (got < count) {
    if (taken_ == text_.size()) {
      if (end_ || !Decode()) return Problem.empty() && end_;
      continue;
    }
    std::size_t n = std::min(count - got, text_.size() - taken_);
    std::memcpy(into + got, text_.data() + taken_, n);
    taken_ += n;
    got += n;
  }
  return true;
}

bool DecodedTable::Close() {
  return FileClose(file_);
}
