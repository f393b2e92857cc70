#pragma once
#include <cstdint>

#include "console/key_codes.h"
#include "console/terminal_keys.h"  // KeyCodes

// Turns one key record of the Windows console into the program's key codes,
// the same codes the terminal's key decoder gives for the same key. It knows
// no Windows header: the fields of the record come as plain numbers.
struct WindowsKey {
  bool Down;                  // key-down; key-up records give nothing but Alt's (below)
  std::uint16_t RepeatCount;  // a held key: the codes that many times
  std::uint16_t VirtualKey;   // Windows' virtual-key code
  char16_t Char;              // the typed character, 0 for none
};

// Appends the codes of the key to out.
void WindowsKeyCodes(const WindowsKey& key, KeyCodes& out);
