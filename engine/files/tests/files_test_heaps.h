// Engine heaps for the file-layer tests: heaps 0-3 of 1 MB each (heap 0 is
// the data cache's by default) and a last heap, 4, with the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"

inline constexpr uint32_t kFilesTestSizedHeaps = 4;
inline constexpr uint32_t kFilesTestHeapKilobytes = 1024;

class FilesTestHeaps : public engine_test::ArenaHeaps {
 public:
  FilesTestHeaps() : ArenaHeaps(size_t(16) << 20, kFilesTestSizedHeaps, kFilesTestHeapKilobytes) {}
};

// Takes every free byte of one heap while it lives (or until Release), so
// that the next allocation there fails.
class HeapFiller {
 public:
  explicit HeapFiller(uint32_t heap) {
    ScopedThreadHeap selection(heap);
    SetHeapAllocMode(0);
    for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
      while (void* block = HeapAlloc(size, kAllocPlain)) held_.push_back(block);
    }
  }
  ~HeapFiller() { Release(); }
  HeapFiller(const HeapFiller&) = delete;
  HeapFiller& operator=(const HeapFiller&) = delete;

  void Release() {
    for (void* block : held_) HeapFree(block, kAllocPlain);
    held_.clear();
  }

 private:
  std::vector<void*> held_;
};

// Free bytes of a heap (to tell that everything taken was given back).
inline uint32_t HeapFreeBytes(uint32_t heap) {
  HeapInfo info{};
  GetHeapInfo(heap, &info);
  return info.freeBytes;
}

// A file request's completion that keeps the delivered bytes in the
// std::vector<uint8_t> its argument points to and frees the buffer.
inline void Keep(void* buffer, uint32_t size, void* argument) {
  auto* out = static_cast<std::vector<uint8_t>*>(argument);
  if (buffer) out->assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
  HeapFree(buffer, kAllocPlain);
}
