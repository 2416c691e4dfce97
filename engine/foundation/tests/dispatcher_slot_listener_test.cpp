/*
 * Checks how listeners enter and leave the job group slots of the event dispatcher. The dispatcher
 * must be created and configured before a listener is built, because construction itself may
 * install the object in its slot and deletion takes it out again.
 */
#include "engine/foundation/dispatcher_slot_listener.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/foundation/tests/foundation_test_heaps.h"

namespace {

int gDestroyed = 0;

class CountedListener final : public DispatcherSlotListener {
 public:
  using DispatcherSlotListener::DispatcherSlotListener;
  ~CountedListener() override { ++gDestroyed; }
};

// Reads the dispatcher's own array, so the tests see the real slot contents rather than the
// listener's view.
void* SlotObject(int32_t slot) { return gEventDispatcher->jobGroupObjects.begin[slot]; }

class DispatcherSlotListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
    ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                             kSerialListCapacity);
    gDestroyed = 0;
  }
  void TearDown() override { DestroyEventDispatcher(); }
  FoundationTestHeaps heaps_;
};

}  // namespace

TEST_F(DispatcherSlotListenerTest, InstallReplaceAndClear) {
  // With 0 as the second argument the listener is active but slot 3 stays empty; with 1, as below,
  // construction fills the slot.
  auto* quiet = NewHeapObject<CountedListener>(3u, 0u);
  EXPECT_EQ(SlotObject(3), nullptr);
  EXPECT_EQ(quiet->active, 1u);
  DeleteHeapObject(quiet, 1);
  EXPECT_EQ(SlotObject(3), nullptr);

  auto* first = NewHeapObject<CountedListener>(3u, 1u);
  EXPECT_EQ(SlotObject(3), static_cast<JobGroupObject*>(first));
  // Deleting quiet has already counted once, so the count restarts here.
  gDestroyed = 0;
  auto* second = NewHeapObject<CountedListener>(3u, 1u);  // the first one is deleted
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(SlotObject(3), static_cast<JobGroupObject*>(second));
  // Only second is deleted here; first went when it was replaced, and deleting it again would be a
  // double free.
  DeleteHeapObject(second, 1);
  EXPECT_EQ(SlotObject(3), nullptr);
  DispatcherSlotListener* made = CreateDispatcherSlotListener(4, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SlotObject(4), static_cast<JobGroupObject*>(made));
  made->BeginGroup();
  DoNothingB(made);
}
