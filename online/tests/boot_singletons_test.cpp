#include <gtest/gtest.h>

#include <vector>

#include "engine/heap_object.h"
#include "engine/tests/test_heaps.h"
#include "online/online_layer.h"

namespace {

// Heap 0 small enough to fill; the last heap takes the rest of the arena.
class OnlineBootSingletons : public ::testing::Test {
 protected:
  OnlineBootSingletons() : heaps_(1 << 20, 1, 64) {}
  ~OnlineBootSingletons() override {
    for (void* block : held_) HeapFree(block, kAllocPlain);
  }

  // Takes every free byte of heap 0 so the next allocation there fails.
  void Exhaust() {
    for (uint32_t size : {4096u, 256u, 16u}) {
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held_.push_back(block);
    }
  }

 private:
  engine_test::ArenaHeaps heaps_;
  std::vector<void*> held_;
};

}  // namespace

TEST_F(OnlineBootSingletons, CreateUpdateDestroy) {
  OnlineLayerCreate();
  ASSERT_NE(gOnlineLayer, nullptr);
  EXPECT_EQ(gOnlineLayer->stateWord, 0u);
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(gOnlineLayer->stateWord, 0u);
  OnlineLayerDestroy(1);
  EXPECT_EQ(gOnlineLayer, nullptr);
  OnlineLayerDestroy(1);  // a null pointer only stays null
  OnlineLayerUpdate(nullptr);
}

TEST_F(OnlineBootSingletons, FailedAllocationLeavesNull) {
  Exhaust();
  OnlineLayerCreate();
  EXPECT_EQ(gOnlineLayer, nullptr);
  OnlineLayerDestroy(1);
  EXPECT_EQ(gOnlineLayer, nullptr);
}
