/*
 * Finds the animation instance behind an element of a 2D object, and binds text entries to
 * elements. Lookups by element or by group member meet in KeyedRecordLookupCore, which takes the
 * image list's instances when that list animates its own, and the object's instances otherwise;
 * the element's slotIndex then picks one. That slot is range checked in the lookup, but element
 * and group indices are not, so callers must pass ones that exist.
 */
#include "ui/object2d/element_services.h"

#include "engine/text/text_table.h"
#include "ui/object2d/detail/element_kinds.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

using element_kinds::kKindDivisor;
using element_kinds::kLinkAnimationKind;
using element_kinds::kOwnAnimationKind;

// The division drops the rest: id 5012 is kind 5 and id 6999 is kind 6.
int32_t KindOf(const Scene2DElement* e) { return int32_t(e->id) / kKindDivisor; }

// The object table (image list) mode: 1 when the list animates its own
// instances. An object without a list serves its elements from its own
// slots instead of reading through a null list.
int32_t ModeOf(const Object2D* object) {
  return object->imageList != nullptr ? object->imageList->createInstances : 0;
}

Ag2dInstance* InstanceAt(Ag2dInstance* array, int32_t count, int32_t index) {
  // An index outside the array gives no instance.
  if (array == nullptr || index < 0 || index >= count) return nullptr;
  return &array[index];
}

Scene2DElement* GroupElement(Object2D* object, int32_t g, int32_t n) {
  if (object == nullptr || object->groupTable == nullptr) return nullptr;
  Scene2DElement* first = object->groupTable[g].firstElement;
  // Only null pointers are caught here; g and n are used as given.
  return first != nullptr ? &first[n] : nullptr;
}

void Bind(Scene2DElement* e, int32_t id) {
  e->content = gTextTable != nullptr ? gTextTable->FindTextEntry(uint32_t(id)) : nullptr;
  // The id is kept even when there is no text table and the content is null.
  e->contentId = id;
  e->numberShown = 0;
}

}  // namespace

namespace element_services {

Ag2dInstance* KeyedRecordLookupCore(Object2D* object, const Scene2DElement* record) {
  if (object == nullptr || record == nullptr) return nullptr;
  if (ModeOf(object) == 1) {
    const int32_t kind = KindOf(record);
    const Object2D* source = object;
    // A link-kind element of an object without a link falls back to the object's own list.
    if (kind == kLinkAnimationKind) {
      if (object->link != nullptr) source = object->link;
    } else if (kind != kOwnAnimationKind) {
      return nullptr;
    }
    const Scene2DResource* list = source->imageList;
    if (list == nullptr) return nullptr;
    return InstanceAt(list->instances, list->assetCount, record->slotIndex);
  }
  // In this mode the element's kind plays no part; slotIndex alone picks the instance.
  return InstanceAt(object->animationInstances, object->animationCount, record->slotIndex);
}

Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t n) {
  if (object == nullptr || object->elementTable == nullptr) return nullptr;
  return KeyedRecordLookupCore(object, &object->elementTable[n]);
}

Ag2dInstance* LookupGroupKeyedRecord(Object2D* object, int32_t g, int32_t n) {
  return KeyedRecordLookupCore(object, GroupElement(object, g, n));
}

uint32_t GetElementInstanceWord(Object2D* object, int32_t n) {
  if (object == nullptr || object->elementTable == nullptr) return 0;
  const Scene2DElement& e = object->elementTable[n];
  if (ModeOf(object) == 1) {
    const int32_t kind = KindOf(&e);
    // Here the slot itself is the answer, so 0 can mean slot 0 as well as an element of another
    // kind.
    return kind == kOwnAnimationKind || kind == kLinkAnimationKind ? uint32_t(e.slotIndex) : 0;
  }
  if (object->animationEntryIndices == nullptr || e.slotIndex < 0 || e.slotIndex >= object->animationCount)
    return 0;
  // In the other mode the slot is translated through the object's entry table, after the range
  // test above.
  return uint32_t(object->animationEntryIndices[e.slotIndex]);
}

void FillRecordSlot(Object2D* object, int32_t n, int32_t id) {
  if (object == nullptr || object->elementTable == nullptr) return;
  Bind(&object->elementTable[n], id);
}

void FillFromManagerSlot(Object2D* object, int32_t g, int32_t n, int32_t id) {
  if (Scene2DElement* e = GroupElement(object, g, n)) Bind(e, id);
}

// The load is the same as the front end's: one body serves both names.
void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t loadMode, uint32_t loadFlag) {
  ::SetObjectWordsAAnd(object, name, loadMode, loadFlag);
}

}  // namespace element_services
