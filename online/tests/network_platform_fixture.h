// The network layer's platform and thread made fresh for each test (the
// network of the host reset on both ends), with the network core's start
// and a game-thread step loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/tests/online_test_support.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xthread.h"

namespace online_test {

class NetworkPlatformFixture : public ::testing::Test {
 protected:
  NetworkPlatformFixture() {
    zorn::xapi::ResetNetForTests();
    platform = CreateNetworkPlatform();
    thread = CreateNetworkThread();
  }
  ~NetworkPlatformFixture() override {
    DestroyNetworkThread();
    DestroyNetworkPlatform();
    zorn::xapi::ResetNetForTests();
  }
  // The network core's start: the request flag, the settings, the thread.
  uint32_t Start(uint32_t threadSwitch) {
    uint32_t settings[12] = {};
    settings[9] = threadSwitch;
    platform->startRequested = 1;
    CopyNetworkStartSettings(platform, settings);
    return StartNetworkThread(thread);
  }
  void StepUntilIdle(int limit = 40) {
    for (int i = 0; i < limit && IsNetworkBusy(platform); ++i) {
      NetworkThreadStep(thread);
      Sleep(1);
    }
  }
  uint32_t State() const { return platform->status.platformState; }

  OnlineHeapFixture fixture;
  NetworkPlatform* platform = nullptr;
  NetworkThread* thread = nullptr;
};

}  // namespace online_test
