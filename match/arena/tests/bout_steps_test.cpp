// The bout's set-up and release steps with recording neighbours.
#include "match/arena/bout/bout_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/tests/arena_test_support.h"

namespace {

std::vector<int32_t> gCues;
std::vector<int32_t> gLoaded;
// Answers of the fake buildDisplaySlot, indexed by the slot less kBoutDisplaySlotA, so a test can
// hold back either slot by writing 0.
int32_t gBuiltSlots[2] = {1, 1};
int gFlowCreated = 0;
int gFlowReset = 0;
int gHolderReleased = 0;
int gBootFilled = 0;
int32_t gLoadRequested = 0;
// Only the addresses count: element 0 stands for the flow list, 1 for the sub-screen holder and 2
// for the scene holder, so the tests can tell which port filled which global.
int gObjects[4];

class BoutStepsTest : public arena_test::ArenaTest {
 protected:
  // The ports take lambdas without captures, so these record into file-scope variables. Those
  // outlive each fixture and have to be reset here, or one test's counts would leak into the next.
  BoutStepsTest() {
    gCues.clear();
    gLoaded.clear();
    gBuiltSlots[0] = gBuiltSlots[1] = 1;
    gFlowCreated = gFlowReset = gHolderReleased = gBootFilled = 0;
    gLoadRequested = 0;
    gBoutStepPorts = BoutStepPorts{};
    gBoutStepPorts.requestCueState = [](int32_t s) { gCues.push_back(s); };
    gBoutStepPorts.loadDisplaySlot = [](int32_t s) { gLoaded.push_back(s); };
    // Slot B alone reports open, which leaves slot A as the one the scene load still has to load.
    gBoutStepPorts.displaySlotOpen = [](int32_t s) { return s == kBoutDisplaySlotB ? 1 : 0; };
    gBoutStepPorts.buildDisplaySlot = [](int32_t s) { return gBuiltSlots[s - kBoutDisplaySlotA]; };
    gBoutStepPorts.createFlowList = []() -> void* { return ++gFlowCreated, &gObjects[0]; };
    gBoutStepPorts.createFlowSubScreenHolder = []() -> void* { return &gObjects[1]; };
    gBoutStepPorts.resetFlowList = [](void*) { ++gFlowReset; };
    gBoutStepPorts.createSceneHolder = []() -> void* { return &gObjects[2]; };
    gBoutStepPorts.releaseSceneHolder = [](void*) { ++gHolderReleased; };
    gBoutStepPorts.fillBootEntries = [] { ++gBootFilled; };
    gBoutStepPorts.loadRequested = [] { return gLoadRequested; };
  }
  // The counter record is a real heap block that a test may leave behind after a build, so it is
  // freed here. The flow and scene pointers refer to elements of gObjects and must only be
  // cleared, not freed.
  ~BoutStepsTest() override {
    if (gCounterRecord != nullptr) HeapFree(gCounterRecord, kAllocObject);
    gCounterRecord = nullptr;
    gFlowList = gFlowSubScreenHolder = gSceneHolder = nullptr;
    gBoutStepPorts = BoutStepPorts{};
  }
};

TEST_F(BoutStepsTest, TheStartRequestsTheCuesOnceAndStartsOnTheFourthCall) {
  PlaceFighters();
  gMatchWord = 7;
  GetGameStatics()->SetS32(GameStaticsLayout::kResultKind, 2);
  GetGameStatics()->SetS8(GameStaticsLayout::kWinnerIndex, 1);
  BoutSetupSteps steps;
  std::vector<int32_t> answers;
  // The same steps object goes through every call, as the progress towards the start has to
  // survive from one call to the next.
  for (int call = 1; call <= kBoutStartCall; ++call) answers.push_back(BoutStartStep(&steps));
  EXPECT_EQ(answers, (std::vector<int32_t>{0, 0, 0, 1}));
  // The list covers all four calls, so a cue requested again on a later call would make it too
  // long.
  EXPECT_EQ(gCues, std::vector<int32_t>(std::begin(kBoutCueStates), std::end(kBoutCueStates)));
  EXPECT_EQ(gActorCountWord, 2);
  EXPECT_EQ(gMatchWord, 0);
  EXPECT_EQ(GetGameStatics()->S32(GameStaticsLayout::kResultKind), 0);
  // The winner index is reset to -1 while the result kind goes to 0, so clearing both to zero
  // would fail here.
  EXPECT_EQ(GetGameStatics()->S8(GameStaticsLayout::kWinnerIndex), -1);
  EXPECT_NE(gMatchEventStats, nullptr);
}

TEST_F(BoutStepsTest, TheDisplayWaitsForBothSlots) {
  struct Case {
    int32_t a, b, answer;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{0, 1, 0}, Case{1, 0, 0}, Case{0, 0, 0}}) {
    gBuiltSlots[0] = c.a;
    gBuiltSlots[1] = c.b;
    // A new steps object for each case keeps one case's progress out of the next.
    BoutSetupSteps steps;
    EXPECT_EQ(BoutDisplayStep(&steps), c.answer) << c.a << c.b;
  }
  gBoutStepPorts.flowReady = [] { return 0; };
  BoutSetupSteps steps;
  EXPECT_EQ(BoutDisplayStep(&steps), 0);
}

TEST_F(BoutStepsTest, TheSceneLoadLoadsOnlyTheClosedSlots) {
  BoutSetupSteps steps;
  EXPECT_EQ(BoutSceneLoadStep(&steps), 1);
  EXPECT_EQ(gLoaded, std::vector<int32_t>{kBoutDisplaySlotA});
}

TEST_F(BoutStepsTest, TheBuildWaitsForRequestedSharedDataWithoutTouchingAnything) {
  gLoadRequested = 1;
  // A completed build leaves another heap current, so an unchanged heap index shows that the step
  // returned before switching.
  const uint32_t heap = GetThreadHeap();
  BoutSetupSteps steps;
  EXPECT_EQ(BoutBuildStep(&steps), 0);
  EXPECT_EQ(gFlowList, nullptr);
  EXPECT_EQ(gCounterRecord, nullptr);
  EXPECT_EQ(gSceneHolder, nullptr);
  EXPECT_EQ(gBootFilled, 0);
  EXPECT_EQ(GetThreadHeap(), heap);
}

TEST_F(BoutStepsTest, BuildAndReleaseKeepTheFlowAndFreeTheBoutHolders) {
  BoutSetupSteps steps;
  EXPECT_EQ(BoutBuildStep(&steps), 1);
  EXPECT_EQ(GetThreadHeap(), LastHeapIndex());  // left current
  EXPECT_EQ(gFlowList, &gObjects[0]);
  EXPECT_EQ(gFlowSubScreenHolder, &gObjects[1]);
  EXPECT_EQ(gSceneHolder, &gObjects[2]);
  ASSERT_NE(gCounterRecord, nullptr);
  EXPECT_EQ(gCounterRecord->second, 1u);
  EXPECT_EQ(gBootFilled, 1);
  BoutReleaseSteps release;
  BoutReleaseStep(&release);
  EXPECT_EQ(gHolderReleased, 1);
  EXPECT_EQ(gSceneHolder, nullptr);
  EXPECT_EQ(gCounterRecord, nullptr);
  EXPECT_EQ(gFlowList, &gObjects[0]);  // the flow outlives the bout
  // The flow list is still set from the first build, so the second one resets it instead of
  // creating another: created stays at 1 and reset goes to 1.
  BoutSetupSteps next;
  EXPECT_EQ(BoutBuildStep(&next), 1);
  EXPECT_EQ(gFlowCreated, 1);
  EXPECT_EQ(gFlowReset, 1);
  // Releases the second build's scene holder, which takes the count from 1 to 2; that build's
  // counter record is left to the fixture's destructor.
  DestroySceneHolder();
  EXPECT_EQ(gHolderReleased, 2);
  EXPECT_EQ(gSceneHolder, nullptr);
}

}  // namespace
