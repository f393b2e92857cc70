#pragma once
#include <filesystem>
#include <string>

// The tests name files in UTF-8, as the program does. std::filesystem would
// read a narrow name in the ANSI code page on Windows, so names pass through these.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
// With '/' between folders on every system.
inline std::string Utf8Name(const std::filesystem::path& path) {
  std::u8string s = path.generic_u8string();
  return std::string(s.begin(), s.end());
}
