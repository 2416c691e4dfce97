/*
 * Turns the members of one preset selection into item records, adding the catalogue item's leading
 * bytes when the lookup finds one. With a catalogue, a missing list or record array still answers
 * 1, with nothing written.
 */
#include "match/data/selection_records.h"

#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"

int32_t BuildRecordsFromSelectionList(const SlotDataTables* area, uint8_t* records,
                                      const SlotCatalogue* catalogue, int32_t selection, int32_t, int32_t,
                                      int32_t offset) {
  using IL = ItemRecordLayout;
  if (!catalogue) return 0;
  const SlotPreset* list = CountSelections(area, uint32_t(selection));
  if (!list || !list->members || !records) return 1;
  for (uint32_t j = 0; j < list->count; ++j) {
    // With offset 0, member 10 goes to place 10. The 64-bit sum cannot overflow on a large offset,
    // and the first place out of range ends the loop.
    const int64_t place = j < 10 ? int64_t(j) : int64_t(10) + offset + int64_t(j - 10);
    if (place < 0 || place >= int64_t(kItemRecordCount)) break;
    uint8_t* record = ItemRecordAt(records, size_t(place));
    const SlotPresetMember& member = list->members[j];
    InitItemRecord(record);
    ItemRecordRef r(record);
    r.SetU8(IL::kCategory, member.slot);
    r.SetU16(IL::kItemId, member.itemId);
    if (const uint8_t* item = FindRecord12At(catalogue, 0, member.slot, member.itemId))
      r.CopyIn(IL::kSlotBlock, {item, IL::kSlotBlockSize});
  }
  return 1;
}
