// Engine heaps over an arena that a library test's fixture owns: `sizedHeaps`
// heaps of `heapKilobytes` each, a last heap that takes the rest, and heap 0
// current on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

namespace engine_test {

class ArenaHeaps {
 public:
  explicit ArenaHeaps(size_t arenaBytes, uint32_t sizedHeaps = 0, uint32_t heapKilobytes = 0)
      : arena_(arenaBytes) {
    // The size list is read only while the region is carved.
    std::vector<uint32_t> sizes(sizedHeaps, heapKilobytes);
    sizes.push_back(kHeapSizeListEnd);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    HeapRegion regions[] = {{start, start + arena_.size(), sizes.data()}, kHeapRegionEnd};
    CreateHeaps(regions, sizedHeaps + 1);
    SetThreadHeap(0);
    SetHeapAllocMode(0);
    CurrentOwner() = this;
  }
  // The heaps are withdrawn before the arena goes: a block or a thread
  // selection left over from the test then names no heap, instead of
  // pointing into freed memory.
  ~ArenaHeaps() {
    HeapRegion none[] = {kHeapRegionEnd};
    CreateHeaps(none, 0);
    if (CurrentOwner() == this) CurrentOwner() = nullptr;
  }
  ArenaHeaps(const ArenaHeaps&) = delete;
  ArenaHeaps& operator=(const ArenaHeaps&) = delete;

  // True while these are the heaps carved last and not yet withdrawn.
  bool Current() const { return CurrentOwner() == this; }

 private:
  static const ArenaHeaps*& CurrentOwner() {
    static const ArenaHeaps* owner = nullptr;
    return owner;
  }
  std::vector<uint8_t> arena_;
};

// Heaps kept for a whole test program by suites whose objects outlive one
// test: Ensure carves them at first use and carves them again when another
// suite's heaps were carved and withdrawn since (shuffled or repeated runs),
// so that a suite never runs without heaps.
class SharedArenaHeaps {
 public:
  SharedArenaHeaps(size_t arenaBytes, uint32_t sizedHeaps, uint32_t heapKilobytes)
      : arenaBytes_(arenaBytes), sizedHeaps_(sizedHeaps), heapKilobytes_(heapKilobytes) {}
  void Ensure() {
    if (heaps_ != nullptr && heaps_->Current()) return;
    heaps_.reset();
    heaps_ = std::make_unique<ArenaHeaps>(arenaBytes_, sizedHeaps_, heapKilobytes_);
  }

 private:
  size_t arenaBytes_;
  uint32_t sizedHeaps_;
  uint32_t heapKilobytes_;
  std::unique_ptr<ArenaHeaps> heaps_;
};

// A heap 0 of 64 KB that a test can fill, so that the next allocation there
// fails; the last heap takes the rest of the arena.
class FillableHeaps {
 public:
  // The heap that takes the rest of the arena: what a test puts there does
  // not depend on heap 0's size.
  static constexpr uint32_t kRestHeap = 1;

  explicit FillableHeaps(size_t arenaBytes = size_t(1) << 20) : heaps_(arenaBytes, 1, 64) {}
  ~FillableHeaps() { Refill(); }
  FillableHeaps(const FillableHeaps&) = delete;
  FillableHeaps& operator=(const FillableHeaps&) = delete;

  // Takes every free byte of heap 0.
  void Exhaust() {
    for (uint32_t size : {4096u, 256u, 16u}) {
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held_.push_back(block);
    }
  }
  void Refill() {
    for (void* block : held_) HeapFree(block, kAllocPlain);
    held_.clear();
  }

 private:
  ArenaHeaps heaps_;
  std::vector<void*> held_;
};

// The bytes a heap has free (not in allocated payloads): what a test compares
// before and after to see that all it made was given back.
inline uint32_t HeapFreeBytes(uint32_t heap) {
  HeapInfo info{};
  GetHeapInfo(heap, &info);
  return info.freeBytes;
}

}  // namespace engine_test
