/*
 * Prints the register in one pass over the positions, clearing the screen and repeating the two
 * heading lines at each page start; the order is consulted only to pick the record of a position.
 */
#include "listing/show_table.h"

#include <cstdint>

#include "console/console.h"
#include "console/prompts.h"
#include "register/register_access.h"
#include "register/table_row.h"
#include "text/cp866.h"
#include "text/text_utils.h"

namespace {

constexpr std::uint64_t PagePositions = 20;

// The box-drawing bytes of code page 866.
constexpr char Bar = '\xB3';
constexpr char Dash = '\xC4';
constexpr char Cross = '\xC5';

void WriteHead() {
  // Text comes first so that each + joins text: a bare literal plus Bar would move a pointer
  // instead.
  static const Text header = Text("  N  ") + Bar + Utf8ToCp866("           ФИО           ") + Bar +
                             Utf8ToCp866(" Группа ") + Bar + Utf8ToCp866(" Специальность ") + Bar +
                             Utf8ToCp866(" Год поступления");
  static const Text separator = RepeatChar(Dash, 5) + Cross + RepeatChar(Dash, 25) + Cross +
                                RepeatChar(Dash, 8) + Cross + RepeatChar(Dash, 15) + Cross +
                                RepeatChar(Dash, 16);
  ClearScreen();
  Write(header);
  WriteLine();
  Write(separator);
  WriteLine();
}

void WriteRow(const StudentRec& rec) {
  Write(TableRow(rec));
  WriteLine();
}

}  // namespace

void ShowTable(const std::uint32_t* order) {
  for (std::uint64_t i = 0; i < RecordCount; ++i) {
    // Pages count positions, hidden and deleted records included.
    if (i % PagePositions == 0) {
      // No pause comes before the first page: 45 records pause before positions 20 and 40 only.
      if (i != 0) PressAnyKey();
      WriteHead();
    }
    const StudentRec& rec = RecordArray[order != nullptr ? order[i] : i];
    if (rec.Deleted == 0) WriteRow(rec);
  }
  WriteLine();
}
