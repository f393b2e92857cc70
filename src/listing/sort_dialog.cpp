/*
 * Asks for a sort field, a direction and an optional selection, and fills the caller's order.
 * PrepareSort runs as a callback of the direction question, and FinishSort then writes the order
 * for the answer. The selection comes last and marks the records themselves, not the order.
 */
#include "listing/sort_dialog.h"

#include <cstdint>

#include "console/console.h"
#include "listing/select_records.h"
#include "listing/sort_order.h"
#include "register/register_access.h"
#include "text/cp866.h"
#include "text/text_utils.h"

const KeySet SortKeys = MakeKeySet({'1', '2', '3', '4', '5', '6', '7'});

namespace {

// The sort's work, done while the direction's question waits for its answer:
// all but reading out the order of the direction asked.
struct Preparing {
  SortKey Key;
  SortPrep& Prep;
};

void Prepare(void* context) {
  const auto& p = *static_cast<Preparing*>(context);
  PrepareSort(RecordArray, static_cast<std::uint32_t>(RecordCount), p.Key, p.Prep);
}

}  // namespace

void SortDialog(Block<std::uint32_t>& order) {
  static const Text title = Utf8ToCp866("По какому полю сортировать ?");
  static const Text labels[] = {"1.Number",     "2.SecName", "3.Birth", "4.Address",
                                "5.Speciality", "6.Group",   "7.Enter"};
  static const Text askAscending = Utf8ToCp866("Сортировать по возрастанию [y/n] ?");
  static const Text noMemory = Utf8ToCp866("Недостаточно памяти для сортировки");
  static const Text askSelect = Utf8ToCp866("Делать выборку по ключевому полю [y/n] ?");
  ClearScreen();
  Write(title);
  WriteLine();
  WriteLine();
  for (const Text& label : labels) {
    Write(label);
    WriteLine();
  }
  // Key '1' gives 0 and '7' gives 6, so SortKey's values have to follow the menu's lines.
  const SortKey key =
      static_cast<SortKey>(StrToNum(Text(1, static_cast<char>(ReadKeyFrom(SortKeys)))) - 1);
  // The order counts records in 32 bits, with room to spare.
  const bool fits = RecordCount < std::uint64_t{1} << 31;
  SortPrep prep;
  Preparing preparing{key, prep};
  // A count that does not fit skips Prepare, whose cast to 32 bits could cut it.
  const bool ascending =
      fits ? AskYesNo(askAscending, WhileWaiting{&Prepare, &preparing}) : AskYesNo(askAscending);
  // The tests stop at the first failure, so FinishSort writes only once order has room.
  if (!fits || !order.Reset(RecordCount) || !FinishSort(prep, ascending, order.Data())) {
    order.Reset(0);
    Write(noMemory);
    WriteLine();
  }
  // With no records this is -1, and SelectRecords then asks but hides nothing.
  const std::int64_t last = static_cast<std::int64_t>(RecordCount) - 1;
  if (AskYesNo(askSelect)) SelectRecords(RecordArray, last, key);
}
