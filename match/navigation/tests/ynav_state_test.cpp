// The navigator's state family: both factories by kind, the refusals with
// the caller's heap kept, every state in the last heap, hand-over states on
// the current state's navigator; and the motion layer copy the states use.
#include "match/navigation/ynav_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "match/motion/motion_records.h"
#include "match/navigation/ynav_navigator.h"

namespace {

class YNavStateTest : public ::testing::Test {
 protected:
  // Two sized heaps and the last heap.
  engine_test::ArenaHeaps heaps_{size_t(1) << 20, 2, 64};
  // A navigator without an actor: the states' entries find nothing to set.
  YNavNavigator bare_{nullptr};
  YNavNavigator* navigator_ = &bare_;
};

TEST_F(YNavStateTest, TheFactoryMakesEveryKindInTheLastHeap) {
  SetThreadHeap(1);
  for (int32_t kind = 0; kind < kYNavStateKinds; ++kind) {
    YNavState* state = CreateYNavState(kind, navigator_);
    ASSERT_NE(state, nullptr) << kind;
    EXPECT_EQ(state->kind, kind);
    EXPECT_EQ(state->navigator, navigator_);
    EXPECT_EQ(HeapIndexOfBlock(dynamic_cast<void*>(state)), LastHeapIndex()) << kind;
    EXPECT_EQ(GetThreadHeap(), 1u) << kind;
    // The layer and closing kinds never hand over.
    if (kind >= 4) {
      EXPECT_EQ(state->NextState(), nullptr);
    }
    DeleteYNavState(state, 1);
  }
  SetThreadHeap(0);
}

TEST_F(YNavStateTest, KindsOutsideTheTableAreRefusedWithTheHeapKept) {
  SetThreadHeap(1);
  for (int32_t kind : {9, -1, 100}) {
    EXPECT_EQ(CreateYNavState(kind, navigator_), nullptr) << kind;
    EXPECT_EQ(GetThreadHeap(), 1u) << kind;
  }
  YNavState* current = CreateYNavState(0, navigator_);
  EXPECT_EQ(CreateNextYNavState(9, current), nullptr);
  EXPECT_EQ(GetThreadHeap(), 1u);
  DeleteYNavState(current, 1);
  SetThreadHeap(0);
}

TEST_F(YNavStateTest, AHandOverStateBelongsToTheCurrentStatesNavigator) {
  YNavState* current = CreateYNavState(0, navigator_);
  YNavState* next = CreateNextYNavState(2, current);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->navigator, navigator_);
  EXPECT_EQ(next->kind, 2);
  DeleteYNavState(current, 1);
  DeleteYNavState(next, 1);
  EXPECT_EQ(CreateNextYNavState(1, nullptr), nullptr);
}

TEST(MotionLayerCopyTest, TheSecondStepAndThePrivateBlocksStay) {
  ChannelBlock source{};
  source.state = 7;
  source.position = 0.25f;    // blendValue
  source.ended = 3;           // blendFrame
  source.speed = 1.5f;        // blendStep
  source.pairedSpeed = 9.0f;  // blendStep2: not copied
  source.weight.value = 0.5f;
  source.weight.rate = 0.125f;
  source.frame = 0.75f;       // blendValueB
  source.prevFrame = 0.875f;  // blendValueC
  source.motionId = 20501;    // blendAction
  source.motionBank = 13;     // blendSubIndex
  source.motionVariant = 1;   // blendState
  source.loopFrame = 1;       // blendVariant
  source.frameOffset = 2.0f;
  source.auxA = 1;
  source.auxB = 2;
  source.defaultFade = 3;
  source.fade = 4;
  source.endMark = 5;  // first private block: not copied
  source.basePosition[2] = 6.0f;
  source.baseYaw = 7.0f;
  source.rootStart = {1.0f, 2.0f, 3.0f, 4.0f};  // second private block: not copied
  source.rootDelta = {5.0f, 6.0f, 7.0f, 8.0f};
  ChannelBlock destination{};
  destination.pairedSpeed = -1.0f;
  destination.endMark = 9;
  destination.rootStart = {-1.0f, -2.0f, -3.0f, -4.0f};
  destination.rootDelta = {-5.0f, -6.0f, -7.0f, -8.0f};
  CopyChannelBlock(&destination, &source);
  EXPECT_EQ(destination.pairedSpeed, -1.0f);
  EXPECT_EQ(destination.endMark, 9u);
  EXPECT_EQ(destination.rootStart.x, -1.0f);
  EXPECT_EQ(destination.rootDelta.w, -8.0f);
  EXPECT_EQ(destination.state, 7u);
  EXPECT_EQ(destination.position, 0.25f);
  EXPECT_EQ(destination.ended, 3);
  EXPECT_EQ(destination.speed, 1.5f);
  EXPECT_EQ(destination.weight.value, 0.5f);
  EXPECT_EQ(destination.weight.rate, 0.125f);
  EXPECT_EQ(destination.frame, 0.75f);
  EXPECT_EQ(destination.prevFrame, 0.875f);
  EXPECT_EQ(destination.motionId, 20501u);
  EXPECT_EQ(destination.motionBank, 13u);
  EXPECT_EQ(destination.motionVariant, 1u);
  EXPECT_EQ(destination.loopFrame, 1);
  EXPECT_EQ(destination.frameOffset, 2.0f);
  EXPECT_EQ(destination.auxA + destination.auxB + destination.defaultFade + destination.fade, 10);
  EXPECT_EQ(destination.basePosition[2], 6.0f);
  EXPECT_EQ(destination.baseYaw, 7.0f);
}

}  // namespace
