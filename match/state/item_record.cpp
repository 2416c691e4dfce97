/*
 * Writes item records, from single fields up to whole records filled from the slot catalogue or a
 * selection list. A full fill runs in a fixed order: initialise, category and marks, item id, slot
 * block, and last the catalogue's extra fields, which are looked up by the id already stored in
 * the record. The catalogue comes from the caller or from shared globals. The functions at the end
 * sort records by whether they are in use and below the code limit, and PromoteItemVariant
 * reorders an array by those two tests.
 */
#include "match/state/item_record.h"

#include <cstring>

#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "match/data/selection_records.h"
#include "match/state/entry_codes.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_data.h"

namespace {

// The row is not range-checked, so callers must pass a valid index into kParamLimits; the setters
// below pass fixed ones.
int32_t Clamp(int32_t v, int32_t entry) {
  const state_data::ParamLimit& limit = state_data::kParamLimits[size_t(entry)];
  if (v < limit.minimum) v = limit.minimum;
  if (v > limit.maximum) v = limit.maximum;
  return v;
}

// Keeps only the low eight bits: 300 is stored as 44 and -1 as 255. Setters that do not clamp
// leave the range to their caller.
void SetByte(uint8_t* record, size_t offset, int32_t v) {
  if (record) ItemRecordRef(record).SetU8(offset, uint8_t(v));
}

void SetWord(uint8_t* record, size_t offset, int32_t v) {
  if (record) ItemRecordRef(record).SetU16(offset, uint16_t(v));
}

void SetColourAt(uint8_t* record, size_t offset, const uint8_t* source) {
  if (record && source) ItemRecordRef(record).CopyIn(offset, {source, ItemRecordLayout::kColourSize});
}

// A catalogue colour (x, y, z, w) as the record stores it: (w, x, y, z).
void SetCatalogueColour(ItemRecordRef& r, size_t offset, const uint8_t* e, size_t first) {
  // With first = 13 this reads e[16], e[13], e[14], e[15], so the source must reach at least first
  // + 3.
  r.SetU8(offset + 0, e[first + 3]);
  r.SetU8(offset + 1, e[first + 0]);
  r.SetU8(offset + 2, e[first + 1]);
  r.SetU8(offset + 3, e[first + 2]);
}

}  // namespace

void SetItemLeadByte(uint8_t* record, int32_t v) { SetByte(record, ItemRecordLayout::kLeadByte, v); }
void SetItemMatchValue(uint8_t* record, int32_t v) { SetByte(record, ItemRecordLayout::kMatchValue, v); }
void SetItemTailByte(uint8_t* record, int32_t v) { SetByte(record, ItemRecordLayout::kTailByte, v); }
void SetItemDefaultA(uint8_t* record, int32_t v) { SetWord(record, ItemRecordLayout::kDefaultA, v); }
void SetItemDefaultB(uint8_t* record, int32_t v) { SetWord(record, ItemRecordLayout::kDefaultB, v); }
void SetItemDefaultRow(uint8_t* record, int32_t v) { SetByte(record, ItemRecordLayout::kDefaultRow, v); }

// The clamp works on the full integer, before SetByte narrows it; narrowed first, 256 would become
// 0 and slip past the upper limit.
void SetItemLevelA(uint8_t* record, int32_t v) {
  SetByte(record, ItemRecordLayout::kLevelA, Clamp(v, state_data::kLevelLimitEntry));
}
void SetItemLevelB(uint8_t* record, int32_t v) {
  SetByte(record, ItemRecordLayout::kLevelB, Clamp(v, state_data::kLevelLimitEntry));
}
void SetItemDefaultW(uint8_t* record, int32_t v) {
  SetWord(record, ItemRecordLayout::kDefaultW, Clamp(v, state_data::kDefaultWLimitEntry));
}
void SetItemLevelC(uint8_t* record, int32_t v) {
  SetByte(record, ItemRecordLayout::kLevelC, Clamp(v, state_data::kLevelCDLimitEntry));
}
void SetItemLevelD(uint8_t* record, int32_t v) {
  SetByte(record, ItemRecordLayout::kLevelD, Clamp(v, state_data::kLevelCDLimitEntry));
}

void SetItemMark(uint8_t* record, int32_t i, int32_t v) {
  if (i >= 0 && size_t(i) < ItemRecordLayout::kMarkCount)
    SetByte(record, ItemRecordLayout::kMarks + size_t(i), v);
}

void SetItemColour(uint8_t* record, int32_t i, const uint8_t* source) {
  if (i >= 0 && size_t(i) < ItemRecordLayout::kColourCount)
    SetColourAt(record, ItemRecordLayout::kColours + ItemRecordLayout::kColourSize * size_t(i), source);
}

// The upper bound is inclusive: index kSubItemCount is accepted too, one more than
// SetItemSubColour takes.
void SetItemColourB(uint8_t* record, int32_t i, const uint8_t* source) {
  if (i >= 0 && size_t(i) <= ItemRecordLayout::kSubItemCount)
    SetColourAt(record, ItemRecordLayout::kColourE + ItemRecordLayout::kColourSize * size_t(i), source);
}

// Only the sum of i and j is tested and used, so (2, 1) and (1, 2) reach the same colour.
void SetItemSubColour(uint8_t* record, int32_t i, int32_t j, const uint8_t* source) {
  const int32_t n = i + j;
  if (n >= 0 && size_t(n) < ItemRecordLayout::kSubItemCount)
    SetColourAt(record, ItemRecordLayout::kSubColours + ItemRecordLayout::kColourSize * size_t(n), source);
}

// Every mark goes back to kNoMark, so marks must be set after the category, not before.
void SetItemRecordCategory(uint8_t* record, int32_t category) {
  if (!record) return;
  ItemRecordRef r(record);
  r.SetU8(ItemRecordLayout::kCategory, uint8_t(category));
  r.Fill(ItemRecordLayout::kMarks, ItemRecordLayout::kMarkCount, ItemRecordLayout::kNoMark);
}

// The mask drops the top four bits, so 0x10000002 is treated as 2. Either output may be null; the
// return value is the same number as outB.
float GetItemParamRange(uint32_t n, float* outA, float* outB) {
  n &= 0x0FFFFFFFu;
  float a = 0.0f, b = 0.0f;
  // The table has a limited number of entries; others read nothing.
  if (n < state_data::kParamLimits.size()) {
    a = state_data::kParamLimits[n].a;
    b = state_data::kParamLimits[n].b;
  }
  if (outA) *outA = a;
  if (outB) *outB = b;
  return b;
}

// The catalogue is optional: without one the record still gets its category and reset marks, and
// only the listing is not built.
void InitItemRecordForCategory(uint8_t* record, int32_t category, int32_t mode) {
  if (!record) return;
  InitItemRecord(record);
  SetItemRecordCategory(record, category);
  if (SlotCatalogue* catalogue = GetStateGlobalA()) BuildCatalogueListing(catalogue, 0, category, mode, 0);
}

// A given block is copied as it is and the catalogue is not consulted, so the colours and other
// catalogue fields keep their earlier values. Without a block, both the slot block and those
// fields are looked up.
void SetItemRecordItem(uint8_t* record, int32_t id, const uint8_t* block) {
  if (!record) return;
  ItemRecordRef r(record);
  r.SetU16(ItemRecordLayout::kItemId, uint16_t(id));
  if (block) {
    r.CopyIn(ItemRecordLayout::kSlotBlock, {block, ItemRecordLayout::kSlotBlockSize});
    return;
  }
  // A look-up that finds no item leaves the slot block as it is.
  const uint8_t* item = FindRecord12ByIndex(gSlotCatalogue, 0, id);
  if (item) r.CopyIn(ItemRecordLayout::kSlotBlock, {item, ItemRecordLayout::kSlotBlockSize});
  // Must come after the id and the slot block are written: it reads the id back from the record,
  // and it sets byte 96, which a later block copy would overwrite.
  LoadItemRecordFromCatalogue(record, nullptr);
}

void LoadItemRecordFromCatalogue(uint8_t* record, const SlotCatalogue* catalogue) {
  if (!record) return;
  if (!catalogue) catalogue = gSlotCatalogue;
  ItemRecordRef r(record);
  // Without an extra record there is nothing to take; the fields stay.
  const uint8_t* e = FindCatalogueExtra(catalogue, 0, r.U16(ItemRecordLayout::kItemId));
  if (!e) return;
  // For i = 1 this takes the part byte e[3] and the colour at e[17] to e[20].
  for (size_t i = 0; i < ItemRecordLayout::kColourCount; ++i) {
    r.SetU8(ItemRecordLayout::kSlotParts + i, e[2 + i]);
    SetCatalogueColour(r, ItemRecordLayout::kColours + ItemRecordLayout::kColourSize * i, e, 13 + 4 * i);
  }
  // Goes through the setter so that the level is clamped, unlike the bytes copied directly around
  // it.
  SetItemLevelB(record, e[29]);
  SetCatalogueColour(r, ItemRecordLayout::kColourE, e, 30);
  r.SetU8(ItemRecordLayout::kRecolourMethods, e[CatalogueExtraLayout::kRecolourMethods]);
  r.SetU8(96, e[8]);  // byte 96 of the slot block: catalogue extra byte 8
}

// An id of -1 empties the place but leaves its colour as it was. For other ids the item and the
// extra record are looked up separately, and each field is written only if its own source was
// found.
void SetItemRecordSubItem(uint8_t* record, int32_t i, int32_t id, const SlotCatalogue* catalogue) {
  if (!record || i < 0 || size_t(i) >= ItemRecordLayout::kSubItemCount) return;
  ItemRecordRef r(record);
  if (id == -1) {
    r.SetU16(ItemRecordLayout::kSubIds + 2 * size_t(i), ItemRecordLayout::kNoItemId);
    r.SetU8(ItemRecordLayout::kSubKinds + size_t(i), ItemRecordLayout::kNoSubKind);
    return;
  }
  if (!catalogue) catalogue = GetStateGlobalA();
  const uint8_t* item = FindRecord12ByIndex(catalogue, 1, id);
  const uint8_t* e = FindCatalogueExtra(catalogue, 1, id);
  if (e)
    SetCatalogueColour(r, ItemRecordLayout::kSubColours + ItemRecordLayout::kColourSize * size_t(i), e, 13);
  // The stored id is read from the found item's own bytes, not taken from the argument.
  if (item)
    r.SetU16(ItemRecordLayout::kSubIds + 2 * size_t(i), LoadBE16(item + CatalogueItemLayout::kItemId));
  if (e) r.SetU8(ItemRecordLayout::kSubKinds + size_t(i), e[2]);
}

// Without a catalogue, tables, a list or a member for the category, the record stays initialised
// with just its category set.
void FillItemRecordFromSelection(uint8_t* record, int32_t selection, int32_t category, int32_t mode) {
  if (!record) return;
  InitItemRecord(record);
  SetItemRecordCategory(record, category);
  SlotCatalogue* catalogue = gSlotCatalogue;
  if (!catalogue) return;
  BuildCatalogueListing(catalogue, 0, category, mode, 0);
  if (!gSlotDataTables) return;
  const SlotPreset* list = CountSelections(gSlotDataTables, uint32_t(selection));
  if (!list || list->count == 0 || !list->members) return;
  for (uint32_t j = 0; j < list->count; ++j) {
    const SlotPresetMember& member = list->members[j];
    // The first member with a matching slot decides; later ones for the same category are not
    // looked at.
    if (member.slot != uint8_t(category)) continue;
    // Kept as the game does it: the record's id is the item's index in its
    // cell, and the item is then looked up by that value.
    const uint16_t id = uint16_t(FindRecord12Index(catalogue, 0, category, member.itemId));
    ItemRecordRef r(record);
    r.SetU16(ItemRecordLayout::kItemId, id);
    if (const uint8_t* item = FindRecord12ByIndex(catalogue, 0, id))
      r.CopyIn(ItemRecordLayout::kSlotBlock, {item, ItemRecordLayout::kSlotBlockSize});
    LoadItemRecordFromCatalogue(record, nullptr);
    return;
  }
}

// Category 0 marks an unused record, so the count for one record is 0 or 1.
int32_t CountUsedItemRecords(const uint8_t* record) {
  return record && record[ItemRecordLayout::kCategory] != 0 ? 1 : 0;
}

// Does not test whether the record is in use; callers pair it with CountUsedItemRecords for that.
int32_t IsItemBelowCodeLimit(const uint8_t* record) {
  if (!record) return 0;
  return IsBelowCodeLimit(
      GetIdTableWordB(record[ItemRecordLayout::kCategory], record[ItemRecordLayout::kItemVariant]));
}

int32_t CountItemsBelowCodeLimit(const uint8_t* record) {
  return CountUsedItemRecords(record) != 0 && IsItemBelowCodeLimit(record) != 0 ? 1 : 0;
}

// Never negative, since a record counts as below the limit only if it is also used: unused gives 0
// - 0, used and below 1 - 1, any other 1 - 0.
int32_t CountItemsAtCodeLimit(const uint8_t* record) {
  return CountUsedItemRecords(record) - CountItemsBelowCodeLimit(record);
}

void BuildItemRecordsFromSelection(uint8_t* records, const SlotCatalogue* catalogue, int32_t selection,
                                   int32_t offset) {
  if (!gSlotDataTables || !catalogue || selection == state_data::kNoSelection) return;
  BuildRecordsFromSelectionList(gSlotDataTables, records, catalogue, selection, 0, 0, offset);
}

// Record k moves to the front if it is used and below the code limit. The old front record is kept
// only if it is used and not below the limit: it goes to place 1 behind a promoted variant, or
// back to place 0 otherwise. If neither passes, record 0 stays initialised.
void PromoteItemVariant(uint8_t* array, int32_t k) {
  if (!array || k <= 0) return;
  // The front record is saved before InitItemRecord overwrites it. Record k is copied to the front
  // before place 1 is written, which matters for k = 1, where the two are the same place.
  ItemRecord kept;
  CopySlotRecord(kept.data(), array);
  uint8_t* variant = ItemRecordAt(array, size_t(k));
  InitItemRecord(array);
  size_t n = 0;
  if (CountUsedItemRecords(variant) && IsItemBelowCodeLimit(variant)) {
    CopySlotRecord(array, variant);
    n = 1;
  }
  if (CountUsedItemRecords(kept.data()) && !IsItemBelowCodeLimit(kept.data()))
    CopySlotRecord(ItemRecordAt(array, n), kept.data());
}
