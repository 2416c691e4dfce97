#include "screens/frontend/flow_sequences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

namespace {

uint32_t gDestroyed = 0;

class HeldBase {
 public:
  virtual ~HeldBase() = default;
};

// Derived and larger than its base: only a delete through the virtual
// destructor runs this destructor and frees the whole block.
class HeldObject final : public HeldBase {
 public:
  ~HeldObject() override { ++gDestroyed; }
  uint8_t payload[200] = {};
};

class ReleaseOwnedObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(4 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    static const uint32_t sizes[] = {1024, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + arena_.size(), sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 2);
    SetThreadHeap(0);
    gDestroyed = 0;
  }
  static uint32_t FreeBytes(uint32_t heap) {
    HeapInfo info{};
    EXPECT_EQ(GetHeapInfo(heap, &info), 1u);
    return info.freeBytes;
  }
  std::vector<uint8_t> arena_;
};

TEST_F(ReleaseOwnedObjectTest, DeletesTheHeldObjectIntoItsOwnHeapAndClearsTheWord) {
  const uint32_t freeBefore = FreeBytes(1);
  SetThreadHeap(1);
  HeldBase* word = NewHeapObject<HeldObject>();
  SetThreadHeap(0);  // released from another heap selection than it was made on
  ASSERT_NE(word, nullptr);
  ASSERT_EQ(HeapIndexOfBlock(word), 1u);
  ASSERT_LT(FreeBytes(1), freeBefore);
  const uint32_t otherHeapFree = FreeBytes(0);

  ReleaseOwnedObject(&word);
  EXPECT_EQ(word, nullptr);
  EXPECT_EQ(gDestroyed, 1u);
  EXPECT_EQ(FreeBytes(1), freeBefore);
  EXPECT_EQ(FreeBytes(0), otherHeapFree);

  // An empty word is cleared and nothing is deleted.
  ReleaseOwnedObject(&word);
  EXPECT_EQ(word, nullptr);
  EXPECT_EQ(gDestroyed, 1u);
  EXPECT_EQ(FreeBytes(1), freeBefore);
}

}  // namespace
