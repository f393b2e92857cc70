/*
 * Turns UTF-8 text into key codes, one for each code page 866 byte.
 */
#include "support/scripted_console.h"

#include "text/cp866.h"

KeyScript& KeyScript::Type(const std::string& utf8) {
  for (char c : Utf8ToCp866(utf8)) Codes.push_back(static_cast<std::uint8_t>(c));
  return *this;
}
