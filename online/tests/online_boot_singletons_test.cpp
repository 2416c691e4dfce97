#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "online/frontend/online_layer.h"

namespace {

using OnlineBootSingletons = engine_test::BootSingletonsTest;

}  // namespace

TEST_F(OnlineBootSingletons, CreateUpdateDestroy) {
  OnlineLayerCreate();
  ASSERT_NE(gOnlineLayer, nullptr);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerCreated));
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerCreated));
  EXPECT_EQ(OnlineLayerDestroy(1), 1u);
  EXPECT_EQ(gOnlineLayer, nullptr);
  EXPECT_EQ(OnlineLayerDestroy(1), 0u);  // a null pointer only stays null
  OnlineLayerUpdate(nullptr);
}

TEST_F(OnlineBootSingletons, FailedAllocationLeavesNull) {
  Exhaust();
  OnlineLayerCreate();
  EXPECT_EQ(gOnlineLayer, nullptr);
  OnlineLayerDestroy(1);
  EXPECT_EQ(gOnlineLayer, nullptr);
}

// The shutdown's online drain waits only while a layer exists and is busy:
// without a layer there is nothing to wait for.
TEST_F(OnlineBootSingletons, IdleOnlyWithAnIdleLayer) {
  ASSERT_EQ(gOnlineLayer, nullptr);
  EXPECT_EQ(OnlineLayerPresent(), 0u);
  EXPECT_EQ(PollOnlineLayerIdle(), 1u);
  OnlineLayerCreate();
  ASSERT_NE(gOnlineLayer, nullptr);
  EXPECT_EQ(OnlineLayerPresent(), 1u);
  EXPECT_EQ(PollOnlineLayerIdle(), 0u);  // created, not yet stopped
  gOnlineLayer->state = kLayerFinished;
  EXPECT_EQ(PollOnlineLayerIdle(), 1u);
  OnlineLayerDestroy(1);
  EXPECT_EQ(OnlineLayerPresent(), 0u);
}
