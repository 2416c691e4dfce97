// The hub's game handler stand-in: the facade attaches it and registers it
// with the notification manager's data host; consent questions are answered
// yes; the peer tasks' messages travel between two library instances over
// the session transport's loopback, arrive as type-1 hub events, and a
// peer's ask is answered, so the peer broadcast and handshake tasks
// complete.
#include "online/frontend/game_handler_standin.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/service/notification_manager.h"
#include "online/services/hub_events.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/tasks/peer_broadcast_task.h"
#include "online/tasks/peer_handshake_task.h"
#include "online/tests/online_session_support.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xvoice.h"

namespace {

using online_test::kAliceXuid;
using online_test::kBobXuid;
using online_test::LibraryInstance;

// Keeps the peer messages the hub delivers.
class PeerEventListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* e) override {
    const auto* m = dynamic_cast<const PeerMessageEvent*>(e);
    if (m == nullptr) return;
    heard.push_back({m->type, m->code, m->sender.value,
                     std::vector<uint8_t>(m->data, m->data + (m->data != nullptr ? m->length : 0))});
  }
  struct Heard {
    uint32_t type;
    uint32_t kind;
    uint64_t sender;
    std::vector<uint8_t> bytes;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
};

TEST(GameHandlerStandinTest, TheFacadeAttachesItAndConsentIsYes) {
  online_test::OnlineHeapFixture fixture{2u << 20};
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  NotificationHub* hub = GetNotificationHub();
  ASSERT_NE(sessionServices->gameHandler, nullptr);
  EXPECT_EQ(hub->handler, sessionServices->gameHandler);
  EXPECT_EQ(hub->AskGameHandler(kGameConsentKindA, nullptr, 0, 1, 1, 0), 1u);
  EXPECT_EQ(hub->AskGameHandler(kGameConsentKindB, nullptr, 0, 1, 1, 0), 1u);
  // Without the notification manager nothing reaches a peer.
  const uint8_t bytes[2] = {1, 2};
  const Id64 target(kBobXuid);
  EXPECT_EQ(hub->AskGameHandler(kPeerBroadcastMessageKind, bytes, 2, 1, 1, 0), 0u);
  EXPECT_EQ(hub->SendPeerMessage(&target, kHandshakeAsk, nullptr, 0, 1, 1, 0), 0u);
  DestroySessionServices();
}

TEST(GameHandlerStandinTest, OnlyItsOwnDataWordBecomesAHubEvent) {
  online_test::OnlineHeapFixture fixture{2u << 20};
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  PeerEventListener listener;
  ASSERT_EQ(GetNotificationHub()->AddListener(&listener), 1u);
  GameHandlerStandin* standin = sessionServices->gameHandler;
  const Id64 sender(kAliceXuid);
  const uint8_t block[3] = {7, 8, 9};
  EXPECT_EQ(standin->OnPeerData(11, &sender, 22, block, 3), 0u);  // the game's data
  EXPECT_EQ(standin->OnPeerData(kGameHandlerDataWord, nullptr, 5, block, 3), 0u);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(standin->OnPeerData(kGameHandlerDataWord, &sender, 5, block, 3), 1u);
  EXPECT_EQ(standin->OnPeerData(kGameHandlerDataWord, &sender, 6, nullptr, 4), 1u);
  EXPECT_EQ(listener.heard,
            (std::vector<PeerEventListener::Heard>{{1, 5, kAliceXuid, {7, 8, 9}}, {1, 6, kAliceXuid, {}}}));
  GetNotificationHub()->RemoveListener(&listener);
  DestroySessionServices();
}

TEST(GameHandlerStandinTest, APeersNoticeReachesTheHub) {
  online_test::OnlineHeapFixture fixture{2u << 20};
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  MemberRegistry* registry = GetMemberRegistry();
  const Id64 sender(kAliceXuid);
  registry->AddMember(1, sender, 0);
  // Kind 9: the member's index joins the pending list, once.
  EXPECT_EQ(sessionServices->gameHandler->OnPeerData(kGameHandlerDataWord, &sender, 9, nullptr, 0), 1u);
  EXPECT_EQ(sessionServices->gameHandler->OnPeerData(kGameHandlerDataWord, &sender, 9, nullptr, 0), 1u);
  EXPECT_EQ(registry->ValueCount(), 1u);
  // Kind 3 has the hub owe a status, kind 1 no broadcast (it is answered).
  sessionServices->gameHandler->OnPeerData(kGameHandlerDataWord, &sender, 3, nullptr, 0);
  sessionServices->gameHandler->OnPeerData(kGameHandlerDataWord, &sender, 1, nullptr, 0);
  EXPECT_EQ(GetNotificationHub()->statusQueued, 1u);
  EXPECT_EQ(GetNotificationHub()->retryPending, 0u);
  DestroySessionServices();
}

class StandinTwoConsoles : public online_test::TwoConsoleSuite {
 protected:
  // The listeners go before the consoles stop, so they leave the hubs first.
  ~StandinTwoConsoles() override {
    b_.Enter();
    if (NotificationHub* hub = GetNotificationHub()) hub->RemoveListener(&bHeard_);
    a_.Enter();
    if (NotificationHub* hub = GetNotificationHub()) hub->RemoveListener(&aHeard_);
  }

  // A hosts a session, B joins it; both active.
  void Connect() {
    ASSERT_NO_FATAL_FAILURE(online_test::HostSession(a_, &hostSession_, 4));
    ASSERT_NO_FATAL_FAILURE(online_test::JoinHostedSession(a_, b_, {}));
    b_.Enter();
    ASSERT_EQ(GetNotificationHub()->AddListener(&bHeard_), 1u);
    a_.Enter();
    ASSERT_EQ(GetNotificationHub()->AddListener(&aHeard_), 1u);
  }

  // Runs frames until A's task is complete; its result code.
  uint32_t RunOnA(TaskHandle* t, uint32_t kind, int frames = 20, uint32_t frameMs = 0) {
    for (int i = 0; i < frames; ++i) {
      a_.Enter();
      if (GetTaskTable()->IsTaskComplete(*t)) break;
      fixture_.Advance(frameMs);
      Frames(1);
    }
    a_.Enter();
    EXPECT_EQ(GetTaskTable()->IsTaskComplete(*t), 1u);
    task_test::KindRecord out(kind);
    GetTaskTable()->TakeResults(t, &out);
    return t->words[kTicketValue];
  }

  PeerEventListener aHeard_;
  PeerEventListener bHeard_;
};

TEST_F(StandinTwoConsoles, TheHandshakeCompletesWithThePeersAnswer) {
  Connect();
  a_.Enter();
  PeerHandshakeMessage params;
  params.user.value = kBobXuid;
  TaskHandle t = GetTaskTable()->StartTask(kPeerHandshakeTaskKind, &params, 5.0f);
  ASSERT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(RunOnA(&t, kPeerHandshakeTaskKind), 0u);
  Frames(2);  // the confirmation travels
  // B heard the ask and the confirmation from A; A heard B's answer.
  EXPECT_EQ(bHeard_.heard, (std::vector<PeerEventListener::Heard>{{1, kHandshakeAsk, kAliceXuid, {}},
                                                                  {1, kHandshakeConfirm, kAliceXuid, {}}}));
  EXPECT_EQ(aHeard_.heard, (std::vector<PeerEventListener::Heard>{{1, kHandshakeAnswer, kBobXuid, {}}}));
  // None of it reached the game's own data listeners.
  EXPECT_TRUE(a_.data.calls.empty());
  EXPECT_TRUE(b_.data.calls.empty());
}

TEST_F(StandinTwoConsoles, TheBroadcastReachesThePeerWithBothIds) {
  Connect();
  a_.Enter();
  PeerBroadcastMessage params;
  params.localUser.value = kAliceXuid;
  params.peerUser.value = kBobXuid;
  TaggedBuffer expected(2);
  params.localUser.Write(&expected);
  params.peerUser.Write(&expected);
  const std::vector<uint8_t> bytes(expected.data, expected.data + expected.size);
  TaskHandle t = GetTaskTable()->StartTask(kPeerBroadcastTaskKind, &params, 5.0f);
  EXPECT_EQ(RunOnA(&t, kPeerBroadcastTaskKind), 0u);
  Frames(2);
  EXPECT_EQ(bHeard_.heard,
            (std::vector<PeerEventListener::Heard>{{1, kPeerBroadcastMessageKind, kAliceXuid, bytes}}));
  EXPECT_TRUE(aHeard_.heard.empty());
}

// The session start's notices: each console's answer stays yes, and each
// notice reaches the other console's hub as the sender's: 9 puts the
// sender's roster index on the pending list its final member wait counts,
// 8 clears the sender's mark.
TEST_F(StandinTwoConsoles, TheStartNoticesReachTheOtherConsolesRoster) {
  Connect();
  b_.Enter();
  MemberRegistry* bRoster = GetMemberRegistry();
  bRoster->AddMember(1, Id64(kBobXuid), 0);
  bRoster->AddMember(1, Id64(kAliceXuid), 0);
  const uint32_t alice = bRoster->IndexOfMember(Id64(kAliceXuid));
  bRoster->SetMemberState(alice, 1);
  a_.Enter();
  EXPECT_EQ(GetNotificationHub()->AskGameHandler(kGameConsentKindA, nullptr, 0, 1, 1, 0), 1u);
  Frames(2);
  b_.Enter();
  EXPECT_EQ(bRoster->GetMemberState(alice), 0u);
  EXPECT_EQ(bRoster->ValueCount(), 0u);
  a_.Enter();
  EXPECT_EQ(GetNotificationHub()->AskGameHandler(kGameConsentKindB, nullptr, 0, 1, 1, 0), 1u);
  Frames(2);
  b_.Enter();
  ASSERT_EQ(bRoster->ValueCount(), 1u);
  uint32_t pending = 99;
  ASSERT_EQ(bRoster->GetValueAt(0, &pending), 1u);
  EXPECT_EQ(pending, alice);
  // The consent notices are the hub's, not the game's data.
  EXPECT_TRUE(b_.data.calls.empty());
}

TEST_F(StandinTwoConsoles, AHandshakeWithAnUnknownPeerIsNeverSent) {
  Connect();
  a_.Enter();
  PeerHandshakeMessage params;
  params.user.value = 0x0009000000000FFFull;  // in no session
  TaskHandle t = GetTaskTable()->StartTask(kPeerHandshakeTaskKind, &params, 1.0f);
  EXPECT_EQ(RunOnA(&t, kPeerHandshakeTaskKind, 20, 300), kTaskResultTimedOut);
  EXPECT_TRUE(bHeard_.heard.empty());
}

// Voice chat between the two consoles over the stand-in: each console's
// voice chat manager runs with its own member and the other's, the state
// and mute signals cross, and the voice one captures is played on the
// other with its sender's id.
TEST_F(StandinTwoConsoles, VoiceCrossesBetweenTheConsoles) {
  zorn::xapi::ResetVoiceForTests();
  Connect();
  zorn::xapi::SetVoiceHeadset(0, true);
  for (LibraryInstance* side : {&a_, &b_}) {
    side->Enter();
    VoiceChatManager* voice = GetVoiceChatManager();
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(voice->StartVoice(1, 4, 1, 0, 5), 1u);
    MemberListEvent list;
    MemberRecord me, other;
    me.local = 1;
    me.userId = Id64(side == &a_ ? kAliceXuid : kBobXuid);
    other.userIndex = kMemberRecordRemote;
    other.userId = Id64(side == &a_ ? kBobXuid : kAliceXuid);
    ArrayPushBack(&list.members, me);
    ArrayPushBack(&list.members, other);
    GetNotificationHub()->DeliverEvent(&list);
  }
  Frames(6);
  b_.Enter();
  VoiceChatManager* bVoice = GetVoiceChatManager();
  const Id64 alice(kAliceXuid);
  EXPECT_EQ(bVoice->GetHasVoice(alice), 1u);  // A's state arrived
  EXPECT_EQ(bVoice->IsMuted(alice, 0), 0u);   // neither side mutes the other
  a_.Enter();
  EXPECT_EQ(GetVoiceChatManager()->IsMuted(Id64(kBobXuid), 0), 0u);
  // A captures a batch; B plays it as A's.
  zorn::xapi::QueueLocalVoice(0, std::vector<uint8_t>(900, 0x5A));
  a_.Frame();
  Frames(3);
  const auto played = zorn::xapi::SubmittedVoice();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].first, kAliceXuid);
  EXPECT_EQ(played[0].second, std::vector<uint8_t>(900, 0x5A));
  for (LibraryInstance* side : {&a_, &b_}) {
    side->Enter();
    GetVoiceChatManager()->StopVoice();
  }
  EXPECT_EQ(zorn::xapi::LiveVoiceEngines(), 0);
  zorn::xapi::ResetVoiceForTests();
}

}  // namespace
