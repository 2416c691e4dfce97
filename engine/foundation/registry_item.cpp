/*
 * Builds registry items from whichever item type is installed, with the plain driver as the
 * default. Only the pointer to the type is kept, so an installed type must outlive its use.
 */
#include "engine/foundation/registry_item.h"

#include <atomic>
#include <new>

#include "engine/foundation/heap_new.h"

namespace {

RegistryDriver* ConstructPlainDriver(void* block) { return new (block) RegistryDriver(); }
const RegistryItemType kPlainDriver{uint32_t(sizeof(RegistryDriver)), ConstructPlainDriver};

std::atomic<const RegistryItemType*> gRegistryItemType{&kPlainDriver};

}  // namespace

void SetRegistryItemType(const RegistryItemType* type) {
  gRegistryItemType.store(type != nullptr ? type : &kPlainDriver);
}

const RegistryItemType* CurrentRegistryItemType() { return gRegistryItemType.load(); }

RegistryDriver* CreateRegistryItem() {
  // Reading the pointer once keeps size and constructor from the same type, even if another thread
  // installs a new one meanwhile.
  const RegistryItemType* type = gRegistryItemType.load();
  if (!type->construct) return nullptr;
  void* block = NewObjectBlock(type->size);
  if (!block) return nullptr;
  return type->construct(block);
}
