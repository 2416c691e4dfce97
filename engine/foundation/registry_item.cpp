#include "engine/foundation/registry_item.h"

#include <atomic>

#include "engine/foundation/heap_new.h"

namespace {
std::atomic<const RegistryItemType*> gRegistryItemType{nullptr};
}  // namespace

void SetRegistryItemType(const RegistryItemType* type) { gRegistryItemType.store(type); }

RegistryItemBase* CreateRegistryItem() {
  const RegistryItemType* type = gRegistryItemType.load();
  if (!type || !type->construct) return nullptr;
  void* block = HeapNew1(type->size);
  if (!block) return nullptr;
  return type->construct(block);
}
