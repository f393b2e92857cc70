/*
 * Checks the apostrophe put before texts that a spreadsheet would take for a formula, first on
 * single cells and then through a whole export and import. The first test calls the guard's
 * functions directly; the second reads the export from io.Out and compares the imported register
 * byte for byte.
 */
#include "exchange/formula_guard.h"

#include <gtest/gtest.h>

#include <utility>

#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "exchange_fixture.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

TEST(FormulaGuard, OneApostropheGoesOnAndComesOffAgain) {
  struct Case {
    const char* Cell;
    bool Cp866;
    bool Guarded;
  };
  const Case cases[] = {
      {"=1+1", false, true},         {"+7", false, true},   {"-x", false, true},
      {"@A1", false, true},          {"\tx", true, true},   {"\rx", true, true},
      {"\nx", true, true},           {"'x", false, true},   {"＝1", false, true},
      {"＋1", false, true},          {"－1", false, true},  {"＠1", false, true},
      {"\xEF\xBC\x9D", true, false},  // in code page 866 those bytes are «я╝Э»
      {"x=1", false, false},         {" =1", false, false}, {"", false, false},
      {"Иванов", false, false},      {"1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cell);
    EXPECT_EQ(StartsLikeFormula(c.Cell, c.Cp866), c.Guarded);
    // The apostrophe is added to every cell, guarded or not, to show that removal looks at what
    // follows it: '=1+1 becomes =1+1, while 'x=1 keeps its apostrophe.
    std::string guarded = std::string(1, FormulaGuard) + c.Cell;
    EXPECT_EQ(WithoutFormulaGuard(guarded, c.Cp866), c.Guarded ? c.Cell : guarded);
    EXPECT_EQ(WithoutFormulaGuard(c.Cell, c.Cp866), c.Cell);
  }
}

// Text cells get the apostrophe in every mode, number cells and the
// deleted column never; --raw writes and reads the texts as they stand.
TEST(FormulaGuard, ExportAndImportInEveryMode) {
  InMemoryFiles fs;
  StudentRec rec = MakeRecord({.Number = 1, .SecName = "=1+1", .Name = "'a", .Group = "x"});
  // Byte 13 counts as a formula's start only where it is written as itself: code page 866 output
  // guards and quotes it, while UTF-8 output shows ♪ and needs no apostrophe.
  SetField(rec.Patronymic, "\x0Dz");
  SetField(rec.Address, "-5");
  rec.Birth = 1999;
  fs.Memory.At(Reg) = RegisterBytes({rec});
  ExportOptions utf8, cp866, raw;
  utf8.Deleted = true;
  cp866.Cp866 = true;
  raw.Raw = true;
  const std::pair<ExportOptions, std::string> modes[] = {
      {utf8, "нет,1,'=1+1,''a,♪z,1999,'-5,0,x,0,,,,,,,,,,\r\n"},
      {cp866, "1,'=1+1,''a,\"'\rz\",1999,'-5,0,x,0,,,,,,,,,,\r\n"},
      {raw, "1,=1+1,'a,♪z,1999,-5,0,x,0,,,,,,,,,,\r\n"},
  };
  CommandIo io;
  for (const auto& [options, row] : modes) {
    io = {};
    ASSERT_EQ(ExportRegister(options, io), ExitOk);
    // Skips the header by its line end, as its length differs with the options.
    EXPECT_EQ(io.Out.substr(io.Out.find("\r\n") + 2), row);
  }

  // Only the apostrophe before a formula's sign or another apostrophe goes.
  fs.Memory.At("new.csv") = "Фамилия,Имя,Отчество,Адрес\r\n'=A1,''b,'c,'\r\n";
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    // Emptied for each pass, so the imported row gets number 1 both times.
    fs.Memory.At("to.dat") = "";
    ImportOptions in;
    in.RegisterPath = "to.dat";
    in.Input = "new.csv";
    in.Raw = keep;
    io = {};
    ASSERT_EQ(ImportRegister(in, io), ExitOk) << Messages(io);
    // 'c and the lone ' stay in both modes, since no sign or apostrophe follows theirs.
    StudentRec want = MakeRecord({.Number = 1,
                                  .SecName = keep ? "'=A1" : "=A1",
                                  .Name = keep ? "''b" : "'b",
                                  .Patronymic = "'c",
                                  .Address = "'"});
    EXPECT_EQ(fs.Memory.At("to.dat"), RegisterBytes({want}));
  }
}

}  // namespace
