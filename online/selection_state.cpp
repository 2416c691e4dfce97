#include "online/selection_state.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "online/frontend/frontend_data.h"
#include "online/root/online_log.h"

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
  if (gSelectionStateObject != nullptr && gSelectionStateObject == gMadeListObject) {
    FreeUserBlocks(gMadeListObject);
    DeleteHeapObject(gMadeListObject, 1);
  }
  gMadeListObject = nullptr;
  gSelectionStateObject = nullptr;
}

void FreeUserBlocks(SelectionStateObject* list) {
  if (list == nullptr || list->ownsBlocks == 0) return;
  for (uint32_t k = 0; k < list->list.count && k < kUserBlockEntries; ++k) {
    if (list->entryBlocks[k] != nullptr) HeapFree(list->entryBlocks[k], kAllocPlain);
    list->entryBlocks[k] = nullptr;
  }
  list->ownsBlocks = 0;
}

uint32_t FillUserBlockList(SelectionStateObject* list, int32_t state, uint32_t count) {
  if (list == nullptr) return 0;
  if (count > kUserBlockEntries) {
    OnlineLog().warn("user block list: {} blocks asked, the list has {}", count, kUserBlockEntries);
    return 0;
  }
  uint8_t* blocks[kUserBlockEntries] = {};
  bool failed = false;
  for (uint32_t k = 0; k < count; ++k) {
    ScopedThreadHeap heap(frontend_data::kUserBlockHeapCategory);
    blocks[k] = static_cast<uint8_t*>(AllocHeapBlock(kPairListBlockBytes, kAllocPlain));
    failed = failed || blocks[k] == nullptr;
  }
  if (failed) {
    // Nothing half-made stays behind.
    for (uint8_t* block : blocks) {
      if (block != nullptr) HeapFree(block, kAllocPlain);
    }
    return 0;
  }
  FreeUserBlocks(list);
  for (uint32_t k = 0; k < kUserBlockEntries; ++k) list->entryBlocks[k] = blocks[k];
  list->state = state;
  list->list.count = count;
  list->ownsBlocks = 1;
  return 1;
}

void AllocateUserBlockList() {
  if (gSelectionStateObject == nullptr) CreateOnlineListObject();
}

int32_t StoreUserBlock(SelectionStateObject* list, uint32_t i, const uint8_t* source) {
  return StorePairListBlock(list, i, source);
}

uint32_t CreateUserBlockList(int32_t state, uint32_t count) {
  if (gSelectionStateObject != nullptr) return 0;
  ScopedThreadHeap heap(frontend_data::kOnlineHeapCategory);
  AllocateUserBlockList();
  if (gSelectionStateObject == nullptr) return 0;
  return FillUserBlockList(gSelectionStateObject, state, count);
}

uint32_t DestroyUserBlockList() {
  DestroyOnlineListObject();
  return 1;
}
