/*
 * Checks the list, show and export commands on a small in-memory register by comparing their
 * output with what the full-screen program displays. List rows are cut into cells and matched
 * against the cells of the table row, and the output of show is matched against a screen onto
 * which the card and marks are printed. The comparisons drop padding and trailing blanks, because
 * the two forms lay out the same values differently. Export is checked only for which records it
 * writes and in what order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "card/print_card.h"
#include "card/print_marks.h"
#include "cli/command_outcome.h"
#include "cli/run_command_line.h"
#include "console/text_sink.h"
#include "register/table_row.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace {

// A line end at the very end of the text adds no empty entry, while blank lines in between are
// kept, so the line counts below can be exact.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The cells of a line split at runs of two or more blanks or at the table's bars.
std::vector<std::string> Cells(std::string line, const std::string& bar) {
  // A bar becomes two blanks so that it separates cells even when no blank stands beside it. An
  // empty bar skips this step.
  for (std::size_t p; !bar.empty() && (p = line.find(bar)) != std::string::npos;)
    line.replace(p, bar.size(), "  ");
  std::vector<std::string> cells;
  std::size_t start = line.find_first_not_of(' ');
  while (start != std::string::npos) {
    std::size_t end = line.find("  ", start);
    // Single blanks stay inside a cell, so "Год поступления" is one cell, not two.
    cells.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    start = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return cells;
}

// Where the third cell (the group) begins, in characters.
std::size_t GroupColumn(const std::string& line) {
  // In "1  Иванов И.П.  ЭК-11" the first wide gap leads to the surname, the single blank before
  // the initials does not count, and the second wide gap leads to the group at column 16.
  std::size_t column = 0, gaps = 0, blanks = 0;
  for (std::size_t pos = 0; pos < line.size(); ++column) {
    char32_t ch = 0;
    // Decoding moves pos past the whole character while the loop adds one to column, which is what
    // makes this a count of characters.
    DecodeUtf8(line, pos, ch);
    if (ch == U' ') {
      ++blanks;
      continue;
    }
    if (blanks >= 2 && ++gaps == 2) return column;
    blanks = 0;
  }
  return std::string::npos;
}

// The data is built for the comparisons below: surnames that differ in ё and е and in case, one
// group in two spellings, the largest speciality, an address of markup characters, and a deleted
// record that must stay out unless asked for.
std::vector<StudentRec> Register() {
  std::vector<StudentRec> recs = {
      ExampleRecord(),
      MakeRecord({.Number = 2,
                  .SecName = "Алёшин",
                  .Name = "Пётр",
                  .Speciality = 7,
                  .Group = "ЭК-11",
                  .Enter = 2021}),
      MakeRecord({.Number = 3,
                  .SecName = "алешина",
                  .Name = "Ольга",
                  .Patronymic = "Сергеевна",
                  .Birth = 2004,
                  .Address = "<b>&\"",
                  .Speciality = 65535,
                  .Group = "эк-11",
                  .Enter = 2022}),
      MakeRecord({.Number = 4, .SecName = "Удалённая", .Group = "ЭК-11", .Deleted = 1}),
  };
  SetSlot(recs[2], 3, 2, 5);
  SetSlot(recs[2], 9, 1, 4);
  return recs;
}

TEST(ListCommand, ListsTheFullScreenTablesValuesInTheDefaultOrderWithTheCount) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  std::vector<StudentRec> recs = Register();
  memory.At("qorvan.dat") = RegisterBytes(recs);
  Outcome o = RunArgs({"list"});
  EXPECT_EQ(o.Code, ExitOk);
  std::vector<std::string> lines = Lines(o.Io.Out);
  // A heading, three live records and the count line; the deleted record must not add a row.
  ASSERT_EQ(lines.size(), 5u) << o.Io.Out;
  EXPECT_EQ(Cells(lines[0], ""),
            (std::vector<std::string>{"N", "ФИО", "Группа", "Специальность", "Год поступления"}));
  // ЭК-11 and эк-11 are one group, in the order of surnames: Алёшин, алешина, Иванов.
  const std::size_t order[] = {1, 2, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The table row is CP866 with bars and the list is UTF-8 with blanks, so both are reduced to
    // cells before they are compared.
    EXPECT_EQ(Cells(lines[1 + i], ""), Cells(Cp866ToUtf8(TableRow(recs[order[i]])), "│"));
  }
  EXPECT_EQ(lines[4], "найдено: 3");
  // Columns line up in characters, not bytes.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(GroupColumn(lines[i]), GroupColumn(lines[0])) << i;
}

TEST(ListCommand, CutsNothingThatTheFullScreenTableCuts) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("qorvan.dat") = RegisterBytes({MakeRecord({.SecName = "Константинопольская",
                                                       .Name = "А",
                                                       .Patronymic = "Б",
                                                       .Group = "ЭК-12345678",
                                                       .Enter = 12345})});
  Outcome o = RunArgs({"list"});
  EXPECT_EQ(o.Code, ExitOk);
  // All nineteen letters of the surname are kept. The 0 is padded to the thirteen characters of
  // its heading and a gap of two follows, hence fourteen blanks before 12345.
  EXPECT_EQ(Lines(o.Io.Out)[1], "1  Константинопольская А.Б.  ЭК-1234567  0              12345");
}

TEST(ListCommand, ExitsOneWhenNothingMatchesAndTwoOnAUsageError) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("qorvan.dat") = RegisterBytes(Register());
  // The search text matches both Алёшин and алешина: case is ignored and ё counts as е.
  Outcome o = RunArgs({"list", "--surname", "АЛЕШ", "--sort", "number"});
  EXPECT_EQ(o.Code, ExitOk);
  std::vector<std::string> lines = Lines(o.Io.Out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 3), "2  ");
  EXPECT_EQ(lines[2].substr(0, 3), "3  ");
  o = RunArgs({"list", "--group", "ЭК-1"});  // a whole group, not a part of one
  EXPECT_EQ(o.Code, ExitProblems);
  // With no match the heading is left out too, and only the count remains.
  EXPECT_EQ(o.Io.Out, "найдено: 0\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", "--sort", "surname,nmae"},
        {"list", "--speciality", "-1"},
        {"list", "--below", "0"},
        {"list", "--entered", "65536"},
        {"show"},
        {"show", "x"}}) {
    o = RunArgs(args);
    EXPECT_EQ(o.Code, ExitUsage) << args.back();
    EXPECT_TRUE(o.Io.Out.empty());
  }
  // A missing register is a problem with the data, not with the call, so it exits with
  // ExitProblems and not ExitUsage.
  memory.Remove("qorvan.dat");
  o = RunArgs({"list"});
  EXPECT_EQ(o.Code, ExitProblems);
  EXPECT_EQ(o.Io.Errors,
            (std::vector<std::string>{"нет файла базы «qorvan.dat»"}));
}

// The full-screen view's card and marks list, as the screen shows them.
std::string ScreenCard(const StudentRec& rec) {
  // Runs the two printers inside a dialog with an empty key script and returns the last screen as
  // text.
  RunResult run = RunDialog({}, [&rec] {
    TextSink screen = ScreenSink();
    PrintCard(screen, rec);
    PrintMarksReport(screen, rec.Marks);
  });
  return ScreenText(run.Final);
}

TEST(ShowCommand, WritesTheFullScreenCardAndMarks) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  std::vector<StudentRec> recs = Register();
  memory.At("qorvan.dat") = RegisterBytes(recs);
  for (std::size_t i : {0, 1, 2}) {
    SCOPED_TRACE(i);
    Outcome o = RunArgs({"show", std::to_string(recs[i].Number)});
    EXPECT_EQ(o.Code, ExitOk);
    // The screen drops blanks at the ends of rows; the card's empty address keeps its label's.
    std::string out;
    for (const std::string& line : Lines(o.Io.Out))
      out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    // and rows left empty at its foot.
    std::string screen = ScreenCard(recs[i]);
    out.erase(out.find_last_not_of('\n') + 1);
    screen.erase(screen.find_last_not_of('\n') + 1);
    EXPECT_EQ(out, screen);
    // This record has no marks, so the output must end with the title and a blank line.
    if (i == 1) {
      EXPECT_TRUE(o.Io.Out.ends_with("Оценки по предметам\n\n"));
    }
    EXPECT_EQ(o.Io.Out.find('\r'), std::string::npos);
  }
  // Slot 3 comes before slot 9 although its subject number, 2, is the higher one: marks follow the
  // slots.
  EXPECT_NE(RunArgs({"show", "3"}).Io.Out.find("Информатика: 5\nВысшая математика: 4\n"),
            std::string::npos);
  for (const char* number : {"4", "5", "0"}) {  // deleted, missing, never given
    Outcome o = RunArgs({"show", number});
    EXPECT_EQ(o.Code, ExitProblems) << number;
    EXPECT_TRUE(o.Io.Out.empty());
    EXPECT_EQ(o.Io.Errors,
              (std::vector<std::string>{std::string("нет живой записи с номером ") + number}));
  }
}

// The numbers of the rows of a table file, in order; the «Удалена» column first if there.
std::vector<std::string> CsvNumbers(const std::string& csv, bool deleted) {
  // Skips the heading line and takes the first cell, or the second when the deleted column is
  // there: "x,4,y" gives 4. It splits at plain commas, so a quoted comma before the number would
  // mislead it.
  std::vector<std::string> numbers;
  std::vector<std::string> lines = Lines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::size_t start = deleted ? lines[i].find(',') + 1 : 0;
    numbers.push_back(lines[i].substr(start, lines[i].find(',', start) - start));
  }
  return numbers;
}

TEST(ExportCommand, KeepsTheRegistersOrderAndFiltersUnlessToldToSort) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("qorvan.dat") = RegisterBytes(Register());
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> Numbers;
  };
  // Without --sort the rows keep the file's order. Sorted by speciality, record 2 with its 7 comes
  // first and record 3 with 65535 last. With --deleted the surname filter still applies, leaving
  // only record 4. The last case matches nothing and must still exit with ExitOk, unlike list.
  for (const Case& c : {Case{{"export"}, {"1", "2", "3"}},
                        {{"export", "--surname", "алеш"}, {"2", "3"}},
                        {{"export", "--sort", "speciality,surname"}, {"2", "1", "3"}},
                        {{"export", "--group", "эк-11", "--sort", "surname"}, {"2", "3", "1"}},
                        {{"export", "--deleted", "--surname", "Уд"}, {"4"}},
                        {{"export", "--entered", "2000"}, {}}}) {
    SCOPED_TRACE(c.Args.back());
    Outcome o = RunArgs(c.Args);
    EXPECT_EQ(o.Code, ExitOk);
    bool deleted = std::find(c.Args.begin(), c.Args.end(), "--deleted") != c.Args.end();
    EXPECT_EQ(CsvNumbers(o.Io.Out, deleted), c.Numbers);
  }
}

}  // namespace
