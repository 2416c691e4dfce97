// The render mode service and its jobs on a renderer world: the jobs each
// mode enables, the type-63 record on the command stream (level, flag, the
// rest of its unit 0), the automatic
// choice's hysteresis and the setters' save and restore pairs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/frame_timing.h"
#include "render/commands/render_command.h"
#include "render/services/device_service_object.h"
#include "render/services/render_mode_ports.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"
#include "screens/services/boot/render_mode_jobs.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"

namespace {

constexpr uint32_t kType61 = uint32_t(RenderCommandType::CmdBeginDisplayTargets);
constexpr uint32_t kType62 = uint32_t(RenderCommandType::CmdEndDisplayTargets);
constexpr uint32_t kType63 = uint32_t(RenderCommandType::CmdSetDisplayArguments);

class RenderModeTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    engine_test::CreateBootEventDispatcher();
    ASSERT_EQ(CreateDeviceService(), 1u);
    service = gDeviceService;
    savedFrequency = FrameTimings.frequency;
    FrameTimings.frequency = 1000;  // a tick is a millisecond
    gVideoSettings.frameTimeLimit.store(0.010f);
    gVideoSettings.videoMode.store(0);
  }
  void TearDown() override {
    gPostEffectTarget.store(nullptr);
    gScreenSurfacePair.store(nullptr);
    FrameTimings.frequency = savedFrequency;
    DestroyDeviceServiceSingleton();
    DestroyEventDispatcher();
    RenderWorld::TearDown();
  }
  std::vector<Rec> Records() { return BufferRecords(rt, 0); }
  std::vector<uint32_t> EnabledJobs() const {
    std::vector<uint32_t> on;
    for (uint32_t i = 0; i < kRenderJobCount; ++i)
      if (service->jobs[i]->enabled.load() != 0) on.push_back(i);
    return on;
  }
  // One run with the render thread busy for `ms` milliseconds last frame.
  void RunWithBusy(int64_t ms) {
    rt->timing[1].work = ms;
    service->Run();
  }

  DeviceService* service = nullptr;
  int64_t savedFrequency = 0;
};

TEST_F(RenderModeTest, EachModeEnablesItsJobsAndEmitsItsLevel) {
  const struct {
    uint32_t mode;
    std::vector<uint32_t> jobs;
    std::vector<Rec> records;
  } cases[] = {
      {0, {}, {{kType63, {0, 1, 0, 0}}}},
      {1, {0, 1}, {{kType63, {1, 1, 0, 0}}}},
      {2, {0, 1}, {{kType63, {2, 1, 0, 0}}}},
      {3, {0, 3, 4}, {{kType63, {2, 1, 0, 0}}}},
      {4, {5, 6}, {{kType63, {1, 1, 0, 0}}}},
      {5, {5, 6}, {{kType63, {2, 1, 0, 0}}}},
      {7, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ResetCommandBuffers(rt);
    service->mode.store(c.mode);
    service->Run();
    EXPECT_EQ(EnabledJobs(), c.jobs);
    EXPECT_EQ(Records(), c.records);
  }
  // The flag follows the level-flag word.
  service->levelFlag.store(0);
  service->mode.store(2);
  ResetCommandBuffers(rt);
  service->Run();
  EXPECT_EQ(Records(), (std::vector<Rec>{{kType63, {2, 0, 0, 0}}}));
  // The replay hands level and flag to the renderer.
  ReplayRecorded();
  EXPECT_EQ(renderer->displayArguments[0], 2u);
  EXPECT_EQ(renderer->displayArguments[1], 0u);
}

TEST_F(RenderModeTest, ModeZeroClearsThePostEffectRequest) {
  PostEffectTarget target;
  target.flags[0].store(1);
  target.flags[1].store(1);
  gPostEffectTarget.store(&target);
  service->mode.store(0);
  service->Run();
  EXPECT_EQ(target.flags[0].load(), 0u);
  EXPECT_EQ(target.flags[1].load(), 0u);
}

// From 2 to 1 after three frames over the limit; from 1 to 2 after eleven
// under it; a frame that agrees with the mode resets the count.
TEST_F(RenderModeTest, TheAutomaticChoiceHasHysteresis) {
  service->autoMode.store(1);
  service->frameCheck.store(1);
  service->mode.store(2);
  RunWithBusy(20);
  RunWithBusy(20);
  EXPECT_EQ(service->mode.load(), 2u);
  RunWithBusy(20);
  EXPECT_EQ(service->mode.load(), 1u);
  for (int i = 0; i < 10; ++i) RunWithBusy(5);
  EXPECT_EQ(service->mode.load(), 1u);
  RunWithBusy(20);  // agrees with mode 1: the count starts again
  EXPECT_EQ(service->switchCounter.load(), 0u);
  for (int i = 0; i < 10; ++i) RunWithBusy(5);
  EXPECT_EQ(service->mode.load(), 1u);
  RunWithBusy(5);
  EXPECT_EQ(service->mode.load(), 2u);
  // Without the frame check the choice does nothing.
  service->frameCheck.store(0);
  for (int i = 0; i < 5; ++i) RunWithBusy(20);
  EXPECT_EQ(service->mode.load(), 2u);
}

TEST_F(RenderModeTest, TheSettersSaveAndRestore) {
  const uint32_t resolution = GetCurrentVideoModeCode(renderer);
  SetRequestArgs(service, 0, 3, 1);
  service->mode.store(2);
  ViewParamsApply(service);
  EXPECT_EQ(service->mode.load(), 3u);
  EXPECT_EQ(service->autoMode.load(), 1u);
  EXPECT_EQ(service->savedMode.load(), 2u);
  EXPECT_EQ(service->savedResolution.load(), resolution);
  EXPECT_EQ(renderer->requestedModeCode.load(), 1u);
  SetRendererParam(service);
  EXPECT_EQ(service->mode.load(), 2u);
  EXPECT_EQ(service->autoMode.load(), 0u);
  EXPECT_EQ(renderer->requestedModeCode.load(), resolution);

  // Video mode 4 keeps mode 1 and leaves the resolution alone.
  gVideoSettings.videoMode.store(4);
  renderer->requestedModeCode.store(resolution);
  SetRequestArgs(service, 0, 3, 1);
  ViewParamsApply(service);
  EXPECT_EQ(service->mode.load(), 1u);
  EXPECT_EQ(renderer->requestedModeCode.load(), resolution);

  // The alternative groups and back.
  service->mode.store(2);
  service->autoMode.store(1);
  EnterAltJobGroups(service);
  EXPECT_EQ(service->mode.load(), kAltRenderMode);
  EXPECT_EQ(service->jobs[5]->group, kAltJobGroupA);
  EXPECT_EQ(service->jobs[6]->group, kAltJobGroupB);
  service->autoMode.store(0);
  LeaveAltJobGroups(service);
  EXPECT_EQ(service->jobs[5]->group, kRenderJobs[5].group);
  EXPECT_EQ(service->jobs[6]->group, kRenderJobs[6].group);
  EXPECT_EQ(service->mode.load(), 2u);
  EXPECT_EQ(service->autoMode.load(), 1u);
  ResetDeviceServiceMode(service);
  EXPECT_EQ(service->mode.load(), 0u);
  EXPECT_EQ(service->autoMode.load(), 0u);
}

// The render services see the first job's enabled word.
TEST_F(RenderModeTest, TheRenderServicesSeeTheFirstJobEnabled) {
  EXPECT_EQ(GetDeviceServiceSource(gDeviceServiceObject.load()), 0u);
  service->mode.store(1);
  service->Run();
  EXPECT_EQ(IsFirstServiceJobEnabled(service), 1u);
  EXPECT_EQ(GetDeviceServiceSource(gDeviceServiceObject.load()), 1u);
  service->mode.store(4);
  service->Run();
  EXPECT_EQ(IsFirstServiceJobEnabled(service), 0u);
  EXPECT_EQ(GetDeviceServiceSource(gDeviceServiceObject.load()), 0u);
  DestroyDeviceServiceSingleton();
  EXPECT_EQ(gDeviceServiceObject.load(), nullptr);
  EXPECT_EQ(IsFirstServiceJobEnabled(nullptr), 0u);
  ASSERT_EQ(CreateDeviceService(), 1u);
  service = gDeviceService;
}

TEST_F(RenderModeTest, PassAndQuadJobs) {
  PostEffectTarget target;
  ScreenSurfacePair pair;
  ServicePassJob end(43, 0, 0, 0);
  ServicePassJob begin(1, 1, 0, 0);
  ServiceQuadJob quad(43);
  end.Run();  // no post-effect target: nothing
  EXPECT_EQ(Records(), std::vector<Rec>{});
  gPostEffectTarget.store(&target);
  gScreenSurfacePair.store(&pair);
  end.Run();
  EXPECT_EQ(Records(), (std::vector<Rec>{{kType62, {}}}));
  EXPECT_EQ(target.flags[0].load(), 0u);  // not requested
  pair.request.store(1);
  ResetCommandBuffers(rt);
  end.Run();
  begin.Run();
  EXPECT_EQ(Records(), (std::vector<Rec>{{kType62, {}}, {kType61, {}}}));
  EXPECT_EQ(target.flags[0].load(), 1u);
  EXPECT_EQ(target.flags[1].load(), 1u);
  quad.Run();
  EXPECT_EQ(target.flags[0].load(), 0u);
  EXPECT_EQ(target.flags[1].load(), 0u);
  // While the device is in its end-of-frame step no pass job records.
  renderer->modeChangePending.store(1);
  ResetCommandBuffers(rt);
  end.Run();
  begin.Run();
  EXPECT_EQ(Records(), std::vector<Rec>{});
  renderer->modeChangePending.store(0);
  // The own-view stage start: record 53, then marker 61.
  ServicePassJob ownStart(45, 1, 1, 0);
  ResetCommandBuffers(rt);
  ownStart.Run();
  const std::vector<Rec> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, uint32_t(RenderCommandType::CmdResolve));
  EXPECT_EQ(records[1].type, kType61);
}

// The dispatcher's teardown deletes the jobs (earlier groups) and the
// service in any order without a job deleted twice.
TEST_F(RenderModeTest, TheDispatcherTeardownTakesTheJobsAndTheService) {
  service->mode.store(1);
  service->Run();
  DestroyEventDispatcher();
  EXPECT_EQ(gDeviceService, nullptr);
  EXPECT_EQ(gDeviceServiceObject.load(), nullptr);
  engine_test::CreateBootEventDispatcher();
}

}  // namespace
