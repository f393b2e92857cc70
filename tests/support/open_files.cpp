#include "support/open_files.h"

#ifdef _WIN32
// Wine counts no handles of a process, so on Windows the count is that of
// the file system back end's own files (src/platform/windows/windows_file_system.cpp).
std::size_t WindowsOpenFiles();

std::size_t OpenFileCount() { return WindowsOpenFiles(); }
#else
#include <filesystem>

std::size_t OpenFileCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}
#endif
