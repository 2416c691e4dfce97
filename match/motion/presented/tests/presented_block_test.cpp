#include <gtest/gtest.h>

#include "engine/boot/facade_objects.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_data_holder.h"
#include "match/motion/motion_data.h"
#include "match/motion/presented/cmol_data_resource.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/views/depth_range_object.h"

namespace {

class PresentedBlockTest : public ::testing::Test {
 protected:
  PresentedBlockTest() {
    gDisplayTiming.displaySelector = 0;
    static_cast<JobHandler&>(pass_).enabled = 0;
    pass_.farDistance = kUntouched;
    gDepthRangeObject = &pass_;
    holder_.done = 0;
    ClearActorTable();
  }
  ~PresentedBlockTest() override {
    if (CurrentPresentedActorBlock != nullptr) DeletePresentedActorBlock(CurrentPresentedActorBlock, 1);
    CurrentPresentedActorBlock = nullptr;
    gDepthRangeObject = nullptr;
    gMatchDataHolder = nullptr;
    gStageSideViewWord = nullptr;
    ClearActorTable();
  }

  static constexpr float kUntouched = -12345.0f;
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  OffscreenViewPass pass_;
  MatchDataHolder holder_{};
};

// Before activation every accessor answers 0, although the block exists
// and the pass is already on; the first poll after the item list exists
// activates the block, and it stays active.
TEST_F(PresentedBlockTest, TheBlockActivatesOnceTheItemListExists) {
  SetUpPresentedActor(0, 0);
  PresentedActorBlock* block = CurrentPresentedActorBlock;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(JobEnabled(&pass_), 1u);
  EXPECT_NE(gFacadeObjectA, nullptr);
  EXPECT_EQ(block->cmolResource, nullptr);
  Actor actor;
  SetActorTableEntry(kFirstFighter, &actor);
  block->mode = kPresentFirstFighter;
  const auto expectInactive = [&] {
    EXPECT_EQ(IsPresentedActorActive(), 0u);
    EXPECT_EQ(GetPresentedCameraRig(), nullptr);
    EXPECT_EQ(GetPresentedMotionState(), nullptr);
    EXPECT_EQ(GetPresentedActor(), nullptr);
  };
  expectInactive();
  block->OnFrameStart();  // no match data holder
  expectInactive();
  gMatchDataHolder = &holder_;
  block->OnFrameStart();  // its list is not loaded
  expectInactive();
  block->OnAfterFrameGroups();  // inactive: the rig publishes nothing
  EXPECT_EQ(pass_.farDistance, kUntouched);
  holder_.done = 1;
  block->OnFrameStart();
  EXPECT_EQ(IsPresentedActorActive(), 1u);
  EXPECT_EQ(GetPresentedCameraRig(), &block->cameraRig);
  EXPECT_EQ(GetPresentedMotionState(), &block->motionState);
  EXPECT_EQ(GetPresentedMotionState(), &block->motionState);
  EXPECT_EQ(GetPresentedActor(), &actor);
  holder_.done = 0;
  block->OnFrameStart();
  EXPECT_EQ(IsPresentedActorActive(), 1u);  // never cleared
  block->OnAfterFrameGroups();
  EXPECT_NE(pass_.farDistance, kUntouched);  // the rig fed the pass
  // Mode 0 (the initial value) and an unknown mode present nobody.
  for (uint32_t mode : {kPresentNobody, 4u}) {
    block->mode = mode;
    EXPECT_EQ(GetPresentedActor(), nullptr);
  }
  // Mode 1 without a game state presents nobody.
  block->mode = kPresentSelectedParticipant;
  EXPECT_EQ(GetPresentedActor(), nullptr);
}

// The resource is made only when asked for, with the flag reduced to 0/1.
TEST_F(PresentedBlockTest, SetUpMakesTheResourceWhenAsked) {
  struct Case {
    uint32_t withResource, resourceFlag;
    bool made;
    uint32_t flag;
  };
  for (const Case c : {Case{0, 7, false, 0}, Case{1, 7, true, 1}, Case{1, 0, true, 0}}) {
    SetUpPresentedActor(c.withResource, c.resourceFlag);
    PresentedActorBlock* block = CurrentPresentedActorBlock;
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->cmolResource != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(block->cmolResource->resourceFlag, c.flag);
    }
    DeletePresentedActorBlock(block, 1);
    CurrentPresentedActorBlock = nullptr;
  }
}

struct ListSeen {
  int runs = 0;
};
void CountRun(void* context) { ++static_cast<ListSeen*>(context)->runs; }

// Deletion walks and frees facade object A and leaves the pass on; the
// screen switches it off, which also clears the stage-side view word.
TEST_F(PresentedBlockTest, DeletionReleasesTheListAndLeavesThePassOn) {
  SetUpPresentedActor(1, 1);
  ASSERT_NE(CurrentPresentedActorBlock, nullptr);
  ListSeen seen;
  ASSERT_EQ(AddFacadeListEntry(gFacadeObjectA, &CountRun, &seen), 1);
  DeletePresentedActorBlock(CurrentPresentedActorBlock, 1);
  CurrentPresentedActorBlock = nullptr;
  EXPECT_EQ(seen.runs, 1);
  EXPECT_EQ(gFacadeObjectA, nullptr);
  EXPECT_EQ(JobEnabled(&pass_), 1u);
  uint32_t viewWord = 9;
  gStageSideViewWord = &viewWord;
  DisablePresentedActorPasses();
  EXPECT_EQ(JobEnabled(&pass_), 0u);
  EXPECT_EQ(viewWord, 0u);
  gDepthRangeObject = nullptr;
  gStageSideViewWord = nullptr;
  DisablePresentedActorPasses();  // neither object: nothing
}

// A block that cannot be allocated publishes null: every accessor answers 0
// and no resource is made.
TEST(PresentedBlockHeap, AFailedAllocationPublishesNull) {
  engine_test::FillableHeaps heaps(size_t(4) << 20);
  heaps.Exhaust();
  PresentedActorBlock* sentinel = reinterpret_cast<PresentedActorBlock*>(uintptr_t(16));
  CurrentPresentedActorBlock = sentinel;
  SetUpPresentedActor(1, 1);
  EXPECT_EQ(CurrentPresentedActorBlock, nullptr);
  EXPECT_EQ(IsPresentedActorActive(), 0u);
  EXPECT_EQ(GetPresentedCameraRig(), nullptr);
  EXPECT_EQ(GetPresentedActor(), nullptr);
  heaps.Refill();
}

// The factor product reaches the presented actor's 'MCTL' task only while
// its factor switch is set.
TEST_F(PresentedBlockTest, ApplyPresentedFactorNeedsTheSwitch) {
  SetUpPresentedActor(0, 0);
  PresentedActorBlock* block = CurrentPresentedActorBlock;
  ASSERT_NE(block, nullptr);
  block->active = 1;
  block->mode = kPresentFirstFighter;
  Actor actor;
  SetActorTableEntry(kFirstFighter, &actor);
  ApplyPresentedFactor(&block->motionState);  // no 'MCTL' task: nothing
  TaskMCTL* mctl = ConstructTaskMCTL(AllocHeapBlock(sizeof(TaskMCTL), kAllocObject), &actor, nullptr);
  TaskInsertByOrder(&actor.taskRoot, mctl, 10);
  actor.factorA = 1.5f;
  actor.factorB = 3.0f;
  ApplyPresentedFactor(&block->motionState);
  EXPECT_EQ(mctl->factorProduct, 0.0f);  // the switch is off
  actor.factorEnable = 1;
  ApplyPresentedFactor(nullptr);
  EXPECT_EQ(mctl->factorProduct, 4.5f);
  block->active = 0;
  actor.factorA = 2.0f;
  ApplyPresentedFactor(nullptr);
  EXPECT_EQ(mctl->factorProduct, 4.5f);  // no presented actor
  TaskUnlink(mctl);
  DestroyTaskMCTL(mctl, 1);
}

}  // namespace
