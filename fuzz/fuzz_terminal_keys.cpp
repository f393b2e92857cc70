// The terminal's key decoder on arbitrary byte streams. A byte 0xFF of the
// input (never part of UTF-8) stands for the escape delay running out.
// Whatever comes, the codes must be well formed: a 0 only as the first of a
// special key's two codes, Esc only when the delay ran out after it, no
// line feed or DEL, and nothing pending after the delay. A stream of valid
// UTF-8 without Esc and without pauses must give its characters' codes.
#include <cstdint>
#include <optional>
#include <vector>

#include "check.h"
#include "console/terminal_keys.h"
#include "text/cp866.h"

namespace {

constexpr std::uint8_t Pause = 0xFF;

bool IsSecondCode(std::uint8_t c) {
  return (c >= KeyF1 && c <= KeyF1 + 9) || c == KeyF11 || c == KeyF12 || c == KeyHome ||
         c == KeyUp || c == KeyPgUp || c == KeyLeft || c == KeyRight || c == KeyEnd ||
         c == KeyDown || c == KeyPgDn || c == KeyInsert || c == KeyDelete;
}

// The characters of strict UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF); none if the bytes are not that.
std::optional<std::vector<char32_t>> Utf8Chars(const std::uint8_t* p, std::size_t n) {
  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < n;) {
    std::uint8_t b = p[i];
    std::size_t len = b < 0x80                 ? 1
                      : b >= 0xC2 && b <= 0xDF ? 2
                      : b >= 0xE0 && b <= 0xEF ? 3
                      : b >= 0xF0 && b <= 0xF4 ? 4
                                               : 0;
    if (len == 0 || i + len > n) return std::nullopt;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    chars.push_back(c);
    i += len;
  }
  return chars;
}

// What typing the characters gives.
KeyCodes Typed(const std::vector<char32_t>& chars) {
  KeyCodes codes;
  for (char32_t c : chars) {
    std::uint8_t code = 0;
    if (c == 10 || c == 13) {
      codes.push_back(13);
    } else if (c == 8 || c == 127) {
      codes.push_back(8);
    } else if (c > 0 && c < 32) {
      codes.push_back(static_cast<std::uint8_t>(c));
    } else if (c != 0 && Cp866FromUnicode(c, code)) {
      codes.push_back(code);
    }
  }
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder d;
  KeyCodes all;
  bool plain = true;  // no Esc, no pause
  for (std::size_t i = 0; i < size; ++i) {
    KeyCodes out;
    if (data[i] == Pause) {
      bool escape = d.State == DecoderState::Escape;
      DecoderTimeout(d, out);
      FUZZ_CHECK(!DecoderPending(d), "still pending after the delay");
      FUZZ_CHECK(out == (escape ? KeyCodes{27} : KeyCodes{}),
                 "the delay after byte %zu gave %zu codes", i, out.size());
      plain = false;
    } else {
      plain = plain && data[i] != 27;
      DecoderFeed(d, data[i], out);
      FUZZ_CHECK(out.size() <= 2, "byte %zu gave %zu codes", i, out.size());
      for (std::size_t k = 0; k < out.size(); ++k) {
        std::uint8_t c = out[k];
        FUZZ_CHECK(c != 27 && c != 10 && c != 127, "byte %zu gave the code %u", i, c);
        if (c == 0) {
          FUZZ_CHECK(k + 1 < out.size() && IsSecondCode(out[k + 1]),
                     "byte %zu: a 0 without its key", i);
          ++k;
        }
      }
    }
    FUZZ_CHECK(d.ParamCount <= MaxSequenceParams, "%u parameters kept", d.ParamCount);
    all.insert(all.end(), out.begin(), out.end());
  }
  DecoderTimeout(d, all);
  FUZZ_CHECK(!DecoderPending(d), "still pending at the end");

  if (plain) {
    if (auto chars = Utf8Chars(data, size)) {
      FUZZ_CHECK(all == Typed(*chars), "the text of %zu characters gave other codes",
                 chars->size());
    }
  }
  return 0;
}
