#include "screens/flow_request/system_flow_steps.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/storage/storage_manager.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile/profile_services.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/system_task_set.h"
#include "screens/services/tests/pads_profile.h"

namespace {

// Records what the profile handler's content operation was given.
class ContentWriter final : public AchievementWriter {
 public:
  ContentWriter() : AchievementWriter(0) {}
  void SetAchievementContentBlock(const uint8_t* const* ref) override {
    ++calls;
    gotRecord = ref != nullptr;
    first = ref != nullptr ? ref[0] : nullptr;
  }
  int calls = 0;
  bool gotRecord = false;
  const uint8_t* first = nullptr;
};

class FlowStepsTest : public ::testing::Test {
 protected:
  // Heap 44 exists: the game manager's root is made there.
  FlowStepsTest() : heaps_(64u << 20, 45, 1024) { engine_test::CreateBootEventDispatcher(); }
  ~FlowStepsTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    root_ = std::make_unique<GameRoot>();
    root_->head.words[RootHeadWord::kActiveUser] = 0;
    root_->head.words[RootHeadWord::kGated] = 0;
    savedRoot_ = gGameRoot;
    gGameRoot = root_.get();
    CreateProfileManager(0, 0, 0, 0);
    gProfileManager->handler = &profile_;
    profile_.achievements = &writer_;
    savedHost_ = gPairedHandlerHost;
    gPairedHandlerHost = nullptr;
    CreateSystemTaskManager();
    CreateSystemServiceHub();
    ASSERT_NE(gSystemServiceHub, nullptr);
  }
  void TearDown() override {
    if (gHmclRoot != nullptr) DestroyHmclRoot(static_cast<HmclRoot*>(gHmclRoot), 1);
    gHmclRoot = nullptr;
    DestroySystemServiceHubSingleton();
    DestroySystemTaskManager();
    profile_.achievements = nullptr;
    if (gProfileManager != nullptr) gProfileManager->handler = nullptr;  // the fakes are not heap objects
    DestroyProfileManager();
    gPairedHandlerHost = savedHost_;
    gGameRoot = savedRoot_;
  }
  static void SettleRoot() {
    ASSERT_NE(gHmclRoot, nullptr);
    gHmclRoot->phase = HmclRootBase::kRootRunning;
    gHmclRoot->subPhase = HmclRootBase::kRootRunning;
  }
  uint32_t Gated() const { return root_->head.words[RootHeadWord::kGated]; }

  engine_test::ArenaHeaps heaps_;
  services_test::PadsProfile profile_;
  ContentWriter writer_;
  std::unique_ptr<GameRoot> root_;
  GameRoot* savedRoot_ = nullptr;
  PairedHandlerHost* savedHost_ = nullptr;
};

template <typename Step>
void DeleteStep(Step* step) {
  DeleteHeapObject(step, 1);
}

// The creators make the game manager's root when there is none, and keep
// one that exists; the request step also opens the gated word.
TEST_F(FlowStepsTest, CreatorsMakeTheManagerRootOnceOnHeapZero) {
  ASSERT_EQ(gHmclRoot, nullptr);
  SetThreadHeap(3);
  FlowRequestStep* step = CreateFlowRequestStep();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(GetThreadHeap(), 0u);  // left selected
  EXPECT_EQ(step->mode, 0);
  EXPECT_EQ(step->state, 0);
  EXPECT_EQ(Gated(), 1u);
  HmclRootBase* made = gHmclRoot;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->mode, 0);
  EXPECT_EQ(step->group, kFlowRequestStepGroup);
  SystemFlowStep* flow = CreateSystemFlowStep();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(gHmclRoot, made);
  EXPECT_EQ(flow->group, kSystemFlowStepGroup);
  DeleteStep(flow);
  DeleteStep(step);
}

// Until the root has settled neither step does anything, frame after frame.
TEST_F(FlowStepsTest, NothingHappensUntilTheManagerRootSettles) {
  profile_.mask = 1;
  FlowRequestStep* step = CreateFlowRequestStep();
  SystemFlowStep* flow = CreateSystemFlowStep();
  ASSERT_NE(step, nullptr);
  ASSERT_NE(flow, nullptr);
  gHmclRoot->phase = HmclRootBase::kRootRunning;  // its second phase has not settled
  for (int i = 0; i < 5; ++i) {
    step->Run();
    flow->Run();
  }
  EXPECT_EQ(step->state, 0);
  EXPECT_EQ(step->requester.IsFinished(), 1u);  // nothing issued
  EXPECT_EQ(flow->state, 0);
  DeleteStep(flow);
  DeleteStep(step);
}

// The mode chooses the request kind; any other mode asks kind 0.
TEST_F(FlowStepsTest, TheModeChoosesTheRequestKind) {
  const struct {
    int32_t mode;
    int32_t kind;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}};
  EnsureHmclRoot(0);
  SettleRoot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto* step = NewHeapObject<FlowRequestStep>(c.mode);
    ASSERT_NE(step, nullptr);
    step->Run();
    EXPECT_EQ(step->state, 2);
    EXPECT_EQ(step->requester.requestKind, c.kind);
    EXPECT_EQ(step->requester.IsFinished(), 0u);
    DeleteStep(step);
  }
}

// A completed request ends the step (state 5); only result 2 closes the
// gated word again.
TEST_F(FlowStepsTest, ACompletedRequestEndsTheStepAndOnlyAFailureClosesTheGate) {
  const struct {
    uint32_t signedIn;
    int32_t mode;
    int32_t result;
    uint32_t gated;
  } cases[] = {
      {0b0001, 0, kFlowRequestDone, 1},
      {0b0011, 1, kFlowRequestFailed, 0},  // kind 1 needs exactly one signed-in pad
  };
  EnsureHmclRoot(0);
  SettleRoot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    profile_.mask = c.signedIn;
    root_->head.words[RootHeadWord::kActiveUser] = 0;
    auto* step = NewHeapObject<FlowRequestStep>(c.mode);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(Gated(), 1u);
    int frames = 0;
    while (frames < 500 && IsObjectClosed(step) == 0) {
      step->Run();
      step->requester.FrameRun();
      gSystemServiceHub->Run();
      ++frames;
    }
    ASSERT_LT(frames, 500);
    EXPECT_EQ(step->requester.result, c.result);
    EXPECT_EQ(step->stateFlag, 1);  // passed through state 3
    EXPECT_EQ(Gated(), c.gated);
    DeleteStep(step);
    if (gSystemServiceHub->scanState == 2) {
      HubEndScan(gSystemServiceHub);
      while (gSystemServiceHub->taskSet->current != nullptr) gSystemServiceHub->Run();
    }
  }
}

// With the paired handler host not ready the check waits (telling the
// handlers each frame); once started, the finish hands the profile handler
// the storage manager's content block, or nothing and a closed gate when
// the flow's result is 0.
TEST_F(FlowStepsTest, TheSystemFlowStepStartsTheCheckAndTellsTheProfileOnce) {
  for (uint32_t result : {1u, 0u}) {
    SCOPED_TRACE(result);
    root_->head.words[RootHeadWord::kGated] = 1;
    writer_.calls = 0;
    SystemFlowStep* step = CreateSystemFlowStep();
    ASSERT_NE(step, nullptr);
    SettleRoot();
    step->Run();
    EXPECT_EQ(step->state, 0);  // no paired host: not ready
    PairedHandlerHost host{};
    gPairedHandlerHost = &host;
    step->Run();
    EXPECT_EQ(step->state, 2);
    EXPECT_EQ(step->controller.settled, 0u);  // the check is under way
    step->Run();
    step->Run();
    EXPECT_EQ(writer_.calls, 0);
    step->controller.settled = 1;
    step->controller.result = result;
    step->Run();
    EXPECT_EQ(writer_.calls, 1);
    EXPECT_EQ(writer_.gotRecord, result != 0);
    if (result != 0) {
      EXPECT_EQ(writer_.first, reinterpret_cast<const uint8_t*>(StorageGetCurrentContent(gStorageManager)));
    }
    EXPECT_EQ(Gated(), result != 0 ? 1u : 0u);
    EXPECT_EQ(IsObjectClosed(step), 0);
    step->Run();
    EXPECT_EQ(IsObjectClosed(step), 1);
    EXPECT_EQ(step->finished, 1);
    step->Run();
    EXPECT_EQ(writer_.calls, 1);
    gPairedHandlerHost = nullptr;
    DeleteStep(step);
  }
}

}  // namespace
