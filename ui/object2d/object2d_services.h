// The 2D element services the front end's scenes use: the animation record
// of an element, the text of an element or a part state from a text id, and
// the load of a 2D object's graphics resource by name.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

// The animation record of element `key` of the object's loaded layout; null
// when the object is not built or has no such element.
Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t key);
// Element `index`: text := the text of textId (empty without a text table),
// text id := textId, text word := 0. An index outside the object is ignored.
void FillRecordSlot(Object2D* object, int32_t index, int32_t textId);
// The same for state `state` of part `part`.
void FillFromManagerSlot(Object2D* object, int32_t part, int32_t state, int32_t textId);
// Stores the two words and loads the object's graphics resource by name.
void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t a, uint32_t b);
// The text of an id through the text table; "" without one.
const char* LookupText(int32_t textId);
