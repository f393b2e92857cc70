/*
 * Escapes text for HTML pages and CSS strings. Register texts go through a table of ready glyphs,
 * one entry per code page 866 byte, which is itself filled by AppendHtml, so both routes escape
 * alike.
 */
#include "exchange/html_text.h"

#include <array>

#include "text/cp866.h"

namespace {

const char* Reference(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

// Each byte's glyph, escaped, made once: reports write many texts.
struct EscapedGlyphs {
  struct Glyph {
    // The longest reference, &quot;, takes six bytes. Size gives the length, because string::copy
    // adds no terminator.
    char Bytes[7];
    std::uint8_t Size;
  };
  std::array<Glyph, 256> Of{};
  EscapedGlyphs() {
    for (int b = 0; b < 256; ++b) {
      std::string glyph, escaped;
      AppendUtf8(glyph, Cp866Glyph(static_cast<std::uint8_t>(b)));
      AppendHtml(escaped, glyph);
      Of[b].Size = static_cast<std::uint8_t>(escaped.size());
      escaped.copy(Of[b].Bytes, escaped.size());
    }
  }
};

}  // namespace

// Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all 0x80 or above
// and match no reference.
void AppendHtml(std::string& out, const std::string& utf8) {
  for (char c : utf8) {
    if (const char* r = Reference(c))
      out += r;
    else
      out += c;
  }
}

void AppendHtmlText(std::string& out, const Text& cp866) {
  static const EscapedGlyphs glyphs;
  for (char c : cp866) {
    // Without the cast, a signed char from 0x80 up would be a negative index.
    const EscapedGlyphs::Glyph& g = glyphs.Of[static_cast<std::uint8_t>(c)];
    out.append(g.Bytes, g.Size);
  }
}

std::string HtmlText(const Text& cp866) {
  std::string out;
  AppendHtmlText(out, cp866);
  return out;
}

std::string CssString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    auto b = static_cast<unsigned char>(c);
    // Quote, backslash, angle brackets and controls as hexadecimal escapes.
    if (c == '"' || c == '\\' || c == '<' || c == '>' || b < 0x20 || b == 0x7F) {
      static const char digits[] = "0123456789abcdef";
      out += '\\';
      out += digits[b >> 4];
      out += digits[b & 15];
      // The space ends the escape; without it a quote followed by a would read as \22a, one longer
      // code.
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + "\"";
}
