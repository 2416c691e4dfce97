// Voice chat: the roster (one local member, remotes unique, unknown ids
// muted), the signals a new member gets and their answers, the mute and
// voice-state messages from peers (an empty one ignored), the mute list and
// the game's mute announced, captured voice sent in batches of 840 bytes for
// three updates in a row, muted members' data dropped, received voice fed
// to the engine with a back-off after a refusal, talkers registered from
// the session's member list and unregistered when voice is switched off,
// the engine host's checks, and the hub owning the manager.
#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/voice_chat_manager.h"
#include "online/services/voice_engine_host.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xvoice.h"

namespace {

// One message as the game's handler received it. The bytes are copied, so a test can compare them
// after the call that passed them has returned.
struct SentMessage {
  uint64_t to;
  uint32_t kind;
  std::vector<uint8_t> bytes;
  uint32_t flagA, flagB;
};

// Plays the game's part: it answers 1 to questions and records what the manager sends to peers.
// While refuse is set, a send returns 0 and is not recorded, so sent holds accepted messages only.
class PeerRecorder : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return 1;
  }
  uint32_t SendToPeer(uint32_t, const Id64* target, uint32_t kind, const uint8_t* bytes, uint32_t length,
                      uint32_t flagA, uint32_t flagB, uint32_t) override {
    if (refuse) return 0;
    sent.push_back({target->value, kind, std::vector<uint8_t>(bytes, bytes + length), flagA, flagB});
    return 1;
  }
  // Returns copies in sending order, so index 0 is the earliest message of that kind since sent
  // was last cleared.
  std::vector<SentMessage> Of(uint32_t kind) const {
    std::vector<SentMessage> out;
    for (const auto& m : sent)
      if (m.kind == kind) out.push_back(m);
    return out;
  }
  std::vector<SentMessage> sent;
  bool refuse = false;
};

constexpr uint64_t kLocalId = 0x0009000000000001ull;
constexpr uint64_t kPeerA = 0x0009000000000A0Aull;
constexpr uint64_t kPeerB = 0x0009000000000B0Bull;

// Starts each test with a reset voice platform, new session services and the recorder as the
// game's handler. The destructor body destroys the services while peers_ and the heap still exist,
// then checks that no voice engine outlived them.
class VoiceChatTest : public ::testing::Test {
 protected:
  VoiceChatTest() {
    zorn::xapi::ResetVoiceForTests();
    CreateSessionServices();
    voice_ = GetVoiceChatManager();
    task_test::SwapGameHandler(&peers_);
    GetMemberRegistry()->switchA = 1;
    GetMemberRegistry()->switchB = 1;
  }
  ~VoiceChatTest() override {
    DestroySessionServices();
    EXPECT_EQ(zorn::xapi::LiveVoiceEngines(), 0);
    zorn::xapi::ResetVoiceForTests();
  }
  // Voice started, the local member and the peers registered through the
  // session's member list, the manager running.
  void Running(std::initializer_list<uint64_t> peers) {
    // A failed ASSERT in here leaves only this helper, not the test that called it, so later
    // failures in the same test may follow from this one.
    ASSERT_EQ(voice_->StartVoice(1, 4, 1, 0, 5), 1u);
    MemberListEvent list;
    MemberRecord me;
    me.local = 1;
    me.userIndex = 0;
    me.userId = Id64(kLocalId);
    ArrayPushBack(&list.members, me);
    for (uint64_t p : peers) {
      MemberRecord peer;
      peer.userIndex = kMemberRecordRemote;
      peer.userId = Id64(p);
      ArrayPushBack(&list.members, peer);
    }
    // The members go through the hub as they would in a session, so the manager's handling of the
    // list is exercised in every test that calls Running.
    GetNotificationHub()->DeliverEvent(&list);
    voice_->Update();  // 1 -> 2
    ASSERT_EQ(voice_->state, kVoiceRunning);
  }
  void Peer(uint64_t from, uint32_t kind, std::vector<uint8_t> bytes) {
    // An empty message is passed as a null pointer with length 0, because data() of an empty
    // vector need not be null.
    PeerMessageEvent event(kind, Id64(from), bytes.empty() ? nullptr : bytes.data(), uint32_t(bytes.size()));
    GetNotificationHub()->DeliverEvent(&event);
  }
  // Both directions open for a peer: our mute list clear, its mute lifted.
  void Unmute(uint64_t peer) {
    // The update comes first because a new member starts out muted on our side as well. It sends
    // the pending signals and checks the mute list; the message with byte 0 then lifts the peer's
    // own mute.
    voice_->Update();
    Peer(peer, kVoiceKindMute, {0});
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  VoiceChatManager* voice_ = nullptr;
  PeerRecorder peers_;
};

TEST_F(VoiceChatTest, TheRosterKeepsOneLocalMemberAndUniqueRemotes) {
  ASSERT_NE(voice_, nullptr);
  // The first argument tells remote (0) from local (1). A remote id is accepted once, and a second
  // local member is refused even with another index and id.
  EXPECT_EQ(voice_->AddMember(0, 0, Id64(kPeerA)), 1u);
  EXPECT_EQ(voice_->AddMember(0, 0, Id64(kPeerA)), 0u);
  EXPECT_EQ(voice_->remotes.count, 1u);
  EXPECT_EQ(voice_->AddMember(1, 0, Id64(kLocalId)), 1u);
  EXPECT_EQ(voice_->AddMember(1, 1, Id64(kLocalId + 1)), 0u);
  EXPECT_EQ(voice_->state, kVoiceLocalAdded);
  for (uint32_t which : {0u, 1u, 2u}) EXPECT_EQ(voice_->IsMuted(Id64(kPeerB), which), 1u);
  // A new member is muted both ways until the answers arrive.
  EXPECT_EQ(voice_->IsMuted(Id64(kPeerA), 2), 1u);
  EXPECT_EQ(voice_->GetHasVoice(Id64(kPeerB)), 0u);
  // Setting something on an unknown id fails and returns 0; it does not add the id to the roster.
  EXPECT_EQ(voice_->SetHasVoice(Id64(kPeerB), 1), 0u);
  EXPECT_EQ(voice_->SetMutedByGame(Id64(kPeerB), 1), 0u);
}

TEST_F(VoiceChatTest, ANewMemberIsAskedForBothStatesAndAnswersGoBack) {
  // With a headset present, our own state is sent as "on", which is why kVoiceStateOn appears in
  // the signals below.
  zorn::xapi::SetVoiceHeadset(0, true);
  Running({kPeerA});
  EXPECT_TRUE(peers_.sent.empty());  // the first update only starts
  voice_->Update();
  const auto states = peers_.Of(kVoiceKindState);
  ASSERT_GE(states.size(), 1u);
  EXPECT_EQ(states[0].to, kPeerA);
  // One byte carries both a question and our own state, so a single message asks the peer and
  // informs it. The mute signal works the same way, and it says we mute the peer because a new
  // member starts that way.
  EXPECT_EQ(states[0].bytes, (std::vector<uint8_t>{kVoiceAskState | kVoiceStateOn}));
  EXPECT_EQ(states[0].flagA, 1u);
  const auto mutes = peers_.Of(kVoiceKindMute);
  ASSERT_GE(mutes.size(), 1u);
  EXPECT_EQ(mutes[0].bytes, (std::vector<uint8_t>{kVoiceAskMute | kVoiceMutesYou}));
  peers_.sent.clear();
  // The peer asks back; its answers are sent once.
  Peer(kPeerA, kVoiceKindState, {kVoiceAskState | kVoiceStateOn});
  // The byte lacks kVoiceMutesYou, so besides asking, it tells us that the peer does not mute us,
  // and the mute ends.
  Peer(kPeerA, kVoiceKindMute, {kVoiceAskMute});
  EXPECT_EQ(voice_->GetHasVoice(Id64(kPeerA)), 1u);
  EXPECT_EQ(voice_->IsMuted(Id64(kPeerA), 2), 0u);
  voice_->Update();
  // The second update would repeat the answer if it were still pending; exactly one state message
  // shows that it was cleared once sent.
  voice_->Update();
  ASSERT_EQ(peers_.Of(kVoiceKindState).size(), 1u);
  EXPECT_EQ(peers_.Of(kVoiceKindState)[0].bytes, (std::vector<uint8_t>{kVoiceAnswerState | kVoiceStateOn}));
  EXPECT_EQ(peers_.Of(kVoiceKindMute)[0].bytes[0] & kVoiceAnswerMute, kVoiceAnswerMute);
}

TEST_F(VoiceChatTest, AFailedSignalIsSentAgainAndEmptyControlMessagesAreIgnored) {
  Running({kPeerA});
  peers_.refuse = true;
  voice_->Update();
  // A refused send leaves its bit in pending, so the next update tries again. The bits are cleared
  // only when the send is accepted, after which pending is 0.
  EXPECT_EQ(voice_->remotes.data[0].pending & kVoiceAskState, kVoiceAskState);
  peers_.refuse = false;
  voice_->Update();
  EXPECT_EQ(voice_->remotes.data[0].pending, 0u);
  // Kinds 4 and 6 without their byte change nothing.
  Peer(kPeerA, kVoiceKindState, {});
  Peer(kPeerA, kVoiceKindMute, {});
  EXPECT_EQ(voice_->IsMuted(Id64(kPeerA), 2), 1u);
  PeerMessageEvent unknown(kVoiceKindState, Id64(kPeerB), nullptr, 0);
  // Called directly and not through the Peer helper, because the result is what matters here: a
  // sender that is not in the roster gives 0.
  EXPECT_EQ(voice_->HandlePeerMessage(&unknown), 0u);
}

TEST_F(VoiceChatTest, TheMuteListAndTheGamesMuteAreAnnounced) {
  Running({kPeerA});
  zorn::xapi::SetMuteListed(2, kPeerA, true);
  // Changes to the mute list are noticed during Update, so each change below needs one update
  // before its effect can be checked.
  voice_->Update();
  EXPECT_EQ(voice_->remotes.data[0].mutedByLocalUser, 1u);
  zorn::xapi::SetMuteListed(2, kPeerA, false);
  // Forgets the signals sent so far, so that the single message counted next can only come from
  // the cleared mute.
  peers_.sent.clear();
  voice_->Update();
  // Cleared: announced once with byte 0.
  auto mutes = peers_.Of(kVoiceKindMute);
  ASSERT_EQ(mutes.size(), 1u);
  EXPECT_EQ(mutes[0].bytes, (std::vector<uint8_t>{0}));
  peers_.sent.clear();
  EXPECT_EQ(voice_->SetMutedByGame(Id64(kPeerA), 1), 1u);
  voice_->Update();
  mutes = peers_.Of(kVoiceKindMute);
  ASSERT_EQ(mutes.size(), 1u);
  // The game's mute is announced with the same byte as any other mute, so the peer cannot tell
  // where it came from.
  EXPECT_EQ(mutes[0].bytes, (std::vector<uint8_t>{kVoiceMutesYou}));
  EXPECT_EQ(voice_->IsMuted(Id64(kPeerA), 1), 1u);
}

TEST_F(VoiceChatTest, CapturedVoiceGoesOutInBatchesForThreeUpdatesInARow) {
  Running({kPeerA});
  Unmute(kPeerA);
  peers_.sent.clear();
  // One byte below the batch size of 840, so nothing may go out yet. The single byte queued next
  // completes the batch, and its 8 must come last, after the 839 sevens.
  zorn::xapi::QueueLocalVoice(0, std::vector<uint8_t>(839, 7));
  voice_->Update();
  EXPECT_TRUE(peers_.Of(kVoiceKindData).empty());  // 839 bytes wait
  zorn::xapi::QueueLocalVoice(0, std::vector<uint8_t>(1, 8));
  voice_->Update();
  auto data = peers_.Of(kVoiceKindData);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].bytes.size(), 840u);
  EXPECT_EQ(data[0].bytes.back(), 8u);
  // Voice data goes out with flagA 0, while the state signals use 1.
  EXPECT_EQ(data[0].flagA, 0u);
  // Data every update: sends in three updates, a pause, then again.
  peers_.sent.clear();
  std::vector<int> sentIn;
  for (int i = 0; i < 5; ++i) {
    zorn::xapi::QueueLocalVoice(0, std::vector<uint8_t>(900, uint8_t(i)));
    const size_t before = peers_.Of(kVoiceKindData).size();
    voice_->Update();
    sentIn.push_back(int(peers_.Of(kVoiceKindData).size() - before));
  }
  // The batch sent just before the loop counts as the first of three. Two more sends follow, the
  // third pass pauses, and then sending starts again, which gives 1, 1, 0, 1, 1.
  EXPECT_EQ(sentIn, (std::vector<int>{1, 1, 0, 1, 1}));
}

TEST_F(VoiceChatTest, DataForAMutedMemberIsDroppedAndTheirVoiceIsNotPlayed) {
  Running({kPeerA});
  Unmute(kPeerA);
  zorn::xapi::QueueLocalVoice(0, std::vector<uint8_t>(500, 1));
  voice_->Update();
  // 500 bytes are fewer than a batch, so they wait in the member's outgoing buffer, where the mute
  // must find and discard them.
  EXPECT_EQ(voice_->remotes.data[0].outgoing.length, 500u);
  voice_->SetMutedByGame(Id64(kPeerA), 1);
  peers_.sent.clear();
  voice_->Update();
  EXPECT_EQ(voice_->remotes.data[0].outgoing.length, 0u);
  EXPECT_TRUE(peers_.Of(kVoiceKindData).empty());
  Peer(kPeerA, kVoiceKindData, {1, 2, 3});
  // The mute works in both directions: data that still arrives from the peer is not handed to the
  // engine.
  voice_->Update();
  EXPECT_TRUE(zorn::xapi::SubmittedVoice().empty());
}

TEST_F(VoiceChatTest, ReceivedVoiceIsPlayedAndARefusalBacksOff) {
  Running({kPeerA});
  Unmute(kPeerA);
  Peer(kPeerA, kVoiceKindData, {1, 2, 3});
  Peer(kPeerA, kVoiceKindData, {});  // nothing to queue
  voice_->Update();
  auto played = zorn::xapi::SubmittedVoice();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].first, kPeerA);
  EXPECT_EQ(played[0].second, (std::vector<uint8_t>{1, 2, 3}));
  zorn::xapi::SetVoiceSubmitRefused(true);
  Peer(kPeerA, kVoiceKindData, {4});
  Peer(kPeerA, kVoiceKindData, {5});
  voice_->Update();
  EXPECT_EQ(voice_->feedBusy, 1u);
  // Refused packets are dropped, not kept for another try. Both 4 and 5 are gone from the queue,
  // and feedBusy marks the start of the back-off.
  EXPECT_EQ(voice_->incoming.count, 0u);
  zorn::xapi::SetVoiceSubmitRefused(false);
  // During the back-off one packet goes per update, oldest first.
  Peer(kPeerA, kVoiceKindData, {6});
  Peer(kPeerA, kVoiceKindData, {7});
  voice_->Update();
  ASSERT_EQ(voice_->incoming.count, 1u);
  // Packet 6 was taken first, so 7 is the one still waiting.
  EXPECT_EQ(QueueFront(&voice_->incoming)->bytes[0], 7u);
  // One millisecond past the back-off time, after which an update feeds the queue normally and
  // clears feedBusy.
  fixture_.Advance(uint32_t(kVoiceFeedBackoffSeconds * 1000) + 1);
  voice_->Update();
  played = zorn::xapi::SubmittedVoice();
  EXPECT_EQ(played.back().second, (std::vector<uint8_t>{7}));
  EXPECT_EQ(voice_->feedBusy, 0u);
}

TEST_F(VoiceChatTest, TalkersComeFromTheMemberListAndGoWhenVoiceIsOff) {
  Running({kPeerA, kPeerB});
  EXPECT_EQ(zorn::xapi::RegisteredRemoteTalkers(), (std::vector<uint64_t>{kPeerA, kPeerB}));
  EXPECT_EQ(zorn::xapi::RegisteredLocalTalkers(), (std::vector<DWORD>{0}));
  EXPECT_EQ(voice_->localRegistered, 1u);
  // One record for the local member and one for each of the two peers.
  EXPECT_EQ(voice_->records.count, 3u);
  peers_.sent.clear();
  // Switching voice off removes the talkers from the engine but keeps the records. Switching it on
  // again can therefore register everyone without a new member list.
  EXPECT_EQ(voice_->SetLocalFlag(0), 1u);
  // Each remote heard "no voice" first.
  const auto states = peers_.Of(kVoiceKindState);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].bytes, (std::vector<uint8_t>{0}));
  EXPECT_TRUE(zorn::xapi::RegisteredRemoteTalkers().empty());
  EXPECT_TRUE(zorn::xapi::RegisteredLocalTalkers().empty());
  EXPECT_EQ(voice_->localFlag, 0u);
  EXPECT_EQ(voice_->records.count, 3u);  // the descriptions stay
  EXPECT_EQ(voice_->SetLocalFlag(1), 1u);
  EXPECT_EQ(zorn::xapi::RegisteredRemoteTalkers().size(), 2u);
  EXPECT_EQ(voice_->remotes.count, 2u);
  // A member who leaves is unregistered and forgotten.
  MemberListEvent left;
  MemberRecord b;
  // A record with left set removes its member: the talker, the record and the roster entry all go,
  // while the other peer is untouched.
  b.left = 1;
  b.userId = Id64(kPeerB);
  ArrayPushBack(&left.members, b);
  GetNotificationHub()->DeliverEvent(&left);
  EXPECT_EQ(zorn::xapi::RegisteredRemoteTalkers(), (std::vector<uint64_t>{kPeerA}));
  EXPECT_EQ(voice_->records.count, 2u);
  EXPECT_EQ(voice_->FindMember(Id64(kPeerB)), nullptr);
}

TEST_F(VoiceChatTest, NoTalkerIsAddedWhileVoiceIsNotAllowed) {
  // Voice is started first, so that the refusal below comes from the permission and not from a
  // missing engine.
  ASSERT_EQ(voice_->StartVoice(1, 4, 1, 0, 5), 1u);
  voice_->SetVoiceAllowed(0);
  MemberRecord desc;
  desc.userId = Id64(kPeerA);
  EXPECT_EQ(voice_->ApplyTalker(desc), 0u);
  EXPECT_TRUE(zorn::xapi::RegisteredRemoteTalkers().empty());
  desc.left = 1;
  EXPECT_EQ(voice_->ApplyTalker(desc), 0u);  // not known
}

TEST_F(VoiceChatTest, StopVoiceReleasesTheEngineAndEmptiesEverything) {
  Running({kPeerA});
  Peer(kPeerA, kVoiceKindMute, {0});
  voice_->StopVoice();
  EXPECT_EQ(GetVoiceEngineHost(), nullptr);
  EXPECT_EQ(zorn::xapi::LiveVoiceEngines(), 0);
  EXPECT_EQ(voice_->state, kVoiceIdle);
  EXPECT_EQ(voice_->remotes.count, 0u);
  EXPECT_EQ(voice_->records.count, 0u);
  EXPECT_EQ(voice_->local.inUse, 0u);
  // StopVoice also puts both switches back to 1, so a game that had turned either off must do so
  // again after the next start.
  EXPECT_EQ(voice_->voiceAllowed, 1u);
  EXPECT_EQ(voice_->localFlag, 1u);
  // Update may still be called after StopVoice; without an engine host it does nothing.
  voice_->Update();  // no host: nothing
  EXPECT_EQ(voice_->IsMemberTalking(Id64(kLocalId)), 0u);
}

TEST_F(VoiceChatTest, TheEngineHostChecksItsArguments) {
  // The host is used directly, without the manager, so this test must also release and destroy it
  // itself.
  VoiceEngineHost* host = CreateVoiceEngineHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(GetVoiceEngineHost(), host);
  EXPECT_EQ(host->engineState, INVALID_HANDLE_VALUE);
  EXPECT_EQ(host->engineWordB, 1u);
  EXPECT_EQ(VoiceEngineSetProcessor(host, 1), 0u);  // no worker yet
  ASSERT_EQ(VoiceEngineStart(host, 1, 4, 3, 0, 5), 1u);
  EXPECT_EQ(host->engineWordA, 3u);
  // A refused processor number leaves the one given at the start, 3, in effect.
  EXPECT_EQ(VoiceEngineSetProcessor(host, 6), 0u);
  EXPECT_EQ(host->engineWordA, 3u);
  zorn::xapi::SetVoiceHeadset(3, true);
  EXPECT_EQ(VoiceLocalAvailable(host, 3), 1u);
  // Local users are numbered 0 to 3, so 4 is out of range.
  EXPECT_EQ(VoiceLocalAvailable(host, 4), 0u);
  EXPECT_EQ(VoiceRemoteQuery(host, 0), 0u);
  uint32_t size = 10;
  uint8_t buffer[10];
  EXPECT_EQ(ReadLocalVoice(host, 1, buffer, &size), 1u);
  EXPECT_EQ(size, 0u);  // nothing ready
  zorn::xapi::QueueLocalVoice(1, std::vector<uint8_t>(60, 1));
  // The size is the room on the way in and the bytes read on the way out, so it has to be set
  // again before each read. Of the 60 bytes, 42 are drained here and 18 remain, enough to fill the
  // 10 asked for next.
  EXPECT_EQ(ReadLocalVoice(host, 1, nullptr, &size), 1u);  // drains 42
  size = 10;
  EXPECT_EQ(ReadLocalVoice(host, 1, buffer, &size), 1u);
  EXPECT_EQ(size, 10u);
  VoiceTalkerRequest request;
  request.requested[0] = 1;
  request.users[0] = 4;
  // The call as a whole succeeds; user 4 cannot be registered, which is reported by clearing that
  // entry's requested flag.
  EXPECT_EQ(VoiceEngineRegisterLocal(host, &request), 1u);
  EXPECT_EQ(request.requested[0], 0u);
  VoiceUserTable table;
  table.flags[0] = 1;
  table.ids[1] = kPeerA;  // not flagged
  // An id without its flag asks for the talker to be unregistered. Here that fails, and the
  // failure neither sets the flag nor changes the result of the call.
  EXPECT_EQ(ApplyVoiceUserTable(host, &table), 1u);
  EXPECT_EQ(table.flags[0], 0u);
  EXPECT_EQ(table.flags[1], 0u);  // not registered: the unregister failed
  uint32_t answer = 9;
  EXPECT_EQ(VoiceMuteListQuery(host, 0, 0, &answer), 0u);
  // A query for id 0 fails and leaves the caller's answer untouched, so answer may be read only
  // after a result of 1.
  EXPECT_EQ(answer, 9u);
  ReleaseVoiceEngine(host);
  EXPECT_EQ(VoiceLocalAvailable(host, 3), 0u);
  DestroyVoiceEngineHost();
  // Destroying the host a second time, when there is none, is allowed.
  DestroyVoiceEngineHost();
  EXPECT_EQ(GetVoiceEngineHost(), nullptr);
}

TEST_F(VoiceChatTest, TheHubOwnsTheManager) {
  NotificationHub* hub = GetNotificationHub();
  EXPECT_EQ(hub->HasListener(voice_), 1u);
  // From here on voice_ points at a destroyed manager and must not be used. The services are
  // created again so that the fixture's destructor has a set to take down.
  DestroySessionServices();
  EXPECT_EQ(GetVoiceChatManager(), nullptr);
  CreateSessionServices();
}

}  // namespace
