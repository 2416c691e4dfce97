// The lockstep peer-session manager over real sockets and one console at
// a time: two consoles over UDP, a session's leave, late join, switches,
// pacing and limits, the message handlers and the intake.
#include <unistd.h>

#include "online/lockstep/udp_peer_connection.h"
#include "online/tests/lockstep_fixture.h"
#include "tools/fixtures/peer_process.h"

namespace {

// Two consoles over real UDP on 127.0.0.2 and 127.0.0.3, one port base.
struct UdpConsole {
  UdpConsole(uint8_t id, const char* ip, const char* remoteIp, uint16_t portBase) : id(id) {
    IN_ADDR local, remote;
    ParseInAddr(ip, &local);
    ParseInAddr(remoteIp, &remote);
    bound = socket.Open(local, uint16_t(portBase + id));
    connection = std::make_unique<UdpPeerConnection>(&socket, remote, uint16_t(portBase + (id ^ 1)));
    d08 = OnlineNew<ServiceManagerD08>(5);
    block.resize(ServiceD08BufferBytes(2, 0));
    d08->proposedDelay = kLockstepDefaultProposedDelay;
    d08->advanceCallback = lockstep_test::OnAdvanced;
    d08->stallCallback = lockstep_test::OnStalled;
  }
  ~UdpConsole() {
    OnlineDelete(d08, 1);
    connection.reset();
  }
  void Frame() {
    lockstep_test::gCurrent = id;
    int32_t result = 0;
    ServiceD08Update(d08, &result);
    ServiceD08SendPhase(d08);
  }
  State Now() const { return {d08->lockstepState, d08->subState}; }
  uint8_t id;
  bool bound = false;
  UdpPeerSocket socket;
  std::unique_ptr<UdpPeerConnection> connection;
  ServiceManagerD08* d08;
  std::vector<uint8_t> block;
};

TEST(LockstepUdp, TwoConsolesPlayThenOneIsKilled) {
  online_test::OnlineHeapFixture fixture;
  for (auto& c : gCounts) c = {};
  // Ports of a base held by this test (other tests bind loopback ports beside it).
  const peer_process::HeldPortBase held = peer_process::TakeSuitePortBase();
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  const uint16_t portBase = uint16_t(held.base() + peer_process::kSuiteConsolePort);
  UdpConsole a(0, "127.0.0.2", "127.0.0.3", portBase);
  UdpConsole b(1, "127.0.0.3", "127.0.0.2", portBase);
  if (!a.bound || !b.bound) GTEST_SKIP() << "127.0.0.2/.3 cannot be bound here";
  for (UdpConsole* c : {&a, &b}) {
    ASSERT_EQ(ServiceD08Configure(c->d08, 2, 0, 1, c->block.data(), uint32_t(c->block.size())), 1u);
    PeerConnection* list[1] = {c->connection.get()};
    ASSERT_EQ(ServiceD08Start(c->d08, list, 1, c->id), 1u);
  }
  auto frames = [&](int n, bool bothSides = true) {
    for (int i = 0; i < n; ++i) {
      fixture.Advance(16);
      a.Frame();
      if (bothSides) b.Frame();
      usleep(200);
    }
  };
  for (int i = 0; i < 800 && !(a.Now() == State(5, 0) && b.Now() == State(5, 0)); ++i) frames(1);
  ASSERT_EQ(a.Now(), State(5, 0));
  ASSERT_EQ(b.Now(), State(5, 0));
  EXPECT_EQ(a.d08->inputDelay, b.d08->inputDelay);
  ASSERT_EQ(ServiceD08Restart(a.d08), 1u);
  ASSERT_EQ(ServiceD08Restart(b.d08), 1u);
  for (int i = 0; i < 100 && !(a.Now() == State(7, 0) && b.Now() == State(7, 0)); ++i) frames(1);
  ASSERT_EQ(a.Now(), State(7, 0));
  frames(60);
  EXPECT_GT(gCounts[0].advances, 20);
  EXPECT_LE(std::abs(gCounts[0].advances - gCounts[1].advances), int(a.d08->sendPeriod) + 1);
  // Console 1 stops answering: console 0 stalls and the session fails with
  // the time-out error, then stops in order without it.
  int i = 0;
  for (; i < 2000 && a.d08->lockstepState != kLockstepFailed; ++i) {
    fixture.Advance(100);
    a.Frame();
  }
  ASSERT_EQ(a.d08->lockstepState, kLockstepFailed);
  EXPECT_EQ(a.d08->errorCode, kLockstepTimeoutError);
  ASSERT_EQ(ServiceD08BeginStop(a.d08), 1u);
  for (int k = 0; k < 10 && a.Now() != State(7, 0); ++k) {
    fixture.Advance(16);
    a.Frame();
  }
  EXPECT_EQ(a.Now(), State(7, 0));
  EXPECT_TRUE(SessionPeerIsDeparted(ServiceD08FindPeer(a.d08, 1)));
}

}  // namespace

namespace {

// Edge cases of the operations on one console, driven directly.
class LockstepOne : public ::testing::Test {
 protected:
  LockstepOne() {
    d08 = OnlineNew<ServiceManagerD08>(5);
    block.resize(ServiceD08BufferBytes(2, 1));
    EXPECT_EQ(ServiceD08Configure(d08, 2, 1, 1, block.data(), uint32_t(block.size())), 1u);
    EXPECT_EQ(ServiceD08Start(d08, nullptr, 0, 0), 1u);
    own = ServiceD08FindPeer(d08, 0);
  }
  ~LockstepOne() override { OnlineDelete(d08, 1); }
  void Running() {
    d08->lockstepState = kLockstepRunning;
    d08->subState = 0;
  }
  // The control kinds queued in the outgoing datagram, in order.
  std::vector<uint32_t> QueuedKinds() const {
    std::vector<uint32_t> kinds;
    const uint8_t* p = d08->outgoingQueue.Base();
    for (uint32_t at = 8; at + 2 <= d08->outgoingQueue.Used(); at += p[at + 1]) {
      if (p[at + 1] == 0) break;
      kinds.push_back(p[at] == kMessageControl ? LoadBE32(p + at + 4) : 100u + p[at]);
    }
    return kinds;
  }
  online_test::OnlineHeapFixture fixture;
  ServiceManagerD08* d08;
  SessionPeer* own;
  std::vector<uint8_t> block;
};

TEST_F(LockstepOne, LeaveSendsOnlyFromActiveStates) {
  struct Case {
    int32_t state;
    int32_t expectSub;
    bool message;
  };
  for (const Case& c : {Case{kLockstepFailed, 10, false}, Case{kLockstepConfigured, 10, false},
                        Case{kLockstepStarting, 10, false}, Case{kLockstepRunning, 8, true},
                        Case{kLockstepAgreed, 8, true}}) {
    d08->outgoingQueue.Clear();
    d08->lockstepState = c.state;
    d08->subState = 0;
    ASSERT_EQ(ServiceD08Leave(d08), 1u) << c.state;
    EXPECT_EQ(d08->lockstepState, kLockstepLeaving);
    EXPECT_EQ(d08->subState, c.expectSub);
    EXPECT_EQ(QueuedKinds() == std::vector<uint32_t>{6}, c.message) << c.state;
  }
  for (int32_t s : {kLockstepAnnouncing, kLockstepAgreeing, kLockstepLeaving}) {
    d08->lockstepState = s;
    EXPECT_EQ(ServiceD08Leave(d08), 0u);
  }
  d08->lockstepState = kLockstepLeaving;
  ServiceD08AdvanceLeaving(d08);
  EXPECT_EQ(d08->lockstepState, kLockstepLeft);
}

TEST_F(LockstepOne, LateJoinTargetWrapsIntoTheHighHalf) {
  SessionPeerSetFlag(own, kPeerFlagParticipant, 0);
  Running();
  d08->inputFrame[0] = 0x7FFE;
  d08->inputFrame[1] = 4;
  d08->inputDelay = 4;
  ASSERT_EQ(ServiceD08LateJoin(d08), 1u);
  EXPECT_EQ(own->joinLow, 2);
  EXPECT_EQ(own->joinHigh, 5);
  EXPECT_EQ(own->peerState, kPeerJoining);
  EXPECT_EQ(d08->subState, 12);
}

TEST_F(LockstepOne, SwitchesAndGameDataFollowTheirRules) {
  Running();
  ASSERT_EQ(ServiceD08SetSwitch(d08, 3, 1), 1u);
  EXPECT_EQ(ServiceD08SetSwitch(d08, 3, 1), 0u);
  EXPECT_EQ(d08->pendingSwitchFrames[3], int32_t(d08->inputFrame[0]));
  EXPECT_EQ(ServiceD08SetSwitch(d08, 32, 1), 0u);
  // Game data on channel 200 by a participant: one record of 26 bytes.
  const uint8_t ten[10] = {};
  ASSERT_EQ(ServiceD08SendGameData(d08, 200, ten, 10), 10u);
  const uint32_t r = d08->gameDataStore.Find(200, 0);
  ASSERT_NE(r, d08->gameDataStore.End());
  EXPECT_EQ(d08->gameDataStore.Length(r), 26);
  EXPECT_EQ(ServiceD08SendGameData(d08, 255, ten, 10), 0u);
  // An observer: the switch is sent without a pending frame; channel 50 is
  // refused.
  SessionPeerSetFlag(own, kPeerFlagParticipant, 0);
  ASSERT_EQ(ServiceD08SetSwitch(d08, 4, 1), 1u);
  EXPECT_EQ(d08->pendingSwitchFrames[4], -1);
  EXPECT_EQ(ServiceD08SendGameData(d08, 50, ten, 10), 0u);
  EXPECT_EQ(ServiceD08CanSendGameData(d08, 50, ten, 10), 0u);
  // The send phase refuses while this frame was sent.
  d08->sentThisFrame = 1;
  EXPECT_EQ(ServiceD08SendPhase(d08), 0u);
}

TEST_F(LockstepOne, ReadGameDataCopiesWhatFitsAndMarksTheRecordRead) {
  const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  struct Case {
    uint8_t capacity;
    uint32_t copied;
    uint8_t flagAfter;  // the record's incomplete flag
  };
  // Less room: a truncated copy; the same room: all of it, flag kept; more
  // room: all of it, flag cleared.
  for (const Case& c : {Case{4, 4, 1}, Case{6, 6, 1}, Case{8, 6, 0}}) {
    SCOPED_TRACE(int(c.capacity));
    d08->deliveredStore.Clear();
    ASSERT_EQ(d08->deliveredStore.Write(50, 1, data, 6, 1), 6u);
    uint8_t out[8] = {};
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(ServiceD08ReadGameData(d08, 50, 1, out, c.capacity), c.copied);
    EXPECT_EQ(std::vector<uint8_t>(out, out + c.copied), std::vector<uint8_t>(data, data + c.copied));
    EXPECT_EQ(out[c.copied], 0xEE);  // nothing past the copy
    const uint32_t r = d08->deliveredStore.Find(50, 1);
    ASSERT_NE(r, d08->deliveredStore.End());
    EXPECT_EQ(d08->deliveredStore.State(r), kGameRecordRead);
    EXPECT_EQ(d08->deliveredStore.Flag(r), c.flagAfter);
    EXPECT_EQ(ServiceD08ReadGameData(d08, 50, 1, out, 8), 0u);  // read already
  }
  EXPECT_EQ(ServiceD08ReadGameData(d08, 51, 1, nullptr, 8), 0u);  // nothing there
}

TEST_F(LockstepOne, SendPeriodPacesTheFlushesOfTheRunningSession) {
  Running();
  d08->sendPeriod = 3;
  std::vector<int> flushed;
  for (uint16_t f = 0; f < 9; ++f) {
    d08->frameCounter = f;
    if (ServiceD08IsSendFrame(d08)) flushed.push_back(f);
  }
  EXPECT_EQ(flushed, (std::vector<int>{0, 3, 6}));
  d08->subState = 0;
  d08->flushOnlyWhenPending = 1;
  d08->outgoingPending = 0;
  d08->frameCounter = 3;
  EXPECT_EQ(ServiceD08IsSendFrame(d08), 0u);
}

TEST_F(LockstepOne, TimeoutAndKeepAliveLimits) {
  // peerTimeLimit 0 stops the timer outside state 2.
  d08->lockstepState = kLockstepAgreed;
  d08->peerTimeLimit = 0;
  TimerStart(&d08->sessionTimer);
  ServiceD08CheckTimeout(d08);
  EXPECT_FALSE(d08->sessionTimer.running);
  // In state 2 the start limit applies: at the limit the session fails.
  d08->lockstepState = kLockstepAnnouncing;
  d08->startTimeLimit = 1000;
  TimerStart(&d08->sessionTimer);
  fixture.Advance(999);
  ServiceD08CheckTimeout(d08);
  EXPECT_EQ(d08->lockstepState, kLockstepAnnouncing);
  fixture.Advance(1);
  ServiceD08CheckTimeout(d08);
  EXPECT_EQ(d08->lockstepState, kLockstepFailed);
  EXPECT_EQ(d08->errorCode, kLockstepTimeoutError);
  // The stop report carries the last simulated frame, 0 - 1 as 16 bits.
  d08->simFrame[0] = 0;
  d08->simFrame[1] = 2;
  d08->outgoingQueue.Clear();
  ASSERT_EQ(ServiceD08BeginStop(d08), 1u);
  const uint8_t* m = d08->outgoingQueue.Base() + 8;
  EXPECT_EQ(LoadBE32(m + 4), 11u);
  EXPECT_EQ(LoadBE16(m + 8), 0xFFFF);
  EXPECT_EQ(LoadBE16(m + 10), 2);
  EXPECT_EQ(d08->subState, 11);
  EXPECT_EQ(ServiceD08BeginStop(d08), 0u);  // only from the failed state
}

}  // namespace

namespace {

// The control handlers called directly, for a message from console 1 (a
// participant on the one connection).
class LockstepHandlers : public ::testing::Test {
 protected:
  LockstepHandlers() {
    d08 = OnlineNew<ServiceManagerD08>(5);
    block.resize(ServiceD08BufferBytes(2, 1));
    EXPECT_EQ(ServiceD08Configure(d08, 2, 1, 1, block.data(), uint32_t(block.size())), 1u);
    PeerConnection* list[1] = {&link};
    EXPECT_EQ(ServiceD08Start(d08, list, 1, 0), 1u);
    sender = ServiceD08AddPeer(d08, 1, &link);
    d08->lockstepState = kLockstepRunning;
    d08->subState = 0;
    StoreBE16(holder + 6, 1);  // payload length 0, sender 1
    StoreLE32(holder + 8, 0);  // connection 0
  }
  ~LockstepHandlers() override { OnlineDelete(d08, 1); }
  int32_t Handle(const std::vector<uint8_t>& m) {
    return ServiceD08DispatchControl(d08, holder, m.data(), int32_t(m.size()));
  }
  void SetSim(uint32_t count) {
    d08->simFrame[0] = uint16_t(count % 32768);
    d08->simFrame[1] = uint16_t(count / 32768);
  }
  online_test::OnlineHeapFixture fixture;
  lockstep_test::LoopConnection link;
  ServiceManagerD08* d08;
  SessionPeer* sender;
  uint8_t holder[12] = {};
  std::vector<uint8_t> block;
};

TEST_F(LockstepHandlers, DelayRisesOnlyOnceTheLeadIsBuilt) {
  d08->inputDelay = 4;
  d08->frameLead = 4;
  d08->simFrame[0] = 10;
  d08->inputFrame[0] = 14;
  EXPECT_EQ(Handle(fixtures::PeerDelay(6)), 12);
  EXPECT_EQ(d08->inputDelay, 6);
  EXPECT_TRUE(sender->flags & kPeerFlagDelay);
  EXPECT_EQ(d08->frameLead, 4);
  d08->frameLead = 3;
  d08->inputDelay = 4;
  EXPECT_EQ(Handle(fixtures::PeerDelay(9)), 12);
  EXPECT_EQ(d08->inputDelay, 4);
}

TEST_F(LockstepHandlers, LeaveIsKeptUntilItsFrame) {
  SetSim(998);
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), -12);
  SetSim(999);
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), -12);
  SetSim(1000);
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), 12);
  EXPECT_EQ(sender->peerState, kPeerLeaving);
  EXPECT_FALSE(SessionPeerIsParticipant(sender));
  d08->subState = 11;
  SessionPeerSetFlag(sender, kPeerFlagParticipant, 1);
  sender->peerState = kPeerPlaying;
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), -12);
}

TEST_F(LockstepHandlers, ParticipantSwitchWaitsForItsFrame) {
  d08->simFrame[0] = 4;
  EXPECT_EQ(Handle(fixtures::PeerSwitch(2, 1, 5, 1)), -20);
  EXPECT_EQ(SessionPeerTestSwitch(sender, 2), 0u);
  d08->simFrame[0] = 5;
  EXPECT_EQ(Handle(fixtures::PeerSwitch(2, 1, 5, 1)), 20);
  EXPECT_EQ(SessionPeerTestSwitch(sender, 2), 1u);
}

TEST_F(LockstepHandlers, JoinRequestIsAnsweredWithTheLaterFrame) {
  d08->inputFrame[0] = 50;
  d08->outgoingQueue.Clear();
  EXPECT_EQ(Handle(fixtures::PeerJoinRequest(40, 0, 1, 1)), 20);
  const uint8_t* m = d08->outgoingQueue.Base() + 8;
  ASSERT_EQ(LoadBE32(m + 4), 15u);
  EXPECT_EQ(LoadBE16(m + 8), 50);
  EXPECT_EQ(m[12], 1);
  EXPECT_EQ(sender->peerState, kPeerJoining);
  EXPECT_EQ(sender->joinLow, 50);
}

TEST_F(LockstepHandlers, FinishOutsideItsSubStatesOnlyMarksTheSender) {
  d08->subState = 3;
  d08->outgoingQueue.Clear();
  EXPECT_EQ(Handle(fixtures::PeerControl(4, 8)), 8);
  EXPECT_EQ(sender->peerState, kPeerFinishing);
  EXPECT_TRUE(sender->flags & kPeerFlagFinished);
  EXPECT_EQ(d08->outgoingQueue.Used(), 8u);  // no kind-5 answer
  d08->subState = 0;
  EXPECT_EQ(Handle(fixtures::PeerControl(4, 8)), 8);
  EXPECT_EQ(d08->subState, 6);
  EXPECT_EQ(LoadBE32(d08->outgoingQueue.Base() + 8 + 4), 5u);
}

TEST_F(LockstepHandlers, GameDataAtANonRelayWaitsThenIsDroppedByTheWatermark) {
  // Console 1's data for frame 7. With console 0 an observer and console 2 a
  // participant, console 2 is the relay for console 1's messages.
  SessionPeerSetFlag(ServiceD08FindPeer(d08, 0), kPeerFlagParticipant, 0);
  SessionPeer* third = ServiceD08AddPeer(d08, 2, nullptr);
  SessionPeerSetFlag(third, kPeerFlagParticipant, 1);
  SetSim(5);
  const std::vector<uint8_t> m = fixtures::PeerGameData(200, 1, 7, {1, 2, 3});
  EXPECT_EQ(Handle(m), -19);  // a frame not yet simulated
  SetSim(8);
  EXPECT_EQ(Handle(m), -19);  // not the relay: kept
  d08->lastDeliveredFrame[1] = 7;
  EXPECT_EQ(Handle(m), 19);  // the watermark reached: dropped
}

}  // namespace

namespace {

// The intake over records written into the incoming queue.
class LockstepIntake : public LockstepHandlers {
 protected:
  void Put(const std::vector<std::vector<uint8_t>>& messages) {
    const std::vector<uint8_t> d = fixtures::WritePeerDatagram(kLockstepRecordMarker, 1, messages);
    ASSERT_EQ(IncomingQueueWriteEntry(&d08->incomingQueue, 0, d.data(), d.data() + 8, uint32_t(d.size() - 8)),
              1u);
  }
};

TEST_F(LockstepIntake, DeferredMessagesStayInTheirRecordInOrder) {
  d08->simFrame[0] = 4;
  // The second message (a switch for frame 5) is kept; the others consumed.
  Put({fixtures::PeerControl(10, 12), fixtures::PeerSwitch(2, 1, 5, 1), fixtures::PeerInputNone(0x8005)});
  ServiceD08Intake(d08);
  ASSERT_EQ(d08->incomingQueue.Used(), 12u + 20u);
  const uint8_t* h = d08->incomingQueue.Address(4);
  EXPECT_EQ(LoadBE16(h + 6), (20 << 5) | 1);
  EXPECT_EQ(LoadBE16(h), 26);
  EXPECT_EQ(LoadBE32(d08->incomingQueue.Address(12) + 4), 13u);
  EXPECT_EQ(sender->lastFrame, 0x8005);
  // A fully consumed datagram in front of a partly deferred one: the
  // remainder moves to the start of the queue.
  d08->incomingQueue.Clear();
  Put({fixtures::PeerControl(10, 12)});
  Put({fixtures::PeerInputData(4, 50, {}), fixtures::PeerSwitch(3, 1, 5, 1)});
  ServiceD08Intake(d08);
  ASSERT_EQ(d08->incomingQueue.Used(), 12u + 20u);
  EXPECT_EQ(LoadBE32(d08->incomingQueue.Address(12) + 8), 3u);
  // The size-5 input was stored without data.
  bool found = false;
  for (uint32_t r = d08->ReceivedStore.First(); r != kNoRecord; r = d08->ReceivedStore.Next(r))
    found = found || (d08->ReceivedStore.MessageSize(r) == 5 && d08->ReceivedStore.Message(r)[0] == 5);
  EXPECT_TRUE(found);
  // An empty queue: nothing happens.
  d08->incomingQueue.Clear();
  EXPECT_EQ(ServiceD08Intake(d08), 1u);
  EXPECT_EQ(d08->incomingQueue.Used(), 0u);
}

TEST_F(LockstepIntake, RawDatagramsAndUnknownConnections) {
  static std::vector<uint8_t> senders;
  senders.clear();
  d08->rawDataCallback = [](uint8_t s, const uint8_t*, uint32_t) { senders.push_back(s); };
  std::vector<uint8_t> d =
      fixtures::WritePeerDatagram(kLockstepRecordMarker, 1, {fixtures::PeerControl(10, 12)});
  d[1] ^= 1;  // first word no longer the length minus 2
  EXPECT_EQ(ServiceD08ReceiveRaw(d08, d.data(), uint32_t(d.size()), &link), d.size());
  lockstep_test::LoopConnection stranger;
  EXPECT_EQ(ServiceD08ReceiveRaw(d08, d.data(), uint32_t(d.size()), &stranger), d.size());
  EXPECT_EQ(senders, (std::vector<uint8_t>{1, 255}));
  d[1] ^= 1;
  EXPECT_EQ(ServiceD08ReceiveRaw(d08, d.data(), uint32_t(d.size()), &link), 0u);  // framed
}

TEST_F(LockstepIntake, DeliveryLeavesUnusedFramesInPlace) {
  const uint8_t none[4] = {kMessageInputNone, 4, 0, 9};
  const uint8_t used[4] = {kMessageUsedNone, 4, 0, 8};
  d08->ReceivedStore.AppendInput(1, none, 4);
  d08->ReceivedStore.AppendInput(1, used, 4);
  d08->ReceivedStore.AppendInput(1, none, 4);
  ServiceD08DeliverReceived(d08);
  uint32_t count = 0;
  for (uint32_t r = d08->ReceivedStore.First(); r != kNoRecord; r = d08->ReceivedStore.Next(r)) {
    EXPECT_EQ(d08->ReceivedStore.Message(r)[0], kMessageInputNone);
    ++count;
  }
  EXPECT_EQ(count, 2u);
}

TEST_F(LockstepHandlers, AnnouncementSlotAndTimingModes) {
  d08->localId = 3;
  d08->lockstepState = kLockstepAnnouncing;
  d08->subState = 9;
  d08->participantCount = 16;  // the announcement never completes here
  std::vector<uint16_t> announced;
  for (uint32_t f = 1; f <= 250; ++f) {
    d08->frameCounter = uint16_t(f);
    d08->outgoingQueue.Clear();
    ServiceD08SessionStep(d08);
    const uint8_t* p = d08->outgoingQueue.Base();
    for (uint32_t at = 8; at + 8 <= d08->outgoingQueue.Used(); at += p[at + 1])
      if (p[at] == kMessageControl && LoadBE32(p + at + 4) == 7) announced.push_back(uint16_t(f));
  }
  EXPECT_EQ(announced, (std::vector<uint16_t>{3, 123, 243}));
  // timingMode 2: the advance only clears the frame's input list.
  d08->localId = 0;
  d08->participantCount = 2;
  d08->lockstepState = kLockstepRunning;
  d08->subState = 0;
  d08->timingMode = 2;
  d08->frameInputList.Append(4);
  const uint16_t sim = d08->simFrame[0];
  ServiceD08AdvanceFrame(d08);
  EXPECT_EQ(d08->frameInputList.count, 0u);
  EXPECT_EQ(d08->simFrame[0], sim);
  EXPECT_EQ(d08->subState, 0);
}

}  // namespace
