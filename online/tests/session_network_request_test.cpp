// The session network requests of kinds 42 to 46 between two consoles (A
// hosts, B has joined), on the library's own network core: kind 42's
// announcement reaches B and its wait for the members, the flows' ends
// without a running lockstep session (a console alone, refused switch
// changes that alternate the value, a join or withdrawal that is never
// accepted), the flag bits each flow ends with, refused arguments and the
// final filter by sub-kind.
#include "online/requests/session_network_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/session_payloads.h"
#include "online/tests/online_session_support.h"
#include "online/transport_bridge.h"

namespace {

using online_test::LibraryInstance;

class SessionNetworkTest : public online_test::TwoConsoleSuite {
 protected:
  void Host() {
    ASSERT_NO_FATAL_FAILURE(online_test::HostSession(a_, &hostSession_, 4));
    users_ = GetUserManager();
    ASSERT_EQ(SessionInfoBufferSetSession(&buffer_, &users_->sessionInfo), 1u);
  }

  void HostAndJoin() {
    Host();
    ASSERT_NO_FATAL_FAILURE(online_test::JoinHostedSession(a_, b_, {0xB0}));
  }

  // Steps A's request (both consoles' frames between) until it finished.
  uint32_t Run(SessionNetworkRequest* request, int steps = 12) {
    uint32_t state = 0;
    for (int i = 0; i < steps && state < kRequestStateSucceeded; ++i) {
      a_.Enter();
      state = request->RequestStep();
      Frames(1);
    }
    a_.Enter();
    return state;
  }

  SessionInfoBuffer buffer_;
  UserManager* users_ = nullptr;
};

TEST_F(SessionNetworkTest, AConsoleAloneEndsKindFortyTwoAtOnceAndSetsItsFlag) {
  Host();
  SessionNetworkRequest request(&buffer_, 42);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  EXPECT_EQ(TestUserFlagBit(users_, kUserFlagSessionNetwork), 1u);
}

TEST_F(SessionNetworkTest, TheAnnouncementReachesTheMembersAndTheWaitForThemTimesOut) {
  HostAndJoin();
  JoinUserEntry(users_, GetPeerKeysLocalKey(), 2, 0);  // the host's own entry, in play
  SessionNetworkRequest request(&buffer_, 42);
  EXPECT_EQ(Run(&request, 6), kRequestStateWorking);
  EXPECT_EQ(request.netStep, SessionNetworkStep::kStartWhenAnnounced);
  // B heard A's message 7: A is among B's announced members.
  b_.Enter();
  const WordArray& heard = GetUserManager()->messagePeers;
  ASSERT_EQ(heard.count, 1u);
  EXPECT_EQ(heard.data[0], 0u);
  // A waits for its own members' announcements (none came) until the limit.
  fixture_.clock->ticks += uint32_t(request.timeLimit * 1000) + 1000;
  Run(&request);
  EXPECT_EQ(request.status, kRequestStatusTimedOut);
  EXPECT_EQ(TestUserFlagBit(users_, kUserFlagSessionNetwork), 0u);  // a failure leaves it
}

// Both consoles in play announce the start to each other: once every member
// has announced, the start goes on to the network's join (here refused, no
// lockstep session runs: 0x20000001) instead of counting the announced
// players as gone; the announcements are taken, the next start waits anew.
TEST_F(SessionNetworkTest, EveryMembersAnnouncementLetsTheStartGoOn) {
  HostAndJoin();
  for (LibraryInstance* side : {&a_, &b_}) {
    side->Enter();
    for (const uint32_t key : {0u, 1u}) JoinUserEntry(GetUserManager(), key, 1, 0);
    // The membership links deliver a console its own announcement too; this
    // loopback does not, so it is put in as they would.
    const uint32_t own = GetPeerKeysLocalKey();
    PtrVectorPushBack(&GetUserManager()->messagePeers, &own);
  }
  a_.Enter();
  SessionNetworkRequest hostStart(&buffer_, 42);
  b_.Enter();
  SessionInfoBuffer clientBuffer;
  SessionNetworkRequest clientStart(&clientBuffer, 42);
  uint32_t states[2] = {};
  for (int i = 0; i < 20 && (states[0] < kRequestStateSucceeded || states[1] < kRequestStateSucceeded); ++i) {
    a_.Enter();
    if (states[0] < kRequestStateSucceeded) states[0] = hostStart.RequestStep();
    b_.Enter();
    if (states[1] < kRequestStateSucceeded) states[1] = clientStart.RequestStep();
    Frames(1);
  }
  for (auto [side, request] : {std::pair{&a_, &hostStart}, std::pair{&b_, &clientStart}}) {
    side->Enter();
    EXPECT_EQ(request->status, 0x20000001u);
    EXPECT_EQ(GetUserManager()->messagePeers.count, 0u);
  }
}

TEST_F(SessionNetworkTest, KindFortyTwoWithoutAnEntryInPlayEndsWithTheTimeOutCode) {
  HostAndJoin();
  SessionNetworkRequest request(&buffer_, 42);
  Run(&request);
  EXPECT_EQ(request.status, kRequestStatusTimedOut);
}

TEST_F(SessionNetworkTest, KindFortyThreeWithoutReportingPeersTakesTheReadinessTest) {
  Host();
  SetUserFlagBit(users_, kUserFlagSessionNetwork, 1);
  SessionNetworkRequest request(&buffer_, 43);
  Run(&request);
  // No lockstep session runs: the network operation is refused (0x20000001),
  // which kind 43's filter reports as the generic failure; bit 3 stays.
  EXPECT_EQ(request.status, kRequestGenericFailure);
  EXPECT_EQ(TestUserFlagBit(users_, kUserFlagSessionNetwork), 1u);
}

TEST_F(SessionNetworkTest, KindFortyFourAlternatesTheSwitchValueUntilTheLimit) {
  Host();
  SessionNetworkRequest request(&buffer_, 44);
  EXPECT_EQ(request.RequestStep(), kRequestStateReady);
  EXPECT_EQ(request.RequestStep(), kRequestStateWorking);
  EXPECT_EQ(request.timeLimit, kDefaultRequestTimeLimit);
  std::vector<uint32_t> tried;
  for (int i = 0; i < 4; ++i) {
    tried.push_back(request.linkToggle);
    request.RequestStep();
  }
  EXPECT_EQ(tried, (std::vector<uint32_t>{1, 0, 1, 0}));
  EXPECT_EQ(request.timeLimit, kMaxRequestTimeLimit);
  EXPECT_EQ(request.netStep, SessionNetworkStep::kSetSwitch);
  fixture_.clock->ticks += uint32_t(kMaxRequestTimeLimit * 1000) + 1000;
  Run(&request);
  EXPECT_EQ(request.status, kRequestStatusTimedOut);
  EXPECT_EQ(TestUserFlagBit(users_, kUserFlagSwitchSet), 0u);
}

TEST_F(SessionNetworkTest, AJoinOrWithdrawalNeverAcceptedTimesOut) {
  Host();
  for (uint32_t kind : {45u, 46u}) {
    SessionNetworkRequest request(&buffer_, kind);
    Run(&request, 4);
    EXPECT_EQ(request.netStep, SessionNetworkStep::kJoinOrWithdraw) << kind;
    EXPECT_EQ(request.waitForClear, kind == 46 ? 1u : 0u);
    fixture_.clock->ticks += uint32_t(kMaxRequestTimeLimit * 1000) + 1000;
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusTimedOut) << kind;
  }
}

TEST_F(SessionNetworkTest, EachFlowsGoodEndSetsOrClearsItsFlagBit) {
  Host();
  struct Row {
    uint32_t kind, bit, before, after;
  };
  const Row rows[] = {{42, kUserFlagSessionNetwork, 0, 1},
                      {43, kUserFlagSessionNetwork, 1, 0},
                      {44, kUserFlagSwitchSet, 0, 1},
                      {45, kUserFlagSessionNetwork, 1, 1},
                      {46, kUserFlagSessionNetwork, 0, 0}};
  for (const Row& row : rows) {
    SetUserFlagBit(users_, row.bit, row.before);
    SessionNetworkRequest request(&buffer_, row.kind);
    request.status = 0;
    request.RequestFinish();
    EXPECT_EQ(TestUserFlagBit(users_, row.bit), row.after) << row.kind;
  }
}

TEST_F(SessionNetworkTest, UnusableArgumentsStartNothing) {
  Host();
  IdSessionRecord wrongType;
  for (void* argument : {static_cast<void*>(nullptr), static_cast<void*>(&wrongType)}) {
    SessionNetworkRequest request(argument, 42);
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusUnusable);
    EXPECT_EQ(request.netStep, SessionNetworkStep::kIdle);
  }
  SessionNetworkRequest cancelled(&buffer_, 45);
  cancelled.cancelRequested = 1;
  Run(&cancelled);
  EXPECT_EQ(cancelled.status, kRequestStatusCancelled);
}

TEST_F(SessionNetworkTest, TheFactoryBuildsTheClassWithItsSubKind) {
  Host();
  for (uint32_t kind = 42; kind <= 46; ++kind) {
    OnlineOperation operation;
    auto* request = dynamic_cast<SessionNetworkRequest*>(CreateOnlineRequest(&operation, kind, &buffer_));
    ASSERT_NE(request, nullptr) << kind;
    EXPECT_EQ(request->subKind, kind - 42);
  }
}

TEST(SessionNetworkFilterTest, TheFinalStatusTableBySubKind) {
  online_test::OnlineHeapFixture fixture;
  SessionNetworkRequest other(nullptr, 42);
  SessionNetworkRequest lobbyReturn(nullptr, 43);
  SessionNetworkRequest aborted(nullptr, 44);
  aborted.RequestFire(0x20000002);
  EXPECT_EQ(aborted.aborted, 1u);
  struct Row {
    uint32_t in, others, kind43;
  };
  const uint32_t g = kRequestGenericFailure;
  const Row rows[] = {
      {0x10000001, 0x10000001, 0x10000001},
      {0x10000006, 0x10000006, g},
      {0x10000009, 0x10000009, g},
      {0x1000000B, g, g},
      {0x20000001, 0x20000001, g},
      {0x20000002, 0x20000002, 0},
      {0x2000000C, 0x2000000C, 0},
      {0x20000007, g, 0},
      {0x2000000B, g, 0},
      {0x20000003, g, g},
      {0x2000000A, g, g},
      {0x40000001, 0x40000001, 0x40000001},
      {0x40000008, 0x40000008, 0},
      {0x40000004, g, g},
      {0x40000009, g, g},
      {0x00000005, g, g},
      {0x30000000, g, g},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SessionNetworkMapStatus(&other, row.in), row.others) << std::hex << row.in;
    EXPECT_EQ(SessionNetworkMapStatus(&lobbyReturn, row.in), row.kind43) << std::hex << row.in;
  }
  EXPECT_EQ(SessionNetworkMapStatus(&aborted, 0x10000009), kRequestStatusTimedOut);
}

}  // namespace
