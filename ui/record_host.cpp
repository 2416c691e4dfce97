#include "ui/record_host.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

RecordHost* gRecordHost = nullptr;

RecordHost::RecordHost(uint32_t heapIndex) : heapIndex(heapIndex) {}

RecordHost::~RecordHost() = default;

void CreateRecordHost(uint32_t heapIndex) {
  if (gRecordHost != nullptr) return;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(heapIndex);
  gRecordHost = NewHeapObject<RecordHost>(heapIndex);
  SetThreadHeap(saved);
}

void DestroyRecordHost() {
  DeleteHeapObject(gRecordHost, 1);
  gRecordHost = nullptr;
}
