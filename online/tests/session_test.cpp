// Two library instances in one process over the session transport's
// loopback: a host creates its session, a second console joins it, and
// messages of every size travel between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/requests/online_request.h"
#include "online/service/notification_manager.h"
#include "online/tests/online_session_support.h"

namespace {

class TwoConsoles : public online_test::TwoConsoleSuite {
 protected:
  // A hosts a session of `poolA` slots and reaches the active state.
  void HostSession(uint32_t poolA = 4) {
    ASSERT_NO_FATAL_FAILURE(online_test::HostSession(a_, &hostSession_, poolA));
  }

  // B joins A's session with its join data; answers B's state after the
  // frames.
  uint32_t JoinB(const std::vector<uint8_t>& data, int frames = 10) {
    EXPECT_NE(b_.Start(), nullptr);
    EXPECT_NE(b_.CreateSession(), nullptr);
    a_.Enter();
    SessionDescriptor copy;
    SessionDescriptorAssign(&copy, &GetUserManager()->sessionInfo);
    b_.Enter();
    EXPECT_EQ(b_.Join(a_.address, &copy, data), 1u);
    std::vector<uint32_t> states;
    for (int i = 0; i < frames && b_.State() != kSessionActive && b_.State() < kSessionEnded; ++i) {
      Frames(1);
      states.push_back(b_.State());
    }
    bStates_ = states;
    return b_.State();
  }

  // A hosts, B joins, and A is cut off the loopback; B has run one frame
  // since.
  void CutHostOff() {
    HostSession();
    ASSERT_EQ(JoinB({}), kSessionActive);
    Frames(2);
    a_.Enter();
    MembershipLoopbackCut(GetMembershipManager());
    b_.Frame();
  }

  std::vector<uint32_t> bStates_;
};

// A join the transport will not start (no console holds the target
// address) fails with its own code, so the join request that asked for it
// does not end as a success.
TEST_F(TwoConsoles, AJoinTheTransportWillNotStartFailsWithACode) {
  HostSession();
  ASSERT_NE(b_.Start(), nullptr);
  ASSERT_NE(b_.CreateSession(), nullptr);
  PeerAddress nobody = a_.address;
  nobody.block[5] ^= 0x5A;
  EXPECT_EQ(b_.Join(nobody, &hostSession_, {}), 0u);
  EXPECT_EQ(GetSessionPeerManager()->resultCode, kJoinNotStarted);
  EXPECT_EQ(b_.State(), kSessionIdle);
}

TEST_F(TwoConsoles, TheHostJoinsItsOwnSessionAndHearsItselfReady) {
  HostSession();
  a_.Enter();
  EXPECT_EQ(GetPeerKeysLocalKey(), 0u);
  EXPECT_EQ(GetPeerKeysAnnouncedKey(), 0u);
  EXPECT_EQ(GetSessionPeerManager()->localIsHost, 1u);
  EXPECT_EQ(a_.game.ready, std::vector<uint32_t>{0});
}

TEST_F(TwoConsoles, BJoinsAThroughEveryStateWithItsJoinData) {
  HostSession();
  const std::vector<uint8_t> joinData = {0xB0, 0x0B, 0x01};
  ASSERT_EQ(JoinB(joinData), kSessionActive);
  // Joining, connected, waiting for the description, described, active: the
  // states 2 to 5 follow each other one frame at a time or faster.
  EXPECT_TRUE(std::is_sorted(bStates_.begin(), bStates_.end()));
  EXPECT_EQ(bStates_.back(), kSessionActive);
  Frames(3);
  // The host's game judged the join request with B's data.
  ASSERT_EQ(a_.game.joinData.size(), 2u);  // its own (empty), then B's
  EXPECT_EQ(a_.game.joinData[1], joinData);
  // Both members are announced on both consoles, the local one included.
  std::vector<uint32_t> readyA = a_.game.ready, readyB = b_.game.ready;
  std::sort(readyA.begin(), readyA.end());
  std::sort(readyB.begin(), readyB.end());
  EXPECT_EQ(readyA, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(readyB, (std::vector<uint32_t>{0, 1}));
  b_.Enter();
  EXPECT_EQ(GetPeerKeysLocalKey(), 1u);
  EXPECT_EQ(GetPeerKeysAnnouncedKey(), 0u);
  EXPECT_EQ(GetSessionPeerManager()->localIsHost, 0u);
}

TEST_F(TwoConsoles, BsSessionIsTheHostsDescriptionWithItsOwnPoolFields) {
  HostSession();
  a_.Enter();
  GetUserManager()->sessionInfo.poolAFilled = 1;
  GetUserManager()->sessionInfo.linkValue = 55;
  ASSERT_EQ(JoinB({}), kSessionActive);
  a_.Enter();
  SessionDescriptor hosts;
  SessionDescriptorAssign(&hosts, &GetUserManager()->sessionInfo);
  b_.Enter();
  const SessionDescriptor& joined = GetUserManager()->sessionInfo;
  EXPECT_EQ(GetUserManager()->sessionValid, 1u);
  EXPECT_EQ(PeerAddressEquals(&joined.address.address, &hosts.address.address), 1u);
  EXPECT_EQ(std::memcmp(joined.sessionId.bytes, hosts.sessionId.bytes, kSessionIdBytes), 0);
  EXPECT_EQ(std::memcmp(joined.sessionKey.bytes, hosts.sessionKey.bytes, kSessionKeyBytes), 0);
  EXPECT_EQ(joined.poolASlots, hosts.poolASlots);
  EXPECT_EQ(joined.allowedStateBits, hosts.allowedStateBits);
  EXPECT_EQ(joined.linkValue, 55u);
  // Rewritten on arrival: both filled counts 0, B's own pool preference.
  EXPECT_EQ(joined.poolAFilled, 0u);
  EXPECT_EQ(joined.poolBFilled, 0u);
  EXPECT_EQ(GetMembershipManager()->linkValue, 55u);
}

TEST_F(TwoConsoles, ALongGameMessageArrivesOnceAfterThreeChunks) {
  HostSession();
  ASSERT_EQ(JoinB({}), kSessionActive);
  Frames(2);
  std::vector<uint8_t> message(2500);
  for (size_t i = 0; i < message.size(); ++i) message[i] = uint8_t(i * 7);
  a_.Enter();
  ASSERT_EQ(a_.root->ApiSessionPeersA(77, message.data(), 2500, 1), 1u);
  std::vector<size_t> delivered;
  for (int frame = 0; frame < 4; ++frame) {
    Frames(1);
    delivered.push_back(b_.game.messages.size());
  }
  EXPECT_EQ(delivered, (std::vector<size_t>{0, 0, 1, 1}));
  ASSERT_EQ(b_.game.messages.size(), 1u);
  EXPECT_EQ(b_.game.messages[0].sender, 0u);
  EXPECT_EQ(b_.game.messages[0].type, 77u);
  EXPECT_EQ(b_.game.messages[0].data, message);
  a_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->gameChunkList.count, 0u);
}

TEST_F(TwoConsoles, PeerDataReachesBsListenerWithAsId) {
  HostSession();
  ASSERT_EQ(JoinB({}), kSessionActive);
  Frames(2);
  a_.Enter();
  const uint8_t block[3] = {4, 5, 6};
  ASSERT_EQ(SendPeerDataAll(GetNotificationManager(), 11, 22, block, 3, 1, 1, 0), 1u);
  ASSERT_EQ(SendPeerDataAll(GetNotificationManager(), 1, 2, nullptr, 0, 0, 1, 0), 1u);
  Frames(2);
  ASSERT_EQ(b_.data.calls.size(), 2u);
  EXPECT_EQ(b_.data.calls[0].a, 11u);
  EXPECT_EQ(b_.data.calls[0].b, 22u);
  EXPECT_EQ(b_.data.calls[0].senderId, 0x0009000000000A11ull);
  EXPECT_EQ(b_.data.calls[0].block, (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_TRUE(b_.data.calls[1].nullBlock);
  EXPECT_TRUE(a_.data.calls.empty());
}

TEST_F(TwoConsoles, AFullPoolRefusesTheJoin) {
  HostSession(1);
  a_.Enter();
  GetUserManager()->sessionInfo.poolAFilled = 1;
  EXPECT_GE(JoinB({}), kSessionEnded);  // ended, then the leave sequence
  b_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->resultCode, 0x20000003u);
  EXPECT_EQ(a_.game.joinData.size(), 1u);  // the game was not asked about B
}

TEST_F(TwoConsoles, TheGameRefusingAJoinEndsIt) {
  HostSession();
  a_.game.refuseJoins = true;
  EXPECT_GE(JoinB({1}), kSessionEnded);
  b_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->resultCode, 0x20000001u);
}

TEST_F(TwoConsoles, CuttingTheHostOffReportsItAndStartsHostSelection) {
  ASSERT_NO_FATAL_FAILURE(CutHostOff());
  EXPECT_EQ(b_.errors.errors, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0x2000000B}}));
  b_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->state, kSessionActive);  // the session goes on
  // The same frame's service update took the queued candidate and started
  // the host selection.
  NotificationManager* nm = GetNotificationManager();
  EXPECT_EQ(nm->migrationQueue.count, 0u);
  EXPECT_NE(nm->hostSelectionRecord.id, 0u);
  EXPECT_EQ(nm->hostSelectionRecord.kind, 60u);
  EXPECT_EQ(nm->hostCandidate, 1);
  EXPECT_EQ(nm->alternativeCandidate, 0);
  EXPECT_EQ(ScriptedRequestCount(50), 1u);
}

}  // namespace

namespace {

// Host selection with scripted outcomes: A is cut off, B queues itself as
// the candidate against A, and the selection's outcome decides what B
// reports.
class HostSelection : public TwoConsoles {
 protected:
  void CutAndSelect(uint32_t status, uint32_t retry, int frames = 6) {
    ScriptedRequestOutcome outcome;
    outcome.frames = 2;
    outcome.status = status;
    outcome.onEnd = [retry](OnlineRequest* request) {
      auto* payload = static_cast<WordListPayload*>(request->payload);
      *payload->resultWord = retry;
    };
    SetScriptedRequestOutcome(50, outcome);
    // The migration join's hand-over and the member change it begins
    // answer at once (their own suites run them on the library's tasks).
    SetScriptedRequestOutcome(10, ScriptedRequestOutcome{});
    SetScriptedRequestOutcome(13, ScriptedRequestOutcome{});
    HostSession();
    ASSERT_EQ(JoinB({}), kSessionActive);
    Frames(2);
    b_.Enter();
    GetUserManager()->sessionState = 1;
    a_.Enter();
    MembershipLoopbackCut(GetMembershipManager());
    for (int i = 0; i < frames; ++i) b_.Frame();
    b_.Enter();
  }
};

TEST_F(HostSelection, AFailedSelectionLeavesTheSession) {
  CutAndSelect(0x20000001, 0);
  EXPECT_EQ(b_.game.left, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0x20000002}}));
  EXPECT_EQ(GetNotificationManager()->hostSelectionRecord.id, 0u);
  EXPECT_NE(GetSessionPeerManager()->state, kSessionActive);
}

TEST_F(HostSelection, ASelectionWithoutRetryReportsTheCandidateIsNotTheHost) {
  CutAndSelect(0, 0);
  EXPECT_EQ(b_.game.left, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0x20000007}}));
}

TEST_F(HostSelection, ASucceededSelectionReportsTheHostAndTargetsAnotherPeer) {
  CutAndSelect(0, 1, 10);
  NotificationManager* nm = GetNotificationManager();
  EXPECT_EQ(b_.game.left, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0x2000000B}}));
  EXPECT_EQ(GetSessionPeerManager()->state, kSessionActive);
  EXPECT_EQ(nm->hostCandidate, -1);
  EXPECT_EQ(nm->alternativeCandidate, -1);
  // Another peer (B itself) became the migration target; once the pending
  // action the selection counted has run, the migration join step joins it
  // and, the join succeeding, clears the target without an error.
  EXPECT_EQ(ScriptedRequestCount(10), 1u);
  EXPECT_EQ(ScriptedRequestCount(13), 1u);
  EXPECT_EQ(nm->actionCounter, 0u);
  EXPECT_EQ(nm->migrationTarget, -1);
  // Only the cut itself was reported.
  EXPECT_EQ(b_.errors.errors, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0x2000000B}}));
}

TEST_F(HostSelection, TheSessionPeerManagerGoingAwayEndsItSilently) {
  SetScriptedRequestOutcome(50, {.frames = 3});
  ASSERT_NO_FATAL_FAILURE(CutHostOff());
  b_.Enter();
  NotificationManager* nm = GetNotificationManager();
  ASSERT_NE(nm->hostSelectionRecord.id, 0u);
  const MigrationEntry entry{1, 0, 0x2000000B};
  MigrationQueuePush(&nm->migrationQueue, &entry);
  DestroySessionPeerManager();
  b_.game.left.clear();
  b_.errors.errors.clear();
  for (int i = 0; i < 5; ++i) b_.Frame();
  b_.Enter();
  EXPECT_EQ(nm->hostSelectionRecord.id, 0u);
  EXPECT_EQ(nm->migrationQueue.count, 0u);
  EXPECT_EQ(nm->actionCounter, 0u);
  EXPECT_TRUE(b_.game.left.empty());
  EXPECT_TRUE(b_.errors.errors.empty());
}

}  // namespace
