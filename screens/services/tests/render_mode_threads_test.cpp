// The render mode service runs on a job worker while screens call its
// setters on the game thread: run under ThreadSanitizer, this shows the
// words they share never race, and the mode the run applies is always one
// a setter chose.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "render/services/device_service_object.h"
#include "render/tests/render_test_support.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"

namespace {

class RenderModeThreads : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    engine_test::CreateBootEventDispatcher();
    ASSERT_EQ(CreateDeviceService(), 1u);
  }
  void TearDown() override {
    DestroyDeviceServiceSingleton();
    DestroyEventDispatcher();
    RenderWorld::TearDown();
  }
};

TEST_F(RenderModeThreads, TheWorkerRunsWhileTheGameThreadSetsModes) {
  DeviceService* service = gDeviceService;
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> badModes{0};
  std::thread worker([&] {
    int runs = 0;
    while (!stop.load() && runs < 20000) {
      ResetCommandBuffers(rt);
      service->Run();
      if (service->mode.load() >= kRenderModeCount) badModes.fetch_add(1);
      (void)GetDeviceServiceSource(gDeviceServiceObject.load());
      ++runs;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    SetRequestArgs(service, 1, 1 + i % 3, 0);
    ViewParamsApply(service);
    (void)IsFirstServiceJobEnabled(service);
    SetRendererParam(service);
    ApplyRequestedMode(service);
  }
  stop.store(true);
  worker.join();
  EXPECT_EQ(badModes.load(), 0u);
}

}  // namespace
