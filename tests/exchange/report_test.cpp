/*
 * Checks the averages and the HTML reports built from student records. The averages are tested on
 * bare sums and counts and on a tally filled mark by mark. The report tests share three records
 * whose texts contain markup and a control byte, and whose groups differ partly in case only. Two
 * of them build the page directly from records and chosen positions; the last one runs the whole
 * command on a register in memory.
 */
#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "exchange/make_report.h"
#include "exchange/mark_tally.h"
#include "support/record_fixtures.h"

namespace {

TEST(ReportAverage, OneDecimalWithACommaRoundedHalfUpOnWholeNumbers) {
  struct Case {
    std::uint64_t Sum, Count;
    const char* Text;
  };
  // No marks give an empty text rather than a division by zero. 30/8 is 3.75 and rounds up to 3,8.
  // 1449/1000 is 1.449 and has to give 1,4: rounding first to 1.45 and then again would give 1,5.
  for (const Case& c : {Case{0, 0, ""},
                        {5, 1, "5,0"},
                        {30, 8, "3,8"},
                        {11, 3, "3,7"},
                        {14, 3, "4,7"},
                        {43, 10, "4,3"},
                        {9, 2, "4,5"},
                        {1, 3, "0,3"},
                        {25, 1000, "0,0"},
                        {50, 1000, "0,1"},
                        {149, 100, "1,5"},
                        {1449, 1000, "1,4"}}) {
    EXPECT_EQ(AverageText(c.Sum, c.Count), c.Text) << c.Sum << "/" << c.Count;
  }
  MarkTally t;
  // The sum is 9 over two marks. Were the two zeros averaged in, 9/4 would give 2,3.
  for (std::uint8_t m : {5, 4, 0, 0}) AddMark(t, m);  // «н/а» counted, not averaged
  EXPECT_EQ(AverageText(t), "4,5");
  EXPECT_EQ(t.Count[0], 2u);
}

std::vector<StudentRec> Hostile() {
  std::vector<StudentRec> r = {
      MakeRecord({.Number = 1,
                  .SecName = "<script>",
                  .Name = "A&B",
                  .Patronymic = "\"'>",
                  .Group = "<g>"}),
      MakeRecord({.Number = 2, .SecName = "Ёжиков", .Group = "эк-1"}),
      MakeRecord({.Number = 3, .SecName = "Антонов", .Group = "ЭК-1"}),
  };
  // This overwrites the ж of Ёжиков, so later checks can look only for the Ё.
  r[1].SecName.Chars[1] = 0x01;  // a control byte: its glyph, never the byte
  // The only slot set in these records; the Debts kind is expected to show this record's surname.
  SetSlot(r[0], 1, 6, 2);
  return r;
}

std::size_t Occurrences(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
  return n;
}

TEST(Report, EscapesEveryStoredTextAndTheFileNameInEveryKind) {
  std::vector<StudentRec> recs = Hostile();
  for (ReportKind kind :
       {ReportKind::Groups, ReportKind::Sheet, ReportKind::Debts, ReportKind::Summary}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ReportOptions options;
    // The quote, the closing tag and the opening tag would each break out of a different place if
    // the name reached the page unescaped.
    options.Query.RegisterPath = "a\"</style><script>.dat";
    options.Kind = kind;
    options.Date = "01.02.2026";
    std::string html = ReportHtml(recs, {0, 1, 2}, options);
    // The piece has no closing bracket, so a tag with attributes would be found too.
    EXPECT_EQ(Occurrences(html, "<script"), 0u);
    EXPECT_EQ(Occurrences(html, "</style>"), 1u);  // the style sheet's own end
    EXPECT_EQ(html.find('\x01'), std::string::npos);
    // The summary is not expected to show surnames, only groups.
    if (kind != ReportKind::Summary) {
      EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    }
    EXPECT_EQ(Occurrences(html, "&lt;g&gt;"), 1u);  // the group, in its title or its row
  }
}

TEST(Report, GathersGroupsThatDifferOnlyInCaseUnderTheEarliestSpelling) {
  std::vector<StudentRec> recs = Hostile();
  ReportOptions options;
  std::string html = ReportHtml(recs, {0, 1, 2}, options);
  // Three records make two sections: <g> alone, and эк-1 together with ЭК-1. The title takes the
  // spelling of the record that comes first in the register, although Антонов, who wrote ЭК-1, is
  // listed first.
  EXPECT_EQ(Occurrences(html, "<section class=\"group\">"), 2u);
  std::size_t group = html.find("Список группы эк-1");
  ASSERT_NE(group, std::string::npos) << html;
  // In the group: Антонов before Ёжиков, numbered from 1.
  EXPECT_LT(html.find("<td class=\"n\">1</td><td>Антонов"),
            html.find("<td class=\"n\">2</td><td>Ё"));
  EXPECT_NE(html.find("Всего студентов: 2"), std::string::npos);
}

TEST(Report, RefusesAnEmptySelectionAndTheRegisterAsItsOutput) {
  InMemoryFiles files;
  files.Memory.At(Reg) = RegisterBytes(Hostile());
  ReportOptions options;
  options.Query.Select.Group = "x";
  CommandIo io;
  EXPECT_EQ(MakeReport(options, io), ExitProblems);
  EXPECT_TRUE(io.Out.empty());
  EXPECT_EQ(Messages(io), "ни одна живая запись не подходит под выбор; отчёт не составлен\n");
  // The selection is cleared so that the next refusal can only come from the output path.
  options.Query.Select.Group.reset();
  options.Output = Reg;
  io = {};
  EXPECT_EQ(MakeReport(options, io), ExitProblems);
  EXPECT_EQ(files.Memory.At(Reg), RegisterBytes(Hostile()));
  options.Output = "отчёт.html";
  io = {};
  EXPECT_EQ(MakeReport(options, io), ExitOk);
  EXPECT_TRUE(files.Memory.At("отчёт.html").starts_with("<!DOCTYPE html>"));
}

}  // namespace
