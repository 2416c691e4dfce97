// The text slots of a 2D object, in their least form: the slot is stored;
// the gap value is not yet passed on to the pool's text object, nor are the
// layout operations here (the text element drawing brings them).
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

// Stores pool, record index and gap value in text slot `slot` (0 to 7; other
// slots are ignored).
void Set2DTextSlot(Object2D* object, TextSlotPool* pool, int32_t slot, int32_t recordIndex, int32_t gapValue);
