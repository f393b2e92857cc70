#pragma once
#include <cstdint>
#include <string>

// A record read straight from its 114-byte image by the offsets of the file
// format, apart from the program's StudentRec, to check its readers by.
struct ImageModel {
  const std::uint8_t* Bytes;  // 114 of them

  std::uint16_t Word(std::size_t at) const {
    return static_cast<std::uint16_t>(Bytes[at] | (Bytes[at + 1] << 8));
  }
  // A length byte above the capacity counts as the capacity.
  std::string TextAt(std::size_t at, std::size_t capacity) const {
    std::size_t len = Bytes[at] > capacity ? capacity : Bytes[at];
    return std::string(reinterpret_cast<const char*>(Bytes) + at + 1, len);
  }
  // A blank stands for the initial of an empty field.
  char InitialAt(std::size_t at) const {
    return Bytes[at] == 0 ? ' ' : static_cast<char>(Bytes[at + 1]);
  }

  bool Live() const { return Bytes[0] == 0; }
  std::uint16_t Number() const { return Word(1); }
  std::string SecName() const { return TextAt(3, 20); }
  std::string Name() const { return TextAt(24, 10); }
  char NameInitial() const { return InitialAt(24); }
  std::string Patronymic() const { return TextAt(35, 15); }
  char PatronymicInitial() const { return InitialAt(35); }
  std::uint16_t Birth() const { return Word(51); }
  std::string Address() const { return TextAt(53, 25); }
  std::uint16_t Speciality() const { return Word(79); }
  std::string Group() const { return TextAt(81, 10); }
  std::uint16_t Enter() const { return Word(92); }
  std::uint8_t Mark(int slot) const { return Bytes[94 + 2 * (slot - 1)]; }
  std::uint8_t Subject(int slot) const { return Bytes[95 + 2 * (slot - 1)]; }
};

// Left-aligned in exactly w characters.
inline std::string Fit(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}
