// The entry collectors and list orderings of the set-B list panels. A
// panel's entries are pairs {id, companion} (an id-entry index or -1) of
// the record-table column the panels show (word 0 of the controller's
// shared row); the collectors fill them from the record store's id entries
// or the game state's entry list, and the five comparisons order them for
// the shared pair sort (SortPairs), ties by id ascending.
#pragma once

#include <cstdint>

#include "screens/set_a/panel_item_lists.h"

class ScreenSetBPanel;

// Up to capacity / 8 pairs {second id, entry index} of the column's id
// entries (the array first all -1); with excludeHeld none a player record
// holds in the column's slot. 0 for no array or no capacity.
int32_t CollectColumnIdEntries(ScreenSetBPanel* panel, ItemPair* out, int32_t capacityBytes, int32_t column,
                               int32_t excludeHeld);
// The state's entry list's ids {id, -1} that have an item in the column,
// are enabled and not left out of it (the array first all 0).
int32_t CollectStateEntries(ScreenSetBPanel* panel, ItemPair* out, int32_t capacityBytes, int32_t column);

// The column the comparisons look up in (shared row word 0; 0 without a
// controller).
int32_t CurrentListColumn();
int32_t CompareByOrderByte(const void* context, const ItemPair* a, const ItemPair* b);
inline int32_t CompareShopEntriesByBadge(const void* c, const ItemPair* a, const ItemPair* b) {
  return CompareByOrderByte(c, a, b);
}
int32_t CompareByItemName(const void* context, const ItemPair* a, const ItemPair* b);
int32_t CompareByGrade(const void* context, const ItemPair* a, const ItemPair* b);
// By the item's price (field 19), the dearer first.
int32_t CompareByScoreDescending(const void* context, const ItemPair* a, const ItemPair* b);
int32_t CompareByEntryValueDescending(const void* context, const ItemPair* a, const ItemPair* b);
inline int32_t CompareShopEntriesByName(const void* c, const ItemPair* a, const ItemPair* b) {
  return CompareByItemName(c, a, b);
}
inline int32_t CompareShopEntriesByPrice(const void* c, const ItemPair* a, const ItemPair* b) {
  return CompareByScoreDescending(c, a, b);
}
inline int32_t CompareShopEntriesByGrade(const void* c, const ItemPair* a, const ItemPair* b) {
  return CompareByGrade(c, a, b);
}
inline int32_t CompareOwnedEntriesByValue(const void* c, const ItemPair* a, const ItemPair* b) {
  return CompareByEntryValueDescending(c, a, b);
}
// The owned entries by the number of copies of their item the record store
// holds in the column, more first (ties by id).
int32_t CompareOwnedEntriesByCopies(const void* context, const ItemPair* a, const ItemPair* b);
