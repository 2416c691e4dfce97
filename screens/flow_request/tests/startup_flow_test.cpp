#include "screens/flow_request/startup_flow.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/gated_word.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/id_table_object.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "match/flow_statics.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/listed_sessions_stub.h"
#include "runtime/xapi/xconfig.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/records_service.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_service_run_object.h"
#include "screens/services/system_task_manager.h"

namespace {

class StartupFlowTest : public ::testing::Test {
 protected:
  // Heap 44 exists: the game manager's root is made there.
  StartupFlowTest() : heaps_(64u << 20, 45, 1024) { engine_test::CreateBootEventDispatcher(); }
  ~StartupFlowTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    root_ = std::make_unique<GameRoot>();
    root_->head.words[RootHeadWord::kGated] = 0;
    savedRoot_ = gGameRoot;
    gGameRoot = root_.get();
    savedHost_ = gPairedHandlerHost;
    gPairedHandlerHost = nullptr;
    savedFrontEnd_ = gFrontEndState;
    gFrontEndState = &frontEnd_;
    savedStorage_ = gStorageManager;
    config_ = storage_data::MakeDefaultStorageConfig();
    storage_.reset(CreateStorageManager(nullptr, config_.data()));
    ASSERT_EQ(gStorageManager, storage_.get());
    ResetLaunchRecord(&CurrentLaunchRecord);
    GameModeWord = 0;
    CreatePlayerRecordStore();
  }
  void TearDown() override {
    if (gRequestHub != nullptr) DestroyRequestHub();
    if (gHmclRoot != nullptr) DestroyHmclRoot(static_cast<HmclRoot*>(gHmclRoot), 1);
    gHmclRoot = nullptr;
    if (gSystemServiceHub != nullptr) DestroySystemServiceHubSingleton();
    gFrontEndLinkHolder = nullptr;
    storage_.reset();
    gStorageManager = savedStorage_;
    gFrontEndState = savedFrontEnd_;
    gPairedHandlerHost = savedHost_;
    gGameRoot = savedRoot_;
    ResetLaunchRecord(&CurrentLaunchRecord);
    while (CurrentSequencePart != nullptr) DeleteHeapObject(CurrentSequencePart, 1);
    DestroySystemServiceRunObjectSingleton();
    DestroyPlayerRecordStore();
  }
  // The machine at `step`, as the waiting handler leaves it.
  static void EnterStep(ServiceStartupFlow* flow, ServiceStartupFlow::Step step) {
    SetObjectActive(flow);
    flow->stepState = step;
  }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  FrontEndState frontEnd_{0};
  std::array<uint8_t, storage_data::kConfigSize> config_{};
  std::unique_ptr<StorageManager> storage_;
  GameRoot* savedRoot_ = nullptr;
  PairedHandlerHost* savedHost_ = nullptr;
  FrontEndState* savedFrontEnd_ = nullptr;
  StorageManager* savedStorage_ = nullptr;
};

void DeleteFlow(ServiceStartupFlow* flow) { DeleteHeapObject(flow, 1); }

// A launch that names a pad nobody is signed in on makes the flow
// unnecessary: it is finished from construction on.
TEST_F(StartupFlowTest, ALaunchForAUserNotSignedInSkipsTheFlow) {
  CurrentLaunchRecord.kind = kLaunchKindOnline;
  CurrentLaunchRecord.onlineUser = 2;  // no pad is signed in on the desktop
  ASSERT_EQ(XUserGetSigninState(2), 0u);
  SetThreadHeap(3);
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(GetThreadHeap(), 0u);
  EXPECT_EQ(StartupSkipFlag, 1);
  EXPECT_EQ(IsObjectClosed(flow), 1);
  EXPECT_EQ(flow->stateFlag, 1);
  EXPECT_EQ(CurrentLaunchRecord.kind, kLaunchKindUser);  // the check marked the record
  EXPECT_EQ(gHmclRoot, nullptr);                         // nothing else was set up
  EXPECT_EQ(root_->head.words[RootHeadWord::kGated], 0u);
  DeleteFlow(flow);
}

// Otherwise the launch record's user and device reach the game root and the
// storage manager, and the gate opens. Only an online launch hands its block
// over: it waits in the front-end state for its user; a launch of any other
// kind (a plain start among them) leaves no hand-off pending.
TEST_F(StartupFlowTest, ConstructionTakesTheLaunchRecordsUserBlockAndDevice) {
  const struct {
    LaunchKind kind;
    uint32_t user;
    uint32_t deviceChosen;
    uint32_t wordA;
    uint32_t deviceWord;
  } cases[] = {
      {kLaunchKindOnline, 1, 1, 1, 0x10002}, {kLaunchKindOnline, 3, 0, 1, 77},
      {kLaunchKindOnline, 0, 0, 1, 77},      {kLaunchKindNone, 1, 1, 0, 0x10002},
      {kLaunchKindUser, 3, 0, 0, 77},        {kLaunchKindAlert, 0, 0, 0, 77},
      {kLaunchKindNotice, 7, 1, 0, 0x10002},
  };
  online_test::ListedSessions table;  // the user record table that keeps the handoff block
  ASSERT_TRUE(table.Ready());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", user " << c.user);
    // An online launch is for a signed-in user (else the flow is skipped).
    zorn::xapi::ResetConfigForTests();
    if (c.kind == kLaunchKindOnline)
      zorn::xapi::SetSigninStateSilently(c.user, eXUserSigninState_SignedInLocally);
    ResetLaunchRecord(&CurrentLaunchRecord);
    CurrentLaunchRecord.kind = c.kind;
    CurrentLaunchRecord.onlineUser = c.user;
    CurrentLaunchRecord.onlineMatchFlag = c.deviceChosen;
    CurrentLaunchRecord.storageDevice = 0x10002;
    for (uint32_t i = 0; i < kOnlineEntryDataBytes; ++i)
      CurrentLaunchRecord.onlineEntryData[i] = uint8_t(i + c.user);
    storage_->deviceId = 77;
    frontEnd_ = FrontEndState{0};
    root_->head.words[RootHeadWord::kGated] = 0;
    ServiceStartupFlow* flow = CreateServiceStartupFlow();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(StartupSkipFlag, 0);
    EXPECT_EQ(flow->state, 0);
    EXPECT_EQ(flow->group, kServiceStartupFlowGroup);
    EXPECT_EQ(CurrentLaunchRecord.kind, c.kind);
    EXPECT_EQ(root_->head.words[RootHeadWord::kGated], 1u);
    EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], c.user);
    EXPECT_EQ(GetFrontEndStateWordA(), c.wordA);
    if (c.wordA != 0) {
      // The handoff block waits in the user record table for the user.
      EXPECT_EQ(QueryFrontEndStateEntry(), int32_t(c.user));
      uint8_t block[kOnlineEntryDataBytes] = {};
      ASSERT_EQ(CopyHandoffBlock(block), 1u);
      EXPECT_EQ(block[0], uint8_t(c.user));
      EXPECT_EQ(block[83], uint8_t(83 + c.user));
    } else {
      EXPECT_EQ(QueryFrontEndStateEntry(), -1);
    }
    EXPECT_EQ(storage_->deviceId, c.deviceWord);
    ASSERT_NE(gHmclRoot, nullptr);
    EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
    DeleteFlow(flow);
  }
  zorn::xapi::ResetConfigForTests();
}

// The waiting handler waits for the root; it then runs the records service
// to its end and issues the kind-3 flow request before the step machine.
TEST_F(StartupFlowTest, TheWaitRunsTheRecordsServiceThenTheKindThreeRequest) {
  // A root that settled before keeps the heaps as they are.
  EnsureHmclRoot(1);
  gHmclRoot->phase = HmclRootBase::kRootRunning;
  gHmclRoot->subPhase = HmclRootBase::kRootRunning;
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  gHmclRoot->phase = HmclRootBase::kRootLoading;
  for (int i = 0; i < 3; ++i) flow->Run();
  EXPECT_EQ(flow->waitState, ServiceStartupFlow::Wait::kAwaitRoot);
  EXPECT_EQ(IsRecordsServiceAbsent(), 1u);
  gHmclRoot->phase = HmclRootBase::kRootRunning;
  flow->Run();
  EXPECT_EQ(flow->waitState, ServiceStartupFlow::Wait::kAwaitRecordsService);
  EXPECT_EQ(IsRecordsServiceAbsent(), 0u);
  PumpEvents(gEventDispatcher);  // the records service's frame: it deletes itself
  ASSERT_EQ(IsRecordsServiceAbsent(), 1u);
  for (int i = 0; i < 3; ++i) flow->Run();  // the paired host is not ready
  EXPECT_EQ(flow->waitState, ServiceStartupFlow::Wait::kAwaitRecordsService);
  EXPECT_EQ(flow->state, 0);
  PairedHandlerHost host{};
  gPairedHandlerHost = &host;
  flow->Run();
  EXPECT_EQ(flow->waitState, ServiceStartupFlow::Wait::kStarted);
  EXPECT_EQ(flow->state, 2);
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kStartSettingsRead);
  EXPECT_EQ(flow->requester.requestKind, 3);
  EXPECT_EQ(flow->requester.IsFinished(), 0u);
  DeleteFlow(flow);
  gPairedHandlerHost = nullptr;
}

// With the record-store flag clear the download's end goes straight to
// entering the game: the overlay, the closed-gate category, game mode 7;
// then the link's readiness ends the flow.
TEST_F(StartupFlowTest, WithoutTheRecordStoreTheDownloadGoesStraightIntoTheGame) {
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  root_->head.words[RootHeadWord::kGated] = 0;
  EnterStep(flow, ServiceStartupFlow::Step::kStartSettingsRead);
  flow->Run();  // no settings reader to start
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kAwaitSettingsRead);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kBeginDownload);
  flow->Run();  // no task manager: refused
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kEnterGame);
  // The base record's second word picks the id-table entry whose object's
  // 11th word becomes the stage code.
  uint32_t object[11] = {};
  object[startup_data::kIdObjectStageWord] = 4242;
  const IdTableEntry entries[3] = {{{0, 0}, nullptr}, {{0, 0}, nullptr}, {{0, 0}, object}};
  IdTableObject = IdTableObjectTable{entries, 3};
  StoreBE32(GetRecordStoreBase() + 4, 2);
  flow->Run();
  IdTableObject = IdTableObjectTable{};
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kRunParts);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kStageCode), 4242u);
  ASSERT_NE(CurrentSequencePart, nullptr);
  EXPECT_EQ(CurrentSequencePart->params.words[0], 1);
  EXPECT_EQ(CurrentSequencePart->params.words[1], 0);
  EXPECT_EQ(CurrentSequencePart->params.words[2], 1);
  EXPECT_NE(CurrentSequencePart->factory, nullptr);
  EXPECT_EQ(GameModeWord.load(), startup_data::kGameMode);
  EXPECT_EQ(GetRootSlot(0)->U32(SlotDataLayout::kVariantCode),
            uint32_t(CategoryEntryOffset(startup_data::kNoUserCategory, 0, 1)));
  for (int i = 0; i < 3; ++i) flow->Run();  // no link yet
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kRunParts);
  FrontEndLink link;
  link.linkState = 0;
  FrontEndLinkHolder holder{0, &link};
  gFrontEndLinkHolder = &holder;
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kPartsUp);
  EXPECT_EQ(link.linkState, startup_data::kLinkStageUp);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kFinish);
  flow->Run();
  EXPECT_EQ(IsObjectClosed(flow), 1);
  EXPECT_EQ(flow->stateFlag, 1);
  EXPECT_EQ(IsSequencePartIdle(CurrentSequencePart), 1);  // its factory made no job
  DeleteFlow(flow);
}

// An id the table does not hold keeps the stage code.
TEST_F(StartupFlowTest, AnIdOutsideTheIdTableKeepsTheStageCode) {
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  GetGameStatics()->SetU32(GameStaticsLayout::kStageCode, 9);
  for (uint32_t id : {0u, 5u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    StoreBE32(GetRecordStoreBase() + 4, id);
    EnterStep(flow, ServiceStartupFlow::Step::kEnterGame);
    flow->Run();
    EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kRunParts);
    EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kStageCode), 9u);
  }
  DeleteFlow(flow);
}

// Step 5 sends the rejected-content message once and waits for the request
// hub to be done; without rejected content or a hub it sends nothing.
TEST_F(StartupFlowTest, RejectedContentSendsOneMessageAndWaitsForTheHub) {
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  EnterStep(flow, ServiceStartupFlow::Step::kCheckContent);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kStartAutoLoad);  // no hub
  CreateSystemTaskManager();
  CreateSystemServiceHub();
  ASSERT_NE(gSystemServiceHub, nullptr);
  CreateRequestHub(manager_data::kRequestHubJobGroup);
  ASSERT_NE(gRequestHub, nullptr);
  EnterStep(flow, ServiceStartupFlow::Step::kCheckContent);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kStartAutoLoad);  // nothing rejected
  EXPECT_NE(gRequestHub->textId, startup_data::kRejectedContentText);
  gSystemServiceHub->contentRejected = 1;
  EnterStep(flow, ServiceStartupFlow::Step::kCheckContent);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kAwaitRejectedNotice);
  EXPECT_EQ(gRequestHub->textId, startup_data::kRejectedContentText);
  SetObjectOpening(gRequestHub);  // showing
  for (int i = 0; i < 3; ++i) flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kAwaitRejectedNotice);
  SetObjectClosed(gRequestHub);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kStartAutoLoad);
  DeleteFlow(flow);
  DestroySystemServiceHubSingleton();
  DestroySystemTaskManager();
}

// Step 7 starts the automatic load (flow 6) as a running flow: step 8 waits
// for it frame after frame with the gated word kept, and only its ending
// decides. An ending without a result closes the system services again.
TEST_F(StartupFlowTest, TheAutomaticLoadRunsUntilItEndsAndOnlyAFailedOneClosesTheServices) {
  for (uint32_t result : {1u, 0u}) {
    SCOPED_TRACE(result);
    ServiceStartupFlow* flow = CreateServiceStartupFlow();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(AreSystemServicesUsable(root_.get()), 1u);  // set by the construction
    EnterStep(flow, ServiceStartupFlow::Step::kStartAutoLoad);
    flow->Run();
    EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kStartAutoLoad);  // no paired host: not ready
    PairedHandlerHost host{};
    gPairedHandlerHost = &host;
    flow->Run();
    EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kAwaitAutoLoad);
    EXPECT_EQ(flow->controller.flowCode, startup_data::kSystemFlowCode);
    EXPECT_EQ(flow->controller.settled, 0u);
    for (int i = 0; i < 3; ++i) flow->Run();
    EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kAwaitAutoLoad);
    EXPECT_EQ(AreSystemServicesUsable(root_.get()), 1u);
    flow->controller.flowCode = 0;  // the flow's end
    flow->controller.settled = 1;
    flow->controller.result = result;
    flow->Run();
    EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kEnterGame);
    EXPECT_EQ(AreSystemServicesUsable(root_.get()), result != 0 ? 1u : 0u);
    gPairedHandlerHost = nullptr;
    DeleteFlow(flow);
  }
}

// With the system services closed the automatic load does not start: step
// 8 finds it ended without a result, and the services stay closed.
TEST_F(StartupFlowTest, WithTheServicesClosedTheAutomaticLoadDoesNotStart) {
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  root_->head.words[RootHeadWord::kGated] = 0;
  PairedHandlerHost host{};
  gPairedHandlerHost = &host;
  EnterStep(flow, ServiceStartupFlow::Step::kStartAutoLoad);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kAwaitAutoLoad);
  EXPECT_EQ(flow->controller.flowCode, 0);
  flow->Run();
  EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step::kEnterGame);
  EXPECT_EQ(AreSystemServicesUsable(root_.get()), 0u);
  gPairedHandlerHost = nullptr;
  DeleteFlow(flow);
}

// Step states past the table do nothing, frame after frame.
TEST_F(StartupFlowTest, AStepStatePastTheTableDoesNothing) {
  ServiceStartupFlow* flow = CreateServiceStartupFlow();
  ASSERT_NE(flow, nullptr);
  for (int32_t step : {9, 16, 40}) {
    SCOPED_TRACE(step);
    EnterStep(flow, ServiceStartupFlow::Step(step));
    for (int i = 0; i < 3; ++i) flow->Run();
    EXPECT_EQ(flow->stepState, ServiceStartupFlow::Step(step));
    EXPECT_EQ(flow->state, 2);
  }
  EXPECT_EQ(GameModeWord.load(), 0u);
  DeleteFlow(flow);
}

}  // namespace
