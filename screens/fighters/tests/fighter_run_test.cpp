// The fighter slot controller's run machine and side steps on a scripted
// host: the frames each step waits, requests queued behind a shown fighter,
// the same participant asked again, and the close once the sides are idle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/fighters/front_end_fighter_data.h"

namespace {

// Answers the controller's questions from plain fields that a test sets between frames, and writes
// its commands into one trace. Comparing the trace checks which commands came, in which order and
// how often, for both sides at once.
struct ScriptedSideHost final : FighterSideHost {
  int32_t IsBootSlotSettled(int32_t) override { return settled; }
  int32_t GetRegistrySideState(int32_t) override { return 0; }
  int32_t PickEntryFe5c(int32_t) override { return fe5c; }
  int32_t GetSlotWordA(int32_t) override { return 0; }
  int32_t CheckRegistrySide(int32_t) override { return 1; }
  int32_t AreActorSlotsReady() override { return ready; }
  int32_t IsReleasePending(int32_t) override { return releasePending; }
  int32_t CueBusyWord(int32_t) override { return 0; }
  void SpawnSide(int32_t side, const SideIdRef& ref) override { Add("spawn", side, ref.participantId); }
  void BeginLoad(int32_t side) override { Add("load", side); }
  void Attach(int32_t side) override { Add("attach", side); }
  void Enable(int32_t side) override { Add("enable", side); }
  void Detach(int32_t side) override { Add("detach", side); }
  void ReleaseSlot(int32_t side) override { Add("release", side); }
  void ResetParams(int32_t side) override { Add("params", side); }
  void ShowAgain(int32_t side) override { Add("show", side); }
  // A null first block leaves appearanceFirst empty, as both ends of the range are then the same
  // pointer; a given one is copied as three floats. An actor that is not ready returns 0 and
  // leaves no trace entry.
  int32_t SetAppearance(int32_t side, const float* first, const float (&second)[4]) override {
    if (actorReady == 0) return 0;
    appearanceFirst.assign(first != nullptr ? first : second, first != nullptr ? first + 3 : second);
    appearanceSecond.assign(second, second + 4);
    Add("appearance", side);
    return 1;
  }
  // 77 is the motion the tests look for when the actor's default is asked for; -1 says there is no
  // actor to ask yet.
  int32_t ActorDefaultMotion(int32_t) override { return actorReady != 0 ? 77 : -1; }
  int32_t SubmitMotion(int32_t side, int32_t id, int32_t b, int32_t c) override {
    if (actorReady == 0) return 0;
    // The side is added last, so "motion 77 2 3 0" reads as motion 77 with 2 and 3 on side 0.
    Add(("motion " + std::to_string(id) + " " + std::to_string(b) + " " + std::to_string(c)).c_str(), side);
    return 1;
  }

  // An id below 0 is left out of the entry, so only the spawn entries end in a participant.
  void Add(const char* what, int32_t side, int32_t id = -1) {
    std::string s = std::string(what) + " " + std::to_string(side);
    if (id >= 0) s += " " + std::to_string(id);
    trace.push_back(s);
  }
  int32_t settled = 0;
  int32_t fe5c = 0;
  int32_t ready = 0;
  int32_t releasePending = 0;
  int32_t actorReady = 1;
  std::vector<std::string> trace;
  std::vector<float> appearanceFirst, appearanceSecond;
};

class FighterRunTest : public ::testing::Test {
 protected:
  // Carved for each test (another suite's heaps, set up and withdrawn
  // before this test, leave none behind); heap 42 among them, for the
  // sides' state blocks.
  engine_test::ArenaHeaps heaps_{8u << 20, 47, 64};
  void SetUp() override {
    CreateFighterSlotController(3, 1, 0);
    c_ = GetFighterSlotController();
    ASSERT_NE(c_, nullptr);
    // The host is a fixture member and is handed over by address, so it has to be withdrawn before
    // the fixture goes.
    SetFighterSideHost(&host_);
  }
  void TearDown() override {
    // The host goes first, so nothing done while the controller is destroyed is sent to it, and no
    // pointer to this fixture's member stays behind for the next test.
    SetFighterSideHost(nullptr);
    DestroyFighterSlotController();
  }
  // Runs frames until the side reaches `state`; the number of frames run.
  int FramesUntil(int32_t side, int32_t state, int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
      RunFighterSlotController(c_);
      if (c_->sides[side].state == state) return n;
    }
    return -1;
  }
  // Takes two frames: the first sets the controller up, the second finds the placement loaded and
  // makes it ready. The loaded flag is set by hand, so these tests need no payload.
  void StartRunning() {
    MarkControllerRestart(c_);
    RunFighterSlotController(c_);
    c_->placementLoaded = 1;
    RunFighterSlotController(c_);
    ASSERT_EQ(IsControllerReady(c_), 1);
  }

  // Only the participant and the online word differ between the tests; a set online word makes
  // even the same participant load again.
  static SideIdRef Ref(int32_t id, int32_t online = 0) { return SideIdRef{id, 0, 0, 0xff, online}; }

  FighterSlotController* c_ = nullptr;
  ScriptedSideHost host_;
};

TEST_F(FighterRunTest, SetUpWaitsForRestartThenWaitsForPlacement) {
  // Without the restart mark the frames do nothing, however many are run.
  for (int i = 0; i < 3; ++i) RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunNotSetUp);
  EXPECT_EQ(c_->extra, nullptr);
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunSetUp);
  // The mark is used up by the frame that sets up, so it does not cause a second set-up later.
  EXPECT_EQ(c_->restartFlag, 0);
  EXPECT_NE(c_->extra, nullptr);  // the draw job
  // Set up but without a placement, a further frame leaves the controller not ready.
  RunFighterSlotController(c_);
  EXPECT_EQ(IsControllerReady(c_), 0);
  c_->placementLoaded = 1;
  RunFighterSlotController(c_);
  EXPECT_EQ(IsControllerReady(c_), 1);
}

TEST_F(FighterRunTest, ReleasedControllerClosesOnTheThirdFrameAndRestarts) {
  StartRunning();
  ReleaseFighterSlotResources(c_);
  EXPECT_EQ(c_->extra, nullptr);
  EXPECT_EQ(c_->placementLoaded, 0);
  // The countdown starts at 2: two frames bring it to 0 and the third closes.
  RunFighterSlotController(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunReleased);
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunClosed);
  // A closed controller stays closed through later frames until it is marked for restart.
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunClosed);
  // The restart leads from closed to not set up, not straight to set up; another frame is needed
  // for the set-up itself.
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunNotSetUp);
}

TEST_F(FighterRunTest, CountdownZeroClosesOnTheFirstFrame) {
  c_->runState = kRunReleased;
  // The countdown is tested before it is lowered, so 0 closes at once where 2 takes three frames.
  c_->countdownA = 0;
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->runState, kRunClosed);
}

TEST_F(FighterRunTest, RequestedSideWalksToShownWithItsFrameCounts) {
  StartRunning();
  // An idle side takes the request during the call, before a frame runs, and gets a wait of 2.
  ASSERT_EQ(QueueSideIdRef(c_, 0, Ref(3), 0), 1);
  EXPECT_EQ(c_->sides[0].state, kSideRequested);
  EXPECT_EQ(c_->sides[0].stageWord, 2);
  // The registry is not settled: the side waits without counting.
  for (int i = 0; i < 5; ++i) RunFighterSlotController(c_);
  EXPECT_EQ(c_->sides[0].state, kSideRequested);
  host_.settled = 1;
  // A wait of n takes n + 1 frames, since the frame that finds 0 makes the step: 2 gives the 3
  // frames here, and 12 gives the 13 from attached to shown below.
  EXPECT_EQ(FramesUntil(0, kSideSpawned), 3);
  // Taken back to show that the step from spawned to loading goes without it, on fe5c alone.
  host_.settled = 0;
  host_.fe5c = 1;
  EXPECT_EQ(FramesUntil(0, kSideLoading), 1);
  host_.ready = 1;
  EXPECT_EQ(FramesUntil(0, kSideAttached), 1);
  EXPECT_EQ(c_->sides[0].stageWord, 12);
  EXPECT_EQ(FramesUntil(0, kSideShown), 13);
  // The actor's default motion follows directly on the attach, and the enable comes last. Each
  // command appears once, so the waiting frames repeat nothing.
  EXPECT_EQ(host_.trace,
            (std::vector<std::string>{"spawn 0 3", "load 0", "attach 0", "motion 77 0 0 0", "enable 0"}));
  EXPECT_EQ(c_->sides[1].state, kSideIdle);
}

TEST_F(FighterRunTest, NewParticipantBehindAShownOneIsReleasedThenTakesOver) {
  StartRunning();
  // The shown state is written directly, so the trace begins with the detach and not with an
  // earlier spawn.
  c_->sides[1].state = kSideShown;
  c_->sides[1].refA = Ref(150);
  ASSERT_EQ(QueueSideIdRef(c_, 1, Ref(2), 0), 1);
  EXPECT_EQ(c_->sides[1].state, kSideDetached);
  EXPECT_EQ(IsSideBusy(c_, 1), 1);
  SideIdRef shown{};
  // The side already answers with the queued participant 2 while 150 is still being taken down, so
  // a caller that asks sees the latest request.
  CopySideIdRef(&shown, c_, 1);
  EXPECT_EQ(shown.participantId, 2);
  EXPECT_EQ(FramesUntil(1, kSideReleasing), 4);
  // Held here for as long as the release is pending; the frames run meanwhile do not use up a
  // count that would let the side go on.
  host_.releasePending = 1;
  for (int i = 0; i < 3; ++i) RunFighterSlotController(c_);
  EXPECT_EQ(c_->sides[1].state, kSideReleasing);
  host_.releasePending = 0;
  EXPECT_EQ(FramesUntil(1, kSideReleased), 1);
  EXPECT_EQ(FramesUntil(1, kSideRequested), 1);
  // The queued reference moves into refA and refB returns to 512, the id an unused reference
  // holds. With a wait of 2 the side then stands exactly like a fresh request.
  EXPECT_EQ(c_->sides[1].refA.participantId, 2);
  EXPECT_EQ(c_->sides[1].refB.participantId, 512);
  EXPECT_EQ(c_->sides[1].queued, 0);
  EXPECT_EQ(c_->sides[1].stageWord, 2);
  EXPECT_EQ(host_.trace, (std::vector<std::string>{"detach 1", "release 1", "params 1"}));
}

TEST_F(FighterRunTest, SameParticipantAskedAgainIsShownNotReloaded) {
  StartRunning();
  // With attachNow 0 the side stays shown; with 1 it is also attached again with its default
  // motion and has to walk from attached to shown once more.
  for (int32_t attachNow : {0, 1}) {
    host_.trace.clear();
    c_->sides[0].state = kSideShown;
    c_->sides[0].refA = Ref(4);
    ASSERT_EQ(QueueSideIdRef(c_, 0, Ref(4), attachNow), 1);
    EXPECT_EQ(c_->sides[0].queued, 0);
    std::vector<std::string> want{"show 0"};
    if (attachNow != 0) want.insert(want.end(), {"attach 0", "motion 77 0 0 0"});
    EXPECT_EQ(host_.trace, want);
    EXPECT_EQ(c_->sides[0].state, attachNow != 0 ? kSideAttached : kSideShown);
  }
  // From the online tables: reloaded.
  c_->sides[0].state = kSideShown;
  ASSERT_EQ(QueueSideIdRef(c_, 0, Ref(4, 1), 0), 1);
  EXPECT_EQ(c_->sides[0].state, kSideDetached);
  EXPECT_EQ(c_->sides[0].queued, 1);
}

TEST_F(FighterRunTest, RefusedRequestsChangeNothing) {
  StartRunning();
  // Sides 0 and 1 are the valid ones; 2 and -1 are turned away on either end before a side record
  // is written.
  EXPECT_EQ(QueueSideIdRef(c_, 2, Ref(1), 0), 0);
  EXPECT_EQ(QueueSideIdRef(c_, -1, Ref(1), 0), 0);
  // With the lock set, even a valid side takes no request, which lets a locked controller run dry
  // and release.
  c_->motionLock = 1;
  EXPECT_EQ(QueueSideIdRef(c_, 0, Ref(1), 0), 0);
  EXPECT_EQ(c_->sides[0].state, kSideIdle);
  EXPECT_EQ(c_->sides[0].refA.participantId, 512);
}

TEST_F(FighterRunTest, LockedControllerReleasesOnceBothSidesAreIdle) {
  StartRunning();
  // Nothing is queued, so a released side has only idle to go to; side 1 is idle already.
  c_->sides[0].state = kSideReleased;
  c_->motionLock = 1;
  RunFighterSlotController(c_);  // side 0 goes idle this frame
  EXPECT_EQ(c_->sides[0].state, kSideIdle);
  // The sides are stepped before the controller looks whether both are idle, so both changes
  // happen in one frame. The countdown is still at its full 2, as counting starts with the next
  // frame.
  EXPECT_EQ(c_->runState, kRunReleased);
  EXPECT_EQ(c_->countdownA, 2);
}

TEST_F(FighterRunTest, SideMotionRequests) {
  // No set-up is run here: a motion request depends on the side's state, the lock and the host,
  // not on the run machine.
  c_->sides[0].state = kSideShown;
  // -1: the actor's own default, stored as the current motion.
  EXPECT_EQ(RequestSideMotion(c_, 0, -1, 2, 3, 1), 1);
  EXPECT_EQ(c_->sides[0].currentMotion[0], 77);
  // The last argument decides about a motion that is already current: 1 leaves it running and
  // returns 0, 0 submits it again. Hence two entries in the trace for three calls.
  EXPECT_EQ(RequestSideMotion(c_, 0, 77, 2, 3, 1), 0);  // already running
  EXPECT_EQ(RequestSideMotion(c_, 0, 77, 2, 3, 0), 1);  // restarted
  EXPECT_EQ(host_.trace, (std::vector<std::string>{"motion 77 2 3 0", "motion 77 2 3 0"}));
  // The side's own default of 12 goes before the 77 the actor would give.
  c_->sides[0].defaultMotion = 12;
  EXPECT_EQ(RequestSideDefaultMotion(c_, 0, 0), 1);
  EXPECT_EQ(c_->sides[0].currentMotion[0], 12);
  EXPECT_EQ(c_->sides[0].currentMotion[1], 1);
  struct Case {
    int32_t state, queued, busy, lock, ready;
  };
  // In each case one thing is wrong and the rest is favourable: states 3 and 6 refuse by
  // themselves, then come a queued request, a busy side, the lock and an actor that is not ready.
  // Each condition is therefore shown to refuse alone.
  for (const Case& k : {Case{3, 0, 0, 0, 1}, Case{6, 0, 0, 0, 1}, Case{5, 1, 0, 0, 1}, Case{5, 0, 1, 0, 1},
                        Case{5, 0, 0, 1, 1}, Case{4, 0, 0, 0, 0}}) {
    c_->sides[1].state = k.state;
    c_->sides[1].queued = k.queued;
    c_->sides[1].busy = k.busy;
    c_->motionLock = k.lock;
    host_.actorReady = k.ready;
    EXPECT_EQ(RequestSideMotion(c_, 1, 5, 0, 0, 0), 0) << k.state << k.queued << k.busy << k.lock << k.ready;
    // Side 1 has had no motion, so -1 proves that a refused id is not stored as the current one.
    EXPECT_EQ(c_->sides[1].currentMotion[0], -1);
  }
}

TEST_F(FighterRunTest, SideBusyByState) {
  struct Case {
    int32_t state;
    int32_t busy;
  };
  // Busy is not a simple limit on the state number: 9 and 11 are busy while 10 between them is
  // not.
  for (const Case& k :
       {Case{0, 0}, Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{9, 1}, Case{10, 0}, Case{11, 1}}) {
    c_->sides[0].state = k.state;
    EXPECT_EQ(IsSideBusy(c_, 0), k.busy) << k.state;
  }
}

TEST_F(FighterRunTest, SpawnedPlayerSideWaitsOneFrameForTheRegistryCheck) {
  StartRunning();
  // A side in the middle of its spawn cannot be detached at once. The request first waits for the
  // registry, and only once it is settled does the side go down the same way as a shown one.
  c_->sides[0].state = kSideSpawned;
  c_->sides[0].refA = Ref(1);
  ASSERT_EQ(QueueSideIdRef(c_, 0, Ref(5), 0), 1);
  EXPECT_EQ(c_->sides[0].registryWait, 1);
  EXPECT_EQ(FramesUntil(0, kSideRegistryReady), 1);
  host_.settled = 1;
  EXPECT_EQ(FramesUntil(0, kSideDetached), 1);
}

}  // namespace

namespace {

// The hook lambdas capture nothing, so what they record has to live at namespace scope. Of the
// token only the address is used.
int gMadeResources = 0;
int gDestroyedResources = 0;
int gResourceToken = 0;
FighterSlotController* gResourceOwner = nullptr;

TEST_F(FighterRunTest, SetUpMakesThePlacementResourceAndReleaseDeletesIt) {
  gMadeResources = 0;  // counted from zero on a repeated run too
  gDestroyedResources = 0;
  gResourceOwner = nullptr;
  PlacementResourceHooks hooks;
  hooks.make = [](FighterSlotController* owner) -> void* {
    ++gMadeResources;
    gResourceOwner = owner;
    return &gResourceToken;
  };
  hooks.destroy = [](void* resource) {
    // Counts only the address that make returned, so a deletion of anything else would leave the
    // count short.
    if (resource == &gResourceToken) ++gDestroyedResources;
  };
  // Installed before the restart mark, since the set-up frame is the one that calls make.
  SetPlacementResourceHooks(hooks);
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(gMadeResources, 1);
  EXPECT_EQ(gResourceOwner, c_);
  EXPECT_EQ(c_->placementResource, &gResourceToken);
  ReleaseFighterSlotResources(c_);
  EXPECT_EQ(gDestroyedResources, 1);
  EXPECT_EQ(c_->placementResource, nullptr);
  // Set up again after the close: a new one.
  for (int i = 0; i < 3; ++i) RunFighterSlotController(c_);
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(gMadeResources, 2);
  // Destroying a controller that is set up deletes its resource too, without a release before it.
  // TearDown's own destroy then finds no controller left.
  DestroyFighterSlotController();
  EXPECT_EQ(gDestroyedResources, 2);
  // The hooks outlast the fixture, so empty ones are put back for the tests that follow.
  SetPlacementResourceHooks(PlacementResourceHooks{});
}

}  // namespace

// The companion objects as the set-up makes them: a points object that
// records the points it receives and counts its deletion, a companion that
// becomes ready when told, and the ring's manager object.
struct RecordingPoints final : PlacementPointsTarget {
  ~RecordingPoints() override { ++deleted; }
  void SetPointPair(const float (&a)[4], const float (&b)[4]) override {
    points.push_back({a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]});
  }
  // Static, because the object is already gone when the test asks whether it was deleted.
  static int deleted;
  std::vector<std::vector<float>> points;
};
int RecordingPoints::deleted = 0;

struct CompanionLog {
  int made = 0, destroyed = 0, steps = 0;
  int32_t ready = 0;
  int32_t heapIndex = -1;
  FighterSlotController* controller = nullptr;
  int32_t ringMode = -1;
  std::vector<int32_t> ringSteps;
  // Belongs to the controller, which deletes it on release, so it may only be read before that.
  RecordingPoints* points = nullptr;
};
CompanionLog gCompanions;
int gCompanionToken = 0;

FighterCompanionHooks RecordingCompanionHooks() {
  FighterCompanionHooks hooks;
  hooks.makePointsTarget = []() -> PlacementPointsTarget* {
    // Made on the engine heap because the controller deletes the object itself; one on the stack
    // or from plain new would not match that.
    gCompanions.points = NewHeapObject<RecordingPoints>();
    return gCompanions.points;
  };
  hooks.makeCompanion = [](FighterSlotController* controller, int32_t heapIndex) -> void* {
    ++gCompanions.made;
    gCompanions.controller = controller;
    gCompanions.heapIndex = heapIndex;
    return &gCompanionToken;
  };
  hooks.destroyCompanion = [](void* companion) {
    if (companion == &gCompanionToken) ++gCompanions.destroyed;
  };
  hooks.isCompanionReady = [](void*) { return gCompanions.ready; };
  hooks.stepCompanion = [](void*) { ++gCompanions.steps; };
  hooks.ringManagerMode = [] { return gCompanions.ringMode; };
  hooks.stepRingManager = [](int32_t mode) { gCompanions.ringSteps.push_back(mode); };
  return hooks;
}

TEST_F(FighterRunTest, TheCompanionsAreMadeAtSetUpWaitedForAndDeletedOnRelease) {
  gCompanions = CompanionLog{};
  RecordingPoints::deleted = 0;
  // Has to be set before the set-up frame, which asks for the mode once and notes in ringStepFlag
  // whether it stepped the ring.
  gCompanions.ringMode = 1;
  SetFighterCompanionHooks(RecordingCompanionHooks());
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  // The points object got the two default points, w last.
  ASSERT_NE(c_->pointsTarget, nullptr);
  ASSERT_EQ(gCompanions.points->points.size(), 1u);
  EXPECT_EQ(gCompanions.points->points[0], (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(c_->companion, &gCompanionToken);
  EXPECT_EQ(gCompanions.controller, c_);
  EXPECT_EQ(gCompanions.heapIndex, 1);
  // The ring's manager object in mode 1 was stepped with 0.
  EXPECT_EQ(c_->ringStepFlag, 1);
  EXPECT_EQ(gCompanions.ringSteps, (std::vector<int32_t>{0}));
  // The placement alone does not make the controller ready: the companion too.
  c_->placementLoaded = 1;
  RunFighterSlotController(c_);
  EXPECT_EQ(IsControllerReady(c_), 0);
  gCompanions.ready = 1;
  // The frame that makes the controller ready does not step the companion yet, so the count is
  // still 0 after it and the two frames that follow give 2.
  RunFighterSlotController(c_);
  EXPECT_EQ(IsControllerReady(c_), 1);
  // Running, the companion is stepped every frame.
  EXPECT_EQ(gCompanions.steps, 0);
  RunFighterSlotController(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(gCompanions.steps, 2);
  // The release deletes both and steps the ring again with 1.
  ReleaseFighterSlotResources(c_);
  EXPECT_EQ(gCompanions.destroyed, 1);
  EXPECT_EQ(RecordingPoints::deleted, 1);
  EXPECT_EQ(c_->pointsTarget, nullptr);
  EXPECT_EQ(c_->companion, nullptr);
  EXPECT_EQ(gCompanions.ringSteps, (std::vector<int32_t>{0, 1}));
  SetFighterCompanionHooks(FighterCompanionHooks{});
}

TEST_F(FighterRunTest, ARingObjectInAnotherModeIsNotStepped) {
  gCompanions = CompanionLog{};
  gCompanions.ringMode = 0;
  FighterCompanionHooks hooks = RecordingCompanionHooks();
  // No companion is made, while the points object still is.
  hooks.makeCompanion = nullptr;
  SetFighterCompanionHooks(hooks);
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  EXPECT_EQ(c_->ringStepFlag, 0);
  // Without a companion the placement alone decides.
  c_->placementLoaded = 1;
  RunFighterSlotController(c_);
  EXPECT_EQ(IsControllerReady(c_), 1);
  // The release steps the ring only if the set-up did, so the list stays empty.
  ReleaseFighterSlotResources(c_);
  EXPECT_TRUE(gCompanions.ringSteps.empty());
  SetFighterCompanionHooks(FighterCompanionHooks{});
}

TEST_F(FighterRunTest, SetUpGivesEachSideAClearedStateBlock) {
  MarkControllerRestart(c_);
  RunFighterSlotController(c_);
  // Cleared does not mean all zero: each block already carries its header, 33 and then 1, in
  // big-endian words.
  for (const FighterSideRecord& side : c_->sides) {
    ASSERT_NE(side.buffer, nullptr);
    EXPECT_EQ(LoadBE32(side.buffer), 33u);  // a state record's first header words
    EXPECT_EQ(LoadBE32(side.buffer + 4), 1u);
  }
  ReleaseFighterSlotResources(c_);
  EXPECT_EQ(c_->sides[0].buffer, nullptr);
  EXPECT_EQ(c_->sides[1].buffer, nullptr);
}

TEST_F(FighterRunTest, CreationKeepsTheThreadsAllocationMode) {
  // The fixture's controller has to go first, as creation keeps an existing one and would never
  // reach the code under test. Until the end of the test c_ must not be used.
  DestroyFighterSlotController();
  for (uint32_t fromTop : {0u, 1u}) {
    for (int32_t mode : {0, 1, 2}) {
      SCOPED_TRACE(mode);
      SetHeapAllocMode(fromTop);
      CreateFighterSlotController(3, 1, mode);
      ASSERT_NE(GetFighterSlotController(), nullptr);
      EXPECT_EQ(GetThreadAllocFromTop(), fromTop);
      // An existing controller is kept.
      FighterSlotController* first = GetFighterSlotController();
      CreateFighterSlotController(3, 1, mode);
      EXPECT_EQ(GetFighterSlotController(), first);
      DestroyFighterSlotController();
    }
  }
  // Puts the usual mode back and makes a new controller, so that c_ is valid again and later tests
  // allocate as before.
  SetHeapAllocMode(0);
  CreateFighterSlotController(3, 1, 0);
  c_ = GetFighterSlotController();
}

TEST_F(FighterRunTest, AnAttachedSideTakesItsAppearanceRecordsWordsOfItsSide) {
  // One kind-100 record: words 1..8 are 10, 11, .., 17.
  uint8_t* records = static_cast<uint8_t*>(AllocHeapBlock(kAppearanceRecordBytes, kAllocArray));
  ASSERT_NE(records, nullptr);
  StoreBE32(records, 100);
  for (int w = 1; w < 9; ++w) {
    const float v = float(9 + w);
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    StoreBE32(records + 4 * w, bits);
  }
  c_->placement.records = records;
  c_->placement.recordCount = 1;
  // Not attached: nothing.
  EXPECT_EQ(ApplySideEntry(c_, 1), 0);
  EXPECT_TRUE(host_.trace.empty());
  c_->sides[1].state = kSideAttached;
  EXPECT_EQ(ApplySideEntry(c_, 1), 1);
  EXPECT_EQ(host_.appearanceFirst, (std::vector<float>{11, 15, 13}));  // words 2, 6, 4
  // Only the second float comes from the record, word 8 for side 1, which holds 17; the other
  // three are constants.
  EXPECT_EQ(host_.appearanceSecond,
            (std::vector<float>{fighter_data::kSideEntryScale, 17, fighter_data::kSideEntryScale,
                                fighter_data::kAppearanceConstant}));
  c_->sides[0].state = kSideShown;
  EXPECT_EQ(ApplySideEntry(c_, 0), 1);
  EXPECT_EQ(host_.appearanceFirst, (std::vector<float>{10, 14, 12}));  // words 1, 5, 3
  // Without a record only the second block is written.
  c_->placement.recordCount = 0;
  host_.trace.clear();
  EXPECT_EQ(ApplySideEntry(c_, 0), 1);
  EXPECT_EQ(host_.appearanceSecond[1], fighter_data::kSideEntryScale);
  // An actor that is not ready takes nothing.
  host_.actorReady = 0;
  EXPECT_EQ(ApplySideEntry(c_, 0), 0);
}
