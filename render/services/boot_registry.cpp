/*
 * Looks up boot registry entries by id or by index, holding the registry's lock during each search
 * or bounds check.
 */
#include "render/services/boot_registry.h"

BootRegistry* gBootRegistry = nullptr;

int32_t LockedListIndexOf(BootRegistry* registry, uint32_t id) {
  if (registry == nullptr) return -1;
  std::lock_guard<std::mutex> guard(registry->lock);
  // With duplicate ids the lowest index wins.
  for (size_t i = 0; i < registry->entries.size(); ++i)
    if (registry->entries[i].id == id) return int32_t(i);
  return -1;
}

BootRegistryEntry* LockedListEntryAt(BootRegistry* registry, int32_t index) {
  if (registry == nullptr || index < 0) return nullptr;
  std::lock_guard<std::mutex> guard(registry->lock);
  if (size_t(index) >= registry->entries.size()) return nullptr;
  return &registry->entries[size_t(index)];
}
