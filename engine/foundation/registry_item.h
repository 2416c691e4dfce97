// The front-end helpers' registry item, as the engine makes it. The engine
// knows only the item's base; the front end installs the item's size and
// constructor at start-up, so the engine never depends on the front end.
#pragma once

#include <cstdint>

class RegistryItemBase {
 public:
  virtual ~RegistryItemBase() = default;
};

struct RegistryItemType {
  uint32_t size;                                // bytes of the complete item
  RegistryItemBase* (*construct)(void* block);  // constructs the item in a block of `size` bytes
};

// Installs the front end's item; null removes it.
void SetRegistryItemType(const RegistryItemType* type);

// Allocates the item on the calling thread's current heap (HeapNew1) and
// constructs it there; null when the allocation fails or no front end has
// installed its item. Release it with DeleteHeapObject(item, 1).
RegistryItemBase* CreateRegistryItem();
