#include "console/windows_keys.h"

#include "text/cp866.h"

namespace {

// Windows' virtual-key codes of the keys that are decoded by key, not by character.
constexpr std::uint16_t VkBack = 0x08;
constexpr std::uint16_t VkReturn = 0x0D;
constexpr std::uint16_t VkEscape = 0x1B;
constexpr std::uint16_t VkMenu = 0x12;  // Alt
constexpr std::uint16_t VkPrior = 0x21;
constexpr std::uint16_t VkNext = 0x22;
constexpr std::uint16_t VkEnd = 0x23;
constexpr std::uint16_t VkHome = 0x24;
constexpr std::uint16_t VkLeft = 0x25;
constexpr std::uint16_t VkUp = 0x26;
constexpr std::uint16_t VkRight = 0x27;
constexpr std::uint16_t VkDown = 0x28;
constexpr std::uint16_t VkInsert = 0x2D;
constexpr std::uint16_t VkDelete = 0x2E;
constexpr std::uint16_t VkF1 = 0x70;
constexpr std::uint16_t VkF10 = 0x79;
constexpr std::uint16_t VkF11 = 0x7A;
constexpr std::uint16_t VkF12 = 0x7B;

// The second code of a special key, 0 for any other key.
std::uint8_t SpecialKey(std::uint16_t vk) {
  if (vk >= VkF1 && vk <= VkF10) return static_cast<std::uint8_t>(KeyF1 + (vk - VkF1));
  switch (vk) {
    case VkF11: return KeyF11;
    case VkF12: return KeyF12;
    case VkHome: return KeyHome;
    case VkUp: return KeyUp;
    case VkPrior: return KeyPgUp;
    case VkLeft: return KeyLeft;
    case VkRight: return KeyRight;
    case VkEnd: return KeyEnd;
    case VkDown: return KeyDown;
    case VkNext: return KeyPgDn;
    case VkInsert: return KeyInsert;
    case VkDelete: return KeyDelete;
    default: return 0;
  }
}

// The codes of one press. Enter, Backspace and Esc go by key, since the
// console may give Esc with no character; everything else by its character,
// since letters of another keyboard layout may come with no key code.
void OnePress(const WindowsKey& key, KeyCodes& out) {
  if (std::uint8_t special = SpecialKey(key.VirtualKey)) {
    out.push_back(KeySpecial);
    out.push_back(special);
    return;
  }
  switch (key.VirtualKey) {
    case VkReturn: out.push_back(KeyEnter); return;
    case VkBack: out.push_back(KeyBackspace); return;
    case VkEscape: out.push_back(KeyEsc); return;
    default: break;
  }
  char16_t ch = key.Char;
  // As from a terminal: Ctrl+J is Enter, Del is Backspace, a 0 is dropped
  // (it would start a special key), other control characters are keys.
  if (ch == 10) {
    out.push_back(KeyEnter);
  } else if (ch == 127) {
    out.push_back(KeyBackspace);
  } else if (ch > 0 && ch < 128) {
    out.push_back(static_cast<std::uint8_t>(ch));
  } else if (std::uint8_t code = 0; ch >= 128 && Cp866FromUnicode(ch, code)) {
    out.push_back(code);
  }
}

}  // namespace

void WindowsKeyCodes(const WindowsKey& key, KeyCodes& out) {
  // A character typed as Alt and its code on the keypad comes with the
  // release of Alt; every other release gives nothing.
  if (!key.Down && !(key.VirtualKey == VkMenu && key.Char != 0)) return;
  // A record always stands for at least one press.
  int presses = key.RepeatCount > 0 ? key.RepeatCount : 1;
  for (int i = 0; i < presses; ++i) OnePress(key, out);
}
