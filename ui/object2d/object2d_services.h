// The 2D element services the front end's scenes use: the animation
// instance of an element, the text of an element or of a part's state from a
// text id, the load of a 2D object's scene by pack name, and bounds-checked
// access to the elements and part states of a 2D object's scene.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

// Element `index` of the object's element table; null outside it.
Scene2DElement* Object2DElement(Object2D* object, int32_t index);
// State `state` of part `part`: element `state` of the group that node
// `part` owns. Null when the node, its group or the element is not there.
Scene2DElement* Object2DPartState(Object2D* object, int32_t part, int32_t state);
// The animation instance element `key` plays once the object is built (its
// animation slot, or the image list's own instance when the list animates
// them); null when the object is not built or the element plays none.
Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t key);
// The same for element `element` of group `group` (bounded by the group).
Ag2dInstance* LookupPartStateRecord(Object2D* object, int32_t group, int32_t element);
// The animation instance an element of the object plays; null for none.
Ag2dInstance* ElementAnimation(Object2D* object, const Scene2DElement* element);
// Element `index`: content := the text of textId (empty without a text
// table), content id := textId, number shown := 0. An index outside the
// object is ignored.
void FillRecordSlot(Object2D* object, int32_t index, int32_t textId);
// The same for state `state` of part `part`.
void FillFromManagerSlot(Object2D* object, int32_t part, int32_t state, int32_t textId);
// Stores the entry key and the expansion mode and loads the named pack into
// the object's scene handle.
void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t entryKey, uint32_t expansionMode);
// The text of an id through the text table; "" without one.
const char* LookupText(int32_t textId);
