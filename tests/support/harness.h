#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "support/scripted_console.h"

// A fresh temporary directory as the current directory for one test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

struct RunResult {
  std::vector<ScreenModel> Screens;  // as ScriptedConsole keeps them
  ScreenModel Final;                 // after the program ended
  bool RanOut = false;               // the program asked for more keys than the script had
  std::size_t KeysUsed = 0;
};

// Runs the whole program from the main menu on the key script, in-process.
RunResult RunProgram(const KeyScript& keys, bool keepScreens = true);
// Runs any dialogue function on the console, for tests below the menu.
RunResult RunDialog(const KeyScript& keys, const std::function<void()>& dialog);

// A row as UTF-8, blanks at its end removed; rows count from 1.
std::string Row(const ScreenModel& s, int row);
// All 80 cells of a row as code page 866 bytes.
std::string RawRow(const ScreenModel& s, int row);
// The last line with text above the first screen's pause prompt of the main
// menu ("(no pause)" when no screen shows it): what the command said last.
std::string LastLineBeforePause(const std::vector<ScreenModel>& screens);
// The whole screen as UTF-8 rows joined by '\n', trailing blank rows dropped.
std::string ScreenText(const ScreenModel& s);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
