/*
 * Checks that EnsureFlowObjects fills in the two global flow objects without replacing existing
 * ones, and clears part of a finished flow's overlay list.
 */
#include "screens/ingame/flow_host_objects.h"

#include <gtest/gtest.h>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "screens/ingame/tests/flow_test_support.h"

namespace {

class FlowHostObjects : public FlowTest {
 protected:
  void TearDown() override {
    // Also runs after a test that has already destroyed the objects, so a second call must do no
    // harm.
    DestroyFlowHostObjects();
    FlowTest::TearDown();
  }
};

TEST_F(FlowHostObjects, MissingObjectsAreMadeOnHeapZeroAndTheCallersHeapRestored) {
  // Any heap but 0 works here: it shows both the switch to heap 0 and the way back.
  SetThreadHeap(5);
  EnsureFlowObjects();
  EXPECT_EQ(GetThreadHeap(), 5u);
  ASSERT_NE(gFlowHostObject, nullptr);
  ASSERT_NE(gFlowStateHolder, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(gFlowHostObject), 0u);
  EXPECT_EQ(HeapIndexOfBlock(gFlowStateHolder), 0u);
  EXPECT_EQ(FlowStateHolderBusy(), 0u);
  // Existing objects are kept.
  FlowHostObject* host = gFlowHostObject;
  EnsureFlowObjects();
  EXPECT_EQ(gFlowHostObject, host);
  SetThreadHeap(0);
}

TEST_F(FlowHostObjects, AFinishedFlowHasItsOverlayListCleared) {
  EnsureFlowObjects();
  FlowOverlayList list;
  // A nonzero fill tells cleared words from untouched ones: 2, 6 and 12 drop to 0, the others stay
  // 9.
  for (uint32_t& w : list.words) w = 9;
  gFlowHostObject->flowState = kFlowStateFinished;
  // No overlay list: nothing changes.
  EnsureFlowObjects();
  EXPECT_EQ(gFlowHostObject->overlayList, nullptr);
  gFlowHostObject->overlayList = &list;
  EnsureFlowObjects();
  for (int i = 0; i < 13; ++i) EXPECT_EQ(list.words[i], (i == 2 || i == 6 || i == 12) ? 0u : 9u) << i;
  // The list is a local, so the global object must not keep pointing at it.
  gFlowHostObject->overlayList = nullptr;
  gFlowStateHolder->busy = 1;
  EXPECT_EQ(FlowStateHolderBusy(), 1u);
  DestroyFlowHostObjects();
  // Busy was 1 just before; without a holder the answer is 0.
  EXPECT_EQ(FlowStateHolderBusy(), 0u);
}

}  // namespace
