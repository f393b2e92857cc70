/*
 * Gives a test a directory of its own, runs the program or one dialogue in-process against a
 * scripted console, and turns the kept screens into text to compare. RunDialog and RunProgram both
 * bracket the run with StartConsole and StopConsole and pass the console's results on in a
 * RunResult. Row, ScreenText and LastLineBeforePause all read a screen through RawRow.
 */
#include "support/harness.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "console/console.h"
#include "menu/main_menu.h"
#include "support/utf8_paths.h"
#include "text/cp866.h"

TempDir::TempDir() {
  // A name no other test holds: create_directory makes it only if it is new.
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  // A name already taken leaves path_ empty and costs one of the 100 tries; other errors of
  // create_directory throw.
  for (int i = 0; i < 100 && path_.empty(); ++i) {
    std::filesystem::path p = base / ("qorvan-test-" + std::to_string(seed()));
    if (std::filesystem::create_directory(p)) path_ = p.string();
  }
  if (path_.empty()) throw std::runtime_error("no temporary directory");
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The directory is left before it is removed, as Windows does not remove a current directory.
  // The error_code overloads keep the destructor from throwing.
  std::filesystem::current_path(previous_, ec);
  // A test may have taken the owner's rights away, and without them the entries could not be
  // removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

RunResult RunDialog(const KeyScript& keys, const std::function<void()>& dialog) {
  ScriptedConsole console;
  console.Keys = keys.Codes;
  console.KeepScreens = true;
  StartConsole(console);
  dialog();
  StopConsole();
  RunResult r;
  // Copied before the move below empties console.Screens.
  r.Final = console.Screens.empty() ? ScreenModel{} : console.Screens.back();
  r.Screens = std::move(console.Screens);
  r.RanOut = console.RanOut;
  r.KeysUsed = console.Next;
  return r;
}

RunResult RunProgram(const KeyScript& keys, bool keepScreens) {
  ScriptedConsole console;
  console.Keys = keys.Codes;
  console.KeepScreens = keepScreens;
  StartConsole(console);
  MainMenu();
  // With keepScreens false no screen is kept up to here. Switching it on lets StopConsole's last
  // screen in, which back() needs.
  console.KeepScreens = true;
  StopConsole();
  RunResult r;
  r.Final = console.Screens.back();
  r.Screens = std::move(console.Screens);
  r.RanOut = console.RanOut;
  r.KeysUsed = console.Next;
  return r;
}

std::string RawRow(const ScreenModel& s, int row) {
  return std::string(reinterpret_cast<const char*>(s.Cells[row - 1]), ScreenCols);
}

std::string Row(const ScreenModel& s, int row) {
  std::string raw = RawRow(s, row);
  while (!raw.empty() && raw.back() == ' ') raw.pop_back();
  return Cp866ToUtf8(raw);
}

std::string LastLineBeforePause(const std::vector<ScreenModel>& screens) {
  for (const ScreenModel& s : screens)
    for (int row = 2; row <= ScreenRows; ++row)
      if (Row(s, row) == "Press any key to continue") {
        while (row > 1 && Row(s, row - 1).empty()) --row;
        // With the prompt in row 10, rows 9 and 8 blank and text in row 7, row stops at 8 and row
        // 7 is the answer.
        return Row(s, row - 1);
      }
  return "(no pause)";
}

std::string ScreenText(const ScreenModel& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= ScreenRows; ++r) rows.push_back(Row(s, r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += '\n';
    out += rows[i];
  }
  return out;
}

// A file that cannot be opened reads as empty; PathExists tells the two apart.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a dangling one counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(Utf8Path(path), ec));
}
