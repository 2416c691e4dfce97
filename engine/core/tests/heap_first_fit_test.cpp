// The heaps against a plain model of their block chain: the model walks its
// blocks in address order exactly as the free list is walked (first fit from
// the bottom, highest fit from the top, merging on free), and every address,
// size and statistic the heaps give must match it.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/detail/engine_heap_internals.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/heap_test_support.h"
#include "engine/core/thread_heap.h"

namespace {

// Heap 0 is small so that the random work fills it; heap 1 is larger.
const uint32_t kFirstFitSizes[] = {48, 256, kHeapSizeListEnd};

// Keeps one map entry per block, keyed by the unit its header sits in, so map order is address
// order and a block's payload is next - u - 1 units. Two free blocks never lie side by side:
// splitting leaves one free remainder and Free merges both ways. Build it only once the heap has
// been carved, because the constructor reads the heap's descriptor and assumes nothing is
// allocated yet.
class ModelHeap {
 public:
  explicit ModelHeap(uint32_t heap) : heap_(heap) {
    const HeapDescriptor& d = HeapDescriptors[heap];
    start_ = d.start;
    total_ = static_cast<uint32_t>((d.end - d.start) / kHeapUnitBytes);
    blocks_[0] = Block{1, false};  // the anchor
    blocks_[1] = Block{total_, true};
  }

  // Payload address of unit u, as the heaps return it.
  void* Address(uint32_t u) const { return start_ + size_t(u) * kHeapUnitBytes + kHeapUnitBytes; }
  // Inverse of Address: the header lies one unit below the payload, so a payload at start_ + 32
  // belongs to unit 1.
  uint32_t UnitOf(const void* p) const {
    return static_cast<uint32_t>((static_cast<const uint8_t*>(p) - start_) / kHeapUnitBytes) - 1;
  }

  void* Bottom(uint32_t units) {
    for (auto it = std::next(blocks_.begin()); it != blocks_.end(); ++it) {
      uint32_t u = it->first;
      Block& b = it->second;
      if (!b.free || b.next - u - 1 < units) continue;
      // The remainder needs a unit for its own header. With 3 payload units and 2 wanted, a free
      // block with no payload is left, and it stays in the chain. This line must run before b.next
      // is overwritten.
      if (b.next - u - 1 > units) blocks_[u + units + 1] = Block{b.next, true};
      b.next = u + units + 1;
      b.free = false;
      return Address(u);
    }
    return nullptr;
  }

  void* Top(uint32_t units) {
    for (auto it = blocks_.rbegin(); it != blocks_.rend() && it->first != 0; ++it) {
      uint32_t u = it->first;
      Block& b = it->second;
      // A block that ends at the heap's end offers one unit less to requests from the top. The sum
      // is signed because a last block with no payload gives -1, which has to fail even a request
      // for 0 units.
      int64_t usable = int64_t(b.next) - u - 1 - (b.next == total_ ? 1 : 0);
      if (!b.free || usable < int64_t(units)) continue;
      // An exact fit is taken in place. Splitting here would make v equal u, and the new entry
      // would overwrite the block itself.
      if (usable == int64_t(units)) {
        b.free = false;
        return Address(u);
      }
      // The new block takes the high end and the free one keeps its start. For u = 1, next =
      // total_ = 100 and 3 units, usable is 97 and v is 95, so the block owns 4 payload units: the
      // unit held back stays with it.
      uint32_t v = u + static_cast<uint32_t>(usable - units);
      blocks_[v] = Block{b.next, false};
      b.next = v;
      return Address(v);
    }
    return nullptr;
  }

  void* Units(uint32_t units, bool fromTop) { return fromTop ? Top(units) : Bottom(units); }

  void* Aligned(uint32_t size, uint32_t alignment, bool fromTop) {
    if (size == 0) return nullptr;
    uint32_t a = (alignment + 15) / 16;
    // Asking for a extra units leaves room to move the payload up by at most a - 1 units. An
    // alignment of 0 adds nothing and makes this a plain allocation.
    void* p = Units((size + 15) / 16 + a, fromTop);
    if (p == nullptr || a == 0) return p;
    uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uintptr_t alignBytes = uintptr_t(a) * 16;
    if (address % alignBytes == 0) return p;
    // Rounds up by division, not by masking, since the alignment need not be a power of two: 68
    // becomes 5 units, or 80 bytes.
    uintptr_t q = (address + alignBytes - 1) / alignBytes * alignBytes;
    uint32_t u = UnitOf(p);
    uint32_t w = UnitOf(reinterpret_cast<void*>(q));
    Block moved = blocks_[u];
    blocks_.erase(u);
    blocks_[w] = moved;
    std::prev(blocks_.find(w))->second.next = w;  // the block below keeps the slack
    return reinterpret_cast<void*>(q);
  }

  // Expects the address of a block in use; the lookup is not checked, so frees the heap should
  // refuse must not be passed on to the model. One look at each side is enough, as free neighbours
  // are already merged.
  void Free(void* p) {
    uint32_t u = UnitOf(p);
    auto it = blocks_.find(u);
    it->second.free = true;
    auto below = std::prev(it);
    // The anchor at unit 0 never absorbs a block, so slack it gained from an aligned block is not
    // given back.
    if (below->first != 0 && below->second.free) {
      below->second.next = it->second.next;
      blocks_.erase(it);
      it = below;
    }
    auto above = std::next(it);
    if (above != blocks_.end() && above->second.free) {
      it->second.next = above->second.next;
      blocks_.erase(above);
    }
  }

  uint32_t Size(const void* p) const { return (blocks_.at(UnitOf(p)).next - UnitOf(p) - 1) * kHeapUnitBytes; }

  // Compares the heap's headers, statistics and free list with the model.
  void ExpectMatches() const {
    const BlockHeader* anchor = reinterpret_cast<const BlockHeader*>(start_);
    uint32_t used = 0;
    uint32_t largest = 0;
    std::vector<uint32_t> freeUnits;
    for (const auto& [u, b] : blocks_) {
      const BlockHeader* h = reinterpret_cast<const BlockHeader*>(start_ + size_t(u) * kHeapUnitBytes);
      ASSERT_EQ(h->kindAndNext & kHeapNextMask, b.next) << "unit " << u;
      // The anchor is left out because its freeLink is the head of the free list, not a mark of
      // being free.
      if (u != 0) {
        ASSERT_EQ(h->freeLink != 0, b.free) << "unit " << u;
      }
      uint32_t payload = b.next - u - 1;
      if (u == 0 || b.free) {
        // Slack held by the anchor counts towards the largest free size, though no allocation can
        // use it.
        largest = std::max(largest, payload);
      } else {
        used += payload;
      }
      if (u != 0 && b.free) freeUnits.push_back(u);
    }
    std::vector<uint32_t> listed;
    // The list ends with total_ as its link. The size limit stops a looping list after one entry
    // too many, which is enough to fail the comparison.
    for (uint32_t u = anchor->freeLink; u != total_ && listed.size() <= freeUnits.size();) {
      listed.push_back(u);
      u = reinterpret_cast<const BlockHeader*>(start_ + size_t(u) * kHeapUnitBytes)->freeLink;
    }
    EXPECT_EQ(listed, freeUnits);
    HeapInfo info{};
    ASSERT_EQ(GetHeapInfo(heap_, &info), 1u);
    EXPECT_EQ(info.totalBytes, total_ * kHeapUnitBytes);
    EXPECT_EQ(info.largestFreeBytes, largest * kHeapUnitBytes);
    // Only payloads in use are subtracted, so headers, even those of allocated blocks, count as
    // free bytes.
    EXPECT_EQ(info.freeBytes, (total_ - used) * kHeapUnitBytes);
  }

 private:
  // next is the unit of the following block's header, or total_ for the last block.
  struct Block {
    uint32_t next;
    bool free;
  };
  uint32_t heap_;
  uint8_t* start_ = nullptr;
  uint32_t total_ = 0;
  std::map<uint32_t, Block> blocks_;
};

class HeapFirstFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHeapDebugFill(0, 0);
    CreateTestHeaps(kFirstFitSizes);
  }
  void TearDown() override { ClearAllocFromTop(); }
};

// Fixed seeds make each run repeatable. The low 8 bits are dropped because in a generator of this
// kind they repeat after short periods.
struct Rng {
  uint32_t state;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
};

// One random step on heap h and its model; every answer must agree.
void RandomStep(Rng& rng, ModelHeap& model, std::vector<void*>& live, uint32_t maxSize) {
  uint32_t r = rng.Next();
  // About two steps in five free a block, so allocations outnumber frees and the heap tends to
  // fill up.
  if (!live.empty() && r % 5 < 2) {
    size_t i = rng.Next() % live.size();
    HeapFree(live[i], kAllocPlain);
    model.Free(live[i]);
    live[i] = live.back();
    live.pop_back();
    return;
  }
  uint32_t size = 1 + rng.Next() % maxSize;
  bool fromTop = r % 7 == 0;
  if (fromTop) {
    SetAllocFromTop();
  } else {
    ClearAllocFromTop();
  }
  void* expected = nullptr;
  void* got = nullptr;
  switch (r % 4) {
    case 0:
      // HeapAlloc is expected to search from the bottom even while the from-top setting is on;
      // cases 1 and 3 follow the setting.
      expected = model.Bottom((size + 15) / 16);
      got = HeapAlloc(size, kAllocObject);
      break;
    case 1:
      expected = model.Units(size / 16, fromTop);  // 0 units included
      got = HeapAllocUnits(size / 16, kAllocArray);
      break;
    case 2:
      expected = model.Top((size + 15) / 16);
      got = HeapAllocFromTop((size + 15) / 16, kAllocPlain);
      break;
    default: {
      // One time in three there is no alignment; otherwise it is 16 to 512, with 36 added half the
      // time to get values that are not powers of two, such as 32 + 36 = 68.
      uint32_t alignment = (r / 4) % 3 == 0 ? 0 : (16u << ((r / 16) % 6)) + ((r / 128) % 2) * 36;
      expected = model.Aligned(size, alignment, fromTop);
      got = HeapAllocAligned(size, alignment, kAllocPlain);
      break;
    }
  }
  // Must come before the assertions, which return from this function on failure and would leave
  // the setting on.
  ClearAllocFromTop();
  ASSERT_EQ(got, expected) << "size " << size << " step kind " << r % 4;
  if (got != nullptr) {
    ASSERT_EQ(HeapBlockSize(got), model.Size(got));
    live.push_back(got);
  }
}

TEST_F(HeapFirstFitTest, RandomWorkMatchesTheListWalks) {
  const struct {
    uint32_t heap;
    uint32_t seed;
    uint32_t maxSize;
  } runs[] = {{0, 7, 600}, {0, 1234, 90}, {1, 99, 3000}, {1, 5, 40}};
  for (const auto& run : runs) {
    // Each run needs newly carved heaps: even with every block freed, the anchor may still hold
    // slack from the run before, and a new model starts without any.
    CreateTestHeaps(kFirstFitSizes);
    SetThreadHeap(run.heap);
    ModelHeap model(run.heap);
    std::vector<void*> live;
    Rng rng{run.seed};
    for (int step = 0; step < 6000; ++step) {
      ASSERT_NO_FATAL_FAILURE(RandomStep(rng, model, live, run.maxSize))
          << "heap " << run.heap << " step " << step;
      // The full comparison visits every block, so it runs only on every 200th step.
      if (step % 200 == 0) {
        ASSERT_NO_FATAL_FAILURE(model.ExpectMatches()) << "step " << step;
      }
    }
    model.ExpectMatches();
    for (void* p : live) {
      HeapFree(p, kAllocPlain);
      model.Free(p);
    }
    model.ExpectMatches();
  }
}

// Hundreds of free blocks at once: the first fit must still be the lowest.
TEST_F(HeapFirstFitTest, ManyFreeBlocksKeepAddressOrder) {
  SetThreadHeap(1);
  ModelHeap model(1);
  std::vector<void*> blocks;
  for (int i = 0; i < 900; ++i) {
    // Sizes cycle through 1, 3, 5, 2 and 4 units, so the holes differ in size and a first fit may
    // have to pass over some.
    uint32_t units = 1 + (i * 7) % 5;
    void* p = HeapAllocUnits(units, kAllocPlain);
    ASSERT_EQ(p, model.Bottom(units));
    blocks.push_back(p);
  }
  // Free every other block, from the top down and then the rest of the
  // pattern from the bottom up, so free blocks join the list at both ends.
  for (size_t i = blocks.size(); i-- > 0;) {
    // The odd blocks stay in use and keep the holes apart. Together the two loops open 450 holes,
    // besides the free rest of the heap.
    if (i % 2 == 0 && i >= blocks.size() / 2) {
      HeapFree(blocks[i], kAllocPlain);
      model.Free(blocks[i]);
    }
  }
  for (size_t i = 0; i < blocks.size() / 2; i += 2) {
    HeapFree(blocks[i], kAllocPlain);
    model.Free(blocks[i]);
  }
  model.ExpectMatches();
  Rng rng{42};
  std::vector<void*> live;
  for (size_t i = 1; i < blocks.size(); i += 2) live.push_back(blocks[i]);
  for (int step = 0; step < 3000; ++step) {
    ASSERT_NO_FATAL_FAILURE(RandomStep(rng, model, live, 120)) << "step " << step;
  }
  model.ExpectMatches();
}

TEST_F(HeapFirstFitTest, CoalescingWithTopAndAlignedBlocks) {
  SetThreadHeap(0);
  ModelHeap model(0);
  void* a = HeapAlloc(100, kAllocPlain);
  void* b = HeapAllocFromTop(3, kAllocPlain);
  void* c = HeapAllocAligned(64, 256, kAllocPlain);
  SetAllocFromTop();
  void* d = HeapAllocAligned(40, 512, kAllocPlain);  // from the top: the free block below keeps the slack
  ClearAllocFromTop();
  void* e = HeapAllocUnits(0, kAllocPlain);
  EXPECT_EQ(a, model.Bottom(7));
  EXPECT_EQ(b, model.Top(3));
  EXPECT_EQ(c, model.Aligned(64, 256, false));
  EXPECT_EQ(d, model.Aligned(40, 512, true));
  EXPECT_EQ(e, model.Bottom(0));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 256, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % 512, 0u);
  model.ExpectMatches();
  // The order covers each kind of merge: c has both neighbours in use, a joins c above it, d joins
  // the free middle below it, e joins free blocks on both sides, and b joins the block below.
  for (void* p : {c, a, d, e, b}) {
    HeapFree(p, kAllocPlain);
    model.Free(p);
    model.ExpectMatches();
  }
  // Only the slack an aligned block left to the anchor stays out of use.
  HeapInfo info{};
  GetHeapInfo(0, &info);
  EXPECT_EQ(info.freeBytes, info.totalBytes);
}

TEST_F(HeapFirstFitTest, RefusedFreesLeaveTheIndexAlone) {
  SetThreadHeap(1);
  ModelHeap model(1);
  void* a = HeapAlloc(32, kAllocPlain);
  void* b = HeapAlloc(32, kAllocPlain);
  void* c = HeapAlloc(32, kAllocPlain);
  model.Bottom(2);
  model.Bottom(2);
  model.Bottom(2);
  HeapFree(b, kAllocPlain);
  model.Free(b);
  // The model is not told of this free or the next, so the comparison below passes only if the
  // heap ignored both.
  HeapFree(b, kAllocPlain);                              // twice
  HeapFree(static_cast<uint8_t*>(a) + 16, kAllocPlain);  // inside a block
  EXPECT_EQ(AlignHeapBlock(b, 8), b);                    // a free block is not moved
  model.ExpectMatches();
  EXPECT_EQ(HeapAlloc(32, kAllocPlain), b);  // the hole is still the first fit
  model.Bottom(2);
  HeapFree(a, kAllocPlain);
  HeapFree(b, kAllocPlain);
  HeapFree(c, kAllocPlain);
  model.Free(a);
  model.Free(b);
  model.Free(c);
  model.ExpectMatches();
}

TEST_F(HeapFirstFitTest, RecarvedHeapsStartAfresh) {
  SetThreadHeap(1);
  std::vector<void*> live;
  for (int i = 0; i < 50; ++i) live.push_back(HeapAlloc(48 + i, kAllocPlain));
  for (size_t i = 0; i < live.size(); i += 3) HeapFree(live[i], kAllocPlain);
  const uint32_t newSizes[] = {64, kHeapSizeListEnd};
  HeapRegion regions[] = {{0, 0, newSizes}, kHeapRegionEnd};
  RebuildHeaps(1, 0, regions, 1);
  SetThreadHeap(1);
  ModelHeap model(1);
  EXPECT_EQ(HeapAlloc(16, kAllocPlain), model.Bottom(1));
  // The first block has its header in unit 1 and its payload in unit 2; the second has its header
  // in unit 3, so its payload starts at unit 4, byte 64.
  EXPECT_EQ(HeapAlloc(16, kAllocPlain), HeapDescriptors[1].start + 64);
  model.Bottom(1);
  model.ExpectMatches();
}

TEST_F(HeapFirstFitTest, AHeapOfOneUnitIsTheAnchorAlone) {
  // 47 empty heaps, then the 16-byte remainder as the last heap, whose slot
  // no other test uses.
  std::vector<uint32_t> sizes(47, 0);
  sizes.push_back(kHeapSizeListEnd);
  uint8_t* memory = TestHeapMemory();
  HeapRegion regions[] = {
      {reinterpret_cast<uintptr_t>(memory), reinterpret_cast<uintptr_t>(memory + 16), sizes.data()},
      kHeapRegionEnd};
  CreateHeaps(regions, 48);
  ASSERT_EQ(LastHeapIndex(), 47u);
  SetThreadHeap(47);
  // Even a block of 0 units needs a header, and the anchor fills the only unit. ModelHeap can't be
  // used here, as it places a free block at unit 1, which is already this heap's end.
  EXPECT_EQ(HeapAllocUnits(0, kAllocPlain), nullptr);
  EXPECT_EQ(HeapAllocFromTop(0, kAllocPlain), nullptr);
  EXPECT_EQ(HeapAlloc(1, kAllocPlain), nullptr);
  HeapInfo info{};
  ASSERT_EQ(GetHeapInfo(47, &info), 1u);
  EXPECT_EQ(info.totalBytes, 16u);
  EXPECT_EQ(info.freeBytes, 16u);
}

TEST_F(HeapFirstFitTest, HeapLocksAreReentrant) {
  SetThreadHeap(0);
  LockAllHeaps();
  void* p = HeapAllocAligned(32, 64, kAllocPlain);  // takes heap 0's lock again, twice over
  EXPECT_NE(p, nullptr);
  HeapFree(p, kAllocPlain);
  UnlockAllHeaps();
  // A reentrant lock never blocks the thread that holds it, so only a second thread can notice a
  // hold left behind; it would then wait in HeapAlloc and the test would hang.
  std::thread([] {
    SetThreadHeap(0);  // the lock was released by every leave
    void* q = HeapAlloc(16, kAllocPlain);
    EXPECT_NE(q, nullptr);
    HeapFree(q, kAllocPlain);
  }).join();
}

}  // namespace
