/*
 * Changes the elements of a 2D object by number or by group, and gives overlay slots back to the
 * table in OverlaySlotTableGlobal. The tint setters share one bounds-checked lookup, so a null
 * object or a bad number is silently ignored. A released slot is marked free first, then the
 * high-water count drops past the free entries at the top.
 */
#include "screens/scene_elements.h"

#include "ui/draw2d/object2d.h"

OverlaySlotTable* OverlaySlotTableGlobal = nullptr;

namespace {

Scene2DElement* ElementAt(Scene2DTables* object, int32_t element) {
  // Only elements the scene has are written.
  if (object == nullptr || object->elementTable == nullptr || element < 0 ||
      element >= object->elementCount) {
    return nullptr;
  }
  return &object->elementTable[element];
}

// Components are scaled without clamping: 255 becomes 1.0, 51 becomes 0.2, and values outside
// 0..255 give factors outside 0..1. The components array must hold at least count values.
void SetColour(Scene2DTables* object, int32_t element, const int32_t* components, int count) {
  Scene2DElement* e = ElementAt(object, element);
  if (e == nullptr) return;
  for (int i = 0; i < count; ++i) e->tint[i] = static_cast<float>(components[i]) * kFlowColourScale;
}

}  // namespace

void SetElementTint(Scene2DTables* object, int32_t element, const int32_t* components) {
  SetColour(object, element, components, 4);
}

// Reads three components and leaves the element's fourth tint factor as it was.
void SetElementTintRgb(Scene2DTables* object, int32_t element, const int32_t* components) {
  SetColour(object, element, components, 3);
}

void SetElementGroupFlags(Scene2DTables* object, int32_t group, uint32_t value) {
  if (object == nullptr || object->groupTable == nullptr || group < 0 || group >= object->groupCount) return;
  const Scene2DGroup& g = object->groupTable[group];
  if (g.firstElement == nullptr || object->elementTable == nullptr) return;
  for (int32_t i = 0; i < g.elementCount; ++i) {
    // A group reaching past the element table writes only what exists.
    Scene2DElement* e = g.firstElement + i;
    if (e < object->elementTable || e >= object->elementTable + object->elementCount) break;
    e->hidden = value;
  }
}

// With a count of 5 and entry 3 already free, releasing slot 4 lowers the count to 3. Releasing
// slot 1 while entry 4 is in use only clears the in-use word.
void TrimOverlaySlotTable(OverlaySlotTable* table, int32_t slot) {
  if (table->highWater <= 0) return;
  // Entries exist only below the high-water count.
  if (slot < 0 || slot >= table->highWater) return;
  table->entries[slot].inUse = 0;
  while (table->highWater > 0 && table->entries[table->highWater - 1].inUse == 0) --table->highWater;
}

void ReleaseOverlaySlot(OverlayItem* item) {
  OverlaySlotTable* table = OverlaySlotTableGlobal;
  // Without a table or a slot the item is left wholly untouched, colours included. As the slot
  // becomes -1 below, a second release does nothing.
  if (table == nullptr || item->slot < 0) return;
  TrimOverlaySlotTable(table, item->slot);
  item->slot = -1;
  for (auto& set : item->colourSets) {
    set[0] = kOverlayResetFirst;
    set[1] = kOverlayResetSecond;
    set[2] = kOverlayResetSecond;
    set[3] = kOverlayResetSecond;
  }
  item->word = 0;
}
