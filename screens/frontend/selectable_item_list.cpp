/*
 * Allocates arrays of per-item states from a chosen heap and steps a selection through them in a
 * circle, passing over skipped items. An array without entries has count 0, which keeps the loops
 * and the bounds check from touching the null pointer.
 */
#include "screens/frontend/selectable_item_list.h"

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"

ItemStateArray::ItemStateArray(int32_t n, uint32_t heapIndex) {
  if (n <= 0) return;
  uint32_t previousHeap = GetThreadHeap();
  SetThreadHeap(heapIndex);
  // Past 0x3fffffff entries the byte count would wrap in 32 bits (0x40000000 * 4 gives 0), so the
  // largest size is requested instead.
  uint32_t bytes = uint32_t(n) > 0x3fffffffu ? 0xffffffffu : uint32_t(n) * 4;
  void* block = NewArrayBlock(bytes);
  // Switched back before the null check, so a failed allocation restores the heap too.
  SetThreadHeap(previousHeap);
  if (!block) return;
  entries = static_cast<int32_t*>(block);
  count = n;
  for (int32_t i = 0; i < count; ++i) entries[i] = 0;
}

ItemStateArray::~ItemStateArray() { ItemStateArrayRelease(this); }

void ItemStateArrayRelease(ItemStateArray* array) {
  if (array->entries) HeapFree(array->entries, kAllocArray);
  array->entries = nullptr;
  array->count = 0;
}

int32_t SelectableItemList::NextSelectableItem(int32_t index) const {
  int32_t i = index;
  // With 3 entries and index 2 this tries 0, 1, then 2 itself; the bound ends the search when
  // everything is skipped.
  for (int32_t tried = 0; tried < count; ++tried) {
    i = i + 1;
    if (i >= count) i = 0;
    if (entries[i] != kSkippedItemState) return i;
  }
  return index;
}

int32_t SelectableItemList::PrevSelectableItem(int32_t index) const {
  int32_t i = index;
  for (int32_t tried = 0; tried < count; ++tried) {
    i = i - 1;
    if (i < 0) i = count - 1;
    if (entries[i] != kSkippedItemState) return i;
  }
  return index;
}

void SetItemState(ItemStateArray* array, int32_t index, int32_t value) {
  if (!array || index < 0 || index >= array->count) return;
  array->entries[index] = value;
}

void DestroyItemStateArray(ItemStateArray* array, uint32_t flags) {
  if (!array) return;
  if (flags & 1)
    delete array;
  else
    array->~ItemStateArray();
}

void DestroySelectableItemList(SelectableItemList* list, uint32_t flags) {
  DestroyItemStateArray(list, flags);
}
