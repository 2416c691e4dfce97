/*
 * Fills pair lists for the set-B panels from id entries or the state's listing, and supplies the
 * orderings for sorting them. The comparisons ignore their context argument and look up the column
 * in the controller's shared row on each call. That word must therefore match the column the list
 * was collected for and stay unchanged during a sort.
 */
#include "screens/set_b/panels/entry_collectors.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/state_records.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/set_b_data.h"
#include "ui/object2d/object2d_services.h"

namespace sbd = set_b_data;

namespace {

// A code outside the table serves as its own rank, so unknown codes still compare consistently.
int32_t GradeRank(int32_t code) {
  return code >= 0 && code < int32_t(std::size(sbd::kGradeRanks)) ? sbd::kGradeRanks[code] : code;
}

}  // namespace

int32_t CurrentListColumn() {
  return gScreenSetBController != nullptr ? gScreenSetBController->sharedRow[0] : 0;
}

int32_t CollectColumnIdEntries(ScreenSetBPanel*, ItemPair* out, int32_t capacityBytes, int32_t column,
                               int32_t excludeHeld) {
  return CollectIdEntryPairs(out, capacityBytes, column, -1, excludeHeld);
}

int32_t CollectStateEntries(ScreenSetBPanel*, ItemPair* out, int32_t capacityBytes, int32_t column) {
  if (out == nullptr || capacityBytes <= 0) return 0;
  SlotCatalogue* s = GetStateGlobalA();
  // The listing is built inside the state's catalogue and read back from there, so this must run
  // before the count and the entries are fetched.
  BuildCatalogueListing(s, 0, column, sbd::kColumnListingMode, sbd::kColumnListingTag);
  std::memset(out, 0, size_t(capacityBytes));
  // Whole pairs only: at 8 bytes a pair, 20 bytes hold 2. Slots after the returned count stay
  // zero, which is not an end mark, so callers need the count.
  const int32_t capacity = capacityBytes / int32_t(sizeof(ItemPair));
  const int32_t n = int32_t(GetCatalogueListCount(s));
  int32_t count = 0;
  for (int32_t k = 0; k < n && count < capacity; ++k) {
    const int32_t e = int32_t(GetEntryAtA(s, uint32_t(k)));
    const uint8_t* record = FindRecord12At(s, 0, column, e);
    // Skipped entries take no output slot, so the result has no gaps and capacity counts accepted
    // entries alone.
    if (record == nullptr || IsColumnIdEnabled(column, e) == 0) continue;
    if (record[CatalogueItemLayout::kHidden] == sbd::kLeftOutOfStateList) continue;
    out[count++] = ItemPair{uint32_t(e), -1};
  }
  return count;
}

// A missing item record counts as 0 instead of being dropped, so it sorts among the real zeros.
int32_t CompareByOrderByte(const void*, const ItemPair* a, const ItemPair* b) {
  const int32_t column = CurrentListColumn();
  const SlotItemRecord* ra = SlotItemOf(column, int32_t(a->itemKey));
  const SlotItemRecord* rb = SlotItemOf(column, int32_t(b->itemKey));
  return CompareValuesThenIds(ra != nullptr ? ra->gradeIndex : 0, rb != nullptr ? rb->gradeIndex : 0, a, b);
}

int32_t CompareByItemName(const void*, const ItemPair* a, const ItemPair* b) {
  const int32_t column = CurrentListColumn();
  const uint8_t* ra = CatalogueRecordAt(0, column, int32_t(a->itemKey));
  const uint8_t* rb = CatalogueRecordAt(0, column, int32_t(b->itemKey));
  const int32_t c = CompareStrings(ra != nullptr ? LookupText(RecordNameTextId(ra)) : nullptr,
                                   rb != nullptr ? LookupText(RecordNameTextId(rb)) : nullptr);
  return c != 0 ? c : CompareItemIds(a, b);
}

int32_t CompareByGrade(const void*, const ItemPair* a, const ItemPair* b) {
  const int32_t column = CurrentListColumn();
  const SlotItemRecord* ra = SlotItemOf(column, int32_t(a->itemKey));
  const SlotItemRecord* rb = SlotItemOf(column, int32_t(b->itemKey));
  const int32_t ka = GradeRank(ra != nullptr ? ra->variant : 0),
                kb = GradeRank(rb != nullptr ? rb->variant : 0);
  return ka < kb ? -1 : (ka > kb ? 1 : CompareItemIds(a, b));
}

// The larger value returns -1 and so comes first: 300 stands before 200.
int32_t CompareByScoreDescending(const void*, const ItemPair* a, const ItemPair* b) {
  const int32_t column = CurrentListColumn();
  const SlotItemRecord* ra = SlotItemOf(column, int32_t(a->itemKey));
  const SlotItemRecord* rb = SlotItemOf(column, int32_t(b->itemKey));
  const int32_t va = ra != nullptr ? ra->baseQuantity : 0, vb = rb != nullptr ? rb->baseQuantity : 0;
  return va > vb ? -1 : (va < vb ? 1 : CompareItemIds(a, b));
}

int32_t CompareByEntryValueDescending(const void*, const ItemPair* a, const ItemPair* b) {
  return CompareIdEntryValueInColumn(CurrentListColumn(), a, b);
}

// Each comparison scans the id table twice, once per item, so sorting a long list is costly. An
// entry starts with two big-endian 16-bit words, the column and then the item id. The scan stops
// at the first null entry.
int32_t CompareOwnedEntriesByCopies(const void*, const ItemPair* a, const ItemPair* b) {
  const int32_t column = CurrentListColumn();
  auto copies = [column](uint32_t id) {
    int32_t n = 0;
    for (int32_t i = 0; i < sbd::kIdEntries; ++i) {
      const uint8_t* e = IdTableEntry(i);
      if (e == nullptr) break;
      if (int32_t(LoadBE16(e)) == column && LoadBE16(e + 2) == id) ++n;
    }
    return n;
  };
  const int32_t ca = copies(a->itemKey), cb = copies(b->itemKey);
  return ca > cb ? -1 : (ca < cb ? 1 : CompareItemIds(a, b));
}
