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
