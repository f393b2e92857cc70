/*
 * Decodes and re-encodes the message character by character; the loop relies on DecodeUtf8 moving
 * pos even when it fails.
 */
#include "cli/message_line.h"

#include "text/cp866.h"
#include "text/utf8.h"

std::string MessageLine(const std::string& message) {
  std::string line = "qorvan: ";
  line.reserve(line.size() + message.size() + 1);
  for (std::size_t pos = 0; pos < message.size();) {
    char32_t ch = 0;
    if (!DecodeUtf8(message, pos, ch) || ch < 0x20 || ch == 0x7F) ch = 0xFFFD;
    AppendUtf8(line, ch);
  }
  return line + "\n";
}
