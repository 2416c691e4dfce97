/*
 * Turns records of the rule data's grid into item records in the caller's slot array.
 * FillStateSlotsFromGridEntry finds the grid entry, then for each of its records builds the
 * catalogue listing, works out the target slot and lets FillStateSlotFromGridRecord write it. The
 * catalogue state is shared by both steps, and the slots belong to the caller.
 */
#include "match/data/grid_state_slots.h"

#include "base/blob.h"
#include "engine/records/state_records.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/item_record.h"

namespace {

// The grid record's fields.
constexpr uint32_t kGridId = 0;
constexpr uint32_t kGridCategory = 2;
constexpr uint32_t kGridBytesA = 3;   // five bytes
constexpr uint32_t kGridHalvesA = 8;  // three 16-bit values
constexpr uint32_t kGridBytesB = 14;  // three bytes
constexpr uint32_t kGridWordsA = 20;  // four words
constexpr uint32_t kGridWordB = 36;
constexpr uint32_t kGridMarks = 40;    // four bytes
constexpr uint32_t kGridTextIds = 44;  // four 16-bit text ids
constexpr uint32_t kGridWordsC = 52;   // four words
constexpr int32_t kSlotsBeforeGap = 10;

}  // namespace

void FillStateSlotFromGridRecord(const uint8_t* record, uint8_t* slot, SlotCatalogue* state) {
  if (state == nullptr || record == nullptr || slot == nullptr) return;
  const uint8_t category = record[kGridCategory];
  const uint16_t id = LoadBE16(record + kGridId);
  // Initialises the slot before any setter runs; done later it would undo fields already written.
  InitItemRecord(slot);
  const uint8_t* found = FindRecord12At(state, 0, category, id);
  SetItemRecordCategory(slot, category);
  SetItemRecordItem(slot, id, found);
  // The ids are read unsigned and passed on signed, so a stored 0xFFFF arrives as -1.
  for (int32_t i = 0; i < 4; ++i)
    SetItemRecordSubItem(slot, i, int16_t(LoadBE16(record + kGridTextIds + 2 * uint32_t(i))), state);
  SetItemLeadByte(slot, record[kGridBytesA]);
  SetItemLevelA(slot, record[kGridBytesA + 1]);
  SetItemLevelB(slot, record[kGridBytesA + 2]);
  SetItemMatchValue(slot, record[kGridBytesA + 3]);
  SetItemTailByte(slot, record[kGridBytesA + 4]);
  SetItemDefaultW(slot, LoadBE16(record + kGridHalvesA));
  SetItemDefaultA(slot, LoadBE16(record + kGridHalvesA + 2));
  SetItemDefaultB(slot, LoadBE16(record + kGridHalvesA + 4));
  SetItemDefaultRow(slot, record[kGridBytesB]);
  SetItemLevelC(slot, record[kGridBytesB + 1]);
  SetItemLevelD(slot, record[kGridBytesB + 2]);
  for (int32_t i = 0; i < 4; ++i) SetItemMark(slot, i, record[kGridMarks + uint32_t(i)]);
  // Colours are handed over as the address of their four record bytes, with no byte-order change
  // here, unlike the 16-bit fields.
  for (int32_t i = 0; i < 4; ++i) SetItemColour(slot, i, record + kGridWordsA + 4 * uint32_t(i));
  SetItemColourB(slot, 0, record + kGridWordB);
  for (int32_t i = 0; i < 4; ++i) SetItemSubColour(slot, i, 0, record + kGridWordsC + 4 * uint32_t(i));
}

int32_t FillStateSlotsFromGridEntry(const RecordGrid* grid, uint8_t* slotBase, SlotCatalogue* state,
                                    int16_t value, uint32_t row, uint32_t column, int32_t n) {
  if (state == nullptr || slotBase == nullptr) return 0;
  const GridEntry* e = FindGridEntryById(grid, value, row, column);
  if (e == nullptr) return 0;
  for (int32_t k = 0; k < int32_t(e->recordCount); ++k) {
    const uint8_t* record = e->records + size_t(k) * kGridRecordBytes;
    // Built inside the loop because the category is the record's own, and ahead of the fill, which
    // looks the item up under that category in the same state.
    BuildCatalogueListing(state, 0, record[kGridCategory], int32_t(column), int32_t(column));
    // With n = 5, record 9 goes to slot 9 and record 10 to slot 15, leaving slots 10 to 14
    // untouched. With n = -12, record 10 would land at -2 and is skipped. The 64-bit sum cannot
    // overflow. The caller's array must reach the highest place.
    const int64_t place = k < kSlotsBeforeGap ? k : int64_t(n) + k;
    // A place before the base is no slot of the caller's.
    if (place < 0) continue;
    FillStateSlotFromGridRecord(record, slotBase + size_t(place) * ItemRecordLayout::kSize, state);
  }
  return 1;
}
