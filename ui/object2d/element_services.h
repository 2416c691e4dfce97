// The element services of 2D objects: the AG2D instance that belongs to an
// element, the binding of an element to an object found by id through the
// record locator, the linked object, the load of the object's resource by
// name and the reset of all the object's instances.
//
// Element and group indices come from the screens' own tables and are not
// checked against a bound (the callers guarantee them). What is checked:
// an object without an object table serves its elements from its own
// instances, and an instance index outside the serving array gives 0.
#pragma once

#include <cstdint>

#include "ui/object2d/object2d.h"

Ag2dInstance* KeyedRecordLookupCore(Object2D* object, const ElementRecord* record);
Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t n);
// `LookupKeyedRecordAt4` = `LookupPartStateRecord`.
Ag2dInstance* LookupKeyedRecordAt4(Object2D* object, int32_t g, int32_t n);
// `GetElementInstanceWord` = `GetElementAttachment`.
uint32_t GetElementInstanceWord(Object2D* object, int32_t n);
void FillRecordSlot(Object2D* object, int32_t n, int32_t id);
void FillFromManagerSlot(Object2D* object, int32_t g, int32_t n, int32_t id);
// `ResolveLinkedObject2D` = `Get2DObjectLink`.
Object2D* ResolveLinkedObject2D(Object2D* object);
void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t loadMode, uint32_t loadFlag);
void WalkListA(Object2D* object);
