// The element services of 2D objects: the AG2D instance that belongs to an
// element, the binding of an element to the text the object locator (the
// text table) knows under an id, the load of the object's scene by name.
// (The linked object and the reset of all the object's instances are the 2D
// layer's ResolveLinkedObject2D and WalkListA, ui/draw2d/object2d.h.)
//
// An element's kind is its id / 1000 (5: an animation of the object's own
// image list, 6: of the linked object's list); its slot is the instance
// index. The image list is the object table: its own instances serve the
// elements while it animates them (`createInstances` 1), else the object's
// own animation slots do. Element and group indices come from the screens'
// own tables and are not checked against a bound (the callers guarantee
// them); an object without an image list serves its elements from its own
// slots, and an instance index outside the serving array gives 0.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

// Kept in a namespace of its own: the front end's scenes use the
// bounds-checked services of ui/object2d/object2d_services.h under the same
// names, and both are linked into one program.
namespace element_services {

Ag2dInstance* KeyedRecordLookupCore(Object2D* object, const Scene2DElement* record);
Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t n);
// `LookupGroupKeyedRecord` = `LookupPartStateRecord`: element n of group g.
Ag2dInstance* LookupGroupKeyedRecord(Object2D* object, int32_t g, int32_t n);
// `GetElementInstanceWord` = `GetElementAttachment`.
uint32_t GetElementInstanceWord(Object2D* object, int32_t n);
// The element's content = the locator's text of id, its content id = id,
// its shown number cleared.
void FillRecordSlot(Object2D* object, int32_t n, int32_t id);
void FillFromManagerSlot(Object2D* object, int32_t g, int32_t n, int32_t id);
// The entry key and expansion mode, then the object's scene loaded by name.
void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t loadMode, uint32_t loadFlag);

}  // namespace element_services
