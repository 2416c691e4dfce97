/*
 * Gathers item lists from the record store, the state's catalogue and TableA, orders them, and
 * checks and applies a chosen item to the current game state. The pair builders fill an array and
 * answer a count, the form SortPairs takes together with a comparison from SlotListComparison.
 * SelectStateSlot writes the slot into selection word 0; CompareItemsByHolder, CompareItemsByValue
 * and ApplyStateSlotB read that word, so it has to be set before they run. Both apply functions
 * run CheckSelectionAllowed first and hand its check words to RunStateChange.
 */
#include "screens/set_a/panel_item_lists.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_module.h"
#include "screens/set_a/panel_base.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "ui/object2d/object2d_services.h"

namespace sad = set_a_data;

namespace {

constexpr int32_t kListingMode = 0, kListingTag = 2;

// Check words and fields correspond by position, c[0] to Reasons through c[6] to WordG.
// FromPlacement has to keep the same order, or RunStateChange would pass on the wrong target and
// key.
PlacementResult ToPlacement(const int32_t* c) {
  PlacementResult r;
  r.Reasons = uint32_t(c[0]);
  r.WordB = uint32_t(c[1]);
  r.EntryIndex = c[2];
  r.Key = c[3];
  r.FamilyChanges = uint32_t(c[4]);
  r.WordF = c[5];
  r.WordG = c[6];
  return r;
}

void FromPlacement(const PlacementResult& r, int32_t* c) {
  c[0] = int32_t(r.Reasons);
  c[1] = int32_t(r.WordB);
  c[2] = r.EntryIndex;
  c[3] = r.Key;
  c[4] = int32_t(r.FamilyChanges);
  c[5] = r.WordF;
  c[6] = r.WordG;
}

}  // namespace

// The index is a place in the id table, not an item id, so two entries with the same item are told
// apart.
bool IsIdEntryHeld(int32_t column, int32_t index) {
  for (int32_t p = 0; p < 7; ++p)
    if (int32_t(GetSlotEntryId(GetPlayerRecord(p), column)) == index) return true;
  return false;
}

uint8_t* IdTableEntry(int32_t i) {
  uint8_t* store = GetRecordStoreBase();
  if (store == nullptr || i < 0 || i >= kIdTableEntries) return nullptr;
  return GetIdEntry(store, i);
}

// An entry's values are big-endian 16-bit words: the slot at byte 0, the item id at 2, the level
// at 4.
int32_t IdTableEntryLevel(int32_t i) {
  const uint8_t* e = IdTableEntry(i);
  return e != nullptr ? int32_t(LoadBE16(e + 4)) : 0;
}

const uint8_t* CatalogueRecord(int32_t row, int32_t key) {
  return FindRecord12ByIndex(GetStateGlobalA(), row, key);
}
const uint8_t* CatalogueRecordAt(int32_t row, int32_t slot, int32_t key) {
  return FindRecord12At(GetStateGlobalA(), row, slot, key);
}
int32_t RecordNameTextId(const uint8_t* r) { return r != nullptr ? int32_t(CatalogueItemNameTextId(r)) : 0; }
int32_t RecordTargetId(const uint8_t* r) {
  return r != nullptr ? int32_t(LoadBE32(r + CatalogueItemLayout::kHmclTarget)) : -1;
}
const SlotItemRecord* SlotTableRecordOf(int32_t row, int32_t key) {
  return FindSlotTableRecord(GetStateGlobalA(), row, key);
}
const SlotItemRecord* SlotItemOf(int32_t slot, int32_t key) {
  return gSlotDataTables != nullptr ? FindSlotItemRecord(&gSlotDataTables->itemTable, 0, slot, key) : nullptr;
}

SlotEntryRecord PlayerSlotEntries(const uint8_t* record) {
  SlotEntryRecord out{};
  for (int32_t s = 0; s < 11; ++s) {
    SlotEntry& e = out.entries[s];
    if (record == nullptr) {
      e = SlotEntry{kUnusedSlotHalfword, kUnusedSlotHalfword, kUnusedSlotHalfword, 0, 0};
      continue;
    }
    const uint8_t* p =
        record + PlayerRecordLayout::kSlotEntries + PlayerRecordLayout::kSlotEntrySize * size_t(s);
    e.index = LoadBE16(p);
    e.slot = LoadBE16(p + 2);
    e.itemId = LoadBE16(p + 4);
    e.value = LoadBE16(p + 6);
    e.extra = LoadBE16(p + 8);
  }
  return out;
}

// The module's kNoEntryIndex becomes -1, so that a caller can test for a negative index, as
// ApplyStateSlotB does.
int32_t StateEntryOfSlot(int32_t slot) {
  StateModule* m = GetCurrentStateModule();
  if (m == nullptr) return -1;
  const int32_t i = FindEntryByCategory(m, slot);
  return i == kNoEntryIndex ? -1 : i;
}

int32_t StateSequenceEntryOfSlot(StateModule* state, int32_t slot) {
  StateEntry e;
  EvaluateItemCategory(state, &e, slot, 0, 1);
  return int32_t(e.MatchIndex);
}

uint8_t* StateSlotRecord(int32_t slot) {
  StateModule* m = GetCurrentStateModule();
  return m != nullptr ? GetItemByCategory(m, slot) : nullptr;
}

uint16_t StateSlotItemId(int32_t slot) {
  const uint8_t* r = StateSlotRecord(slot);
  return r != nullptr ? LoadBE16(r + ItemRecordLayout::kItemId) : 0;
}

// Slots without a record keep what the selection held before, and word 0 is not touched, so the
// caller has to initialise the selection.
void CollectStateSlotValues(SlotSelection* selection) {
  if (selection == nullptr) return;
  for (int32_t k = 1; k <= 10; ++k) {
    if (const uint8_t* r = StateSlotRecord(k))
      selection->ids[k] = int32_t(LoadBE16(r + ItemRecordLayout::kItemId));
  }
}

// The size counts bytes: 80 bytes make ten 8-byte pairs. The capacity bounds the scan as well as
// the output, so an array of ten pairs looks only at table entries 0..9; covering the whole table
// takes kIdTableEntries pairs.
int32_t CollectIdEntryPairs(ItemPair* array, int32_t size, int32_t key, int32_t fill, int32_t excludeHeld) {
  if (array == nullptr || size <= 0) return 0;
  const int32_t capacity = size / int32_t(sizeof(ItemPair));
  SlotCatalogue* s = GetStateGlobalA();
  BuildCatalogueListing(s, 0, key, kListingMode, kListingTag);
  for (int32_t i = 0; i < capacity; ++i) array[i] = ItemPair{uint32_t(fill), fill};
  int32_t count = 0;
  for (int32_t i = 0; i < capacity && i < kIdTableEntries && count < capacity; ++i) {
    const uint8_t* e = IdTableEntry(i);
    if (e == nullptr) break;
    const uint16_t slot = LoadBE16(e), id = LoadBE16(e + 2);
    // 0xFFFF in either half marks an empty entry. It is skipped and does not end the scan, since
    // used entries may follow.
    if (slot == 0xFFFF || id == 0xFFFF || int32_t(slot) != key) continue;
    const uint8_t* record = FindRecord12At(s, 0, key, id);
    if (record == nullptr || record[CatalogueItemLayout::kHidden] == 1) continue;
    if (excludeHeld != 0 && IsIdEntryHeld(key, i)) continue;
    array[count++] = ItemPair{id, i};
  }
  return count;
}

int32_t BuildItemList(ScreenSetAPanel*, ItemPair* array, int32_t size, int32_t key) {
  return CollectIdEntryPairs(array, size, key, 0, 0);
}

// The pairs carry itemIndex -1, as they come from the catalogue listing built here and not from
// the id table. A listing longer than the array is cut: 30 items into 160 bytes give 20 pairs and
// the answer 20.
int32_t BuildStateEntryList(ScreenSetAPanel*, ItemPair* array, int32_t size, int32_t key) {
  if (array == nullptr || size <= 0) return 0;
  SlotCatalogue* s = GetStateGlobalA();
  BuildCatalogueListing(s, 1, key, kListingMode, kListingTag);
  const int32_t n = int32_t(GetCatalogueListCount(s));
  const int32_t capacity = size / int32_t(sizeof(ItemPair));
  std::memset(array, 0, size_t(size));
  const int32_t count = std::min(n, capacity);
  for (int32_t i = 0; i < count; ++i) array[i] = ItemPair{GetEntryAtA(s, uint32_t(i)), -1};
  return count;
}

// Here capacity counts items, not bytes as in the other two builders. Most categories go straight
// into the caller's array; 1 and 2 pass through a temporary list of the same length, from which
// the items the record store lists are copied without gaps.
int32_t BuildFilteredEntryList(ScreenSetAPanel*, TableAListItem* array, int32_t capacity, int32_t key) {
  if (array == nullptr || capacity <= 0) return 0;
  if (key != 1 && key != 2) {
    TableAList list{array, 0, uint32_t(capacity)};
    return ForEachTableAEntry(&list, 0, uint16_t(key), 0);
  }
  // The temporary list from the top of the last heap, so that it does not
  // split the panel heap.
  const uint32_t heap = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  // The earlier mode is kept because the caller may already be allocating from the top; it is
  // cleared below only if it was 0 before.
  const uint32_t mode = SetAllocFromTop();
  auto* tmp = static_cast<TableAListItem*>(
      AllocHeapBlock(uint32_t(capacity) * uint32_t(sizeof(TableAListItem)), kAllocArray));
  int32_t count = 0;
  if (tmp != nullptr) {
    TableAList list{tmp, 0, uint32_t(capacity)};
    const int32_t n = ForEachTableAEntry(&list, 0, uint16_t(key), 0);
    for (int32_t i = 0; i < n && count < capacity; ++i) {
      if (tmp[i].entry == nullptr) continue;
      if (FindShortEntryA(GetRecordStoreBase(), key, TableAEntryId(*tmp[i].entry)) != 0)
        array[count++] = tmp[i];
    }
    HeapFree(tmp, kAllocArray);
  }
  if (mode == 0) ClearAllocFromTop();
  // The heap is put back after a failed allocation too, or the caller's later allocations would go
  // to the last heap.
  SetThreadHeap(heap);
  return count;
}

int32_t CompareItemIds(const ItemPair* a, const ItemPair* b) {
  const int32_t ka = int32_t(a->itemKey), kb = int32_t(b->itemKey);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

int32_t CompareValuesThenIds(uint32_t va, uint32_t vb, const ItemPair* a, const ItemPair* b) {
  if (va < vb) return -1;
  if (va > vb) return 1;
  return CompareItemIds(a, b);
}

// An item without a slot-table record counts as grade 0 and so sorts among the lowest.
int32_t CompareItemsByGrade(const void*, const ItemPair* a, const ItemPair* b) {
  const SlotItemRecord* ra = SlotTableRecordOf(0, int32_t(a->itemKey));
  const SlotItemRecord* rb = SlotTableRecordOf(0, int32_t(b->itemKey));
  return CompareValuesThenIds(ra != nullptr ? ra->gradeIndex : 0, rb != nullptr ? rb->gradeIndex : 0, a, b);
}

int32_t CompareItemsByName(const void*, const ItemPair* a, const ItemPair* b) {
  const uint8_t* ra = CatalogueRecord(0, int32_t(a->itemKey));
  const uint8_t* rb = CatalogueRecord(0, int32_t(b->itemKey));
  const int32_t c = CompareStrings(ra != nullptr ? LookupText(RecordNameTextId(ra)) : nullptr,
                                   rb != nullptr ? LookupText(RecordNameTextId(rb)) : nullptr);
  return c != 0 ? c : CompareItemIds(a, b);
}

// The kind byte is mapped through kKindOrderTable to its rank. A kind past the table's end is its
// own rank, and an item without a record takes the rank of kind 0. The byte is read unsigned, so
// that 0x80 and above cannot give a negative index.
int32_t CompareItemsByKindOrder(const void*, const ItemPair* a, const ItemPair* b) {
  auto rank = [](const ItemPair* p) {
    const SlotItemRecord* r = SlotTableRecordOf(0, int32_t(p->itemKey));
    const int32_t kind = r != nullptr ? uint8_t(r->kindByte) : 0;
    return kind < int32_t(std::size(sad::kKindOrderTable)) ? sad::kKindOrderTable[kind] : kind;
  };
  const int32_t ra = rank(a), rb = rank(b);
  return ra < rb ? -1 : (ra > rb ? 1 : CompareItemIds(a, b));
}

// Walks the player records in order, and the first that holds either entry decides. If record 1
// holds b's entry and record 4 holds a's, the loop answers 1 at record 1 and b comes first.
// Entries no record holds follow the held ones, by item id.
int32_t CompareItemsByHolder(const void*, const ItemPair* a, const ItemPair* b) {
  const int32_t slot = ItemSelectionWord(0);
  for (int32_t p = 0; p < 7; ++p) {
    const int32_t id = int32_t(GetSlotEntryId(GetPlayerRecord(p), slot));
    if (id == a->itemIndex) return -1;
    if (id == b->itemIndex) return 1;
  }
  return CompareItemIds(a, b);
}

int32_t CompareIdEntryValueInColumn(int32_t column, const ItemPair* a, const ItemPair* b) {
  // An item without an entry of the column counts as value 0.
  const uint32_t va = FindIdEntryValue(GetRecordStoreBase(), column, int32_t(a->itemKey));
  const uint32_t vb = FindIdEntryValue(GetRecordStoreBase(), column, int32_t(b->itemKey));
  if (va > vb) return -1;
  if (va < vb) return 1;
  return CompareItemIds(a, b);
}

int32_t CompareItemsByValue(const void*, const ItemPair* a, const ItemPair* b) {
  return CompareIdEntryValueInColumn(ItemSelectionWord(0), a, b);
}

// Only a negative answer counts as less. std::sort is not stable, so without the item id as the
// last tie-break, items of equal value could come out in an arbitrary order.
void SortPairs(const void* context, ItemPair* array, int32_t count, ItemComparison comparison) {
  if (array == nullptr || count < 2 || comparison == nullptr) return;
  std::sort(array, array + count,
            [&](const ItemPair& a, const ItemPair& b) { return comparison(context, &a, &b) < 0; });
}

ItemComparison SlotListComparison(int32_t sortMode) {
  static constexpr ItemComparison kComparisons[5] = {&CompareItemsByGrade, &CompareItemsByName,
                                                     &CompareItemsByKindOrder, &CompareItemsByValue,
                                                     &CompareItemsByHolder};
  // The mode indexes a table of five: one outside is kept inside it.
  return kComparisons[std::clamp(sortMode, 0, 4)];
}

int32_t IsItemEquipped(const ScreenSetAPanel*, int32_t value) {
  const uint8_t* record = GetPlayerRecord(GetControllerPlayer());
  if (record == nullptr) return 0;
  for (int32_t s = 1; s <= 10; ++s)
    if (uint32_t(GetSlotEntryId(record, s)) == uint32_t(value)) return 1;
  return 0;
}

int32_t GetCurrentPlayerSlotId(const ScreenSetAPanel*, int32_t slot) {
  return int32_t(GetSlotEntryId(GetPlayerRecord(GetControllerPlayer()), slot));
}

int32_t IsGameStateEntrySet() { return GetCurrentStateModule() != nullptr ? 1 : 0; }

int32_t GetStateArrayEntryId(const ScreenSetAPanel*, int32_t index) {
  return int32_t(StateSlotItemId(index));
}

// RemoveParticipant gets 1 for slots 1..7 and 0 otherwise, the same split as the restart flag in
// ApplyStateSlotA. Selection word 1 takes the id the state holds for the slot now, 0 if there is
// none.
int32_t SelectStateSlot(ScreenSetAPanel*, int32_t stateObject, int32_t slot) {
  RemoveParticipant(stateObject, slot >= 1 && slot <= 7 ? 1 : 0);
  BuildCatalogueListing(GetStateGlobalA(), 0, slot, kListingMode, kListingTag);
  SetItemSelectionWord(0, slot);
  SetItemSelectionWord(1, int32_t(StateSlotItemId(slot)));
  return 1;
}

// The check words are reset on each call, so the caller may pass an uninitialised array. Reasons
// begins at 0, and a bit the evaluation sets there turns the answer to 0; the caller's array then
// holds the full result.
int32_t CheckSelectionAllowed(const void*, int32_t* check, int32_t entry, const uint8_t* record, int32_t,
                              int32_t) {
  int32_t local[7];
  int32_t* c = check != nullptr ? check : local;
  const int32_t start[7] = {0, 0, 11, -1, 0, -1, -1};
  std::memcpy(c, start, sizeof(start));
  PlacementResult r = ToPlacement(c);
  EvaluateItemPlacement(GetCurrentStateModule(), entry, record, &r, 0);
  FromPlacement(r, c);
  return c[0] == 0 ? 1 : 0;
}

// Words 0..4 of the check go into the request; 5 and 6 are not passed on. The check is not
// repeated here, so callers run CheckSelectionAllowed first and stop when it answers 0.
void RunStateChange(int32_t entry, const uint8_t* record, const int32_t* check, int32_t restart) {
  StateModule* s = GetCurrentStateModule();
  if (s == nullptr || record == nullptr || check == nullptr) return;
  ItemRequest request;
  request.words[0] = uint32_t(check[0]);
  request.words[1] = uint32_t(check[1]);
  request.targetEntry = check[2];
  request.newCode = check[3];
  request.rekey = uint32_t(check[4]);
  ApplyItemToEntry(s, entry, record, &request, uint32_t(restart), 0);
}

// Composes a record from slot and value and changes the entry only if the check allows it; 0 means
// no state or a refusal. The restart flag follows the slot: 7 gives 1, 8 gives 0.
int32_t ApplyStateSlotA(ScreenSetAPanel*, int32_t slot, int32_t value) {
  StateModule* s = GetCurrentStateModule();
  if (s == nullptr) return 0;
  const int32_t q = StateSequenceEntryOfSlot(s, slot);
  ItemRecord result;
  ComposeItemRecord(s, result.data(), slot, value, 0, 0, 0);
  int32_t check[7];
  if (CheckSelectionAllowed(gScreenSetAController, check, q, result.data(), -1, -1) == 0) return 0;
  RunStateChange(q, result.data(), check, slot >= 1 && slot <= 7 ? 1 : 0);
  return 1;
}

// The slot comes from selection word 0 and the second parameter is ignored, so the slot must have
// been selected before.
int32_t ApplyStateSlotB(ScreenSetAPanel*, int32_t, const uint8_t* newRecord, int32_t argument) {
  StateModule* s = GetCurrentStateModule();
  if (s == nullptr || newRecord == nullptr) return 0;
  const int32_t slot = ItemSelectionWord(0);
  const int32_t q = StateEntryOfSlot(slot);
  const uint8_t* current = q >= 0 ? GetEntryItem(s, q) : nullptr;
  ItemRecord a, b;
  if (current != nullptr) CopySlotRecord(a.data(), current);
  CopySlotRecord(b.data(), a.data());
  int32_t check[7];
  if (CheckSelectionAllowed(gScreenSetAController, check, q, a.data(), -1, -1) == 0) return 0;
  CopySlotRecord(a.data(), newRecord);
  // A record equal in all its bytes counts as done: the answer is 1 and no change is run.
  if (std::memcmp(a.data(), b.data(), ItemRecordLayout::kSize) == 0) return 1;
  RunStateChange(q, a.data(), check, argument);
  return 1;
}

// Answers 1 whatever AddParticipant did, so the answer says nothing about the state.
int32_t QueryStateModuleTrue(ScreenSetAPanel*, int32_t argument) {
  AddParticipant(argument);
  return 1;
}
