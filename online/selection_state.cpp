#include "online/selection_state.h"

#include <cstring>

#include "engine/core/heap_object.h"

SelectionStateObject* gSelectionStateObject = nullptr;

uint32_t TestStateObjectD24() {
  const SelectionStateObject* s = gSelectionStateObject;
  return s != nullptr && s->state >= 0 && s->state <= 2 ? 1 : 0;
}

int32_t GetPairListEntry(const PairList* list, uint32_t index) {
  if (list == nullptr || list->entries == nullptr || index >= list->count) return 0;
  return list->entries[index].second;
}

uint8_t* GetPairListBlock(const SelectionStateObject* object, uint32_t j) {
  if (object == nullptr || j >= object->list.count || j >= kPairListBlockRoom) return nullptr;
  return object->entryBlocks[j];
}

int32_t StorePairListBlock(SelectionStateObject* object, uint32_t j, const uint8_t* block) {
  uint8_t* entry = GetPairListBlock(object, j);
  if (entry == nullptr || block == nullptr) return 0;
  std::memmove(entry, block, kPairListBlockBytes);
  return 1;
}

namespace {
SelectionStateObject* gMadeListObject = nullptr;
}  // namespace

SelectionStateObject* CreateOnlineListObject() {
  if (gSelectionStateObject != nullptr) return gSelectionStateObject;
  gMadeListObject = NewHeapObject<SelectionStateObject>();
  gSelectionStateObject = gMadeListObject;
  return gMadeListObject;
}

void DestroyOnlineListObject() {
  if (gSelectionStateObject != nullptr && gSelectionStateObject == gMadeListObject)
    DeleteHeapObject(gMadeListObject, 1);
  gMadeListObject = nullptr;
  gSelectionStateObject = nullptr;
}
