/*
 * Steps the service phase handler through each of its kinds, with every neighbour it asks or calls
 * replaced by a hook. Conditions read words in a Neighbours object and actions add lines to its
 * trace, so a test checks both the phase reached and the order of the calls. Tests either place
 * the handler in a kind and phase with Set or enter through a starter, which also runs the
 * preparation. Each Frame is then one update. The phase numbers are shared, but what a number does
 * depends on the kind.
 */
#include "screens/services/service_phase_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_root.h"
#include "screens/services/service_data.h"

namespace {

namespace spd = service_phase_data;

// Scriptable neighbours: each condition a word the test sets, each action
// a line in the trace.
struct Neighbours {
  // At their defaults the busy words let a step pass and the ready words hold it, so a fresh
  // handler stops at the first ready check its kind makes.
  int32_t requestBusy = 0;
  int32_t entriesReady = 0;
  int32_t slotsReady = 0;
  uint32_t auxWord = 0;
  uint32_t subObjectsReady = 0;
  uint32_t cmifLoaded = 0;
  uint32_t flowBusy = 0;
  std::vector<std::string> trace;
};
// The hooks capture nothing and reach the current test's words through this pointer, which is
// valid only from SetUp to TearDown.
Neighbours* gN = nullptr;

void Trace(const std::string& line) { gN->trace.push_back(line); }

class ServicePhaseHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gN = &n_;
    MatchPreparationHooks h;
    h.sceneRequestBusy = [] { return gN->requestBusy; };
    h.sceneEntriesReady = [] { return gN->entriesReady; };
    h.postActorBuilds = [] { Trace("builds"); };
    h.setUpEntriesForMatch = [] { Trace("entries"); };
    // The line holds the first argument followed by the sum of the other six, so "request 10"
    // means a first argument of 1 and a sum of 0.
    h.postSceneRequest = [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
      Trace("request " + std::to_string(a) + std::to_string(b + c + d + e + f + g));
    };
    h.actorSlotsReady = [] { return gN->slotsReady; };
    h.takeFighterActors = [] { Trace("fighters"); };
    h.itemListAuxWord = [] { return gN->auxWord; };
    h.releaseItemList = [] { Trace("release"); };
    h.ensureAuxObject = [] { Trace("aux"); };
    h.sceneSubObjectsReady = [] { return gN->subObjectsReady; };
    h.createSceneSubObjects = [] { Trace("subobjects"); };
    h.cmifDataLoaded = [] { return gN->cmifLoaded; };
    h.ensureFlowObjects = [] { Trace("flow"); };
    h.flowStateBusy = [] { return gN->flowBusy; };
    h.setPairedHostMode = [](int32_t mode) { Trace("mode " + std::to_string(mode)); };
    h.notifyPairedHandlers = [](int32_t value) { Trace("notify " + std::to_string(value)); };
    h.setupFighterParams = [] { Trace("fighter params"); };
    h.setupMatchParticipants = [] { Trace("participants"); };
    h.enterMatchMode = [] { Trace("mode word"); };
    h.setDemoCueState = [] { Trace("cue"); };
    h.markStageObject = [] { Trace("stage"); };
    gMatchPreparationHooks = h;
    // object_ is constructed with the fixture, before SetUp, and must already be the published
    // instance, since the tests compare its state after calls through handler_.
    ASSERT_EQ(gServicePhaseHandler, handler_);
  }
  void TearDown() override {
    // The hooks go first because they dereference gN, which is cleared next.
    gMatchPreparationHooks = MatchPreparationHooks{};
    gN = nullptr;
  }
  void Frame() { ServicePhaseUpdate(handler_); }
  // Writes the two words directly and so skips the starters' preparation, which keeps the trace
  // empty until a frame acts.
  void Set(int32_t kind, int32_t phase) {
    handler_->kind = kind;
    handler_->phase = phase;
  }
  int32_t Phase() const { return handler_->phase.load(); }

  Neighbours n_;
  ServicePhaseHandler object_;  // the instance: its constructor publishes it
  ServicePhaseHandler* handler_ = &object_;
};

TEST_F(ServicePhaseHandlerTest, ConstructedAndResetToNothing) {
  EXPECT_EQ(handler_->phase.load(), spd::kPhaseNone);
  EXPECT_EQ(handler_->kind.load(), 0);
  // Gives the reset something to clear, as a new handler already holds these values.
  Set(spd::kKindMatch, spd::kPhaseAwaitAuxObject);
  ResetServicePhase(handler_);
  EXPECT_EQ(handler_->phase.load(), spd::kPhaseNone);
  EXPECT_EQ(handler_->kind.load(), 0);
  ResetServicePhase(nullptr);
  EXPECT_EQ(MatchPreparationProgress(), 0);
}

// The path is 1, 4, 6, 8, 9, at most one phase a frame. Phases 1, 4 and 8 each wait for their own
// word, while 6 moves on at once, with the CMIF word still 0. The trace stays empty because this
// kind's frames only wait: its actions belong to the starter.
TEST_F(ServicePhaseHandlerTest, KindOneFollowsTheDemonstrationSceneToTheEnd) {
  Set(spd::kKindDemoScene, spd::kPhaseAwaitSceneRequest);
  n_.requestBusy = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSceneRequest);  // a scene request in progress
  n_.requestBusy = 0;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSubObjects);
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSubObjects);  // the sub-object set is not ready
  n_.subObjectsReady = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseSubObjectsReady);
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitFlowIdle);
  n_.flowBusy = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitFlowIdle);
  n_.flowBusy = 0;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseFinished);
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseFinished);
  // Phase 7 waits for the CMIF data.
  Set(spd::kKindDemoScene, spd::kPhaseAwaitCmif);
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitCmif);
  n_.cmifLoaded = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitFlowIdle);
  EXPECT_TRUE(n_.trace.empty());
}

// The path is 2, 3, 5, 9. The scene entries bring the actor builds, the slots bring the fighters,
// and phase 5 holds until the auxiliary word is set.
TEST_F(ServicePhaseHandlerTest, TheFighterStepsOfKindsThreeAndFourAreTheSame) {
  for (int32_t kind : {spd::kKindMatchA, spd::kKindMatch}) {
    // Assigning over n_ clears the words and the trace but keeps the object in place, so gN still
    // points to it.
    n_ = Neighbours{};
    Set(kind, spd::kPhaseAwaitSceneEntries);
    Frame();
    EXPECT_EQ(Phase(), spd::kPhaseAwaitSceneEntries) << kind;
    n_.entriesReady = 1;
    Frame();
    EXPECT_EQ(Phase(), spd::kPhaseAwaitActorSlots) << kind;
    Frame();
    EXPECT_EQ(Phase(), spd::kPhaseAwaitActorSlots) << kind;  // the actor slots are not ready
    n_.slotsReady = 1;
    Frame();
    EXPECT_EQ(Phase(), spd::kPhaseAwaitAuxObject) << kind;
    Frame();
    EXPECT_EQ(Phase(), spd::kPhaseAwaitAuxObject) << kind;  // no auxiliary object yet
    n_.auxWord = 1;
    Frame();
    EXPECT_EQ(Phase(), spd::kPhaseFinished) << kind;
    const std::vector<std::string> expected = {"builds", "fighters", "release", "aux"};
    EXPECT_EQ(n_.trace, expected) << kind;
    // Phases 1, 4, 6, 7 and 8 do nothing in these kinds.
    for (int32_t phase : {spd::kPhaseAwaitSceneRequest, spd::kPhaseAwaitSubObjects,
                          spd::kPhaseSubObjectsReady, spd::kPhaseAwaitCmif, spd::kPhaseAwaitFlowIdle}) {
      // The busy words are 0, so kind 1 would leave phases 1, 6 and 8 on this very frame. Staying
      // put shows that these kinds give those phases no step.
      Set(kind, phase);
      Frame();
      EXPECT_EQ(Phase(), phase) << kind;
    }
  }
}

TEST_F(ServicePhaseHandlerTest, AnAuxiliaryObjectThatExistsIsKept) {
  Set(spd::kKindMatch, spd::kPhaseAwaitActorSlots);
  n_.slotsReady = 1;
  // The word is set before the slots frame, so "release" and "aux" must not appear in the trace.
  // The handler still passes through phase 5 and does not finish directly.
  n_.auxWord = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitAuxObject);
  const std::vector<std::string> expected = {"fighters"};
  EXPECT_EQ(n_.trace, expected);
}

// This kind goes 2, 3, 9 without the auxiliary phase.
TEST_F(ServicePhaseHandlerTest, KindTwoNotifiesThePairedHandlersOnceWhenItFinishes) {
  Set(spd::kKindMatchActors, spd::kPhaseAwaitSceneEntries);
  n_.entriesReady = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitActorSlots);
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitActorSlots);
  n_.slotsReady = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseFinished);
  // Two more frames in the finished phase show that the notice is not sent again.
  Frame();
  Frame();
  const std::vector<std::string> expected = {"builds", "notify 1"};
  EXPECT_EQ(n_.trace, expected);
}

// Unlike kind 1, one update may pass several checks here. Phase 2 in this kind waits for the
// auxiliary object, which kinds 3 and 4 do in phase 5.
TEST_F(ServicePhaseHandlerTest, KindFiveChainsItsChecksInOneFrame) {
  // Phase 4 with the ready word 0 but the flow idle: straight to phase 2.
  Set(spd::kKindTitleDemo, spd::kPhaseAwaitSubObjects);
  Frame();
  EXPECT_EQ(Phase(), spd::kTitleDemoAwaitAuxObject);
  // The flow busy: the sub-object set ready gives 8, and stays there.
  Set(spd::kKindTitleDemo, spd::kPhaseAwaitSubObjects);
  // A busy flow closes the short way from 4 to 2, so the sub-object word decides: 0 stays in 4,
  // and 1 moves to 8, where the busy flow holds it.
  n_.flowBusy = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSubObjects);
  n_.subObjectsReady = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitFlowIdle);
  // Phase 7: the CMIF data gives 8, the idle flow then 2, in one frame.
  Set(spd::kKindTitleDemo, spd::kPhaseAwaitCmif);
  n_.flowBusy = 0;
  n_.cmifLoaded = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kTitleDemoAwaitAuxObject);
  // Phase 2 waits for the auxiliary object; 3, 5 and 6 do nothing.
  Frame();
  EXPECT_EQ(Phase(), spd::kTitleDemoAwaitAuxObject);
  n_.auxWord = 1;
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseFinished);
  for (int32_t phase : {spd::kPhaseAwaitActorSlots, spd::kPhaseAwaitAuxObject, spd::kPhaseSubObjectsReady}) {
    Set(spd::kKindTitleDemo, phase);
    Frame();
    EXPECT_EQ(Phase(), phase);
  }
  // Phase 1 as S1.
  Set(spd::kKindTitleDemo, spd::kPhaseAwaitSceneRequest);
  // The chain does not start from phase 1. The sub-objects are ready and the flow is idle by now,
  // yet the frame ends in 4 and leaves those checks to the next one.
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSubObjects);
}

TEST_F(ServicePhaseHandlerTest, KindSixFinishesInTwoFramesAndUnknownKindsStay) {
  // This kind waits for nothing: with every ready word 0 it still takes one frame for each of its
  // two phases.
  Set(spd::kKindFinish, spd::kFinishPhaseFirst);
  Frame();
  EXPECT_EQ(Phase(), spd::kFinishPhaseLast);
  Frame();
  EXPECT_EQ(Phase(), spd::kPhaseFinished);
  for (int32_t kind : {0, 7, 100}) {
    Set(kind, spd::kPhaseAwaitActorSlots);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Phase(), spd::kPhaseAwaitActorSlots) << kind;
  }
}

// Both starters leave phase 2 and run the same preparation, but kind 2 also sets the paired host
// mode, before the rest. With a null handler they need only return.
TEST_F(ServicePhaseHandlerTest, TheMatchStartersSetTheKindBeforeTheirPreparation) {
  StartMatchSetUpPhase(handler_);
  EXPECT_EQ(handler_->kind.load(), spd::kKindMatchActors);
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSceneEntries);
  const std::vector<std::string> two = {"mode 1", "fighter params", "entries"};
  EXPECT_EQ(n_.trace, two);
  n_.trace.clear();
  StartServiceFlowPhase(handler_);
  EXPECT_EQ(handler_->kind.load(), spd::kKindMatch);
  EXPECT_EQ(Phase(), spd::kPhaseAwaitSceneEntries);
  const std::vector<std::string> four = {"fighter params", "entries"};
  EXPECT_EQ(n_.trace, four);
  StartMatchSetUpPhase(nullptr);
  StartServiceFlowPhase(nullptr);
}

TEST_F(ServicePhaseHandlerTest, TheDemonstrationStartersResetTheStaticsAndPostTheScene) {
  struct Case {
    const char* name;
    void (*start)(ServicePhaseHandler*);
    int32_t kind;
    std::vector<std::string> trace;
  };
  // The two orders differ on purpose of the check: kind 1 posts the scene request before the mode
  // word and adds the cue, while kind 5 writes the mode word first. Kind 5 also ends with
  // "release" and "aux", as the auxiliary word is 0.
  const Case cases[] = {
      {"kind 1",
       &StartCueDemoPhase,
       spd::kKindDemoScene,
       {"participants", "request 10", "stage", "mode word", "cue", "subobjects", "flow"}},
      {"kind 5",
       &StartTitleDemoPhase,
       spd::kKindTitleDemo,
       {"participants", "mode word", "request 10", "stage", "subobjects", "flow", "release", "aux"}},
  };
  GameStatics* statics = GetGameStatics();
  for (const Case& c : cases) {
    n_.trace.clear();
    // The pattern makes every zero found below a byte the starter wrote. The fill has to reach
    // past kDemoBlockEnd, or the last check would find no 0xEE there.
    statics->Fill(0, 110, 0xEE);
    c.start(handler_);
    EXPECT_EQ(handler_->kind.load(), c.kind) << c.name;
    EXPECT_EQ(Phase(), spd::kPhaseAwaitSceneRequest) << c.name;
    EXPECT_EQ(n_.trace, c.trace) << c.name;
    for (size_t i = 0; i < spd::kRulesBytes; ++i) ASSERT_EQ(statics->U8(i), 0u) << c.name << " byte " << i;
    EXPECT_EQ(statics->U32(spd::kDemoBlockStart), spd::kDemoStaticsWord) << c.name;
    for (size_t i = 68; i < spd::kDemoBlockEnd; ++i) ASSERT_EQ(statics->U8(i), 0u) << c.name << " byte " << i;
    EXPECT_EQ(statics->U8(spd::kDemoBlockEnd), 0xEEu) << c.name;  // past the block: untouched
  }
  // TearDown does not touch the statics, so the test clears them itself.
  statics->Zero();
  StartCueDemoPhase(nullptr);
  StartTitleDemoPhase(nullptr);
}

// Default hooks let the busy checks and the ready checks pass alike, so each frame moves one
// phase. The limit of 10 ends the loop if a phase ever stops advancing.
TEST_F(ServicePhaseHandlerTest, WithoutNeighboursNothingIsWaitedFor) {
  gMatchPreparationHooks = MatchPreparationHooks{};
  StartCueDemoPhase(handler_);
  int frames = 0;
  while (Phase() != spd::kPhaseFinished && frames < 10) {
    handler_->OnFrameStart();
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // 1 -> 4 -> 6 -> 8 -> 9
  GetGameStatics()->Zero();
}

}  // namespace
