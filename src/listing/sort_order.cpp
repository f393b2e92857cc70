#include "listing/sort_order.h"

#include "listing/exchange_order.h"
#include "listing/key_ranks.h"
#include "register/record_block.h"

bool SortOrder(const StudentRec* records, std::uint32_t count, SortKey key, bool ascending,
               std::uint32_t* order) {
  if (count < 2) {
    if (count == 1) order[0] = 0;
    return true;
  }
  Block<std::uint32_t> ranks(count);
  std::uint32_t distinct = 0;
  return ranks.Data() != nullptr && RankKeys(records, count, key, ranks.Data(), distinct) &&
         ExchangeSortOrder(ranks.Data(), count, distinct, ascending, order);
}
