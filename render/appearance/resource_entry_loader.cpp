/*
 * Marks a loader done through one release store, so a thread that reads the flag with acquire also
 * sees what the loading thread wrote before it.
 */
#include "render/appearance/resource_entry_loader.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

ResourceEntryLoader::ResourceEntryLoader() : heapIndex(LastHeapIndex()) {}
ResourceEntryLoader::~ResourceEntryLoader() = default;

void ResourceEntryLoader::LoadResourceEntryPack(const uint8_t*, uint32_t) {
  loaded.store(1, std::memory_order_release);
}

ResourceEntryLoader* DeleteResourceEntryLoader(ResourceEntryLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}
