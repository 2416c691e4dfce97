/*
 * Turns element, part and group indices into checked pointers into an object's tables, and builds
 * the animation and text services on them. The animation lookups find an element and pass it to
 * ElementAnimation, which picks the instance array from the image list's mode and the element's
 * kind. An index outside the tables ends as a null pointer or as no write, so callers must test
 * what the lookups return.
 */
#include "ui/object2d/object2d_services.h"

#include "engine/text/text_table.h"
#include "ui/object2d/detail/element_kinds.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

using element_kinds::kKindDivisor;
using element_kinds::kLinkAnimationKind;
using element_kinds::kOwnAnimationKind;

void SetText(Scene2DElement* e, int32_t textId) {
  e->content = LookupText(textId);
  e->contentId = textId;
  e->numberShown = 0;
}

}  // namespace

const char* LookupText(int32_t textId) {
  // A negative id reaches the table as a large unsigned one: -1 becomes 0xFFFFFFFF.
  return gTextTable != nullptr ? gTextTable->GetText(uint32_t(textId)) : "";
}

Scene2DElement* Object2DElement(Object2D* object, int32_t index) {
  if (object == nullptr || object->elementTable == nullptr || index < 0 || index >= object->elementCount)
    return nullptr;
  return &object->elementTable[index];
}

Scene2DElement* Object2DPartState(Object2D* object, int32_t part, int32_t state) {
  if (object == nullptr || object->nodeTable == nullptr || object->groupTable == nullptr || part < 0 ||
      part >= object->nodeCount || state < 0)
    return nullptr;
  // The part number does not index the groups directly: if node 2 holds groupIndex 5, part 2 state
  // 1 is groupTable[5].firstElement[1].
  const uint32_t g = object->nodeTable[part].groupIndex;
  if (g >= uint32_t(object->groupCount)) return nullptr;
  const Scene2DGroup& group = object->groupTable[g];
  if (group.firstElement == nullptr || state >= group.elementCount) return nullptr;
  return &group.firstElement[state];
}

Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t key) {
  // The built check is made here and not in ElementAnimation, so a direct call there can return an
  // instance of an object that is not built.
  if (object == nullptr || object->builtFlag == 0) return nullptr;
  return ElementAnimation(object, Object2DElement(object, key));
}

Ag2dInstance* LookupPartStateRecord(Object2D* object, int32_t group, int32_t element) {
  if (object == nullptr || object->builtFlag == 0 || object->groupTable == nullptr || group < 0 ||
      group >= object->groupCount)
    return nullptr;
  // Here the group number indexes groupTable itself, without the node step of Object2DPartState,
  // so a part number cannot stand in for it.
  const Scene2DGroup& g = object->groupTable[group];
  if (g.firstElement == nullptr || element < 0 || element >= g.elementCount) return nullptr;
  return ElementAnimation(object, &g.firstElement[element]);
}

Ag2dInstance* ElementAnimation(Object2D* object, const Scene2DElement* e) {
  if (object == nullptr || e == nullptr) return nullptr;
  const int32_t kind = int32_t(e->id) / kKindDivisor;
  // This test comes before the mode is looked at, so an element of another kind gets null even
  // when its slot would fit the object's own array.
  if (kind != kOwnAnimationKind && kind != kLinkAnimationKind) return nullptr;
  // The mode is read from the object's own list, also for an element of the linked kind; the
  // linked list's createInstances is not consulted. A missing list, or a mode other than 1, leads
  // to the object's own slots below.
  if (object->imageList != nullptr && object->imageList->createInstances == 1) {
    Scene2DResource* list =
        kind == kOwnAnimationKind ? object->imageList : ResolveLinkedObject2D(object)->imageList;
    // A slot outside the chosen list gives null and does not fall back to the object's own slots.
    if (list == nullptr || list->instances == nullptr || e->slotIndex < 0 || e->slotIndex >= list->assetCount)
      return nullptr;
    return &list->instances[e->slotIndex];
  }
  if (object->animationInstances == nullptr || e->slotIndex < 0 || e->slotIndex >= object->animationCount)
    return nullptr;
  return &object->animationInstances[e->slotIndex];
}

void FillRecordSlot(Object2D* object, int32_t index, int32_t textId) {
  if (Scene2DElement* e = Object2DElement(object, index)) SetText(e, textId);
}

void FillFromManagerSlot(Object2D* object, int32_t part, int32_t state, int32_t textId) {
  if (Scene2DElement* e = Object2DPartState(object, part, state)) SetText(e, textId);
}

void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t entryKey, uint32_t expansionMode) {
  if (object == nullptr) return;
  // Both words are stored before the load call, so they are already in place when
  // ResourceHandleLoad receives the object.
  object->entryKey = entryKey;
  object->expansionMode = expansionMode;
  ResourceHandleLoad(object, name, nullptr);
}
