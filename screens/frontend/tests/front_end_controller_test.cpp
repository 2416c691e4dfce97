// The statistics page controller on the display hub's page object: opening
// and closing with the HMCl state held, the two sources and their switch,
// the online fetch through the shared watch with the busy mark, the failure
// message by user entries, the faded draw of the page node, the close count
// its owners poll, and the shared watch it creates only when missing.
#include "screens/frontend/front_end_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/heap_indices.h"
#include "engine/records/player_record_store.h"
#include "online/front_end_state.h"
#include "render/context/render_interface.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/busy_indicator.h"
#include "screens/frontend/frontend_accessors.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/frontend/stats_page_content.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/object2d/object2d_services.h"

namespace {

namespace fd = frontend_data;
namespace md = manager_data;

// E() dereferences its element without a test, so this count must lie above every element number
// used below.
constexpr uint32_t kPageElements = 1262;
constexpr uint32_t kPageNodes = uint32_t(fd::kStatsPageNode) + 1;

// Builds the surroundings a controller needs: a page object in the display hub, the HMCl task, the
// request hub and the player record store. No front-end state object is installed here; tests that
// want one point gFrontEndState at state_.
class FrontEndControllerTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateDisplaySlotHub(LastHeapIndex());
    fixtures::HubPackSpec recipe;
    recipe.elementCount = kPageElements;
    recipe.partCount = kPageNodes;
    recipe.partStates = 1;
    manager_test::Deliver(gDisplaySlotHub, fixtures::WriteHubPack(recipe));
    BuildBaseSlotWhenReady(gDisplaySlotHub);
    page_ = GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot);
    manager_test::CreateHmclTask();
    // A recognisable state for the controller to save on opening and to put back when it is
    // destroyed.
    RequestHmclState(7);
    CreateRequestHub(md::kRequestHubJobGroup);
    CreatePlayerRecordStore();
    gOnlineReaders = OnlineReaders{};
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    // The controller goes first, while the task, hubs and stores it works with still exist.
    controller_.reset();
    gFrontEndState = nullptr;
    zorn::xapi::ResetConfigForTests();
    gRenderInterface = nullptr;
    // A watch the controller did not create survives it, as in the second-controller test, and has
    // to be deleted here.
    if (gFrontEndCommandObject != nullptr) DeleteHeapObject(gFrontEndCommandObject, 1);
    gFrontEndCommandObject = nullptr;
    DestroyPlayerRecordStore();
    ManagerFixture::TearDown();
  }
  // Sends unique_ptr through DeleteFrontEndController instead of a plain delete.
  struct Deleter {
    void operator()(FrontEndController* c) const { DeleteFrontEndController(c, 1); }
  };
  FrontEndController* Make() {
    // The new controller is created before reset destroys the old one. A test that makes several
    // must therefore reset controller_ itself between them, or two would overlap.
    controller_.reset(CreateFrontEndController());
    return controller_.get();
  }
  // Read when a controller is created: 0 opens it on the local source, 1 on the online one.
  void SetOnlineMode(uint32_t on) { GetGameRootPart()->sharedFrameMode = on; }
  // The opening fade ends: the source is applied and the page is open.
  static void FinishOpening(FrontEndController* c) {
    // Marks the fade as ended instead of stepping through it; the next frame then takes the page
    // from state 1 to state 2.
    c->fade.finished = 1;
    c->ObjectFrameRun();
    ASSERT_EQ(c->state, 2);
  }
  Scene2DElement& E(int32_t n) { return *Object2DElement(page_, n); }
  // The group's flags are written together, so its first element stands for the whole group.
  uint32_t GroupHidden() { return E(fd::kStatsGroupElements[0]).hidden; }
  uint32_t BusyHidden() { return E(fd::kBusyIndicatorNode).hidden; }

  Object2D* page_ = nullptr;
  std::unique_ptr<FrontEndController, Deleter> controller_;
  FrontEndState state_{};
};

TEST_F(FrontEndControllerTest, OpensOnThePageHoldingTheManagerAndPutsItBack) {
  FrontEndController* c = Make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->pageObject, page_);
  ASSERT_NE(c->busyIndicator, nullptr);
  EXPECT_EQ(c->busyIndicator->display, page_);
  EXPECT_EQ(c->state, 1);
  EXPECT_EQ(c->buttonMask, fd::kStatsControllerButtons);
  EXPECT_EQ(c->source, 0);
  EXPECT_EQ(E(fd::kStatsSourceLabelElement).contentId, fd::kStatsSourceTexts[0]);
  EXPECT_EQ(GetHmclStateId(), fd::kStatsControllerHmclState);
  EXPECT_EQ(c->savedManagerState, 7);
  EXPECT_EQ(GroupHidden(), 0u);  // local statistics: filled at once
  EXPECT_EQ(c->ownsWatch, 1u);
  EXPECT_NE(gFrontEndCommandObject, nullptr);
  EXPECT_EQ(BusyHidden(), 1u);
  // Destruction has two visible effects: the HMCl state returns to 7, and the watch this
  // controller created is gone.
  controller_.reset();
  EXPECT_EQ(GetHmclStateId(), 7);
  EXPECT_EQ(gFrontEndCommandObject, nullptr);
}

// The watch exists before the controller does, so the controller does not own it and must leave
// the same pointer behind.
TEST_F(FrontEndControllerTest, ASecondControllerLeavesTheSharedWatchAlone) {
  CreateOperationWatcher();
  FrontEndCommandObject* watch = gFrontEndCommandObject;
  FrontEndController* c = Make();
  EXPECT_EQ(c->ownsWatch, 0u);
  controller_.reset();
  EXPECT_EQ(gFrontEndCommandObject, watch);
}

TEST_F(FrontEndControllerTest, TheLocalSourceFillsOnTheFirstOpenStep) {
  FrontEndController* c = Make();
  // Opening on the local source has already shown the group. Hiding it by hand makes the later 0
  // proof that the first open step filled the page again.
  SetStatsRecordsHidden(c, 1);
  FinishOpening(c);
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kFill);
  c->ObjectFrameRun();
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kFilled);
  EXPECT_EQ(c->listenState, 1);
  EXPECT_EQ(GroupHidden(), 0u);
}

// Follows the online fetch one frame at a time: kAwaitOnline while the watch is pending, kFill
// once it is idle, then kFilled. Input is listened to only at the end, and the busy mark is shown
// only during the wait.
TEST_F(FrontEndControllerTest, OnlineWithoutStatisticsStaysHiddenUntilTheWatchFinishes) {
  gFrontEndState = &state_;
  SetOnlineMode(1);
  FrontEndController* c = Make();
  EXPECT_EQ(c->source, 1);
  EXPECT_EQ(E(fd::kStatsSourceLabelElement).contentId, fd::kStatsSourceTexts[1]);
  EXPECT_EQ(GroupHidden(), 1u);
  FinishOpening(c);
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kAwaitOnline);
  EXPECT_EQ(c->listenState, 0);
  EXPECT_EQ(BusyHidden(), 0u);
  EXPECT_EQ(state_.userOperations, 1);
  EXPECT_EQ(state_.userOperationFlag, 0);
  EXPECT_EQ(gFrontEndCommandObject->command, frontend_command::kListDone);
  EXPECT_EQ(gFrontEndCommandObject->pending, frontend_pending::kRunning);
  c->ObjectFrameRun();
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kAwaitOnline);  // still pending
  // Plays the part of the finished operation; the controller learns of the end by polling this
  // word.
  gFrontEndCommandObject->pending = frontend_pending::kIdle;
  c->ObjectFrameRun();
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kFill);
  EXPECT_EQ(BusyHidden(), 1u);
  c->ObjectFrameRun();
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kFilled);
  EXPECT_EQ(c->listenState, 1);
  EXPECT_EQ(GroupHidden(), 0u);
}

TEST_F(FrontEndControllerTest, OnlineStatisticsAtHandFillWithoutAnOperation) {
  gFrontEndState = &state_;
  state_.userWords[0] = 1;
  SetOnlineMode(1);
  FrontEndController* c = Make();
  // The opening resets the layer's words, the user words with them.
  EXPECT_EQ(state_.userWords[0], 0);
  EXPECT_EQ(GroupHidden(), 1u);
  // Set after creation because the opening has just cleared it. FinishOpening then finds
  // statistics at hand, goes straight to kFill and starts no user operation.
  state_.userWords[0] = 1;  // fetched meanwhile
  FinishOpening(c);
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kFill);
  EXPECT_EQ(state_.userOperations, 0);
  EXPECT_EQ(BusyHidden(), 1u);
}

TEST_F(FrontEndControllerTest, TheSourceTogglesBothWays) {
  FrontEndController* c = Make();
  FinishOpening(c);
  struct Step {
    bool next;
    int32_t source;
    FrontEndController::FetchState fetch;
  };
  using Fetch = FrontEndController::FetchState;
  // From source 0 the four presses give 1, 0, 1, 0, so either shoulder button simply flips the
  // source. Flipping back to local moves directly to kFill although the online fetch was still
  // pending.
  for (const Step& s : {Step{true, 1, Fetch::kAwaitOnline}, Step{true, 0, Fetch::kFill},
                        Step{false, 1, Fetch::kAwaitOnline}, Step{false, 0, Fetch::kFill}}) {
    if (s.next) {
      c->OnRightShoulderPressed();
    } else {
      c->OnLeftShoulderPressed();
    }
    EXPECT_EQ(c->source, s.source);
    EXPECT_EQ(c->fetchState, s.fetch);
    EXPECT_EQ(E(fd::kStatsSourceLabelElement).contentId, fd::kStatsSourceTexts[s.source]);
  }
}

// The number of signed-in users decides what a failed fetch does. One user gets the page's own
// notice, two or three get the text held in the state object, and with none or four the page keeps
// polling without a message.
TEST_F(FrontEndControllerTest, AFailedFetchShowsTheNoticeOfTheSignedInUsers) {
  struct Case {
    DWORD signedIn;  // users 0.. signed in (the rest not)
    int32_t notice;  // 0: keeps polling
  };
  for (const Case& k :
       {Case{1, fd::kStatsFailureNotice}, Case{2, 30777}, Case{3, 30777}, Case{0, 0}, Case{4, 0}}) {
    SCOPED_TRACE(k.signedIn);
    // The hub is shared by the cases, so the previous case's message is cleared before the next
    // one starts.
    ResetRequestHub(gRequestHub);
    SetObjectIdle(gRequestHub);
    gFrontEndState = &state_;
    state_.userNoticeText = 30777;
    state_.userWords[1] = 5;
    // Signs in the users below the count: with 2, users 0 and 1 are signed in and the others are
    // not.
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
      zorn::xapi::SetSigninStateSilently(
          user, user < k.signedIn ? eXUserSigninState_SignedInToLive : eXUserSigninState_NotSignedIn);
    }
    FrontEndController* c = Make();
    FinishOpening(c);
    // Written again because opening the controller resets the user words, which wipes the 5 set
    // above. The value then shows whether the failure was handled: it becomes 0 when a notice
    // appears and stays 5 while polling goes on.
    state_.userWords[1] = 5;
    c->OnRightShoulderPressed();
    ASSERT_EQ(c->fetchState, FrontEndController::FetchState::kAwaitOnline);
    gFrontEndCommandObject->pending = frontend_pending::kFailed;
    c->ObjectFrameRun();
    if (k.notice == 0) {
      EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kAwaitOnline);
      EXPECT_EQ(BusyHidden(), 0u);
      EXPECT_EQ(state_.userWords[1], 5);
      // Destroyed before the next case, since Make would otherwise create the new controller while
      // this one still exists.
      controller_.reset();
      continue;
    }
    EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kAwaitFailure);
    EXPECT_EQ(gRequestHub->textId, k.notice);
    EXPECT_EQ(BusyHidden(), 1u);
    EXPECT_EQ(c->listenState, 0);
    EXPECT_EQ(state_.userWords[1], 0);
    ASSERT_NE(IsServiceMessageShowing(), 0);
    c->ObjectFrameRun();
    EXPECT_EQ(c->state, 2);              // the message is still shown
    CloseRequestHubDialog(gRequestHub);  // the message has closed
    c->ObjectFrameRun();
    EXPECT_EQ(c->state, 4);  // closed message: the page closes
    controller_.reset();
  }
}

// gFrontEndState stays null here. The switch to online still waits on the watch, and an idle watch
// still leads to kFill.
TEST_F(FrontEndControllerTest, WithoutAStateObjectTheWatchDecides) {
  FrontEndController* c = Make();
  FinishOpening(c);
  c->OnRightShoulderPressed();
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kAwaitOnline);
  gFrontEndCommandObject->pending = frontend_pending::kIdle;
  c->ObjectFrameRun();
  EXPECT_EQ(c->fetchState, FrontEndController::FetchState::kFill);
}

TEST_F(FrontEndControllerTest, ThePageNodeIsDrawnOnlyAboveTheThreshold) {
  RenderInterface ri{nullptr};
  gRenderInterface = &ri;
  // Both depth settings start at 1 and are read back, so the comparison at the end shows that
  // drawing leaves them as it found them.
  SetDepthWrite(&ri, 1);
  SetDepthEnable(&ri, 1);
  const uint32_t word76 = DepthWrite(&ri);
  const uint32_t word72 = DepthEnable(&ri);
  FrontEndController* c = Make();
  JobHandler* job = c;
  c->fade.current = 0.0f;
  job->Run();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  c->fade.current = 0.5f;
  job->Run();
  const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].object, page_);
  EXPECT_EQ(calls[0].nodeIndex, fd::kStatsPageNode);
  EXPECT_EQ(calls[0].advance, 1);
  EXPECT_EQ(calls[0].layer, 0);
  // The fade value reaches the node as its fourth colour factor, so a half-finished fade gives
  // half of the opacity scale.
  EXPECT_FLOAT_EQ(page_->nodeTable[fd::kStatsPageNode].colourFactors[3], 0.5f * fd::kStatsOpacityScale);
  EXPECT_EQ(DepthWrite(&ri), word76);
  EXPECT_EQ(DepthEnable(&ri), word72);
}

// Walks the close from back press to finished. State 4 lasts until the fade ends and state 5 makes
// Done() true, but owners are told so only after three more frames. The frame that enters state 5
// is not counted: two further frames still answer 0, the third answers 1.
TEST_F(FrontEndControllerTest, ClosingEndsDoneAfterThreeCountedCloses) {
  FrontEndController* c = Make();
  FinishOpening(c);
  c->OnCancelPressed();  // back
  EXPECT_EQ(c->state, 4);
  EXPECT_EQ(c->listenState, 0);
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, 4);  // the closing fade runs
  c->fade.finished = 1;
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, 5);
  EXPECT_EQ(c->Done(), 1u);
  EXPECT_EQ(IsFrontEndControllerDone(c), 0);
  for (int32_t i = 0; i < 2; ++i) c->ObjectFrameRun();
  EXPECT_EQ(IsFrontEndControllerDone(c), 0);
  c->ObjectFrameRun();
  EXPECT_EQ(IsFrontEndControllerDone(c), 1);
  EXPECT_EQ(IsControllerFinished(c), 1);
  // Leaving again must not send the page back to state 4 and replay the closing fade.
  c->Leave();  // a closed page stays closed
  EXPECT_EQ(c->state, 5);
}

TEST_F(FrontEndControllerTest, TheAccessorsCountClosesAndNeedTheDoneTest) {
  FrontEndController* c = Make();
  // Reaches the count of three without closing the page, which shows that the counter alone does
  // not make a controller finished.
  for (int32_t i = 0; i < 3; ++i) AdvanceControllerPhase(c);
  EXPECT_EQ(c->closeCounter, 3);
  EXPECT_EQ(IsControllerFinished(c), 0);      // not closed
  EXPECT_EQ(IsControllerProfileReady(c), 0);  // no profile manager
}

}  // namespace
