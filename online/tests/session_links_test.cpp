// The game's road to a session: the session peer manager's host start and
// join go through the bridge's join start onto the membership manager's
// links, over real UDP on loopback. Three library instances of one process
// (each its own console address, started like the game's library) host and
// join one session; every console hears every member, the host's game
// judges each join with the joiner's data, the joiners take the host's
// session description, game messages travel, a member leaves and comes
// back, a refused join ends as a failure, the three run one member
// synchronisation over the links, and the host hands the session to a
// member while it is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/peer_record.h"
#include "online/requests/member_sync_request.h"
#include "online/requests/session_handover_request.h"
#include "online/requests/session_task_records.h"
#include "online/service/operation_params.h"
#include "online/session_info.h"
#include "online/tests/membership_consoles.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"

namespace {

using membership_test::ConsoleNetwork;
using membership_test::MemberAddress;

// The game's road for the whole suite; the loopback again afterwards.
class LinksRoad {
 public:
  LinksRoad() { SetSessionRoad(SessionRoad::kLinks); }
  ~LinksRoad() { SetSessionRoad(SessionRoad::kLoopback); }
};

// A console: the library started as the game starts it, on its own address.
class LinkConsole {
 public:
  LinkConsole(const char* name, uint64_t xuid, const char* ip)
      : library(name, xuid, 0), ip_(ip), address(MemberAddress(ip)) {}

  void Enter() {
    library.Enter();
    zorn::cvar::SetFlagByName("net_ip", ip_.c_str());
  }
  void Start() {
    Enter();
    ASSERT_NE(library.Start(), nullptr);
    ASSERT_NE(CreateSessionPeerManager(4, 4096, 30.0f), nullptr);
  }
  void Stop() {
    Enter();
    library.Stop();
  }
  void Frame() {
    Enter();
    OnlineServicesUpdate(library.root);
  }
  // Joins (or, when the session's address is this console's own, hosts) the
  // session, as the session set-up asks for it: the console's own address
  // as the target.
  uint32_t Join(const SessionDescriptor* session, const std::vector<uint8_t>& data) {
    Enter();
    PeerAddressValue own;
    PeerAddressCopy(&own.address, &address);
    SessionJoinParams params;
    params.targetAddress = &own;
    params.session = session;
    return SessionPeersBeginJoin(GetSessionPeerManager(), &params, data.empty() ? nullptr : data.data(),
                                 uint32_t(data.size()));
  }
  uint32_t State() {
    Enter();
    const SessionPeerManager* sessionPeers = GetSessionPeerManager();
    return sessionPeers != nullptr ? sessionPeers->state : 0xFFFFFFFFu;
  }
  MembershipManager* Membership() {
    Enter();
    return GetMembershipManager();
  }
  // {key, confirmed} of every member record, sorted.
  std::vector<std::pair<uint32_t, uint32_t>> Members() {
    Enter();
    std::vector<std::pair<uint32_t, uint32_t>> rows;
    const PeerKeyTable* peerKeys = GetPeerKeyTable();
    for (uint32_t i = 0; peerKeys != nullptr && i < peerKeys->table.count; ++i)
      rows.push_back({peerKeys->table.data[i].key, peerKeys->table.data[i].associatedWord});
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::vector<uint32_t> Ready() const {
    std::vector<uint32_t> ready = library.game.ready;
    std::sort(ready.begin(), ready.end());
    return ready;
  }

  online_test::LibraryInstance library;

 private:
  std::string ip_;

 public:
  PeerAddress address;
};

class SessionLinksTest : public ::testing::Test {
 protected:
  SessionLinksTest()
      : a_("Alice", 0x0009000000000A11ull, "127.0.0.2"),
        b_("Bob", 0x0009000000000B0Bull, "127.0.0.3"),
        c_("Cleo", 0x0009000000000C1Eull, "127.0.0.4") {}
  ~SessionLinksTest() override {
    c_.Stop();
    b_.Stop();
    a_.Stop();
    OnlineInstance::Default().Enter();
  }

  // Every started console's frame, the fake clock a frame on, until `done`
  // holds; false when ten wall-clock seconds passed first.
  template <typename Done>
  bool RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (LinkConsole* console : started_) console->Frame();
      fixture_.Advance(16);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Steps each console's request in that console's frame until every one has
  // ended; `phases` keeps each one's last answer, `afterStep` sees each step.
  template <typename Request>
  bool StepUntilAllEnded(LinkConsole* (&consoles)[3], std::optional<Request> (&requests)[3],
                         uint32_t (&phases)[3], const std::function<void(int)>& afterStep = {}) {
    return RunUntil([&] {
      bool all = true;
      for (int i = 0; i < 3; ++i) {
        consoles[i]->Enter();
        if (phases[i] < kRequestStateSucceeded) phases[i] = online_test::StepWithTasks(&*requests[i]);
        if (afterStep) afterStep(i);
        all = all && phases[i] >= kRequestStateSucceeded;
      }
      return all;
    });
  }

  // A hosts a session of four slots at its own address.
  void Host() {
    a_.Start();
    started_.push_back(&a_);
    online_test::DescribeHostSession(&hostSession_, a_.address, 4);
    ASSERT_EQ(SessionInfoReplace(GetUserManager(), &hostSession_), 1u);
    ASSERT_EQ(a_.Join(&hostSession_, {}), 1u);
    ASSERT_TRUE(RunUntil([&] { return a_.State() == kSessionActive; }));
  }

  // `who` asks to join A's session with its join data: 1 when the join
  // started.
  uint32_t AskA(LinkConsole& who, const std::vector<uint8_t>& data) {
    if (std::find(started_.begin(), started_.end(), &who) == started_.end()) {
      who.Start();
      started_.push_back(&who);
    }
    a_.Enter();
    SessionDescriptor hosts;
    SessionDescriptorAssign(&hosts, &GetUserManager()->sessionInfo);
    return who.Join(&hosts, data);
  }
  // True once `who` is active and both exchanges are idle again.
  bool JoinA(LinkConsole& who, const std::vector<uint8_t>& data) {
    if (AskA(who, data) != 1) return false;
    return RunUntil([&] {
      return who.State() == kSessionActive && a_.Membership()->state == 0 && who.Membership()->state == 0;
    });
  }

  ConsoleNetwork network_;
  LinksRoad road_;
  online_test::OnlineHeapFixture fixture_{48u << 20};
  LinkConsole a_, b_, c_;
  std::vector<LinkConsole*> started_;
  SessionDescriptor hostSession_;
};

TEST(SessionLinksRecord, TheJoinRecordBecomesTheSessionTheLinksStart) {
  PeerRecord record;
  const PeerAddress own = MemberAddress("127.0.0.3");
  const PeerAddress host = MemberAddress("127.0.0.2");
  PeerAddressCopy(&record.targetAddress.address, &own);
  PeerAddressCopy(&record.hostAddress.address, &host);
  record.peerCount = 6;
  for (uint32_t i = 0; i < kSessionIdBytes; ++i) record.id.bytes[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kSessionKeyBytes; ++i) record.key.bytes[i] = uint8_t(0x80 + i);
  const uint8_t identity[] = {1, 2, 3};
  const uint8_t joinData[] = {9, 8};
  PeerRecordSetFirstBlock(&record, identity, sizeof identity);
  PeerRecordSetSecondBlock(&record, joinData, sizeof joinData);
  SessionParams p;
  SessionParamsFromJoinRecord(&record, &p);
  EXPECT_TRUE(PeerAddressEquals(&p.localAddress, &own));
  EXPECT_TRUE(PeerAddressEquals(&p.hostAddress, &host));
  EXPECT_EQ(p.isHost, 0u);
  EXPECT_EQ(p.slotCount, 6u);
  EXPECT_EQ(std::memcmp(p.sessionId, record.id.bytes, kSessionIdBytes), 0);
  EXPECT_EQ(std::memcmp(p.sessionKey, record.key.bytes, kSessionKeyBytes), 0);
  EXPECT_EQ(std::vector<uint8_t>(p.memberBlob, p.memberBlob + p.memberBlobLength),
            std::vector<uint8_t>(identity, identity + 3));
  EXPECT_EQ(std::vector<uint8_t>(p.requestBlob, p.requestBlob + p.requestBlobLength),
            std::vector<uint8_t>(joinData, joinData + 2));
  // The console's own address as the session's: it hosts, whatever the port.
  PeerAddressCopy(&record.hostAddress.address, &own);
  record.hostAddress.address.port = 2000;
  SessionParamsFromJoinRecord(&record, &p);
  EXPECT_EQ(p.isHost, 1u);
}

TEST_F(SessionLinksTest, TheHostsStartRunsOnTheLinksAndItHearsItselfReady) {
  Host();
  a_.Enter();
  const MembershipManager* membership = GetMembershipManager();
  // The session runs on the membership manager's links, not the loopback.
  EXPECT_EQ(membership->links.count, 4u);
  EXPECT_EQ(membership->session.isHost, 1u);
  EXPECT_EQ(membership->session.slotCount, 4u);
  EXPECT_EQ(membership->members[0].link, nullptr);
  EXPECT_EQ(membership->joined, 1u);
  EXPECT_EQ(GetPeerKeysLocalKey(), 0u);
  EXPECT_EQ(GetPeerKeysAnnouncedKey(), 0u);
  EXPECT_EQ(GetSessionPeerManager()->localIsHost, 1u);
  EXPECT_EQ(a_.Ready(), std::vector<uint32_t>{0});
  // The host's own start asks its game nothing.
  EXPECT_TRUE(a_.library.game.joinData.empty());
}

TEST_F(SessionLinksTest, ThreeConsolesHoldOneSessionAndEveryoneHearsEveryMember) {
  Host();
  const std::vector<uint8_t> dataB = {0xB0, 0x0B}, dataC = {0xC1, 0xE0, 0x01};
  ASSERT_TRUE(JoinA(b_, dataB));
  ASSERT_EQ(b_.State(), kSessionActive);
  ASSERT_TRUE(JoinA(c_, dataC));
  ASSERT_EQ(c_.State(), kSessionActive);
  ASSERT_TRUE(RunUntil([&] { return a_.Ready().size() == 3 && b_.Ready().size() == 3; }));
  // The host's game judged each join with the joiner's own data.
  EXPECT_EQ(a_.library.game.joinData, (std::vector<std::vector<uint8_t>>{dataB, dataC}));
  const std::vector<uint32_t> all{0, 1, 2};
  EXPECT_EQ(a_.Ready(), all);
  EXPECT_EQ(b_.Ready(), all);
  EXPECT_EQ(c_.Ready(), all);
  const std::vector<std::pair<uint32_t, uint32_t>> table{{0, 1}, {1, 1}, {2, 1}};
  EXPECT_EQ(a_.Members(), table);
  EXPECT_EQ(b_.Members(), table);
  EXPECT_EQ(c_.Members(), table);
  c_.Enter();
  EXPECT_EQ(GetPeerKeysLocalKey(), 2u);
  EXPECT_EQ(GetPeerKeysAnnouncedKey(), 0u);
  EXPECT_EQ(GetSessionPeerManager()->localIsHost, 0u);
  // C's session is the host's description: A's address, id and key.
  const SessionDescriptor& joined = GetUserManager()->sessionInfo;
  EXPECT_EQ(PeerAddressEquals(&joined.address.address, &a_.address), 1u);
  EXPECT_EQ(std::memcmp(joined.sessionId.bytes, hostSession_.sessionId.bytes, kSessionIdBytes), 0);
  EXPECT_EQ(std::memcmp(joined.sessionKey.bytes, hostSession_.sessionKey.bytes, kSessionKeyBytes), 0);
  EXPECT_EQ(GetUserManager()->sessionValid, 1u);
}

TEST_F(SessionLinksTest, GameMessagesTravelBetweenTheMembers) {
  Host();
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_TRUE(JoinA(c_, {}));
  std::vector<uint8_t> longMessage(2500);
  for (size_t i = 0; i < longMessage.size(); ++i) longMessage[i] = uint8_t(i * 7);
  a_.Enter();
  ASSERT_EQ(a_.library.root->ApiSessionPeersA(77, longMessage.data(), uint32_t(longMessage.size()), 1), 1u);
  const uint8_t shortMessage[] = {5, 6, 7};
  c_.Enter();
  ASSERT_EQ(c_.library.root->ApiSessionPeersB(1, 78, shortMessage, sizeof shortMessage, 1), 1u);
  ASSERT_TRUE(
      RunUntil([&] { return b_.library.game.messages.size() == 2 && c_.library.game.messages.size() == 1; }));
  const auto& atC = c_.library.game.messages[0];
  EXPECT_EQ(atC.sender, 0u);
  EXPECT_EQ(atC.type, 77u);
  EXPECT_EQ(atC.data, longMessage);
  // B has A's long message and C's short one, each once, from its sender.
  std::vector<std::pair<uint32_t, uint32_t>> atB;
  for (const auto& m : b_.library.game.messages) atB.push_back({m.sender, m.type});
  std::sort(atB.begin(), atB.end());
  EXPECT_EQ(atB, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 77}, {2, 78}}));
  for (const auto& m : b_.library.game.messages) {
    if (m.type == 78) {
      EXPECT_EQ(m.data, std::vector<uint8_t>(shortMessage, shortMessage + 3));
    }
  }
  // The send to all members hands the sender its own copy too.
  ASSERT_TRUE(RunUntil([&] { return a_.library.game.messages.size() == 1; }));
  EXPECT_EQ(a_.library.game.messages[0].sender, 0u);
  EXPECT_EQ(a_.library.game.messages[0].type, 77u);
  EXPECT_EQ(a_.library.game.messages[0].data, longMessage);
}

TEST_F(SessionLinksTest, AMemberThatLeavesIsReportedAndJoinsAgain) {
  Host();
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_TRUE(JoinA(c_, {}));
  b_.Enter();
  SessionPeersLeave(GetSessionPeerManager());
  ASSERT_TRUE(RunUntil([&] { return b_.State() == kSessionIdle && a_.Members().size() == 2; }));
  ASSERT_TRUE(RunUntil([&] { return c_.Members().size() == 2; }));
  const std::pair<uint32_t, uint32_t> bGone{1, 0x20000002};
  EXPECT_NE(std::find(a_.library.errors.errors.begin(), a_.library.errors.errors.end(), bGone),
            a_.library.errors.errors.end());
  EXPECT_NE(std::find(c_.library.errors.errors.begin(), c_.library.errors.errors.end(), bGone),
            c_.library.errors.errors.end());
  b_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->resultCode, 0u);
  // The next join starts a new session on the links and takes the free slot.
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_EQ(b_.State(), kSessionActive);
  b_.Enter();
  EXPECT_EQ(GetPeerKeysLocalKey(), 1u);
  EXPECT_EQ(b_.Members(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(SessionLinksTest, AJoinTheHostsGameRefusesEndsAsAFailure) {
  Host();
  a_.library.game.refuseJoins = true;
  ASSERT_EQ(AskA(b_, {1}), 1u);
  ASSERT_TRUE(RunUntil([&] { return b_.State() != kSessionJoining; }));
  EXPECT_GE(b_.State(), kSessionEnded);
  b_.Enter();
  // The game named no reason: the join ends as the host's refusal.
  EXPECT_EQ(GetSessionPeerManager()->resultCode, kJoinRefusedWithoutReason);
  EXPECT_EQ(a_.Members(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}}));
  EXPECT_EQ(a_.Ready(), std::vector<uint32_t>{0});
  // Once the refused session is closed, the console may ask again.
  ASSERT_TRUE(RunUntil([&] { return b_.State() == kSessionIdle; }));
  a_.library.game.refuseJoins = false;
  ASSERT_TRUE(JoinA(b_, {2}));
  EXPECT_EQ(a_.Members(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 1}}));
}

TEST_F(SessionLinksTest, ThreeMembersSynchroniseTheLowestAcknowledgingKeyLeads) {
  Host();
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_TRUE(JoinA(c_, {}));
  LinkConsole* consoles[3] = {&a_, &b_, &c_};
  SessionInfoBuffer buffers[3];
  std::optional<MemberSyncRequest> requests[3];
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    buffers[i].wordsGJ[2] = 3;  // every member answers, the own console too
    requests[i].emplace(&buffers[i]);
    requests[i]->taskService = GetUserManager()->sessionServices;
  }
  // Each steps its request in its own frame; the messages travel the links.
  const bool reached = RunUntil([&] {
    bool all = true;
    for (int i = 0; i < 3; ++i) {
      consoles[i]->Enter();
      requests[i]->RequestStep();
      all = all && requests[i]->syncStep >= MemberSyncStep::kStartSessionTask;
    }
    return all;
  });
  std::vector<std::vector<uint32_t>> acked(3);
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    for (uint32_t k = 0; k < requests[i]->ackedKeys.count; ++k)
      acked[i].push_back(requests[i]->ackedKeys.data[k]);
    std::sort(acked[i].begin(), acked[i].end());
  }
  EXPECT_TRUE(reached);
  // Every member heard every member's announcement, its own included.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(acked[i], (std::vector<uint32_t>{0, 1, 2})) << i;
  a_.Enter();
  EXPECT_EQ(requests[0]->isLeader, 1u);
  // The leader heard the same mask (every key) from every member.
  ASSERT_EQ(requests[0]->reportedMasks.count, 3u);
  for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(requests[0]->reportedMasks.data[k], 7u);
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    EXPECT_EQ(requests[i]->isLeader, i == 0 ? 1u : 0u) << i;
    EXPECT_EQ(requests[i]->goReceived, 1u) << i;
    EXPECT_EQ(requests[i]->syncStep, MemberSyncStep::kStartSessionTask) << i;
    EXPECT_EQ(requests[i]->status, 0u) << i;
    requests[i].reset();
  }
}

TEST_F(SessionLinksTest, ThreeMembersWithNobodyInPlayUndoTheStartAndCloseTheExchange) {
  Host();
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_TRUE(JoinA(c_, {}));
  online_test::ScriptedTasks tasks;
  for (const uint32_t kind : {kMemberSyncStartTask, kMemberSyncUndoTask}) SetScriptedBareReply(kind, kind);
  LinkConsole* consoles[3] = {&a_, &b_, &c_};
  SessionInfoBuffer buffers[3];
  std::optional<MemberSyncRequest> requests[3];
  uint32_t phases[3] = {};
  std::vector<MemberSyncStep> walks[3];
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    GetUserManager()->sessionState = 1;
    buffers[i].wordsGJ[2] = 3;
    buffers[i].wordB = 0;  // mode 2: every member joins, none of them in play
    buffers[i].wordC = 1;
    requests[i].emplace(&buffers[i]);
    requests[i]->taskService = GetUserManager()->sessionServices;
  }
  // The game put no member in play: after the start task and the
  // confirmation every console undoes its start and closes the exchange.
  const bool ended = StepUntilAllEnded(consoles, requests, phases, [&](int i) {
    if (walks[i].empty() || walks[i].back() != requests[i]->syncStep)
      walks[i].push_back(requests[i]->syncStep);
  });
  EXPECT_TRUE(ended);
  using S = MemberSyncStep;
  const std::vector<MemberSyncStep> undo{S::kConfirmMembers,
                                         S::kStartUndoTask,
                                         S::kWaitUndoTask,
                                         S::kUndone,
                                         S::kClosing,
                                         S::kSendClosingCode,
                                         S::kClosingPeerFlags,
                                         S::kChooseClosingExchange,
                                         S::kSendClosingMessage,
                                         S::kFinish};
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    SCOPED_TRACE(i);
    // Each ran the start task, then the undo task, then the closing steps.
    EXPECT_TRUE(std::search(walks[i].begin(), walks[i].end(), undo.begin(), undo.end()) != walks[i].end())
        << ::testing::PrintToString(walks[i]);
    EXPECT_EQ(phases[i], kRequestStateEnded);
    EXPECT_EQ(requests[i]->status, kRequestManagerGone);
    EXPECT_EQ(TestUserFlagBit(GetUserManager(), kSyncFlagStartTask), 0u);  // undone
    // Every member's closing code reached this console.
    for (uint32_t key = 0; key < 3; ++key)
      EXPECT_EQ(GetSessionPeerManager()->readyFlags[key], kSyncClosingCode);
    requests[i].reset();
  }
}

TEST_F(SessionLinksTest, TheHostHandsTheSessionToAMemberWhileItIsStillThere) {
  Host();
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_TRUE(JoinA(c_, {}));
  online_test::ScriptedTasks tasks;
  for (const uint32_t kind :
       {kSessionHandoverAnnounceTask, kSessionHandoverLookupTask, kSessionHandoverDescriptionTask}) {
    TaskScript script;
    script.busyPolls = 1;
    script.reply = [](TaskMessage*) { return 1u; };
    SetScriptedTaskOutcome(kind, script);
  }
  LinkConsole* consoles[3] = {&a_, &b_, &c_};
  JoinParams params[3];
  std::optional<SessionHandoverRequest> requests[3];
  uint32_t phases[3] = {};
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    // B (key 1) takes over; the host announces the hand-over.
    params[i].userIndex = 0;
    params[i].word = i == 0 ? 1u : 0u;
    params[i].peer = 1;
    params[i].localPeer = GetPeerKeysLocalKey();
    ASSERT_EQ(SessionDescriptorAssign(&params[i].session, &GetUserManager()->sessionInfo), 1u);
    requests[i].emplace(&params[i]);
    requests[i]->taskService = GetUserManager()->sessionServices;
  }
  const bool ended = StepUntilAllEnded(consoles, requests, phases);
  EXPECT_TRUE(ended);
  for (int i = 0; i < 3; ++i) {
    consoles[i]->Enter();
    SCOPED_TRACE(i);
    EXPECT_EQ(phases[i], kRequestStateSucceeded);
    EXPECT_EQ(requests[i]->status, 0u);
    // B is the host on every console, and the old host is still a member.
    EXPECT_EQ(GetPeerKeysAnnouncedKey(), 1u);
    EXPECT_EQ(consoles[i]->Members(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 1}, {2, 1}}));
    requests[i].reset();
    EXPECT_EQ(GetMembershipManager()->handoverKey, -1);  // the request named it while it ran
  }
}

TEST_F(SessionLinksTest, AHostThatLeavesIsReportedAsTheHostsLossOnEveryMember) {
  Host();
  ASSERT_TRUE(JoinA(b_, {}));
  ASSERT_TRUE(JoinA(c_, {}));
  a_.Enter();
  SessionPeersLeave(GetSessionPeerManager());
  const std::pair<uint32_t, uint32_t> hostGone{0, 0x2000000B};
  auto heard = [&](LinkConsole& who) {
    const auto& errors = who.library.errors.errors;
    return std::find(errors.begin(), errors.end(), hostGone) != errors.end();
  };
  ASSERT_TRUE(RunUntil([&] { return heard(b_) && heard(c_); }));
  ASSERT_TRUE(RunUntil([&] { return a_.State() == kSessionIdle; }));
  a_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->resultCode, 0u);
}

}  // namespace
