/*
 * Binds a pool, a record index and a gap value to one text slot; bad slots or null objects change
 * nothing.
 */
#include "ui/draw2d/set2d_text_slot.h"

void Set2DTextSlot(Object2D* object, TextSlotPool* pool, int32_t slot, int32_t recordIndex,
                   int32_t gapValue) {
  if (object == nullptr || slot < 0 || slot >= kObject2DTextSlots) return;
  object->textPools[slot] = pool;
  object->textRecordIndices[slot] = recordIndex;
  object->textGapValues[slot] = gapValue;
}
