// The state module's evaluation of the current item set (the singleton's
// state record block: the ten records of its current table and the extra
// record) and its placement checks.
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/entry_codes.h"
#include "match/state/game_state_singleton.h"
#include "match/state/item_record.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_data.h"
#include "match/state/state_module.h"

namespace {

// The record `x` records after the block's current extra record: the extra
// record itself or one of the records that follow it in the block (the
// stored set, ...); null past the block's own bytes.
const uint8_t* ExtraRecord(ParticipantStateBlock* block, int32_t x) {
  if (!block) return nullptr;
  const uint8_t* extra = block->currentSlot.data();
  const uint8_t* end = reinterpret_cast<const uint8_t*>(block) + sizeof(ParticipantStateBlock);
  const uint8_t* at = extra + int64_t(x) * int64_t(ItemRecordLayout::kSize);
  // The record must fit whole inside the block, so an index whose record would run past the end
  // gives null, as does a negative one. The offset is computed in 64 bits so that a large index
  // cannot overflow it.
  if (x < 0 || at + ItemRecordLayout::kSize > end) return nullptr;
  return at;
}

// Returns the raw byte, which may exceed 1. Check it before indexing a two-element selector array.
int32_t Selector(const uint8_t* record) { return record[ItemRecordLayout::kItemVariant]; }

}  // namespace

void InitStateEntry(StateEntry* entry) {
  if (entry) *entry = StateEntry{};
}

// Counts the records of one category, then works out whether another may be added. The add flags
// are set only for categories outside 1..7; for 1..7 the result is the counts, the limits and
// Present, which is 1 even when the count is 0.
void EvaluateItemCategory(StateModule* m, StateEntry* entry, int32_t category, int32_t match,
                          int32_t selector) {
  if (!entry) return;
  InitStateEntry(entry);
  const int32_t base = GetItemBaseIndex(m);
  // A selector of 1 stands for the module's base index; other values are used directly as the
  // offset of the extra record.
  const int32_t x = (selector == 1 || selector == base) ? base : selector;
  ParticipantStateBlock* block = GetParticipantStateBlock();
  const uint8_t* records[kItemRecordCount] = {};
  if (block) {
    for (size_t k = 0; k < 10; ++k)
      records[k] = ItemRecordAt(block->currentParticipant.data() + StateItemTableLayout::kItems, k);
    records[10] = ExtraRecord(block, x);
  }
  if (records[10] && CountUsedItemRecords(records[10]) == 1) entry->ExtraUsed = 1;
  for (size_t k = 0; k < kItemRecordCount; ++k) {
    const uint8_t* r = records[k];
    // Records are expected to be packed from the front. The first empty one ends the scan, so the
    // extra record at index 10 is counted only when the ten before it are filled.
    if (!r || r[ItemRecordLayout::kCategory] == 0) break;
    if (r[ItemRecordLayout::kCategory] != category) continue;
    entry->CategoryCount += 1;
    // A saved record's selector byte may be anything: only 0 and 1 count.
    if (Selector(r) <= 1) entry->SelectorCount[Selector(r)] += 1;
    // Only the low byte of match is compared, and when several records match, the last one gives
    // MatchIndex.
    if (r[ItemRecordLayout::kMatchValue] == uint8_t(match)) entry->MatchIndex = uint32_t(k);
  }
  entry->Limit[0] = GetIdTableWordA(category, 0);
  entry->Limit[1] = GetIdTableWordA(category, 1);
  if (category >= 1 && category <= 7) {
    entry->Present = 1;
    return;
  }
  const int32_t total = entry->Limit[0] + entry->Limit[1];
  uint32_t found = 0;
  if (entry->CategoryCount != 0) {
    entry->Present = 1;
    found = 1;
    // The matched item is read from the module's entries, not from the block's records scanned
    // above. A missing item counts as category 0 and so sets MatchNotFixed.
    const uint8_t* matched = GetEntryItem(m, int32_t(entry->MatchIndex));
    const int32_t c = matched ? matched[ItemRecordLayout::kCategory] : 0;
    entry->MatchNotFixed = (c < 1 || c > 7) ? 1 : 0;
  }
  // For category 8 the limits 1 and 1 give a total of 2: no record sets CanAddFirst, one sets
  // CanAddMore, two set neither. A used extra record also rules out both.
  if (entry->ExtraUsed == 1 || total <= int32_t(entry->CategoryCount)) return;
  if (found == 0) {
    entry->CanAddFirst = 1;
  } else {
    entry->CanAddMore = 1;
  }
}

// The record is reset first so that nothing of its old content remains, and the catalogue load
// runs last, once the category and item id are in place.
void ComposeItemRecord(StateModule*, uint8_t* record, int32_t category, int32_t itemId, int32_t defaultRow,
                       int32_t matchValue, int32_t leadByte) {
  if (!record) return;
  InitItemRecord(record);
  SetItemRecordCategory(record, category);
  SetItemRecordItem(record, itemId, nullptr);
  SetItemDefaultRow(record, defaultRow);
  SetItemMatchValue(record, matchValue);
  SetItemLeadByte(record, leadByte);
  LoadItemRecordFromCatalogue(record, nullptr);
}

// Looks at each entry and does not stop at empty ones, returning the first match. Category 0
// therefore finds the first empty entry.
int32_t FindEntryByCategory(const StateModuleBase* m, int32_t category) {
  for (int32_t i = 0; i < kStateModuleEntries; ++i) {
    const uint8_t* item = EntryItem(m, i);
    if (item && item[ItemRecordLayout::kCategory] == category) return i;
  }
  return kNoEntryIndex;
}

uint8_t* GetItemByCategory(const StateModuleBase* m, int32_t category) {
  const int32_t i = FindEntryByCategory(m, category);
  return i == kNoEntryIndex ? nullptr : EntryItem(m, i);
}

uint8_t* GetEntryItem(const StateModuleBase* m, int32_t i) { return EntryItem(m, i); }

// Returns 0 and leaves the output untouched when the category has no entry, is 11, or there is no
// output. Part bytes {5, 0, 2, 0} give flags 1, 0, 1, 0 and a PartTotal of 2; with the catalogue
// copy's part flag set, GrandTotal is 3.
int32_t CountEntryParts(StateModule* m, PartCount* out, int32_t category) {
  const int32_t i = FindEntryByCategory(m, category);
  if (i == kNoEntryIndex || category == 11 || !out) return 0;
  ClearPartCount(out);
  ItemEntry* entry = GetItemEntry(m, i);
  const uint8_t* item = entry->Item;
  for (int32_t k = 0; k < 4; ++k) {
    out->PartFlag[k] = item[ItemRecordLayout::kSlotParts + size_t(k)] != 0 ? 1 : 0;
    out->PartTotal += out->PartFlag[k];
  }
  const uint8_t* copy = GetCatalogueItemCopy(entry);
  out->ExtraPartFlag = copy && copy[CatalogueItemLayout::kPartFlag] != 0 ? 1 : 0;
  out->ExtraPartTotal = out->ExtraPartFlag;
  out->GrandTotal = out->PartTotal + out->ExtraPartTotal;
  return 1;
}

void ClearPartCount(PartCount* out) {
  if (out) *out = PartCount{};
}

// Stops at the first empty or absent entry, so items behind a gap are not counted.
int32_t CountLeadingItems(const StateModuleBase* m) {
  int32_t n = 0;
  while (n < kStateModuleEntries) {
    const uint8_t* item = EntryItem(m, n);
    if (!item || item[ItemRecordLayout::kCategory] == 0) break;
    ++n;
  }
  return n;
}

// Gives 10 only if the last entry exists and is empty; a taken entry and an absent one both give
// kNoEntryIndex.
int32_t FindFreeLastEntry(const StateModuleBase* m) {
  const uint8_t* item = EntryItem(m, 10);
  return item && item[ItemRecordLayout::kCategory] == 0 ? 10 : kNoEntryIndex;
}

// Applies to new items only: with an entry given, the item goes into a place that is already held,
// and no reason is added.
void CheckModulePlacement(StateModule* m, PlacementResult* result, const uint8_t* item, ItemEntry* entry) {
  if (!result || !item || entry) return;
  const int32_t base = GetItemBaseIndex(m);
  if (FindFreeLastEntry(m) == kNoEntryIndex && base >= 0 &&
      size_t(base) < state_data::kPlacementBitTable.size()) {
    // A base index of 3 selects bit 14 and sets 0x4000. The test below keeps the shift within the
    // 32-bit word.
    const int32_t bit = state_data::kPlacementBitTable[size_t(base)] & 63;
    if (bit < 32) result->Reasons |= 1u << bit;
  }
  if (IsItemBelowCodeLimit(item) != 0) {
    ParticipantStateBlock* block = GetParticipantStateBlock();
    const int32_t n = CountItemsBelowCodeLimit(ExtraRecord(block, base));
    int32_t mAt = 0;
    // With base 0 the record counted above is already the current extra record, so this second
    // count is made only for other bases.
    if (base != 0) mAt = CountItemsAtCodeLimit(block ? block->currentSlot.data() : nullptr);
    if (mAt + n > 0) result->Reasons |= state_data::kReasonCodeLimit;
  }
}

void CheckCategoryLimit(StateModule* m, PlacementResult* result, const uint8_t* item, ItemEntry* entry) {
  if (!result || !item) return;
  StateEntry local;
  EvaluateItemCategory(m, &local, item[ItemRecordLayout::kCategory], item[ItemRecordLayout::kMatchValue], 1);
  // The entry's own item is taken off before the test, since it is being replaced. With a limit of
  // 1 and one such item present, a new item gets the reason (1 <= 1), while replacing that same
  // item does not (1 <= 0 fails).
  if (entry && entry->Item) {
    local.CategoryCount -= 1;
    const int32_t s = Selector(entry->Item);
    if (s <= 1) local.SelectorCount[s] -= 1;
  }
  const int32_t s = Selector(item);
  if (s > 1) return;  // no limit row for this selector
  if (GetIdTableWordA(item[ItemRecordLayout::kCategory], s) <= int32_t(local.SelectorCount[s]))
    result->Reasons |= state_data::kReasonCategoryLimit;
}

// Keeps the entry's present key when the new item is of the same code family. Otherwise it makes a
// key from the item's code and the number of other items in that family: category 2 with selector
// 1 and two others gives code 2500000 and count 2.
void ComputeItemKey(StateModule* m, PlacementResult* result, const uint8_t* item, ItemEntry* entry) {
  if (!result || !item) return;
  const int32_t c = GetIdTableWordB(item[ItemRecordLayout::kCategory], Selector(item));
  if (entry && entry->Item) {
    const int32_t own = GetIdTableWordB(entry->Item[ItemRecordLayout::kCategory], Selector(entry->Item));
    if (SameCodeFamily(c, own) != 0) {
      result->Key = GetLinkIndex(entry);
      return;
    }
    result->FamilyChanges = 1;
  }
  // The entry being replaced must not count towards its own new key; without an entry,
  // kNoEntryIndex means that none is skipped.
  const uint32_t skip = entry ? entry->Index : uint32_t(kNoEntryIndex);
  int32_t count = 0;
  for (int32_t k = 0; k < CountLeadingItems(m); ++k)
    if (uint32_t(k) != skip && SameCodeFamily(c, GetLinkIndex(GetItemEntry(m, k))) != 0) count += 1;
  result->Key = MakeEntryCode(c, count, 0, 0);
}
