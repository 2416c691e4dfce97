// The engine heaps' internals: the heap descriptors and block headers the
// allocator walks, the region table it carves from, and the locks that guard
// them. Only the heap units of engine/core and their tests use these;
// everybody else goes through engine/core/engine_heap.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_heap.h"
#include "runtime/xapi/xcritical_section.h"

// Bits 0-27 of a header's kind-and-next word; bits 28-31 hold the kind.
inline constexpr uint32_t kHeapNextMask = 0x0FFFFFFFu;

struct HeapDescriptor {
  uint8_t* start;     // multiple of 16; the anchor block's header
  uint8_t* end;       // one past the last byte; multiple of 16
  uint32_t prepared;  // 1: the heap's blocks may be (re)initialised
  char name[8];       // up to 7 characters, zero-terminated
};

struct BlockHeader {
  uint32_t kindAndNext;  // kind in bits 28-31, next block's unit index in 0-27
  uint32_t previous;     // previous block's unit index
  uint32_t freeLink;     // 0 when allocated; next free unit index (or total units) when free
  uint32_t heapIndex;    // owning heap (low byte read back)
};
static_assert(sizeof(BlockHeader) == kHeapUnitBytes);

struct HeapRegionEntry {
  uint8_t* start;            // region start rounded up to 16
  uint8_t* end;              // region end rounded down to 16
  const uint32_t* sizeList;  // only while the region is being carved
};
struct HeapRegionList {
  HeapRegionEntry entries[kMaxHeapRegions];
  uint32_t count;
};

// The lock of one heap. Re-entrant for its holder (an aligned allocation
// holds it across its nested steps); a contended enter spins a while
// (kHeapSpinCount) and then sleeps, like the console's critical sections.
// It is inline rather than the console stand-in because every allocation
// and free takes one: the uncontended path is one compare-exchange to enter
// and one exchange to leave, with no call.
class HeapLock {
 public:
  void Init() {
    state_.store(0, std::memory_order_relaxed);
    owner_.store(0, std::memory_order_relaxed);
    depth_ = 0;
  }
  __attribute__((always_inline)) void Enter() {
    const uintptr_t me = Self();
    if (owner_.load(std::memory_order_relaxed) == me) {
      ++depth_;
      return;
    }
    uint32_t expected = 0;
    if (!state_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) EnterContended();
    owner_.store(me, std::memory_order_relaxed);
    depth_ = 1;
  }
  // A leave by a thread that does not hold the lock changes nothing.
  __attribute__((always_inline)) void Leave() {
    if (owner_.load(std::memory_order_relaxed) != Self() || --depth_ != 0) return;
    owner_.store(0, std::memory_order_relaxed);
    if (state_.exchange(0, std::memory_order_release) == 2) state_.notify_one();
  }

 private:
  // Any address that differs between threads names the holder.
  static uintptr_t Self() {
    static thread_local char tag __attribute__((tls_model("initial-exec")));
    return reinterpret_cast<uintptr_t>(&tag);
  }
  void EnterContended();

  std::atomic<uint32_t> state_{0};  // 0 free, 1 held, 2 held with sleepers
  std::atomic<uintptr_t> owner_{0};
  uint32_t depth_ = 0;  // written only by the holder
};

// Global heap state. HeapTableLock guards the thread heap table, creation,
// re-carving, naming and the look-up of a block's heap; HeapLocks[i] guards
// heap i. Lock order: heap locks (ascending) before HeapTableLock.
extern HeapLock HeapLocks[kMaxHeaps];
extern RTL_CRITICAL_SECTION HeapTableLock;
extern HeapDescriptor HeapDescriptors[kMaxHeaps];
extern uint32_t HeapLimit;
extern HeapRegionList HeapRegionTable;
// What SetHeapDebugFill set: the flags (kHeapDebugFillFlag) and the fill byte.
extern std::atomic<uint32_t> HeapDebugFlags;
extern std::atomic<uint32_t> HeapFillByte;
