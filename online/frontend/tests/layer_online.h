// Runs the online layer's frames until the library is online. The start runs
// on the library's worker, so the wait is bounded by time, not by frames: a
// loaded machine still gets there. Call it through ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"

namespace online_test {

inline void RunLayerUntilOnline() {
  FrontEndState* state = gFrontEndState;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (state->stateWord != kOnlineRunning && std::chrono::steady_clock::now() < deadline) {
    FrontEndStateFrame(state);
    OnlineServicesTick(state);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(state->stateWord, kOnlineRunning);
}

}  // namespace online_test
