#include "engine/file_service/boot_file.h"

#include "engine/core/engine_heap.h"

std::atomic<BootLoader*> gBootLoader{nullptr};
std::atomic<uint32_t> BootFileHandoverFinished{0};

void ReleaseBootFile(BootLoader* record) {
  gBootLoader = nullptr;
  if (record->data != nullptr) HeapFree(record->data, kAllocPlain);
  record->data = nullptr;
}

uint32_t BootFileReleaser() {
  BootLoader* record = gBootLoader.load();
  if (record == nullptr) return 0;
  // The loader must be done with the record and the hand-over with the
  // buffer before either is freed.
  if (record->done.load(std::memory_order_acquire) == 0 || BootFileHandoverFinished.load() == 0) return 0;
  ReleaseBootFile(record);
  HeapFree(record, kAllocObject);
  return 1;
}
