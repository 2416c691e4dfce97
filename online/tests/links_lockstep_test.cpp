// The lockstep session on the membership manager's links: two consoles
// hold a session over real UDP links on loopback, hand their links to the
// network core (the members in group order, each link's connection the
// lockstep's connection to that member), and the network session agrees
// its delay, joins and runs frames over those connections, then ends. A
// membership message with two blocks still reaches the other member on the
// network core's road, its blocks split as they were sent.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "online/lockstep/lockstep_manager.h"
#include "online/managers/network_core.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_platform.h"
#include "online/session/member_send.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_receive.h"
#include "online/session/membership_storage.h"
#include "online/session/session_network.h"
#include "online/tests/membership_consoles.h"

namespace {

using membership_test::Console;
using membership_test::ConsoleNetwork;

class LinksLockstepTest : public ::testing::Test {
 protected:
  LinksLockstepTest() : a("127.0.0.2"), b("127.0.0.3") {}
  void SetUp() override {
    a.Create();
    b.Create();
    for (Console* c : {&a, &b}) {
      c->Enter();
      NetworkCoreManager* core = CreateNetworkCore();
      ASSERT_NE(core, nullptr);
      const uint32_t settings[12] = {};
      ASSERT_EQ(NetworkCoreStartNetwork(core, settings), 0u);
      for (int i = 0; i < 12 && IsNetworkBusy(core); ++i) NetworkCoreUpdate(core);
      ASSERT_EQ(NetworkCoreIsRunning(core), 1u);
    }
  }
  void TearDown() override {
    for (Console* c : {&b, &a}) {
      c->Enter();
      // The network stopped as it was started, so the platform's start
      // depth is back where it was.
      NetworkCoreManager* core = GetNetworkCoreManager();
      if (core != nullptr && NetworkCoreStopNetwork(core) == 0)
        for (int i = 0; i < 50 && IsNetworkBusy(core); ++i) NetworkCoreUpdate(core);
      EXPECT_EQ(NetworkCoreIsStopped(core), 1u);
      DestroyNetworkCore();
    }
    b.Destroy();
    a.Destroy();
  }

  // Both consoles' frame: the membership update, then the network core's.
  bool Frames(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit && !done(); ++i) {
      for (Console* c : {&a, &b}) {
        c->Frame();
        NetworkCoreUpdate(GetNetworkCoreManager());
      }
      fixture.Advance(16);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // A hosts the membership session and B joins it; both end their set-up.
  void HostAndJoin() {
    const SessionParams host = a.Params(true, a.address);
    ASSERT_EQ(NetSessionPhaseA(a.Membership(), &host), 1u);
    ASSERT_TRUE(membership_test::RunUntil(fixture, {&a}, [&] { return a.Membership()->joined == 1; }));
    const SessionParams joiner = b.Params(false, a.address);
    ASSERT_EQ(NetSessionPhaseA(b.Membership(), &joiner), 1u);
    ASSERT_TRUE(membership_test::RunUntil(fixture, {&a, &b}, [&] {
      return b.Membership()->joined == 1 && a.Membership()->state == 0 && b.Membership()->state == 0;
    }));
  }
  uint32_t SessionState(Console& c) {
    c.Enter();
    return GetNetworkPlatform()->status.sessionState;
  }
  LockstepManager* Lockstep(Console& c) {
    c.Enter();
    return GetLockstepManager();
  }

  ConsoleNetwork network;
  online_test::OnlineHeapFixture fixture{32u << 20};
  Console a, b;
};

TEST_F(LinksLockstepTest, TheNetworkSessionRunsOnTheMembershipLinks) {
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());

  // Both members take part (group 1); the links go to the network core.
  for (Console* c : {&a, &b}) {
    MembershipManager* membership = c->Membership();
    ASSERT_EQ(AddPair(membership, 0, 1), 1u);
    ASSERT_EQ(AddPair(membership, 1, 1), 1u);
    ASSERT_EQ(StartSessionNetwork(membership), 1u);
    const int32_t slot = FindLinkByKey(membership, c == &a ? 1 : 0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(membership->links.data[slot].tableRegistered, 1u);
    ASSERT_EQ(membership->addressTable.rowCount, 1u);
    EXPECT_EQ(membership->addressTable.transports.data[0], &membership->links.data[slot].connection);
  }
  for (Console* c : {&a, &b}) {
    c->Enter();
    ASSERT_EQ(NetworkCoreForwardNetSessionD(GetNetworkCoreManager()), 0u);  // the session's start
  }
  ASSERT_TRUE(Frames(1500, [&] { return SessionState(a) == 3 && SessionState(b) == 3; }));
  EXPECT_EQ(Lockstep(a)->inputDelay, Lockstep(b)->inputDelay);
  // The lockstep's connections are the links' own.
  for (Console* c : {&a, &b}) {
    LockstepManager* lockstep = Lockstep(*c);
    ASSERT_EQ(lockstep->connections.count, 1u);
    EXPECT_EQ(lockstep->connections.data[0]->layer.udp, 1u);
  }
  for (Console* c : {&a, &b}) {
    c->Enter();
    ASSERT_EQ(NetworkCoreForwardNetSessionE(GetNetworkCoreManager()), 0u);  // the join
  }
  ASSERT_TRUE(Frames(500, [&] { return SessionState(a) == 7 && SessionState(b) == 7; }));
  const uint32_t beforeA = LockstepFrameCount(Lockstep(a)), beforeB = LockstepFrameCount(Lockstep(b));
  Frames(60, [] { return false; });
  EXPECT_GT(LockstepFrameCount(Lockstep(a)), beforeA + 20);
  EXPECT_GT(LockstepFrameCount(Lockstep(b)), beforeB + 20);

  // A member's message on the network core's road: both blocks as sent.
  MessageBuffer message;
  const uint8_t first[] = {'h', 'i'}, second[] = {1, 2, 3};
  MessageBufferSetFirst(&message, first, sizeof first);
  MessageBufferSetSecond(&message, second, sizeof second);
  b.Enter();
  ASSERT_EQ(SendToMember(b.Membership(), 0, &message), 1u);
  ASSERT_TRUE(Frames(200, [&] { return !a.heard.messages.empty(); }));
  EXPECT_EQ(a.heard.messages[0].first, 1u);
  EXPECT_EQ(a.heard.messages[0].second, std::vector<uint8_t>(first, first + sizeof first));
  EXPECT_EQ(SessionState(a), 7u);
  EXPECT_EQ(SessionState(b), 7u);

  // Both end the session: the lockstep stops and no longer steps the links.
  for (Console* c : {&a, &b}) {
    c->Enter();
    ASSERT_EQ(IsNetworkAndNetSessionReady(GetNetworkCoreManager()), 0u);
  }
  ASSERT_TRUE(Frames(1500, [&] { return SessionState(a) == 15 && SessionState(b) == 15; }));
  for (Console* c : {&a, &b}) {
    const int32_t state = Lockstep(*c)->lockstepState;
    EXPECT_TRUE(state == 0 || state == 1 || state == 9 || state == 10) << state;
  }
}

TEST_F(LinksLockstepTest, ASessionTransportGoneWhileTheNetworkSessionRunsLeavesTheLockstepNothingStale) {
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());
  for (Console* c : {&a, &b}) {
    ASSERT_EQ(AddPair(c->Membership(), 0, 1), 1u);
    ASSERT_EQ(AddPair(c->Membership(), 1, 1), 1u);
    ASSERT_EQ(StartSessionNetwork(c->Membership()), 1u);
    c->Enter();
    ASSERT_EQ(NetworkCoreForwardNetSessionD(GetNetworkCoreManager()), 0u);
  }
  ASSERT_TRUE(Frames(1500, [&] { return SessionState(a) == 3 && SessionState(b) == 3; }));
  // B's session transport goes (its links with it) while its lockstep is
  // set up: the lockstep forgets the link's connection, its peer reads as
  // silent, and B's frames go on without touching freed memory.
  b.Destroy();
  LockstepManager* lockstep = Lockstep(b);
  EXPECT_EQ(lockstep->connections.count, 0u);
  const SessionPeer* peer = LockstepFindPeer(lockstep, 0);
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->connection, nullptr);
  EXPECT_TRUE(SessionPeerIsClosed(peer));
  for (int i = 0; i < 50; ++i) {
    b.Enter();
    NetworkCoreUpdate(GetNetworkCoreManager());
    fixture.Advance(16);
  }
}

}  // namespace
