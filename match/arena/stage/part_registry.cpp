#include "match/arena/stage/part_registry.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/arena/arena_data.h"

PartRegistry* gPartRegistry = nullptr;

namespace {

void FreeTables(PartRegistry* registry) {
  for (uint32_t*& table : registry->tables) {
    if (table != nullptr) HeapFree(table, kAllocArray);
    table = nullptr;
  }
  registry->size = 0;
}

}  // namespace

// Made switched off like the stage it belongs to (it may be made on a loader
// thread while frames run).
PartRegistry::PartRegistry() : JobHandler(kPartRegistryJobGroup, 1, 0) {}

PartRegistry::~PartRegistry() { FreeTables(this); }

void CreateStagePartRegistry() { gPartRegistry = NewHeapObject<PartRegistry>(); }

void SizePartRegistry(PartRegistry* registry, uint32_t count) {
  if (registry == nullptr) return;
  FreeTables(registry);
  if (count == 0 || count > kPartRegistrySizeLimit) return;
  for (uint32_t*& table : registry->tables) {
    table = static_cast<uint32_t*>(AllocHeapBlock(count * uint32_t(sizeof(uint32_t)), kAllocArray));
    if (table == nullptr) {
      FreeTables(registry);
      return;
    }
    std::memset(table, 0, count * sizeof(uint32_t));
  }
  registry->size = count;
}

void DestroyStagePartRegistry() {
  if (gPartRegistry != nullptr) DeleteHeapObject(gPartRegistry, 1);
  gPartRegistry = nullptr;
}
