#pragma once
#include <string>
#include <vector>

#include "register/student_rec.h"
#include "support/harness.h"

// Key scripts for the add and delete commands from the main menu, and where
// their results show.

// The eight answers of the entry form, as typed (UTF-8).
struct FormAnswers {
  std::string SecName = {};
  std::string Name = {};
  std::string Patronymic = {};
  std::string Birth = {};
  std::string Address = {};
  std::string Speciality = {};
  std::string Group = {};
  std::string Enter = {};
};

// Иванов Иван Петрович: the form's answers and the record they make.
extern const FormAnswers IvanovAnswers;
StudentRec IvanovRecord(std::uint16_t number);

KeyScript& TypeForm(KeyScript& keys, const FormAnswers& a);
// Menu key 2, each form answered with a yes between them and a no after the
// last; then the pause key and 0.
KeyScript AddScript(const std::vector<FormAnswers>& forms);
// Menu key 3 and the number typed; then the pause key and 0.
KeyScript DeleteScript(const std::string& number);

// The first screen that shows the menu's pause prompt, and its row; null and
// 0 if none does.
const ScreenModel* PauseScreen(const RunResult& r, int& row);
// The rows from..to of the pause screen, ending with the pause prompt's row.
std::vector<std::string> RowsBeforePause(const RunResult& r, int from);
// The line the command wrote last before the pause.
std::string LineBeforePause(const RunResult& r);
