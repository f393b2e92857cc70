/*
 * Builds the key scripts that the add and delete tests feed to the program, and finds the results
 * by searching the recorded screens for the pause prompt. Both row readers rest on PauseScreen, so
 * they see the first pause of a run.
 */
#include "register/command_scripts.h"

#include <cstring>

#include "support/record_fixtures.h"

namespace {
const char* const PausePrompt = "Press any key to continue";
}

const FormAnswers IvanovAnswers{"Иванов", "Иван", "Петрович", "1980", "Москва", "7", "ЭК-11", "1998"};

StudentRec IvanovRecord(std::uint16_t number) {
  StudentRec rec = ExampleRecord();
  rec.Number = number;
  std::memset(rec.Marks, 0, sizeof rec.Marks);  // as the entry form leaves them
  return rec;
}

KeyScript& TypeForm(KeyScript& keys, const FormAnswers& a) {
  return keys.Line(a.SecName)
      .Line(a.Name)
      .Line(a.Patronymic)
      .Line(a.Birth)
      .Line(a.Address)
      .Line(a.Speciality)
      .Line(a.Group)
      .Line(a.Enter);
}

KeyScript AddScript(const std::vector<FormAnswers>& forms) {
  KeyScript keys;
  keys.Key('2');
  for (std::size_t i = 0; i < forms.size(); ++i) {
    TypeForm(keys, forms[i]);
    keys.Key(i + 1 < forms.size() ? 'y' : 'n');
  }
  return keys.Key(' ').Key('0');
}

KeyScript DeleteScript(const std::string& number) {
  return KeyScript().Key('3').Line(number).Key(' ').Key('0');
}

const ScreenModel* PauseScreen(const RunResult& r, int& row) {
  for (const ScreenModel& s : r.Screens)
    for (int i = 1; i <= ScreenRows; ++i)
      if (Row(s, i) == PausePrompt) {
        row = i;
        // The pointer leads into r.Screens, so r must outlive its use.
        return &s;
      }
  row = 0;
  return nullptr;
}

std::vector<std::string> RowsBeforePause(const RunResult& r, int from) {
  int row = 0;
  const ScreenModel* s = PauseScreen(r, row);
  std::vector<std::string> rows;
  if (s == nullptr) return rows;
  // A from greater than the prompt's row gives no rows; one equal to it gives the prompt alone.
  for (int i = from; i <= row; ++i) rows.push_back(Row(*s, i));
  return rows;
}

std::string LineBeforePause(const RunResult& r) {
  int row = 0;
  const ScreenModel* s = PauseScreen(r, row);
  // A prompt on row 1 has no line above it, so it too gives the substitute text.
  return s == nullptr || row < 2 ? std::string("(no pause)") : Row(*s, row - 1);
}
