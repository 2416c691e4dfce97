// The network worker thread beside the game thread (run under the thread
// sanitizer with the other thread suites): starting and stopping the stack on
// the worker, the try-lock between the two steppers, and the worker-thread
// class itself.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/online_thread.h"
#include "online/tests/network_platform_fixture.h"
#include "online/tests/online_test_support.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xthread.h"

namespace {

using NetworkWorkerTest = online_test::NetworkPlatformFixture;

TEST_F(NetworkWorkerTest, StartWithTheWorkerThenStopAndStartAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Start(1), 0u);
    ASSERT_TRUE(OnlineThreadIsCreated(&thread->worker));
    EXPECT_EQ(zorn::xapi::ThreadDebuggerName(thread->worker.threadId), kNetworkThreadName);
    StepUntilIdle(2000);
    EXPECT_EQ(State(), kPlatformRunning);
    platform->stopRequested = 1;
    RequestNetworkStop(thread);
    StepUntilIdle();
    EXPECT_EQ(State(), kPlatformStopped);
    // The worker has been joined by the stop.
    EXPECT_FALSE(OnlineThreadIsCreated(&thread->worker));
  }
}

TEST_F(NetworkWorkerTest, TheWorkerAndTheGameThreadNeverStepTogether) {
  ASSERT_EQ(Start(1), 0u);
  // The game thread steps as fast as it can; it skips while the worker is
  // inside a step (the worker may be descheduled there for a while).
  for (int i = 0; i < 20000 && IsNetworkBusy(platform); ++i) {
    NetworkThreadStep(thread);
    if (i % 16 == 0) Sleep(1);
  }
  EXPECT_EQ(State(), kPlatformRunning);
  // One start: the stack was started once whatever the interleaving.
  int starts = 0;
  for (const std::string& call : zorn::xapi::NetworkCallLog()) starts += call == "XNetStartup";
  EXPECT_EQ(starts, 1);
}

std::atomic<int> gCalls{0};
uint32_t StopAtThird(void*, uint32_t, uint32_t* exitCode) {
  *exitCode = 40 + uint32_t(gCalls.load());
  return ++gCalls < 3 ? 1u : 0u;
}
uint32_t UntilStopped(void*, uint32_t stop, uint32_t*) { return stop ? 0u : 1u; }

TEST(OnlineThreadTest, RunsUntilTheCallbackEndsAndStartsAgain) {
  OnlineThread t;
  EXPECT_EQ(t.handle, INVALID_HANDLE_VALUE);
  gCalls = 0;
  ASSERT_EQ(OnlineThreadStart(&t, StopAtThird, nullptr, 1, 8192, nullptr, 0), 1u);
  EXPECT_EQ(zorn::xapi::ThreadDebuggerName(t.threadId), kOnlineThreadDefaultName);
  for (int i = 0; i < 2000 && OnlineThreadIsRunning(&t); ++i) Sleep(1);
  EXPECT_EQ(gCalls.load(), 3);
  EXPECT_EQ(OnlineThreadIsCreated(&t), 1u);
  OnlineThreadStop(&t);
  EXPECT_EQ(OnlineThreadIsCreated(&t), 0u);
  EXPECT_EQ(t.handle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(OnlineThreadStart(&t, UntilStopped, nullptr, 0, 8192, "Named", 1), 1u);
  EXPECT_EQ(zorn::xapi::ThreadDebuggerName(t.threadId), "Named");
  OnlineThreadStop(&t);
  EXPECT_EQ(t.callback, nullptr);
  // No callback: the thread ends at once.
  ASSERT_EQ(OnlineThreadStart(&t, nullptr, nullptr, 0, 8192, nullptr, 0), 1u);
  for (int i = 0; i < 2000 && OnlineThreadIsRunning(&t); ++i) Sleep(1);
  EXPECT_EQ(OnlineThreadIsRunning(&t), 0u);
  OnlineThreadStop(&t);
  zorn::xapi::InjectError("CreateThread", 8);
  EXPECT_EQ(OnlineThreadStart(&t, UntilStopped, nullptr, 0, 8192, nullptr, 5), 0u);
  EXPECT_EQ(t.created, 0u);
  EXPECT_EQ(t.interval, 5u);
  EXPECT_EQ(t.lock.initialised, 0u);
}

}  // namespace
