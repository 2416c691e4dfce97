#include "ui/record_host.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

RecordHost* gRecordHost = nullptr;

RecordHost::RecordHost(uint32_t heapIndex) : heapIndex(heapIndex) {}

RecordHost::~RecordHost() = default;

void CreateRecordHost(uint32_t heapIndex) {
  if (gRecordHost != nullptr) return;
  ScopedThreadHeap heap(heapIndex);
  CreateHeapSingleton(gRecordHost, [heapIndex](void* memory) { return new (memory) RecordHost(heapIndex); });
}

void DestroyRecordHost() { DestroyHeapSingleton(gRecordHost, &DeleteHeapObject<RecordHost>); }

uint32_t SetPercentSlot(RecordHost* host, uint32_t slot, uint32_t value) {
  if (host == nullptr || slot >= 4 || value > 100) return 0;
  host->percentSlots[slot] = value;
  return 1;
}
