// The scene globals block: the reset values, the words the reset keeps, the
// GlobalA accessors, the freeze countdown and the scaled frame step.
#include <gtest/gtest.h>

#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/flow_statics.h"
#include "match/pause_request.h"
#include "render/display_timing.h"

namespace {

class SceneGlobalsTest : public ::testing::Test {
 protected:
  SceneGlobalsTest() {
    root_ = GameRoot{};
    gGameRoot = &root_;
  }
  ~SceneGlobalsTest() override {
    gGameRoot = nullptr;
    // The reset leaves the four words below alone, so they are cleared by hand here; otherwise a 7
    // in GameModeWord would carry over into the next test.
    ResetSceneGlobals();
    GameModeWord = 0;
    LocalFightWord = 0;
    GlobalI = 0;
    GlobalN = 0;
    gDisplayTiming = saved_;
  }
  GameRoot root_{};
  // Initialised before the constructor body runs, so it holds the timing block as it was before a
  // test writes frameStep.
  DisplayTimingBlock saved_ = gDisplayTiming;
};

TEST_F(SceneGlobalsTest, TheResetStoresItsValuesAndKeepsTheOthers) {
  // Each word starts from a value other than the one the reset stores, so a check on a reset word
  // cannot pass on a leftover.
  GlobalC = 3;
  GlobalD = 4;
  SetGlobalA(9);
  GameModeWord = 7;
  ClockHoldWord = 1;
  LocalFightWord = 11;
  FlowActiveWord = 1;
  SetGlobalB(8);
  FightTickWord = 400;
  GlobalI = 1;
  FightActiveWord = 1;
  GlobalK = 1;
  VictoryStepWord = 1;
  GlobalM = -5;
  GlobalN = 1;
  GlobalByteO = 1;
  FrameStepScale = 0.25f;

  ResetSceneGlobals();

  EXPECT_EQ(IsGlobalASet(), 0u);
  // Unset reads as -1, because 0 is a value that can be set.
  EXPECT_EQ(GetGlobalA(), -1);
  EXPECT_EQ(GlobalC, 0u);
  EXPECT_EQ(GlobalD, 0u);
  EXPECT_EQ(ClockHoldWord, 0u);
  EXPECT_EQ(FlowActiveWord, 30);
  EXPECT_EQ(GlobalB, 1u);
  EXPECT_EQ(FightTickWord.load(), 0);
  EXPECT_EQ(FightActiveWord, 0u);
  EXPECT_EQ(GlobalK, 0u);
  EXPECT_EQ(VictoryStepWord, 0u);
  EXPECT_EQ(GlobalM, 0);
  EXPECT_EQ(GlobalByteO, 0u);
  EXPECT_EQ(FrameStepScale, 1.0f);
  // Kept.
  EXPECT_EQ(GameModeWord.load(), 7u);
  EXPECT_EQ(LocalFightWord, 11u);
  EXPECT_EQ(GlobalI, 1u);
  EXPECT_EQ(GlobalN, 1u);
}

TEST_F(SceneGlobalsTest, TheResetWithAValueStoresTheLocalFightWord) {
  // Moved off 30 first, so the 30 below shows that the full reset ran as well as the store of 5.
  FlowActiveWord = 1;
  ResetSceneGlobalsWith(5);
  EXPECT_EQ(LocalFightWord, 5u);
  EXPECT_EQ(FlowActiveWord, 30);
}

TEST_F(SceneGlobalsTest, GlobalAIsThePauseRequestWord) {
  ClearGlobalA();
  EXPECT_EQ(IsGlobalASet(), 0u);
  SetGlobalA(0);
  EXPECT_EQ(IsGlobalASet(), 1u);
  EXPECT_EQ(PendingManagerValue, 0);
  PendingManagerValue = 2;
  EXPECT_EQ(GetGlobalA(), 2);
}

TEST_F(SceneGlobalsTest, TheFreezeStepCountsDownAPendingCount) {
  // A negative count is only turned positive in its first pending step: -5 becomes 5, and the next
  // pending step gives 4. Each step uses up GlobalN, so it has to be set again before another
  // count.
  GlobalM = -5;
  GlobalN = 1;
  ManagerPartUpdate();
  EXPECT_EQ(GlobalM, 5);
  EXPECT_EQ(GlobalN, 0u);
  GlobalN = 1;
  ManagerPartUpdate();
  EXPECT_EQ(GlobalM, 4);
  ManagerPartUpdate();  // nothing pending
  EXPECT_EQ(GlobalM, 4);
  // With an online session the pending step drops the count straight to 0 instead of taking 4 to
  // 3.
  GetGameRootPart()->onlineSessionWord = 1;
  GlobalN = 1;
  ManagerPartUpdate();
  EXPECT_EQ(GlobalM, 0);
  EXPECT_EQ(GlobalN, 0u);
}

TEST_F(SceneGlobalsTest, ThePadMaskAndTheFreezeCountAreOneWord) {
  PadMaskWord = -2;
  EXPECT_EQ(GlobalM, -2);
  EXPECT_EQ(FreezeFrameCount, -2);
}

TEST_F(SceneGlobalsTest, TheScaledFrameStepIsASingleProduct) {
  gDisplayTiming.frameStep = 1.0f / 60.0f;
  FrameStepScale = 0.3f;
  // The comparison is exact, so an extra rounding step in the product could fail it.
  EXPECT_EQ(ScaledFrameStep(), (1.0f / 60.0f) * 0.3f);
  ResetSceneGlobals();
  EXPECT_EQ(ScaledFrameStep(), 1.0f / 60.0f);
}

TEST_F(SceneGlobalsTest, ActorAtAnswersNullOutsideTheTable) {
  for (int32_t index : {-1, 9, 100}) EXPECT_EQ(ActorAt(index), nullptr) << index;
  // Only the address is used: the pointer is stored and compared, never read as an Actor. The
  // table is cleared at the end because root_ goes away with the test.
  Actor* fake = reinterpret_cast<Actor*>(&root_);
  SetActorTableEntry(3, fake);
  EXPECT_EQ(ActorAt(3), fake);
  ClearActorTable();
}

}  // namespace
