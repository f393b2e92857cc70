// Every writer of a record on an arbitrary 114-byte image: the table row, the
// card, the marks list and the student heading, to the screen and into a
// file, against the image read by the offsets of the file format. Nothing
// outside the record and the subject catalogue may be read.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "card/print_card.h"
#include "card/print_marks.h"
#include "card/print_student_line.h"
#include "check.h"
#include "console/console.h"
#include "listing/show_table.h"
#include "record_model.h"
#include "register/register_access.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"
#include "text/cp866.h"

namespace {

const std::string CrLf = "\r\n";

std::string ScreenRow(const ScreenModel& s, int row) {
  return std::string(reinterpret_cast<const char*>(s.Cells[row - 1]), ScreenCols);
}

std::string ExpectedRow(const ImageModel& m) {
  const std::string bar = "\xB3 ";
  std::string name = m.SecName() + ' ' + m.NameInitial() + '.' + m.PatronymicInitial() + '.';
  return Fit(std::to_string(m.Number()), 5) + bar + Fit(name, 24) + bar + Fit(m.Group(), 7) + bar +
         Fit(std::to_string(m.Speciality()), 14) + bar + Fit(std::to_string(m.Enter()), 4);
}

using Lines = std::vector<std::string>;

// In a file every line ends with CR LF (a CR LF inside a value from a
// register written elsewhere stays as it is).
std::string FileText(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + CrLf;
  return text;
}

Lines ExpectedCard(const ImageModel& m) {
  static const std::string labels[] = {
      Utf8ToCp866("Запись номер:    "), Utf8ToCp866("Фамилия:         "),
      Utf8ToCp866("Имя:             "), Utf8ToCp866("Отчество:        "),
      Utf8ToCp866("Год рождения:    "), Utf8ToCp866("Адрес:           "),
      Utf8ToCp866("Специальность:   "), Utf8ToCp866("Группа:          "),
      Utf8ToCp866("Год поступления: ")};
  const std::string values[] = {std::to_string(m.Number()),
                                m.SecName(),
                                m.Name(),
                                m.Patronymic(),
                                std::to_string(m.Birth()),
                                m.Address(),
                                std::to_string(m.Speciality()),
                                m.Group(),
                                std::to_string(m.Enter())};
  Lines card;
  for (int i = 0; i < 9; ++i) card.push_back(labels[i] + values[i]);
  card.emplace_back();
  return card;
}

// Slots in slot order; an empty slot, and one whose subject is outside the
// catalogue, give no line.
Lines ExpectedMarks(const ImageModel& m) {
  static const std::string notRated = Utf8ToCp866(": не аттестован");
  Lines list;
  for (int slot = 1; slot <= SlotCount; ++slot) {
    std::uint8_t subject = m.Subject(slot);
    if (subject == 0 || subject > SubjectCount) continue;
    list.push_back(Subjects[subject] +
                   (m.Mark(slot) == 0 ? notRated : ": " + std::to_string(m.Mark(slot))));
  }
  return list;
}

Lines ExpectedHeading(const ImageModel& m) {
  return {m.SecName() + ' ' + m.NameInitial() + '.' + m.PatronymicInitial() + ". " + m.Group()};
}

// What a writer puts into a file.
template <typename Writer>
std::string IntoFile(Writer write) {
  MemoryFileSystem fs;
  UseFiles use(fs);
  FileHandle f;
  FUZZ_CHECK(FileOpen("out.txt", OpenMode::CreateTruncate, f), "no file");
  TextSink sink = FileSink(f);
  write(sink);
  SinkClose(sink);
  FUZZ_CHECK(!TakeSinkFailure(sink), "the file sink failed");
  return fs.At("out.txt");
}

// The same lines on the screen, each on a row of its own from row 1 (every
// line fits one row), every byte a cell.
template <typename Writer>
void CheckOnScreen(const Lines& lines, Writer write, const char* what) {
  ClearScreen();
  TextSink sink = ScreenSink();
  write(sink);
  const ScreenModel& s = Screen();
  int row = 1;
  for (const std::string& line : lines) {
    FUZZ_CHECK(ScreenRow(s, row) == Fit(line, ScreenCols), "%s: row %d", what, row);
    ++row;
  }
  FUZZ_CHECK(s.Col == 1 && s.Row == row, "%s: the cursor at %d,%d, not row %d", what, s.Col, s.Row,
             row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < RecordSize) return 0;
  // The record in a block of its own, so that any read beyond it is caught.
  auto* image = new std::uint8_t[RecordSize];
  std::memcpy(image, data, RecordSize);
  StudentRec rec;
  std::memcpy(&rec, image, RecordSize);
  ImageModel m{image};

  ScriptedConsole console;
  console.KeepScreens = false;
  StartConsole(console);

  // The table: its head, then the row of a live record only.
  StudentRec* saved = RecordArray;
  RecordArray = reinterpret_cast<StudentRec*>(image);
  RecordCount = 1;
  ClearScreen();
  ShowTable();
  RecordArray = saved;
  RecordCount = 0;
  const ScreenModel& s = Screen();
  std::string row = ScreenRow(s, 3);
  std::string expected = m.Live() ? Fit(ExpectedRow(m), ScreenCols) : std::string(ScreenCols, ' ');
  FUZZ_CHECK(row == expected, "the table row");
  FUZZ_CHECK(s.Col == 1 && s.Row == (m.Live() ? 5 : 4), "the table ends at %d,%d", s.Col, s.Row);

  Lines card = ExpectedCard(m);
  Lines marks = ExpectedMarks(m);
  Lines heading = ExpectedHeading(m);
  auto printCard = [&rec](TextSink& sink) { PrintCard(sink, rec); };
  auto printMarks = [&rec](TextSink& sink) { PrintMarks(sink, rec.Marks); };
  auto printHeading = [&rec](TextSink& sink) { PrintStudentLine(sink, rec); };
  FUZZ_CHECK(IntoFile(printCard) == FileText(card), "the card in a file");
  FUZZ_CHECK(IntoFile(printMarks) == FileText(marks), "the marks list in a file");
  FUZZ_CHECK(IntoFile(printHeading) == FileText(heading), "the heading in a file");
  CheckOnScreen(card, printCard, "the card");
  CheckOnScreen(marks, printMarks, "the marks list");
  CheckOnScreen(heading, printHeading, "the heading");

  StopConsole();
  delete[] image;
  return 0;
}
