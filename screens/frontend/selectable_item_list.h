// A short array of per-item states chosen by the owning screen, and the list
// a selection moves through forwards and backwards with wrap-around,
// skipping the items marked kSkippedItemState.
#pragma once

#include <cstdint>

#include "engine/foundation/heap_new.h"

inline constexpr int32_t kSkippedItemState = 3;

class ItemStateArray {
 public:
  // ItemStateArrayInit: `count` zeroed entries from heap `heapIndex`; the
  // calling thread's heap is switched back afterwards. When the entries
  // cannot be had the array holds none (count 0).
  ItemStateArray(int32_t count, uint32_t heapIndex);
  // ItemStateArrayRelease.
  virtual ~ItemStateArray();
  ItemStateArray(const ItemStateArray&) = delete;
  ItemStateArray& operator=(const ItemStateArray&) = delete;

  virtual int32_t MapItemIndex(int32_t index) const { return index; }

  int32_t* entries = nullptr;
  int32_t count = 0;
};

class SelectableItemList : public ItemStateArray {
 public:
  // ListItemInit.
  SelectableItemList(int32_t count, uint32_t heapIndex) : ItemStateArray(count, heapIndex) {}

  // The next entry after `index` (the previous one before it) that is not
  // skipped, wrapping; after one lap without one, `index` itself.
  virtual int32_t NextSelectableItem(int32_t index) const;
  virtual int32_t PrevSelectableItem(int32_t index) const;
};

// entry[index] := value; an index outside the entries is ignored.
void SetItemState(ItemStateArray* array, int32_t index, int32_t value);
void ItemStateArrayRelease(ItemStateArray* array);
// The deleting destructors: the object (made with new) is freed when flag
// bit 0 is set, else only destroyed.
void DestroyItemStateArray(ItemStateArray* array, uint32_t flags);
void DestroySelectableItemList(SelectableItemList* list, uint32_t flags);
