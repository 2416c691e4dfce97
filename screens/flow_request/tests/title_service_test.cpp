#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/text/text_table.h"
#include "match/flow_statics.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "render/display_timing.h"
#include "runtime/xapi/xui.h"
#include "screens/flow_request/startup_flow.h"
#include "screens/flow_request/title_service_screen.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/match_control/match_globals.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/records_service.h"
#include "screens/services/service_data.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_service_run_object.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/entry_factory.h"
#include "screens/services/tests/pads_profile.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/input_focus.h"

namespace xa = zorn::xapi;
namespace tsd = title_service_data;

namespace {

// Signed in on the pads of the mask; its sign-in screen stays up for two
// polls and signs nobody in.
class TitlePadsProfile final : public services_test::PadsProfile {
 public:
  uint32_t ShowSignInUI(uint32_t, int32_t) override {
    ++signInScreens;
    busyPolls = 2;
    return 1;
  }
  int32_t IsSystemUIShowing() override { return busyPolls > 0 ? (--busyPolls, 1) : 0; }
  int32_t busyPolls = 0;
  int32_t signInScreens = 0;
};

// Every text is "T" and its id; one id can be given a text of its own.
class TitleTexts final : public TextTable {
 public:
  TitleTexts() : TextTable(0, "title texts", 0, 0) {}
  const char* GetText(uint32_t id) override {
    if (id == ownId) return own.c_str();
    last = "T" + std::to_string(id);
    return last.c_str();
  }
  uint32_t ownId = 0;
  std::string own;
  std::string last;
};

class TitleServiceTest : public ::testing::Test {
 protected:
  // The game's count of heaps: heap 44 holds the game manager's root, and
  // the front end's layout rebuilds the heaps from 46 on.
  TitleServiceTest() : heaps_(64u << 20, 47, 512) { engine_test::CreateBootEventDispatcher(); }
  ~TitleServiceTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    xa::ResetSystemUiForTests();
    root_ = std::make_unique<GameRoot>();
    savedRoot_ = gGameRoot;
    gGameRoot = root_.get();
    savedHost_ = gPairedHandlerHost;
    gPairedHandlerHost = &host_;
    ResetLaunchRecord(&CurrentLaunchRecord);
    ServiceMessagePending.store(0);
    MatchControlActiveWord.store(0);
    GameModeWord = 0;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;  // one frame of the fades per frame
    texts_ = std::make_unique<TitleTexts>();
    CreateProfileManager(0, 0, 0, 0);
    profile_ = std::make_unique<TitlePadsProfile>();
    gProfileManager->handler = profile_.get();
    CreateServicePhaseHandler();
    EnsureHmclRoot(1);
    gHmclRoot->phase = HmclRootBase::kRootRunning;
    gHmclRoot->subPhase = HmclRootBase::kRootRunning;
    // Heap 1: the screen's creator may lay the heaps from 46 on out anew.
    CreateDisplaySlotHub(1);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    const ScopedThreadHeap onHeap1(1);
    gDisplaySlotHub->slotObject[3] = NewHeapObject<Object2D>(1);
  }
  void TearDown() override {
    if (screen_ != nullptr) DeleteHeapObject(screen_, 1);
    if (gRequestHub != nullptr) DestroyRequestHub();
    DestroyDisplaySlotHub();
    if (gHmclRoot != nullptr) DestroyHmclRoot(static_cast<HmclRoot*>(gHmclRoot), 1);
    gHmclRoot = nullptr;
    DestroyServicePhaseHandlerSingleton();
    gProfileManager->handler = nullptr;  // the fake is not a heap object
    DestroyProfileManager();
    profile_.reset();
    DestroySystemServiceRunObjectSingleton();
    texts_.reset();
    gPairedHandlerHost = savedHost_;
    gGameRoot = savedRoot_;
    ResetLaunchRecord(&CurrentLaunchRecord);
    ServiceMessagePending.store(0);
    xa::ResetSystemUiForTests();
  }
  uint32_t& Head(int32_t word) { return root_->head.words[word]; }
  // One frame of the game thread (the profile manager first, as the title's
  // frame does), then one poll of the system interface.
  void Frame() {
    UpdateProfileManager(gProfileManager);
    PumpEvents(gEventDispatcher);
    xa::PollSystemUi();
  }
  // Frames until the screen's state is `state` (at most `limit`).
  int FramesUntilState(int32_t state, int limit = 400) {
    int frames = 0;
    while (screen_->state != state && frames < limit) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(screen_->state, state);
    return frames;
  }
  // Frames from the pass that opened the press wait until the screen leaves
  // it (at most `limit`).
  int FramesInThePressWait(int limit) {
    int frames = 0;
    while (screen_->state == 2 && screen_->driverState == TitleDriverStep::kPressWait && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // A press of the start button on `pad` in the driver's next pass (the
  // input block reads nothing from the desktop's pads: the pass runs here).
  void Press(int32_t pad) {
    Frame();
    screen_->inputBlock.pressed = tsd::kPressButton;
    screen_->inputBlock.sourceController[tsd::kPressButtonBit] = pad;
    screen_->StateObject::Run();
    screen_->inputBlock.pressed = 0;
  }
  // The screen made and brought to its driver (state 2).
  void MakeActiveScreen() {
    screen_ = CreateTitleServiceScreen();
    ASSERT_NE(screen_, nullptr);
    FramesUntilState(2);
  }
  // The active screen with the request hub, its driver waiting for a press.
  void MakePressWait() {
    MakeActiveScreen();
    CreateRequestHub(manager_data::kRequestHubJobGroup);
    ASSERT_NE(gRequestHub, nullptr);
    int frames = 0;
    while (screen_->driverState != TitleDriverStep::kPressWait && frames++ < 50) Frame();
    ASSERT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  std::unique_ptr<TitleTexts> texts_;
  std::unique_ptr<TitlePadsProfile> profile_;
  PairedHandlerHost host_{};
  TitleServiceScreen* screen_ = nullptr;
  GameRoot* savedRoot_ = nullptr;
  PairedHandlerHost* savedHost_ = nullptr;
};

// The creator makes the screen on the last heap, from the top, and gives
// the thread its heap and mode back.
TEST_F(TitleServiceTest, TheCreatorMakesTheScreenOnTheLastHeapAndRestoresTheThread) {
  // The front end's memory layout is in place (making it selects heap 0).
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 1);
  SetThreadHeap(3);
  SetHeapAllocMode(0);
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  EXPECT_EQ(GetThreadHeap(), 3u);
  EXPECT_EQ(HeapAllocMode(), 1u);
  EXPECT_EQ(HeapIndexOfBlock(dynamic_cast<void*>(screen_)), LastHeapIndex());
  EXPECT_EQ(screen_->state, 0);
  EXPECT_EQ(screen_->StateObject::group, HandlerGroup(tsd::kFrameGroup));
  EXPECT_EQ(screen_->TitleServiceDrawPart::group, HandlerGroup(tsd::kDrawGroup));
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  EXPECT_EQ(screen_->pressedPad, -1);
  EXPECT_EQ(screen_->flowController, nullptr);
  EXPECT_EQ(screen_->flowRequestStep, nullptr);
}

// The first frame resets the services; the screen then waits for the
// records service it started, takes the front-end memory word and, with
// nothing pending, fades in and activates its driver.
TEST_F(TitleServiceTest, TheStartUpResetsTheServicesAndActivatesTheDriver) {
  Head(RootHeadWord::kGated) = 0;
  Head(RootHeadWord::kActiveUser) = 2;
  PadInputFilterWord.store(3);
  BootOutcomeWord.store(1);
  gServicePhaseHandler->phase.store(5);
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  screen_->StateObject::Run();
  EXPECT_EQ(screen_->startupStep, TitleStartupStep::kAwaitRoot);
  EXPECT_EQ(screen_->phase.load(), TitleServiceScreen::kPhaseReset);
  EXPECT_EQ(Head(RootHeadWord::kGated), 1u);
  EXPECT_EQ(Head(RootHeadWord::kActiveUser), kRootHeadNoPad);
  EXPECT_EQ(PadInputFilterWord.load(), 0);
  EXPECT_EQ(BootOutcomeWord.load(), 0u);
  EXPECT_EQ(gServicePhaseHandler->phase.load(), 0);
  EXPECT_EQ(screen_->inputBlock.buttonMask, tsd::kPressButton);
  EXPECT_EQ(screen_->inputBlock.listenState, 0);
  EXPECT_EQ(IsRecordsServiceAbsent(), 0u);
  screen_->StateObject::Run();  // the root has settled
  EXPECT_EQ(screen_->startupStep, TitleStartupStep::kAwaitDisplay);
  screen_->StateObject::Run();  // the records service still runs
  EXPECT_EQ(screen_->startupStep, TitleStartupStep::kAwaitDisplay);
  Frame();  // the records service ends; the screen's frame runs after it
  EXPECT_EQ(IsRecordsServiceAbsent(), 1u);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
  FramesUntilState(1, 5);
  EXPECT_EQ(screen_->phase.load(), TitleServiceScreen::kPhaseEntering);
  EXPECT_EQ(xa::RecordedMessageBoxes().size(), 0u);
  FramesUntilState(2, 60);  // the fade-in ends
  EXPECT_EQ(screen_->phase.load(), TitleServiceScreen::kPhaseActive);
  EXPECT_NE(screen_->inputBlock.listenState, 0);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPrepare);
  EXPECT_EQ(screen_->prepareStep, TitlePrepareStep::kMakeRequest);
  Frame();  // the driver's first pass
  EXPECT_EQ(screen_->prepareStep, TitlePrepareStep::kAwaitRequest);
  ASSERT_NE(screen_->flowRequestStep, nullptr);
  EXPECT_EQ(screen_->flowRequestStep->mode, 1);
  EXPECT_NE(gServicePhaseHandler->phase.load(), 0);  // the title's demonstration load
}

// A pending message opens the box once the services are reset: its texts
// and user follow the request's kind and the root part's flag; the screen
// waits until the box is closed.
TEST_F(TitleServiceTest, APendingMessageIsShownBeforeTheTitleFadesIn) {
  const struct {
    uint32_t kind;
    uint32_t rootFlag;
    uint32_t text;
    uint32_t user;
  } cases[] = {
      {0, 0, tsd::kBoxDefaultText, 2},
      {tsd::kBoxAlertKind, 0, tsd::kBoxAlertText, tsd::kBoxAnyUser},
      {tsd::kBoxNoticeKind, 0, tsd::kBoxNoticeText, tsd::kBoxAnyUser},
      {tsd::kBoxAlertKind, 1, tsd::kBoxRootFlagText, tsd::kBoxAnyUser},
      {0, 1, tsd::kBoxRootFlagText, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    xa::ResetSystemUiForTests();
    xa::QueueMessageBoxAnswer({0, 3});
    CurrentLaunchRecord.kind = c.kind;
    CurrentLaunchRecord.user = 2;
    ServiceMessagePending.store(1);
    root_->lastPart.words[GameRootPart::kSystemMessageFlag] = c.rootFlag;
    screen_ = CreateTitleServiceScreen();
    ASSERT_NE(screen_, nullptr);
    // The flag survives the records service's reset while the message is
    // pending.
    screen_->StateObject::Run();
    EXPECT_EQ(root_->lastPart.words[GameRootPart::kSystemMessageFlag], c.rootFlag);
    int frames = 0;
    while (screen_->startupStep != TitleStartupStep::kAwaitMessage && frames++ < 20) Frame();
    ASSERT_EQ(screen_->startupStep, TitleStartupStep::kAwaitMessage);
    const std::vector<xa::MessageBoxRecord> boxes = xa::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "T" + std::to_string(c.text));
    EXPECT_EQ(boxes[0].title, "T" + std::to_string(tsd::kBoxTitleText));
    ASSERT_EQ(boxes[0].buttons.size(), 1u);
    EXPECT_EQ(boxes[0].buttons[0], "T" + std::to_string(tsd::kBoxButtonText));
    EXPECT_EQ(boxes[0].userIndex, c.user);
    EXPECT_EQ(boxes[0].flags, tsd::kBoxFlags);
    EXPECT_EQ(ServiceMessagePending.load(), 0u);
    EXPECT_EQ(root_->lastPart.words[GameRootPart::kSystemMessageFlag], 0u);
    EXPECT_EQ(screen_->state, 0);  // the box is still open
    FramesUntilState(1, 5);
    DeleteHeapObject(screen_, 1);
    screen_ = nullptr;
  }
}

// Without a pending message the root part's flag goes with the records
// service's reset, and the box is never opened.
TEST_F(TitleServiceTest, WithNothingPendingTheBoxIsNotOpened) {
  root_->lastPart.words[GameRootPart::kSystemMessageFlag] = 1;
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  screen_->boxOverlapped.InternalHigh = 42;
  screen_->StateObject::Run();
  EXPECT_EQ(root_->lastPart.words[GameRootPart::kSystemMessageFlag], 0u);
  EXPECT_EQ(ShowServiceMessageBox(screen_), 1u);
  EXPECT_EQ(screen_->boxOverlapped.InternalHigh, 42u);
  EXPECT_EQ(screen_->boxButtons[0], nullptr);
  EXPECT_EQ(xa::RecordedMessageBoxes().size(), 0u);
}

// A busy system keeps the request pending and the next call builds the
// box again; a text longer than the buffer is cut to 255 units and a 0.
TEST_F(TitleServiceTest, ABusySystemKeepsTheMessagePendingAndLongTextsAreCut) {
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  texts_->ownId = tsd::kBoxDefaultText;
  texts_->own = std::string(300, 'a');
  ServiceMessagePending.store(1);
  xa::InjectError("XShowMessageBoxUI", tsd::kBoxBusy, 2);
  EXPECT_EQ(ShowServiceMessageBox(screen_), 0u);
  EXPECT_EQ(ShowServiceMessageBox(screen_), 0u);
  EXPECT_EQ(ServiceMessagePending.load(), 1u);
  EXPECT_EQ(xa::RecordedMessageBoxes().size(), 0u);
  EXPECT_EQ(ShowServiceMessageBox(screen_), 1u);
  EXPECT_EQ(ServiceMessagePending.load(), 0u);
  const std::vector<xa::MessageBoxRecord> boxes = xa::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string(tsd::kBoxTextUnits - 1, 'a'));
  EXPECT_EQ(screen_->boxMessageText[tsd::kBoxTextUnits - 1], 0);
  EXPECT_EQ(screen_->boxOverlapped.Internal, kOperationPending);
  // A screen deleted while its box is open takes the box down with it.
  DeleteHeapObject(screen_, 1);
  screen_ = nullptr;
  EXPECT_FALSE(xa::SystemUiOpen());
}

// The road of a press on pad 0 with a signed-in profile: the records
// service, the delay, the profile, the download, the flow requests and the
// service check; the screen then fades out and finishes with outcome 1, and
// the start-up flow that follows it in the title's table reaches its state
// 5 in the game (game mode 7).
TEST_F(TitleServiceTest, APressWithASignedInProfileRunsTheServicesIntoTheGame) {
  profile_->mask = 1;
  CreateSystemTaskManager();
  ASSERT_NE(gSystemTaskManager, nullptr);
  gSystemTaskManager->userIndex = 7;
  MakeActiveScreen();
  FramesUntilState(2);
  int frames = 0;
  while (screen_->driverState != TitleDriverStep::kPressWait && frames++ < 50) Frame();
  ASSERT_EQ(screen_->driverState, TitleDriverStep::kPressWait);  // the first flow request has ended
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);  // nobody pressed
  Press(0);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressDelay);
  EXPECT_EQ(screen_->pressedPad, 0);
  EXPECT_EQ(Head(RootHeadWord::kActiveUser), 0u);
  EXPECT_EQ(IsRecordsServiceAbsent(), 0u);
  frames = 0;
  while (screen_->driverState == TitleDriverStep::kPressDelay && frames++ < 400) Frame();
  EXPECT_EQ(frames, tsd::kPressDelayFrames);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kProfile);
  Frame();
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kTaskCheck);  // pad 0 has a profile
  ASSERT_NE(gSystemTaskManager, nullptr);
  EXPECT_EQ(gSystemTaskManager->userIndex, 0u);  // the download is for the pressing pad
  frames = 0;
  while (screen_->driverState != TitleDriverStep::kService && frames++ < 400) Frame();
  ASSERT_EQ(screen_->driverState, TitleDriverStep::kService);
  EXPECT_EQ(screen_->flowRequestStep, nullptr);
  frames = 0;
  while (screen_->flowController == nullptr && frames++ < 10) Frame();
  ASSERT_NE(screen_->flowController, nullptr);
  EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kAwaitCheck);
  screen_->flowController->settled = 1;
  screen_->flowController->result = 1;
  FramesUntilState(3);
  EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kLeave);
  EXPECT_EQ(screen_->flowController, nullptr);
  EXPECT_EQ(Head(RootHeadWord::kGated), 1u);
  FramesUntilState(5, 60);
  EXPECT_EQ(screen_->stateFlag, 1);
  DeleteHeapObject(screen_, 1);
  screen_ = nullptr;
  // The table's next step, the start-up flow, carries the player into the
  // game: its records service, its flow request, the download, the game's
  // sequence part and game mode 7, then the front end's link.
  FrontEndLink link;
  link.linkState = 0;
  FrontEndLinkHolder holder{0, &link};
  gFrontEndLinkHolder = &holder;
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  frames = 0;
  while (IsObjectClosed(flow) == 0 && frames++ < 200) Frame();
  EXPECT_EQ(IsObjectClosed(flow), 1);
  EXPECT_EQ(GameModeWord.load(), startup_data::kGameMode);
  EXPECT_EQ(link.linkState, startup_data::kLinkStageUp);
  DeleteHeapObject(flow, 1);
  gFrontEndLinkHolder = nullptr;
  while (CurrentSequencePart != nullptr) DeleteHeapObject(CurrentSequencePart, 1);
  DestroySystemTaskManager();
}

// A pad without a profile opens the system sign-in; when nobody signs in
// the message 30528 goes out and the driver returns to the press wait.
TEST_F(TitleServiceTest, APadWithoutAProfileGetsTheMessageAndReturnsToThePressWait) {
  ASSERT_NO_FATAL_FAILURE(MakePressWait());
  Press(1);
  int frames = 0;
  while (screen_->driverState == TitleDriverStep::kPressDelay && frames++ < 400) Frame();
  ASSERT_EQ(screen_->driverState, TitleDriverStep::kProfile);
  frames = 0;
  while (screen_->profileStep != TitleProfileStep::kAwaitNoProfile && frames++ < 20) Frame();
  ASSERT_EQ(screen_->profileStep, TitleProfileStep::kAwaitNoProfile);
  EXPECT_EQ(screen_->pressedPad, -1);
  EXPECT_EQ(Head(RootHeadWord::kActiveUser), kRootHeadNoPad);
  EXPECT_GE(profile_->signInScreens, 1);
  EXPECT_EQ(gRequestHub->textId, tsd::kNoProfileText);
  gRequestHub->remainingTime = 0;
  Frame();
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  EXPECT_EQ(screen_->profileStep, TitleProfileStep::kDone);
}

// The service frame update: a service check already complete leaves at
// once without a controller; with no entries no final request is sent; on
// a 50 Hz display the final request waits 150 frames.
TEST_F(TitleServiceTest, TheServiceFrameUpdateLeavesOrSendsTheFinalRequest) {
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  SetObjectActive(screen_);
  Head(RootHeadWord::kLoadedData) = 1;
  screen_->driverState = TitleDriverStep::kService;
  screen_->serviceStep = TitleServiceStep::kStartCheck;
  screen_->countdown = 2;
  screen_->StateObject::Run();
  EXPECT_EQ(screen_->state, 2);
  screen_->StateObject::Run();
  EXPECT_EQ(screen_->state, 3);
  EXPECT_EQ(screen_->flowController, nullptr);
  EXPECT_EQ(screen_->phase.load(), TitleServiceScreen::kPhaseLeaving);

  SetObjectActive(screen_);
  screen_->serviceStep = TitleServiceStep::kReadyNotice;
  ServiceFrameUpdate(screen_);
  EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kLeave);  // no hub, no entries
}

// A player with a saved game (the gated word set) is checked through the
// sign-in check, which the controller runs and ends; a check that was only
// prepared would never settle and the title would wait for ever.
TEST_F(TitleServiceTest, TheServiceCheckOfAGatedPlayerRunsTheSignInCheckToItsEnd) {
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  SetObjectActive(screen_);
  EnableSystemServices(GetGameRoot());
  ASSERT_NE(AreSystemServicesUsable(GetGameRoot()), 0u);
  profile_->mask = 1;  // pad 0's player is signed in
  Head(RootHeadWord::kActiveUser) = 0;
  Head(RootHeadWord::kLoadedData) = 0;
  screen_->driverState = TitleDriverStep::kService;
  screen_->serviceStep = TitleServiceStep::kStartCheck;
  screen_->countdown = 1;
  ServiceFrameUpdate(screen_);
  ASSERT_NE(screen_->flowController, nullptr);
  EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kAwaitCheck);
  EXPECT_EQ(screen_->flowController->flowCode, 7);
  EXPECT_EQ(screen_->flowController->settled, 0u);
  for (int i = 0; i < 20 && screen_->flowController->settled == 0; ++i)
    DispatchSystemFlow(screen_->flowController);
  EXPECT_EQ(screen_->flowController->settled, 1u);
  ServiceFrameUpdate(screen_);
  EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kCheckResult);
}

// The leave handler finishes only after the fade-out, two frames of delay
// and three counted frames; the draw job draws nothing while the fade's
// value is below 1.
// The driver's small steps: a press after a completed check records the pad
// and makes no records service; the return with match control idle goes to
// the press wait in the same frame; the delay keeps the check done when the
// pad is the one whose data was loaded, and clears it otherwise.
TEST_F(TitleServiceTest, TheDriversPressReturnAndDelaySteps) {
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  SetObjectActive(screen_);
  // The return: match control idle, whatever the phase word.
  gServicePhaseHandler->phase.store(5);
  screen_->driverState = TitleDriverStep::kReturn;
  Head(RootHeadWord::kLoadedUser) = 3;
  ServiceStepReturn(screen_);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  EXPECT_EQ(Head(RootHeadWord::kLoadedUser), kRootHeadNoPad);
  // With match control active it waits for the phase word 9.
  MatchControlActiveWord.store(1);
  screen_->driverState = TitleDriverStep::kReturn;
  ServiceStepReturn(screen_);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kReturn);
  gServicePhaseHandler->phase.store(tsd::kServicePhaseFinished);
  ServiceStepReturn(screen_);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  MatchControlActiveWord.store(0);
  // A press with the check done: the pad, no records service.
  Head(RootHeadWord::kLoadedData) = 1;
  screen_->pressArmed = 1;
  screen_->inputBlock.pressed = tsd::kPressButton;
  screen_->inputBlock.sourceController[tsd::kPressButtonBit] = 1;
  ServiceStepPress(screen_);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressDelay);
  EXPECT_EQ(screen_->pressedPad, 1);
  EXPECT_EQ(Head(RootHeadWord::kActiveUser), 1u);
  EXPECT_EQ(IsRecordsServiceAbsent(), 1u);
  EXPECT_EQ(screen_->countdown, tsd::kPressDelayFrames);
  // An unarmed press is not taken.
  screen_->driverState = TitleDriverStep::kPressWait;
  screen_->pressArmed = 0;
  ServiceStepPress(screen_);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  // The delay's end: the loaded pad keeps the check, another clears it.
  for (uint32_t loaded : {1u, 0u}) {
    SCOPED_TRACE(loaded);
    Head(RootHeadWord::kLoadedUser) = loaded;
    Head(RootHeadWord::kLoadedData) = 1;
    Head(RootHeadWord::kLoadedConfirmed) = 1;
    screen_->driverState = TitleDriverStep::kPressDelay;
    screen_->countdown = 1;
    ServiceStepPressDelay(screen_);
    EXPECT_EQ(screen_->driverState, TitleDriverStep::kProfile);
    EXPECT_EQ(screen_->profileStep, TitleProfileStep::kCheckSignedIn);
    EXPECT_EQ(Head(RootHeadWord::kLoadedData), loaded == 1 ? 1u : 0u);
    EXPECT_EQ(Head(RootHeadWord::kLoadedConfirmed), loaded == 1 ? 1u : 0u);
  }
}

// A factory whose entries always grant their catalog items.
class TitleGrantingFactory final : public ContentEntryFactory {
 public:
  uint32_t GrantCatalogItems(ContentEntry*, ContentEntryList*) override { return 1; }
};

// With granted entries the final request goes out: kind 1, text 30526, the
// active pad, a time-out of three seconds of frames; the last state waits
// for the hub's answer and then leaves for the game.
TEST_F(TitleServiceTest, TheFinalRequestWaitsThreeSecondsOfFrames) {
  CreateSystemTaskManager();
  CreateSystemServiceHub();
  ASSERT_NE(gSystemServiceHub, nullptr);
  CreateRequestHub(manager_data::kRequestHubJobGroup);
  ASSERT_NE(gRequestHub, nullptr);
  TitleGrantingFactory factory;
  ContentEntryFactory* own = gSystemServiceHub->entryFactory;
  gSystemServiceHub->entryFactory = &factory;
  gSystemServiceHub->processedEntryCount = 1;
  auto entry = std::make_unique<ContentEntry>();
  gSystemServiceHub->entryTable[0] = entry.get();
  for (uint32_t rate : {60u, 50u}) {
    SCOPED_TRACE(rate);
    gDisplayTiming.frameRate = rate;
    screen_ = CreateTitleServiceScreen();
    ASSERT_NE(screen_, nullptr);
    SetObjectActive(screen_);
    Head(RootHeadWord::kActiveUser) = 2;
    screen_->serviceStep = TitleServiceStep::kReadyNotice;
    ServiceFrameUpdate(screen_);
    EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kAwaitReadyNotice);
    EXPECT_EQ(gRequestHub->textId, tsd::kReadyText);
    EXPECT_EQ(gRequestHub->userIndex, 2);
    EXPECT_EQ(gRequestHub->remainingTime, tsd::kReadySeconds * int32_t(rate));
    SetObjectClosed(gRequestHub);
    ServiceFrameUpdate(screen_);
    EXPECT_EQ(screen_->serviceStep, TitleServiceStep::kLeave);
    ServiceFrameUpdate(screen_);
    EXPECT_EQ(screen_->state, 3);  // left for the game
    DeleteHeapObject(screen_, 1);
    screen_ = nullptr;
    SetObjectIdle(gRequestHub);
  }
  gSystemServiceHub->entryTable[0] = nullptr;
  gSystemServiceHub->processedEntryCount = 0;
  gSystemServiceHub->entryFactory = own;
  DestroySystemServiceHubSingleton();
  DestroySystemTaskManager();
}

std::vector<std::pair<uint32_t, uint32_t>> gTitlePercents;

TEST_F(TitleServiceTest, TheLeaveWaitsForTheFadeAndTheCountedFrames) {
  screen_ = CreateTitleServiceScreen();
  ASSERT_NE(screen_, nullptr);
  SetObjectActive(screen_);
  // The settings' percentages reach the record host as the game is entered.
  struct StoreScope {
    StoreScope() { CreatePlayerRecordStore(); }
    ~StoreScope() { DestroyPlayerRecordStore(); }
  } store;
  uint8_t* settings = GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings;
  settings[49] = 80;
  settings[47] = 0;
  settings[51] = 35;
  gTitlePercents.clear();
  const RecordsServiceHooks kept = GetRecordsServiceHooks();
  RecordsServiceHooks hooks = kept;
  hooks.setPercentSlot = [](uint32_t slot, uint32_t value) { gTitlePercents.emplace_back(slot, value); };
  SetRecordsServiceHooks(hooks);
  TitleServiceLeaveToGame(screen_);
  SetRecordsServiceHooks(kept);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 80}, {1, 0}, {2, 35}, {3, 35}};
  EXPECT_EQ(gTitlePercents, expected);
  EXPECT_EQ(screen_->state, 3);
  EXPECT_EQ(screen_->stateFlag, 1);
  gDisplaySlotHub->displayAlpha.store(-1.0f);
  screen_->fade.current = 0.99f;
  TitleServiceRender(screen_);
  EXPECT_EQ(gDisplaySlotHub->displayAlpha.load(), -1.0f);
  int frames = 0;
  while (screen_->fade.finished == 0 && frames++ < 60) Frame();
  ASSERT_NE(screen_->fade.finished, 0u);
  EXPECT_EQ(screen_->state, 3);
  frames = 0;
  while (screen_->state == 3 && frames++ < 20) Frame();
  // The frame the fade ended in took leave step 1: two frames of delay,
  // three counted frames, then the finish.
  EXPECT_EQ(frames, 2 + (tsd::kLeaveFrames + 1) + 1);
  EXPECT_EQ(IsObjectClosed(screen_), 1);
}

// Nobody presses START: after the attract time in the press wait the screen
// takes its second leave (outcome 0, not the game), fades out and finishes,
// without a records service or a profile check.
TEST_F(TitleServiceTest, NobodyPressingStartForTheAttractTimeEndsTheScreenWithoutTheGame) {
  MakeActiveScreen();
  int frames = 0;
  while (screen_->driverState != TitleDriverStep::kPressWait && frames++ < 50) Frame();
  ASSERT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  frames = FramesInThePressWait(tsd::kAttractIdleFrames + 10);
  EXPECT_EQ(frames, tsd::kAttractIdleFrames);
  EXPECT_EQ(screen_->state, 4);
  EXPECT_EQ(screen_->stateFlag, 0);
  EXPECT_EQ(screen_->phase.load(), TitleServiceScreen::kPhaseLeaving);
  EXPECT_EQ(screen_->pressArmed.load(), 0);
  EXPECT_EQ(screen_->profileStep, TitleProfileStep::kNone);
  EXPECT_EQ(Head(RootHeadWord::kActiveUser), kRootHeadNoPad);
  FramesUntilState(5, 60);
  EXPECT_EQ(screen_->stateFlag, 0);
}

// A press before the attract time is taken as usual; a press wait entered
// again (the pad had no profile) counts the attract time from its start.
TEST_F(TitleServiceTest, APressBeforeTheAttractTimeIsTakenAndAReturnToTheWaitCountsAfresh) {
  ASSERT_NO_FATAL_FAILURE(MakePressWait());
  // Press runs one more frame first: its press falls on the attract time's
  // last pass.
  for (int i = 0; i + 2 < tsd::kAttractIdleFrames; ++i) Frame();
  EXPECT_EQ(screen_->state, 2);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressWait);
  Press(1);
  EXPECT_EQ(screen_->driverState, TitleDriverStep::kPressDelay);
  EXPECT_EQ(screen_->state, 2);
  int frames = 0;
  while (screen_->profileStep != TitleProfileStep::kAwaitNoProfile && frames++ < 400) Frame();
  ASSERT_EQ(screen_->profileStep, TitleProfileStep::kAwaitNoProfile);
  gRequestHub->remainingTime = 0;
  Frame();
  ASSERT_EQ(screen_->driverState, TitleDriverStep::kPressWait);  // back in the press wait
  frames = FramesInThePressWait(tsd::kAttractIdleFrames + 10);
  EXPECT_EQ(frames, tsd::kAttractIdleFrames);
  EXPECT_EQ(screen_->state, 4);
}

}  // namespace
