/*
 * Keeps one global selection state object that holds a state word, a list count and up to two
 * 1,100-byte blocks made on their own heap category. CreateUserBlockList installs the object and
 * has FillUserBlockList allocate the blocks, StoreUserBlock copies data into them, and
 * DestroyUserBlockList releases everything. The query functions accept null or out-of-range
 * arguments and answer 0 or null.
 */
#include "online/selection_state.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "online/frontend/online_frontend_data.h"
#include "online/root/online_log.h"

SelectionStateObject* gSelectionStateObject = nullptr;

uint32_t TestUserBlockListState() {
  const SelectionStateObject* s = gSelectionStateObject;
  return s != nullptr && s->state >= 0 && s->state <= 2 ? 1 : 0;
}

int32_t GetPairListEntry(const PairList* list, uint32_t index) {
  // FillUserBlockList sets the count but no entries array, so a list filled there gives 0 for
  // every index.
  if (list == nullptr || list->entries == nullptr || index >= list->count) return 0;
  return list->entries[index].second;
}

uint8_t* GetPairListBlock(const SelectionStateObject* object, uint32_t j) {
  // The count alone is not enough: a list may count more entries than the eight block slots.
  if (object == nullptr || j >= object->list.count || j >= kPairListBlockRoom) return nullptr;
  return object->entryBlocks[j];
}

int32_t StoreUserBlock(SelectionStateObject* list, uint32_t i, const uint8_t* source) {
  uint8_t* entry = GetPairListBlock(list, i);
  if (entry == nullptr || source == nullptr) return 0;
  std::memmove(entry, source, kPairListBlockBytes);
  return 1;
}

namespace {
SelectionStateObject* gMadeListObject = nullptr;
}  // namespace

void FreeUserBlocks(SelectionStateObject* list) {
  // Blocks placed by anyone else leave ownsBlocks at 0 and are not freed here.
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
  // New blocks gather here first, so a failed allocation leaves the list's old blocks, state and
  // count untouched.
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
  // Must run before the count changes, since it frees by the old count: going from 2 blocks to 1,
  // the second would otherwise be lost.
  FreeUserBlocks(list);
  for (uint32_t k = 0; k < kUserBlockEntries; ++k) list->entryBlocks[k] = blocks[k];
  list->state = state;
  list->list.count = count;
  list->ownsBlocks = 1;
  return 1;
}

void AllocateUserBlockList() {
  if (gSelectionStateObject != nullptr) return;
  gMadeListObject = NewHeapObject<SelectionStateObject>();
  gSelectionStateObject = gMadeListObject;
}

uint32_t CreateUserBlockList(int32_t state, uint32_t count) {
  if (gSelectionStateObject != nullptr) return 0;
  ScopedThreadHeap heap(frontend_data::kOnlineHeapCategory);
  AllocateUserBlockList();
  if (gSelectionStateObject == nullptr) return 0;
  return FillUserBlockList(gSelectionStateObject, state, count);
}

uint32_t DestroyUserBlockList() {
  // Only a list made here is freed (tests install lists of their own).
  if (gSelectionStateObject != nullptr && gSelectionStateObject == gMadeListObject) {
    FreeUserBlocks(gMadeListObject);
    DeleteHeapObject(gMadeListObject, 1);
  }
  gMadeListObject = nullptr;
  gSelectionStateObject = nullptr;
  return 1;
}
