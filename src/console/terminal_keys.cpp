#include "console/terminal_keys.h"

#include "text/cp866.h"

namespace {

void Special(KeyCodes& out, std::uint8_t second) {
  out.push_back(KeySpecial);
  out.push_back(second);
}

void Reset(KeyDecoder& d) {
  d.State = DecoderState::Ground;
  d.ParamCount = 0;
  d.Overlong = false;
  d.Due = 0;
  d.Char = Utf8Decoder{};
}

// The number of Esc [ n ~ (and of rxvt's variants ending in ^, $ or @):
// vt220 numbers, with rxvt's 7 and 8 for Home and End.
std::uint8_t TildeKey(int n) {
  static constexpr std::uint8_t keys[] = {0,         KeyHome,   KeyInsert, KeyDelete, KeyEnd,
                                          KeyPgUp,   KeyPgDn,   KeyHome,   KeyEnd,    0,
                                          0,         KeyF1,     KeyF1 + 1, KeyF1 + 2, KeyF1 + 3,
                                          KeyF1 + 4, 0,         KeyF1 + 5, KeyF1 + 6, KeyF1 + 7,
                                          KeyF1 + 8, KeyF1 + 9, 0,         KeyF11,    KeyF12};
  return n >= 0 && n < static_cast<int>(sizeof keys) ? keys[n] : 0;
}

// The final letter of Esc [ ... x and Esc O ... x.
std::uint8_t LetterKey(std::uint8_t f) {
  static constexpr char letters[] = "ABCDHFPQRS";
  static constexpr std::uint8_t keys[] = {KeyUp,  KeyDown, KeyRight,  KeyLeft,   KeyHome,
                                          KeyEnd, KeyF1,   KeyF1 + 1, KeyF1 + 2, KeyF1 + 3};
  for (std::size_t i = 0; i < sizeof keys; ++i) {
    if (static_cast<std::uint8_t>(letters[i]) == f) return keys[i];
  }
  return 0;
}

// The parameters of a key sequence are decimal numbers separated by ';'
// (the first the key, the second its modifiers, which are ignored). False
// for anything else, such as the private forms of mouse reports.
bool FirstNumber(const KeyDecoder& d, int& n) {
  if (d.Overlong) return false;
  n = 0;
  bool first = true;
  for (int i = 0; i < d.ParamCount; ++i) {
    std::uint8_t b = d.Params[i];
    if (b == ';') {
      first = false;
    } else if (b >= '0' && b <= '9') {
      if (first && n < 1000) n = n * 10 + (b - '0');
    } else {
      return false;
    }
  }
  return true;
}

void FinishCsi(const KeyDecoder& d, std::uint8_t final, KeyCodes& out) {
  int n = 0;
  if (!FirstNumber(d, n)) return;
  std::uint8_t key = 0;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    key = TildeKey(n);
  } else {
    key = LetterKey(final);
  }
  if (key != 0) Special(out, key);
}

// Esc O: cursor and function keys, and the keypad in application mode,
// whose keys are the characters on them.
void FinishSs3(const KeyDecoder& d, std::uint8_t final, KeyCodes& out) {
  int n = 0;
  if (!FirstNumber(d, n)) return;
  if (std::uint8_t key = LetterKey(final)) {
    Special(out, key);
  } else if (final == 'M') {
    out.push_back(KeyEnter);
  } else if (final >= 'j' && final <= 'y') {
    out.push_back(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
  } else if (final == 'X') {
    out.push_back('=');
  }
}

void Ground(KeyDecoder& d, std::uint8_t b, KeyCodes& out) {
  if (b == 0x1B) {
    d.State = DecoderState::Escape;
  } else if (b == '\r' || b == '\n') {
    out.push_back(KeyEnter);
  } else if (b == 0x7F || b == '\b') {
    out.push_back(KeyBackspace);
  } else if (b == 0) {
    // Ctrl+Space: it would read as the start of a special key.
  } else if (b < 0x80) {
    out.push_back(b);
  } else if (Utf8Feed(d.Char, b) == Utf8Step::More) {
    d.State = DecoderState::Utf8;
  }
  // Other bytes cannot start a UTF-8 character.
}

// Inside Esc [ or Esc O: parameters, then one final byte.
void Sequence(KeyDecoder& d, std::uint8_t b, KeyCodes& out) {
  if (b >= 0x30 && b <= 0x3F) {
    if (d.ParamCount < MaxSequenceParams) {
      d.Params[d.ParamCount++] = b;
    } else {
      d.Overlong = true;
    }
    return;
  }
  if (b >= 0x20 && b <= 0x7E) {
    if (d.State == DecoderState::Csi && b == 'M' && d.ParamCount == 0) {
      // A mouse report in the oldest form, which another program may have
      // left switched on: three bytes of any value follow, and are dropped.
      Reset(d);
      d.State = DecoderState::X10Mouse;
      d.Due = 3;
      return;
    }
    if (d.State == DecoderState::Csi) {
      FinishCsi(d, b, out);
    } else {
      FinishSs3(d, b, out);
    }
    Reset(d);
    return;
  }
  // A control byte or a non-ASCII byte cuts the sequence short; the byte
  // itself is a key of its own.
  Reset(d);
  Ground(d, b, out);
}

}  // namespace

void DecoderFeed(KeyDecoder& d, std::uint8_t b, KeyCodes& out) {
  switch (d.State) {
    case DecoderState::Ground:
      Ground(d, b, out);
      return;
    case DecoderState::Escape:
      if (b == '[') {
        d.State = DecoderState::Csi;
      } else if (b == 'O') {
        d.State = DecoderState::Ss3;
      } else {
        // Esc and a key at once is that key with Alt, which is ignored.
        Reset(d);
        Ground(d, b, out);
      }
      return;
    case DecoderState::Csi:
      if (b == '[' && d.ParamCount == 0) {  // Esc [ [ A..E: the Linux console's F1..F5
        d.State = DecoderState::LinuxFn;
        return;
      }
      Sequence(d, b, out);
      return;
    case DecoderState::Ss3:
      Sequence(d, b, out);
      return;
    case DecoderState::LinuxFn:
      if (b >= 0x20 && b <= 0x7E) {
        if (b >= 'A' && b <= 'E') Special(out, static_cast<std::uint8_t>(KeyF1 + b - 'A'));
        Reset(d);
      } else {
        Reset(d);
        Ground(d, b, out);
      }
      return;
    case DecoderState::Utf8:
      switch (Utf8Feed(d.Char, b)) {
        case Utf8Step::More:
          return;
        case Utf8Step::Done: {
          std::uint8_t code = 0;
          if (Cp866FromUnicode(d.Char.Char, code)) out.push_back(code);
          Reset(d);
          return;
        }
        case Utf8Step::Bad:
          // Malformed: the unfinished character is dropped, the byte starts afresh.
          Reset(d);
          Ground(d, b, out);
          return;
      }
      return;
    case DecoderState::X10Mouse:
      if (--d.Due == 0) Reset(d);
      return;
  }
}

void DecoderTimeout(KeyDecoder& d, KeyCodes& out) {
  if (d.State == DecoderState::Escape) out.push_back(KeyEsc);
  Reset(d);
}

bool DecoderPending(const KeyDecoder& d) {
  return d.State != DecoderState::Ground;
}

int EscapeDelayMs(const char* setting) {
  if (setting == nullptr || *setting == '\0') return DefaultEscapeDelayMs;
  int ms = 0;
  for (const char* p = setting; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return DefaultEscapeDelayMs;
    if (ms < 60000) ms = ms * 10 + (*p - '0');
  }
  return ms < 60000 ? ms : 60000;
}
