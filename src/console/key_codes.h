#pragma once
#include <cstdint>

// The program's key codes, the same from every console back end. A character
// key gives its code page 866 code; the keys below give fixed control codes;
// a special key gives KeySpecial and then one of the second codes, those of
// the classic PC keyboard.
inline constexpr std::uint8_t KeyBackspace = 8;
inline constexpr std::uint8_t KeyTab = 9;
inline constexpr std::uint8_t KeyEnter = 13;
inline constexpr std::uint8_t KeyEsc = 27;
inline constexpr std::uint8_t KeySpecial = 0;

// Second codes of the special keys.
inline constexpr std::uint8_t KeyF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t KeyF10 = 68;
inline constexpr std::uint8_t KeyF11 = 133;
inline constexpr std::uint8_t KeyF12 = 134;
inline constexpr std::uint8_t KeyHome = 71;
inline constexpr std::uint8_t KeyUp = 72;
inline constexpr std::uint8_t KeyPgUp = 73;
inline constexpr std::uint8_t KeyLeft = 75;
inline constexpr std::uint8_t KeyRight = 77;
inline constexpr std::uint8_t KeyEnd = 79;
inline constexpr std::uint8_t KeyDown = 80;
inline constexpr std::uint8_t KeyPgDn = 81;
inline constexpr std::uint8_t KeyInsert = 82;
inline constexpr std::uint8_t KeyDelete = 83;
