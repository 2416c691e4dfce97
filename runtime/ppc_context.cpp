/*
 * Counts the entries of a guest function table and finds one by binary search, which relies on the
 * table's ascending order.
 */
#include "runtime/ppc_context.h"

namespace zorn {

size_t GuestFunctionCount(const GuestFunctionEntry* table) {
  size_t n = 0;
  if (!table) return 0;
  while (table[n].guest != 0 || table[n].host != nullptr) ++n;
  return n;
}

PPCFunc* FindGuestFunction(const GuestFunctionEntry* table, uint32_t guestAddress) {
  // The search covers [lo, hi); a null table counts 0 entries and finds nothing.
  size_t lo = 0, hi = GuestFunctionCount(table);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (table[mid].guest == guestAddress) return table[mid].host;
    if (table[mid].guest < guestAddress)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

}  // namespace zorn
