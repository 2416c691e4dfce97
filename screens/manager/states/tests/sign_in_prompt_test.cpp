/*
 * Drives the sign-in prompt through its steps: waiting for a press, signing in, waiting for the
 * profile to be idle, running the profile operation, and closing or returning to the wait. A
 * scripted handler stands in for the profile service and answers by counting queries, so a test
 * decides how many polls each wait lasts. Button presses are written into a registry of four pads.
 * The prompt takes the active controller away while it exists, and its deletion must give it back.
 */
#include "screens/manager/states/sign_in_prompt.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "engine/records/keyed_record_root.h"
#include "match/fighter/facade_cues.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/front_end_scene_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/profile/profile_manager.h"

namespace {

namespace hd = hmcl_data;

// A scripted profile operation: finishes after `polls` finished queries,
// then answers `success`.
class ScriptedOperation final : public ProfileHandlerOperation {
 public:
  void Start() override { ++starts; }
  // The count goes up before the comparison: with polls at 0 the first query reports finished,
  // with 2 the third does.
  uint32_t Finished() override { return ++queries > polls ? 1 : 0; }
  uint32_t Succeeded() override { return success; }
  int32_t polls = 0;
  int32_t queries = 0;
  uint32_t success = 1;
  int32_t starts = 0;
};

// A scripted profile handler: profiles ready per controller; a sign-in or a
// profile taken keeps it busy for `busyPolls` queries; a sign-in makes
// `signInMakesReady` ready.
class ScriptedHandler final : public ProfileHandler {
 public:
  ScriptedHandler() = default;
  // Each query while busy uses up one poll, so busyLeft = 3 answers 1 three times and then 0.
  int32_t IsSystemUIShowing() override { return busyLeft > 0 ? (--busyLeft, 1) : 0; }
  uint32_t IsUserSignedInToLive(int32_t controller) override {
    // The range check matters because a prompt without a chosen controller holds -1.
    return controller >= 0 && controller < 4 ? ready[controller] : 0;
  }
  uint32_t ShowSignInUI(uint32_t panes, int32_t mode) override {
    ++signIns;
    EXPECT_EQ(panes, 1u);
    EXPECT_EQ(mode, 1);
    busyLeft = busyPolls;
    // The profile is ready at once although the handler stays busy, so the two conditions can be
    // observed apart.
    if (signInMakesReady >= 0) ready[signInMakesReady] = 1;
    return 1;
  }
  uint32_t PartyRequestOnSignIn(int32_t controller) override {
    taken.push_back(controller);
    busyLeft = busyPolls;
    return 1;
  }
  ProfileHandlerOperation* Operation() override { return &operation; }
  // Back to the script's start (the handler itself is not copied).
  void Reset() {
    for (uint32_t& r : ready) r = 0;
    busyPolls = 0;
    busyLeft = 0;
    signInMakesReady = -1;
    signIns = 0;
    taken.clear();
    // The operation is assigned in place, so a pointer handed out by Operation() stays valid.
    operation = ScriptedOperation{};
  }

  uint32_t ready[4] = {};
  int32_t busyPolls = 0;
  int32_t busyLeft = 0;
  int32_t signInMakesReady = -1;
  int32_t signIns = 0;
  std::vector<int32_t> taken;
  ScriptedOperation operation;
};

class SignInPromptTest : public manager_test::FrontEndSceneFixture {
 protected:
  void SetUp() override {
    FrontEndSceneFixture::SetUp();
    CreateKeyedRecordRoot();
    CreateProfileManager(0, 0, 0, GetThreadHeap());
    // The manager comes with a handler of its own, which is deleted here before the fixture's
    // handler takes its place.
    DeleteHeapObject(gProfileManager->handler, 1);
    gProfileManager->handler = &handler_;
    CreateIndexedRegistry();
    RegistryConfig config{};
    InitIoParamBlock(&config);
    // One entry for each of the four pads that Press writes to.
    config.count = 4;
    ConfigureIndexedRegistry(gIndexedRegistry, config);
    root_->head.words[RootHeadWord::kActiveUser] = 1;
  }
  void TearDown() override {
    DeleteIndexedRegistry(gIndexedRegistry, 1);
    gIndexedRegistry = nullptr;
    // handler_ is a member of the fixture and not a heap object, so it is taken out before the
    // manager is destroyed.
    gProfileManager->handler = nullptr;
    DestroyProfileManager();
    DestroyKeyedRecordRootSingleton();
    FrontEndSceneFixture::TearDown();
  }
  // The bits stay set until they are written again, so a test has to release the button itself.
  void Press(int32_t pad, uint32_t bits) { GetRegistryEntry(uint32_t(pad))->pressed = bits; }
  // Steps the fade and the frame together until the prompt has opened, at most 100 times. It uses
  // EXPECT because fatal assertions need a function that returns void.
  SignInPrompt* MakeActive() {
    SignInPrompt* p = NewHeapObject<SignInPrompt>();
    EXPECT_NE(p, nullptr);
    for (int i = 0; i < 100 && p->state != kStateActive; ++i) {
      p->fade.Run();
      p->ObjectFrameRun();
    }
    EXPECT_EQ(p->state, kStateActive);
    return p;
  }
  // Runs the frames without the fade, so a prompt that starts closing stays in its closing state
  // however many frames follow.
  void Frames(SignInPrompt* p, int n) {
    for (int i = 0; i < n; ++i) p->ObjectFrameRun();
  }

  ScriptedHandler handler_;
};

TEST_F(SignInPromptTest, ConstructionTakesTheActiveControllerAwayAndDeletionGivesItBack) {
  ClearFacadeRecords();
  SignInPrompt* p = NewHeapObject<SignInPrompt>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->savedController, 1);
  // -1 means that no controller is active while the prompt exists.
  EXPECT_EQ(int32_t(root_->head.words[RootHeadWord::kActiveUser]), -1);
  EXPECT_EQ(p->controllerMask, 1u << 1);  // the block reads the controller that was active
  EXPECT_EQ(p->state, kStateOpening);
  EXPECT_EQ(p->axisA.count, 1);
  EXPECT_EQ(p->displayObject, scene_);
  EXPECT_EQ(static_cast<JobHandler*>(p)->group, hd::kSignInJobGroup);
  // Whatever it chose, deletion restores the controller.
  Press(3, 0x1000);
  for (int i = 0; i < 40; ++i) {
    // The press on pad 3 is held throughout, so it is still there when the prompt has opened and
    // begins to scan.
    p->fade.Run();
    p->ObjectFrameRun();
  }
  EXPECT_EQ(p->controller, 3);
  DeleteHeapObject(p, 1);
  // Controller 1 comes back, not the 3 that was chosen.
  EXPECT_EQ(int32_t(root_->head.words[RootHeadWord::kActiveUser]), 1);
}

TEST_F(SignInPromptTest, PressScansAndSignInPaths) {
  struct Case {
    const char* name;
    uint32_t presses[4];
    uint32_t readyBefore;    // the pressing controller's profile is ready already
    int32_t busyPolls;       // polls the manager stays busy
    bool signInSucceeds;     // the sign-in makes the profile ready
    int32_t operationPolls;  // polls before the operation finishes
    uint32_t operationResult;
    int32_t controller;  // the controller taken
    bool signedIn;       // the store marked and the prompt closing
    int32_t signIns;
  };
  const Case cases[] = {
      {"ready at once", {0, 0, 0x1000, 0}, 1, 0, false, 0, 1, 2, true, 0},
      {"two presses, lower wins", {0, 0x10, 0x1000, 0}, 1, 0, false, 0, 1, 1, true, 0},
      {"sign-in after busy polls", {0x1000, 0, 0, 0}, 0, 3, true, 2, 1, 0, true, 1},
      {"sign-in refused", {0x1000, 0, 0, 0}, 0, 2, false, 0, 1, 0, false, 1},
      {"operation fails", {0, 0, 0, 0x1000}, 1, 1, false, 1, 0, 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler_.Reset();
    handler_.busyPolls = c.busyPolls;
    handler_.operation.polls = c.operationPolls;
    handler_.operation.success = c.operationResult;
    // The store flag outlives a prompt, so a success in one case would otherwise show up in the
    // next.
    SetKeyedRecordStoreFlag(0);
    SignInPrompt* p = MakeActive();
    for (int32_t i = 0; i < 4; ++i) Press(i, 0);
    Frames(p, 3);
    EXPECT_EQ(p->step, kWaitForPress);  // no press: it waits
    EXPECT_EQ(p->controller, -1);
    int32_t pressing = -1;
    // Counting down leaves the lowest pressing pad, the one the prompt is expected to take:
    // presses on 2 and 1 give 1.
    for (int32_t i = 3; i >= 0; --i)
      if (c.presses[i] != 0) pressing = i;
    if (c.readyBefore != 0) handler_.ready[pressing] = 1;
    if (c.signInSucceeds) handler_.signInMakesReady = pressing;
    for (int32_t i = 0; i < 4; ++i) Press(i, c.presses[i]);
    ClearFacadeRecords();
    p->ObjectFrameRun();
    // Released after one frame; if it were held, a prompt back at the wait after a failure would
    // take the press again and signIns would grow.
    for (int32_t i = 0; i < 4; ++i) Press(i, 0);
    EXPECT_EQ(p->controller, c.controller);
    ASSERT_FALSE(RecordedFacadeCues().empty());
    EXPECT_EQ(RecordedFacadeCues()[0], hd::kSignInPressCue);
    if (c.readyBefore != 0) {
      EXPECT_EQ(p->step, kWaitForProfileIdle);  // straight to the profile step
      EXPECT_EQ(p->listenState, 0);
    } else {
      EXPECT_EQ(p->step, kWaitForSignIn);
    }
    // Enough for the longest script: three busy polls after the sign-in, three after the profile
    // is taken, and two before the operation finishes.
    Frames(p, 30);
    EXPECT_EQ(handler_.signIns, c.signIns);
    // The store is marked when the operation has succeeded; a finished operation that failed
    // leaves it at 0.
    EXPECT_EQ(GetRecordStoreFlag(), c.signedIn ? 1u : 0u);
    if (c.signedIn) {
      EXPECT_EQ(p->state, kStateClosingConfirmed);
      EXPECT_EQ(p->IsConfirmed(), 1u);
      ASSERT_EQ(handler_.taken.size(), 1u);
      EXPECT_EQ(handler_.taken[0], c.controller);
      EXPECT_EQ(handler_.operation.starts, 1);
      // Now the fade runs as well, which lets the closing state come to its end.
      for (int i = 0; i < 40; ++i) {
        p->fade.Run();
        p->ObjectFrameRun();
      }
      EXPECT_EQ(p->IsFinished(), 1u);
      EXPECT_EQ(GetHmclDrawSwitch(p), 0u);
    } else {
      // Failure returns to waiting for a press with input on.
      EXPECT_EQ(p->state, kStateActive);
      EXPECT_EQ(p->step, kWaitForPress);
      EXPECT_EQ(p->listenState, 1);
    }
    DeleteHeapObject(p, 1);
  }
}

TEST_F(SignInPromptTest, WithoutAProfileHandlerEveryPressReturnsToWaiting) {
  gProfileManager->handler = nullptr;
  SignInPrompt* p = MakeActive();
  Press(0, 0x1000);
  Frames(p, 1);
  // Without a handler no profile counts as ready, so the press leads to the sign-in step, and the
  // next frame gives up.
  EXPECT_EQ(p->step, kWaitForSignIn);
  Press(0, 0);
  Frames(p, 1);
  EXPECT_EQ(p->state, kStateActive);
  EXPECT_EQ(p->step, kWaitForPress);
  EXPECT_EQ(p->listenState, 1);
  EXPECT_EQ(GetRecordStoreFlag(), 0u);
  DeleteHeapObject(p, 1);
}

TEST_F(SignInPromptTest, DeletionAtAnyStepReturnsTheManagerToState0) {
  manager_test::CreateHmclTask();
  // Keeps the handler busy far longer than the test runs, so the sign-in wait cannot end before
  // the deletion.
  handler_.busyPolls = 100;
  // The passes delete the prompt before it has seen the press, just after it, and one frame into
  // the wait.
  for (int32_t steps = 0; steps < 3; ++steps) {
    SignInPrompt* p = MakeActive();
    EXPECT_EQ(GetHmclStateId(), 0);
    Press(2, 0x1000);
    Frames(p, steps);
    Press(2, 0);
    // Moves the manager away from state 0, so that finding 0 again below is the work of the
    // deletion.
    RequestHmclState(9);
    EXPECT_EQ(GetHmclStateId(), 9);
    DeleteHeapObject(p, 1);
    EXPECT_EQ(GetHmclStateId(), 0) << steps;
    EXPECT_EQ(int32_t(root_->head.words[RootHeadWord::kActiveUser]), 1);
  }
}

TEST_F(SignInPromptTest, DrawsEntry405AboveTheThresholdOnly) {
  SignInPrompt* p = NewHeapObject<SignInPrompt>();
  // The fade value is set directly, so the draw is checked without stepping the fade or the
  // prompt's state.
  p->fade.current = 0.0f;
  p->JobRun();
  EXPECT_TRUE(DrawnEntries().empty());
  p->fade.current = 1.0f;
  p->JobRun();
  ASSERT_EQ(DrawnEntries().size(), 1u);
  EXPECT_EQ(DrawnEntries()[0], hd::kSignInDrawEntry);
  // At a fade value of 1 the layer's opacity equals the scale itself.
  EXPECT_FLOAT_EQ(Node(hd::kSignInDrawEntry).colourFactors[3], hd::kStateOpacityScale);
  DeleteHeapObject(p, 1);
}

}  // namespace
