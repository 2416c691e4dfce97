/*
 * Turns list contexts and slot items into indices of one picture array, then into pointers to its
 * elements. The number functions answer -1 for nothing to show, and the pointer functions turn
 * that into nullptr.
 */
#include "screens/set_common/slot_pictures.h"

#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "render/views/sprite_view.h"

int32_t ContextPictureNumber(int32_t context) {
  if (context >= 1 && context <= 7) return context - 1;
  if (context >= 8 && context <= 10) return 7;
  return -1;
}

int32_t SlotItemPictureNumber(int32_t slot, int32_t itemId) {
  if (gSlotDataTables == nullptr) return -1;
  // Looked up before the slot is examined, so slots 8 and 9 also need a record although their
  // number is fixed.
  const SlotItemRecord* record = FindSlotItemRecord(&gSlotDataTables->itemTable, 0, slot, itemId);
  if (record == nullptr) return -1;
  if (slot >= 1 && slot <= 7) {
    const int32_t variant = record->variant;
    if (variant < 0 || variant > 4) return -1;
    // Slot 3 with variant 2 gives 8 + 10 + 2 = 20; slot 7 with variant 4 gives 42, just below slot
    // 8's 43.
    return 8 + 5 * (slot - 1) + variant;
  }
  if (slot == 8) return 43;
  if (slot == 9) return 44;
  if (slot == 10) return record->secondChoice != 0 ? 46 : 45;
  return -1;
}

SpriteView* ContextPicture(SpriteView* pictures, int32_t context) {
  const int32_t n = ContextPictureNumber(context);
  return pictures != nullptr && n >= 0 ? &pictures[n] : nullptr;
}

SpriteView* SlotItemPicture(SpriteView* pictures, int32_t slot, int32_t itemId) {
  const int32_t n = pictures != nullptr ? SlotItemPictureNumber(slot, itemId) : -1;
  return n >= 0 ? &pictures[n] : nullptr;
}

SpriteView* FivePicturesAt(SpriteView* pictures, int32_t first, int32_t n) {
  // Only n is checked; the caller must keep first to first + 4 inside the array.
  return pictures != nullptr && n >= 0 && n <= 4 ? &pictures[first + n] : nullptr;
}
