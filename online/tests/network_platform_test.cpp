// The network layer's state machine and thread: starting the console
// network stack with and without the worker thread, stopping it, link loss,
// the busy test, and failed starts; the worker-thread class itself.
#include "online/net/network_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "online/net/network_config.h"
#include "online/online_data.h"
#include "online/online_thread.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "online/tests/network_platform_fixture.h"
#include "online/tests/online_test_support.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xthread.h"

namespace {

using NetworkPlatformTest = online_test::NetworkPlatformFixture;

// With the thread switch at 0 no worker is created, so Start only moves the platform to its
// starting state, and the transitions after it come from the NetworkThreadStep calls made here.
TEST_F(NetworkPlatformTest, StartWithoutTheWorkerRunsOnTheGameThread) {
  ASSERT_EQ(Start(0), 0u);
  EXPECT_EQ(State(), kPlatformStarting);
  EXPECT_FALSE(OnlineThreadIsCreated(&thread->worker));
  std::vector<uint32_t> states;
  // The state is noted after each step, so the starting state itself is not in the list.
  // startRequested keeps IsNetworkBusy true through states such as 3 that are idle without it, and
  // state 11 ends the loop after eight steps. The limit of 20 only stops a stack that never
  // settles.
  while (IsNetworkBusy(platform) && states.size() < 20) {
    NetworkThreadStep(thread);
    states.push_back(State());
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{2, 3, 5, 6, 7, 9, 10, 11}));
  EXPECT_EQ(platform->startRequested, 0u);
  const std::vector<std::string> calls{"XNetStartup", "WSAStartup", "XOnlineStartup"};
  EXPECT_EQ(zorn::xapi::NetworkCallLog(), calls);
  const XNetStartupParams params = zorn::xapi::LastXNetStartupParams();
  EXPECT_EQ(params.cfgSizeOfStruct, kNetStartupRecordSize);
  EXPECT_EQ(params.cfgQosDataLimitDiv4, kNetStartupQosDataLimitWords);
  EXPECT_EQ(params.cfgFlags, 0);
  EXPECT_EQ(zorn::xapi::LastWsaStartupVersion(), kSocketLayerVersion);
  // A start from the running state is refused.
  EXPECT_EQ(StartNetworkThread(thread), kNetworkBusy);
  // Stop: 21 -> 22 -> 23.
  platform->stopRequested = 1;
  ASSERT_EQ(RequestNetworkStop(thread), 0u);
  StepUntilIdle();
  EXPECT_EQ(State(), kPlatformStopped);
  EXPECT_EQ(platform->stopRequested, 0u);
  const std::vector<std::string> all{"XNetStartup", "WSAStartup", "XOnlineStartup", "XOnlineCleanup",
                                     "XNetCleanup"};
  EXPECT_EQ(zorn::xapi::NetworkCallLog(), all);
}

TEST_F(NetworkPlatformTest, LinkLossSetsTheReasonOnceAndKeepsTheState) {
  Start(0);
  StepUntilIdle();
  ASSERT_EQ(State(), kPlatformRunning);
  zorn::xapi::SetEthernetLinkUp(false);
  EXPECT_EQ(NetworkThreadStep(thread), 0u);  // the link status
  EXPECT_EQ(platform->status.failureReason, kFailureLinkLost);
  EXPECT_EQ(State(), kPlatformRunning);
  // A different reason is planted by hand while the link is still down. The check writes only when
  // no reason is pending, so the first cause of a failure is not overwritten by a lost link
  // noticed later.
  platform->status.failureReason = 5;
  NetworkThreadStep(thread);
  EXPECT_EQ(platform->status.failureReason, 5u);
  // The stack it started is stopped again.
  zorn::xapi::SetEthernetLinkUp(true);
  platform->stopRequested = 1;
  ASSERT_EQ(RequestNetworkStop(thread), 0u);
  StepUntilIdle();
  EXPECT_EQ(State(), kPlatformStopped);
  EXPECT_EQ(zorn::xapi::NetStartupDepth(), 0);
}

TEST_F(NetworkPlatformTest, FailedStartsEndStoppedWithBothFlagsClear) {
  struct Case {
    const char* api;
    uint32_t threadSwitch;
  };
  for (const Case& c : {Case{"CreateThread", 1}, Case{"XNetStartup", 0}, Case{"XOnlineStartup", 0}}) {
    SCOPED_TRACE(c.api);
    NetworkPlatformReset(platform);
    zorn::xapi::ClearNetworkCallLog();
    zorn::xapi::InjectError(c.api, 5);
    ASSERT_EQ(Start(c.threadSwitch), 0u);
    NetworkThreadStep(thread);
    // A worker that cannot be created leads to the stop path, while a failing stack call rests in
    // the failed state first. StepUntilIdle steps only while IsNetworkBusy holds, so both states
    // have to count as busy here or the platform would not reach stopped.
    EXPECT_EQ(State(), c.threadSwitch ? kPlatformStopRequested : kPlatformStartFailed);
    StepUntilIdle();
    EXPECT_EQ(State(), kPlatformStopped);
    EXPECT_EQ(platform->startRequested, 0u);
    EXPECT_EQ(platform->stopRequested, 0u);
    EXPECT_EQ(IsNetworkBusy(platform), 0u);
    // The stop after a failed start cleans nothing up a second time.
    const std::vector<std::string> log = zorn::xapi::NetworkCallLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "XOnlineCleanup"), 0);
    // The count depends on the case: a failed XNetStartup leaves nothing to clean, while a failed
    // XOnlineStartup has already logged one XNetCleanup in the start step, and the stop must not
    // add another.
    EXPECT_LE(std::count(log.begin(), log.end(), "XNetCleanup"), 1);
  }
}

TEST_F(NetworkPlatformTest, BusyTable) {
  struct Row {
    uint32_t start, stop, platformState, sessionState, busy;
  };
  // A request flag keeps the layer busy until its goal state: start with 10 is busy and with 11 is
  // not, stop with 11 is busy and with 23 is not. With neither flag, only states in transit count,
  // such as platform 1 and 22 or session 6, 13 and 14. A platform state outside the known range,
  // as in the last row, reads as idle.
  const Row rows[] = {
      {1, 0, 10, 0, 1}, {1, 0, 11, 0, 0},  {0, 1, 11, 0, 1}, {0, 1, 23, 0, 0}, {0, 0, 11, 3, 0},
      {0, 0, 11, 6, 1}, {0, 0, 11, 16, 0}, {0, 0, 1, 0, 1},  {0, 0, 3, 0, 0},  {0, 0, 22, 0, 1},
      {0, 0, 23, 0, 0}, {0, 0, 0, 13, 1},  {0, 0, 0, 14, 1}, {0, 0, 0, 15, 0}, {0, 0, 0xFFFFFFFFu, 0, 0},
  };
  for (const Row& r : rows) {
    platform->startRequested = r.start;
    platform->stopRequested = r.stop;
    platform->status.platformState = r.platformState;
    platform->status.sessionState = r.sessionState;
    EXPECT_EQ(IsNetworkBusy(platform), r.busy)
        << r.start << r.stop << " " << r.platformState << " " << r.sessionState;
  }
}

// ---------------------------------------------------------------------------

TEST(NetworkConfigTest, CopiesKeepTheStartupRecordAndGrowTheList) {
  online_test::OnlineHeapFixture fixture;
  NetworkStartConfig a;
  a.platformStartup[8] = 144;
  a.threadSwitch = 0;
  a.threadInterval = 7;
  NetworkStartConfig b;
  // A copy takes the thread interval but not the start-up record: byte 8 was 144 in the source and
  // is 0 in both copies, whether made by assignment or by the copy constructor. Byte 0 still holds
  // 13 in the constructed copy.
  NetworkStartConfigAssign(&b, &a);
  EXPECT_EQ(b.platformStartup[8], 0);
  EXPECT_EQ(b.threadInterval, 7u);
  const NetworkStartConfig c(a);
  EXPECT_EQ(c.platformStartup[0], 13);
  EXPECT_EQ(c.platformStartup[8], 0);
  NetworkEntryListConfig list;
  for (uint32_t i = 0; i < 16; ++i) {
    EntryPair e{{i, i * 2}};
    ASSERT_EQ(EntryPairVectorPushBack(&list.entries, &e), 1u);
    // The list grows as soon as it becomes full, not on the push after: pushes 1 to 15 leave
    // capacity 16, and the 16th, with i = 15, already gives 32.
    EXPECT_EQ(list.entries.capacity, i < 15 ? 16u : 32u);
  }
  NetworkEntryListConfig small;
  for (uint32_t i = 0; i < 3; ++i) {
    EntryPair e{{100 + i, 0}};
    EntryPairVectorPushBack(&small.entries, &e);
  }
  // Assigning the shorter list replaces the contents but keeps the larger storage, so count falls
  // from 16 to 3 while capacity stays 32. Entry 2 comes from the source, 100 + 2 = 102.
  NetworkEntryListConfigAssign(&list, &small);
  ASSERT_EQ(list.entries.count, 3u);
  EXPECT_EQ(list.entries.data[2].words[0], 102u);
  EXPECT_EQ(list.entries.capacity, 32u);
}

// The start step's clean-up: only the layers that came up are cleaned up
// again, in the order given; the stack rests in the failed state.
TEST_F(NetworkPlatformTest, StartFailuresCleanUpWhatStarted) {
  struct Case {
    const char* api;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"XNetStartup", {"XNetStartup"}},
      {"WSAStartup", {"XNetStartup", "WSAStartup", "WSACleanup", "XNetCleanup"}},
      {"XOnlineStartup", {"XNetStartup", "WSAStartup", "XOnlineStartup", "XNetCleanup", "WSACleanup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.api);
    NetworkPlatformReset(platform);
    // The library's own start-up holds the stack already.
    ASSERT_EQ(XNetStartup(nullptr), 0);
    zorn::xapi::ClearNetworkCallLog();
    zorn::xapi::InjectError(c.api, 7);
    platform->status.platformState = kPlatformStarting;
    NetworkStackStart(platform);
    EXPECT_EQ(State(), kPlatformStartFailed);
    EXPECT_EQ(platform->lastError, 7u);  // the failing call's result
    EXPECT_EQ(zorn::xapi::NetworkCallLog(), c.calls);
    EXPECT_EQ(zorn::xapi::NetStartupDepth(), 1);
    EXPECT_EQ(zorn::xapi::OnlineStartupDepth(), 0);
    XNetCleanup();
  }
  // A successful start leaves the record bytes as the platform reads them.
  zorn::xapi::ClearNetworkCallLog();
  NetworkPlatformReset(platform);
  NetworkStackStart(platform);
  EXPECT_EQ(State(), 2u);
  EXPECT_EQ(platform->lastError, 0u);  // cleared by the reset
  // After a reset and a start, byte 8 holds 144, although a copied configuration has 0 there.
  const uint8_t expected[13] = {13, 0, 0, 0, 0, 0, 0, 0, 144, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(platform->startConfig.platformStartup, expected, 13));
}

TEST_F(NetworkPlatformTest, AdvancingStepsAndTheLinkCheck) {
  platform->status.platformState = 5;
  NetworkStartSecondPhase(platform);
  EXPECT_EQ(State(), 6u);
  platform->status.platformState = 9;
  NetworkStartThirdPhase(platform);
  EXPECT_EQ(State(), 10u);
  platform->stopRequested = 1;
  platform->startRequested = 1;
  NetworkStartComplete(platform);
  EXPECT_EQ(State(), kPlatformRunning);
  EXPECT_EQ(platform->stopRequested, 0u);
  EXPECT_EQ(platform->startRequested, 0u);
  // Link check: down with nothing pending stores 11; a pending reason stays;
  // link up changes nothing.
  struct Row {
    bool up;
    uint32_t before, after;
  };
  for (const Row& r : {Row{false, 0, kFailureLinkLost}, Row{false, 2, 2}, Row{true, 0, 0},
                       Row{true, kFailureLinkLost, kFailureLinkLost}}) {
    zorn::xapi::SetEthernetLinkUp(r.up);
    platform->status.failureReason = r.before;
    // The check is given null and still changes this platform's status, so it works on the shared
    // platform object rather than on its argument.
    NetworkLinkCheck(nullptr);
    EXPECT_EQ(platform->status.failureReason, r.after) << r.up << " " << r.before;
  }
  zorn::xapi::SetEthernetLinkUp(true);
}

TEST(NetworkStatusBlockTest, ResetKeepsTheStorageAndDestroyFreesItOnce) {
  online_test::OnlineHeapFixture fixture;
  const uint32_t before = HeapSumUsedBytes(&fixture.heap);
  SetOnlineAllocTag(5);
  void* place = OnlineAlloc(sizeof(NetworkStatus));
  SetOnlineAllocTag(0);
  ASSERT_NE(place, nullptr);
  auto* block = new (place) NetworkStatus;
  EXPECT_EQ(block->departedIds.allocationTag, 5u);
  EXPECT_EQ(block->departedIds.growthStep, 16u);
  for (uint32_t id = 0; id < 3; ++id) ASSERT_EQ(PtrVectorPushBack(&block->departedIds, &id), 1u);
  block->platformState = 11;
  block->sessionState = 6;
  block->failureReason = 4;
  block->inputWaiting = 1;
  block->keptWord = 9;
  block->participantsLeft = 2;
  // Remembered to prove that the reset empties the list without releasing or moving its storage;
  // keptWord is the one plain field set here that survives with its value.
  const uint32_t* storage = block->departedIds.data;
  NetworkStatusReset(block);
  EXPECT_EQ(block->platformState, 0u);
  EXPECT_EQ(block->sessionState, 0u);
  EXPECT_EQ(block->failureReason, 0u);
  EXPECT_EQ(block->inputWaiting, 0u);
  EXPECT_EQ(block->participantsLeft, 0u);
  EXPECT_EQ(block->keptWord, 9u);
  EXPECT_EQ(block->departedIds.count, 0u);
  EXPECT_EQ(block->departedIds.data, storage);
  EXPECT_EQ(block->departedIds.capacity, 16u);
  NetworkStatusBlockDelete(block, 1);
  EXPECT_EQ(HeapSumUsedBytes(&fixture.heap), before);
}

}  // namespace
