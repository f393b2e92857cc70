#include "listing/view_database.h"

#include "console/console.h"
#include "console/prompts.h"
#include "listing/show_table.h"
#include "listing/sort_dialog.h"
#include "register/record_block.h"
#include "register/register_access.h"
#include "text/cp866.h"

namespace {

void ReadTheCopy(void*) {
  FinishLoadAll();
}

}  // namespace

void ViewDatabase() {
  static const Text noData = Utf8ToCp866("Ошибка: нет данных");
  static const Text noMemory = Utf8ToCp866("Недостаточно памяти для копии базы");
  static const Text askSort = Utf8ToCp866("Сортировать данные [y/n] ?");
  // A register that may only be read is listed all the same.
  if (!RegisterExists()) {
    Write(noData);
    WriteLine();
    return;
  }
  if (!StartLoadAll()) {
    Write(noMemory);
    WriteLine();
  }
  WriteLine();
  // The sorted order: the listing reads the copy through it, the records stay where they are.
  Block<std::uint32_t> order;
  // The copy is read while the question waits for its answer.
  if (AskYesNo(askSort, WhileWaiting{&ReadTheCopy, nullptr})) SortDialog(order);
  ShowTable(order.Data());
  order.Reset(0);
  FreeAll();
}
