#include "screens/flow_request/flow_request_task.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/system_task_set.h"
#include "screens/services/tests/content_host.h"
#include "screens/services/tests/pads_profile.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

using services_test::PadsProfile;

class FlowRequestTest : public ::testing::Test {
 protected:
  FlowRequestTest() : heaps_(16u << 20, 1, 2048) { engine_test::CreateBootEventDispatcher(); }
  ~FlowRequestTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    dir_ = services_test::UseFreshHostRoots("flow_request");
    root_ = std::make_unique<GameRoot>();
    root_->head.words[RootHeadWord::kActiveUser] = 0;
    root_->head.words[RootHeadWord::kGated] = 1;
    savedRoot_ = gGameRoot;
    gGameRoot = root_.get();
    CreateProfileManager(0, 0, 0, 0);
    gProfileManager->handler = &profile_;
    CreateSystemTaskManager();
    CreateSystemServiceHub();
    ASSERT_NE(gSystemServiceHub, nullptr);
    hub_ = gSystemServiceHub;
    for (uint8_t key : {2, 1}) {
      fixtures::CatalogSpec plan;
      plan.orderKey = key;
      fixtures::WritePackageFolder(xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId), kContentTypePackage,
                                   "PKG_" + std::to_string(key),
                                   {{kContentCatalogFileName, fixtures::WriteContentCatalog(plan)}});
    }
  }
  void TearDown() override {
    task_.reset();
    if (gSystemTaskManager != nullptr) services_test::CloseEveryContent(gSystemTaskManager);
    DestroySystemServiceHubSingleton();
    DestroySystemTaskManager();
    services_test::DestroyProfileManagerOfTest();
    gGameRoot = savedRoot_;
    xa::ResetStorageDevices();
    fs::remove_all(dir_);
  }
  // Frames of the request (and the hub it drives) until it is finished;
  // the frames run.
  int RunRequest() {
    int frames = 0;
    while (frames < 500 && task_->IsFinished() == 0) {
      task_->FrameRun();
      hub_->Run();
      ++frames;
    }
    EXPECT_LT(frames, 500);
    return frames;
  }
  uint32_t ActiveUser() const { return root_->head.words[RootHeadWord::kActiveUser]; }

  engine_test::ArenaHeaps heaps_;
  fs::path dir_;
  PadsProfile profile_;
  std::unique_ptr<GameRoot> root_;
  GameRoot* savedRoot_ = nullptr;
  SystemServiceHub* hub_ = nullptr;
  std::unique_ptr<FlowRequestTask> task_ = std::make_unique<FlowRequestTask>();
};

TEST_F(FlowRequestTest, AConstructedTaskIsIdleAndFinished) {
  EXPECT_EQ(task_->IsFinished(), 1u);
  EXPECT_EQ(task_->userIndex, -1);
  EXPECT_EQ(task_->state, FlowRequestTask::kIdle);
  task_->FrameRun();
  EXPECT_EQ(task_->state, FlowRequestTask::kIdle);
}

// The current user is signed in: no dialog flow; the scan runs; result 1.
TEST_F(FlowRequestTest, KindZeroWithTheUserSignedInScansTheContent) {
  profile_.mask = 1;
  RequestFlowForCurrentUser(task_.get());
  EXPECT_EQ(task_->IsFinished(), 0u);
  EXPECT_EQ(task_->userIndex, 0);
  EXPECT_EQ(gSystemTaskManager->userIndex, 0u);
  RunRequest();
  EXPECT_EQ(task_->result, kFlowRequestDone);
  EXPECT_EQ(task_->state, FlowRequestTask::kIdle);
  EXPECT_EQ(task_->flowController.flowCode, 0);  // no sign-in flow ran
  EXPECT_EQ(hub_->scanState, 2);
  EXPECT_EQ(HubEntryKeyMask(hub_), (1u << 1) | (1u << 2));
  EXPECT_EQ(HubGetScanParameter(hub_), 0);
  // The result stays readable until the next request clears it.
  task_->FrameRun();
  EXPECT_EQ(task_->result, kFlowRequestDone);
  RequestStartupFlow(task_.get());
  EXPECT_EQ(task_->result, kFlowRequestNone);
}

// Kind 2 scans with parameter 1, kinds 0, 1 and 3 with 0.
TEST_F(FlowRequestTest, OnlyKindTwoScansWithTheCarryOverParameter) {
  profile_.mask = 1;
  const struct {
    void (*request)(FlowRequestTask*);
    int32_t parameter;
  } cases[] = {{&RequestFlowWithCarryOver, 1},
               {&RequestFlowForCurrentUser, 0},
               {&RequestFlowForOnlySignedInUser, 0},
               {&RequestStartupFlow, 0}};
  for (const auto& c : cases) {
    root_->head.words[RootHeadWord::kActiveUser] = 0;  // kind 1 clears it at its end
    c.request(task_.get());
    RunRequest();
    EXPECT_EQ(task_->result, kFlowRequestDone);
    EXPECT_EQ(HubGetScanParameter(hub_), c.parameter);
    EXPECT_EQ(hub_->scanState, 2);
  }
}

// Kind 1 needs exactly one signed-in controller: it becomes the active user
// for the request, and the active user is cleared at its end.
TEST_F(FlowRequestTest, KindOneTakesTheOnlySignedInController) {
  profile_.mask = 0b0100;
  RequestFlowForOnlySignedInUser(task_.get());
  task_->FrameRun();
  task_->FrameRun();  // the sign-in step
  EXPECT_EQ(ActiveUser(), 2u);
  EXPECT_EQ(gSystemTaskManager->userIndex, 2u);
  RunRequest();
  EXPECT_EQ(task_->result, kFlowRequestDone);
  EXPECT_EQ(ActiveUser(), 0xFFFFFFFFu);

  // Two signed in: failed, no scan, the active user cleared.
  root_->head.words[RootHeadWord::kActiveUser] = 0;
  profile_.mask = 0b0011;
  ASSERT_EQ(HubEndScan(hub_), 1u);  // the earlier scan released first
  while (hub_->taskSet->current != nullptr) hub_->Run();
  RequestFlowForOnlySignedInUser(task_.get());
  RunRequest();
  EXPECT_EQ(task_->result, kFlowRequestFailed);
  EXPECT_EQ(ActiveUser(), 0xFFFFFFFFu);
  EXPECT_EQ(hub_->scanState, 0);
  EXPECT_EQ(hub_->entryList.count, 0u);
}

// Nobody signed in: the sign-in flow runs; when it ends with outcome 0 the
// request fails and a ready scan is released.
TEST_F(FlowRequestTest, AFailedSignInReleasesAReadyScan) {
  profile_.mask = 1;
  RequestFlowForCurrentUser(task_.get());
  RunRequest();
  ASSERT_EQ(hub_->scanState, 2);
  profile_.mask = 0;
  RequestFlowForCurrentUser(task_.get());
  task_->FrameRun();
  task_->FrameRun();
  EXPECT_EQ(task_->flowController.flowCode, 7);  // the sign-in flow started
  EXPECT_EQ(task_->subStep, FlowRequestTask::kSubStepWait);
  task_->FrameRun();
  EXPECT_EQ(task_->state, FlowRequestTask::kSignIn);  // waits for the flow
  // The flow ends without a signed-in user.
  task_->flowController.flowCode = 0;
  task_->flowController.settled = 1;
  task_->flowController.result = 0;
  RunRequest();
  EXPECT_EQ(task_->result, kFlowRequestFailed);
  EXPECT_EQ(hub_->scanState, 0);
  EXPECT_EQ(HubHasEntries(hub_), 0u);
}

// A scan the hub refuses is asked for again every frame.
TEST_F(FlowRequestTest, ARefusedScanStartIsRetried) {
  profile_.mask = 1;
  gSystemTaskScript = SystemTaskScript{3, 0, 0};
  int subject = 0;
  int32_t result = 0;
  ASSERT_EQ(StartSystemTask(hub_, &subject, &result, 0, 0), 1u);  // the set is busy
  RequestFlowForCurrentUser(task_.get());
  for (int i = 0; i < 3; ++i) task_->FrameRun();
  EXPECT_EQ(task_->state, FlowRequestTask::kScanning);
  EXPECT_EQ(task_->subStep, FlowRequestTask::kSubStepStart);
  RunRequest();
  EXPECT_EQ(task_->result, kFlowRequestDone);
  EXPECT_EQ(hub_->scanState, 2);
  gSystemTaskScript = SystemTaskScript{};
}

// Without a request hub the pair's hub operations answer idle and do nothing.
TEST_F(FlowRequestTest, TheHandlerPairsHubOperationsWithoutAHub) {
  ServiceHandlerPair& pair = *task_;
  EXPECT_EQ(pair.IsRequestHubIdle(), 1u);
  EXPECT_EQ(pair.PumpRequestHub(), 1u);
  EXPECT_EQ(pair.HubPhaseTest(), 0);
  EXPECT_EQ(pair.IsHubOpeningOrClosing(), 0u);
  EXPECT_EQ(pair.SubmitHubRequest(0, 100, nullptr), 1u);
  pair.finished = 0;
  SetHandlerPairFinished(&pair);
  EXPECT_EQ(pair.finished, 1);
}

}  // namespace
