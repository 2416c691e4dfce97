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
  // Binds the port base plus the id and sends to the base plus the id with its lowest bit flipped,
  // so ids 0 and 1 address each other: with base 5000, console 0 binds 5000 and sends to 5001. A
  // failed bind is only recorded in bound, which the test has to check before it goes on.
  UdpConsole(uint8_t id, const char* ip, const char* remoteIp, uint16_t portBase) : id(id) {
    IN_ADDR local, remote;
    ParseInAddr(ip, &local);
    ParseInAddr(remoteIp, &remote);
    bound = socket.Open(local, uint16_t(portBase + id));
    connection = std::make_unique<UdpPeerConnection>(&socket, remote, uint16_t(portBase + (id ^ 1)));
    lockstep = OnlineNew<LockstepManager>(5);
    // Sized for two participants and no observers, the same counts the test later passes to
    // LockstepConfigure. The manager works in this storage, so the block must not be resized after
    // that.
    block.resize(LockstepBufferBytes(2, 0));
    lockstep->proposedDelay = kLockstepDefaultProposedDelay;
    lockstep->advanceCallback = lockstep_test::OnAdvanced;
    lockstep->stallCallback = lockstep_test::OnStalled;
  }
  // The manager goes first because it was started with a pointer to the connection, then the
  // connection, which was built on the socket. The socket and the block are members and outlast
  // both.
  ~UdpConsole() {
    OnlineDelete(lockstep, 1);
    connection.reset();
  }
  // Both managers share the same callbacks, so gCurrent has to name this console before the update
  // can invoke them.
  void Frame() {
    lockstep_test::gCurrent = id;
    int32_t result = 0;
    LockstepUpdate(lockstep, &result);
    LockstepSendPhase(lockstep);
  }
  State Now() const { return {lockstep->lockstepState, lockstep->subState}; }
  uint8_t id;
  bool bound = false;
  UdpPeerSocket socket;
  std::unique_ptr<UdpPeerConnection> connection;
  // Owned by this struct and released in the destructor.
  LockstepManager* lockstep;
  std::vector<uint8_t> block;
};

// Runs the whole life of a session over real sockets: agreement, restart, play, loss of one side,
// time-out and an orderly stop. Protocol time comes from the fixture's clock, so the time-out
// needs no real waiting.
TEST(LockstepUdp, TwoConsolesPlayThenOneIsKilled) {
  online_test::OnlineHeapFixture fixture;
  for (auto& c : gCounts) c = {};
  // Ports of a base held by this test (other tests bind loopback ports beside it).
  const peer_process::HeldPortBase held = peer_process::TakeSuitePortBase();
  // A machine without free loopback ports or without these addresses skips the test, since neither
  // says anything about the lockstep code.
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  const uint16_t portBase = uint16_t(held.base() + peer_process::kSuiteConsolePort);
  // Created after the heap fixture, so both consoles are destroyed while it still exists.
  UdpConsole a(0, "127.0.0.2", "127.0.0.3", portBase);
  UdpConsole b(1, "127.0.0.3", "127.0.0.2", portBase);
  if (!a.bound || !b.bound) GTEST_SKIP() << "127.0.0.2/.3 cannot be bound here";
  for (UdpConsole* c : {&a, &b}) {
    ASSERT_EQ(LockstepConfigure(c->lockstep, 2, 0, 1, c->block.data(), uint32_t(c->block.size())), 1u);
    PeerConnection* list[1] = {c->connection.get()};
    ASSERT_EQ(LockstepStart(c->lockstep, list, 1, c->id), 1u);
  }
  // Advance moves only the fixture's clock. The datagrams cross real sockets, so the short sleep
  // gives them real time to arrive before the next frame.
  auto frames = [&](int n, bool bothSides = true) {
    for (int i = 0; i < n; ++i) {
      fixture.Advance(16);
      a.Frame();
      if (bothSides) b.Frame();
      usleep(200);
    }
  };
  // Stops at the first frame on which both consoles are in the state, or after 800 frames. The
  // assertions that follow then show which side did not get there.
  for (int i = 0; i < 800 && !(a.Now() == State(5, 0) && b.Now() == State(5, 0)); ++i) frames(1);
  ASSERT_EQ(a.Now(), State(5, 0));
  ASSERT_EQ(b.Now(), State(5, 0));
  EXPECT_EQ(a.lockstep->inputDelay, b.lockstep->inputDelay);
  ASSERT_EQ(LockstepRestart(a.lockstep), 1u);
  ASSERT_EQ(LockstepRestart(b.lockstep), 1u);
  for (int i = 0; i < 100 && !(a.Now() == State(7, 0) && b.Now() == State(7, 0)); ++i) frames(1);
  ASSERT_EQ(a.Now(), State(7, 0));
  frames(60);
  EXPECT_GT(gCounts[0].advances, 20);
  // The consoles need not be on the same frame when the loop ends. A gap of one send period plus
  // one is accepted, so 4 for a period of 3.
  EXPECT_LE(std::abs(gCounts[0].advances - gCounts[1].advances), int(a.lockstep->sendPeriod) + 1);
  // Console 1 stops answering: console 0 stalls and the session fails with
  // the time-out error, then stops in order without it.
  int i = 0;
  // Only console 0 is stepped, so console 1 neither reads nor sends. Steps of 100 reach the time
  // limit in fewer rounds than the usual 16, and the bound of 2000 ends the loop if the failure
  // never comes.
  for (; i < 2000 && a.lockstep->lockstepState != kLockstepFailed; ++i) {
    fixture.Advance(100);
    a.Frame();
  }
  ASSERT_EQ(a.lockstep->lockstepState, kLockstepFailed);
  EXPECT_EQ(a.lockstep->errorCode, kLockstepTimeoutError);
  ASSERT_EQ(LockstepBeginStop(a.lockstep), 1u);
  for (int k = 0; k < 10 && a.Now() != State(7, 0); ++k) {
    fixture.Advance(16);
    a.Frame();
  }
  EXPECT_EQ(a.Now(), State(7, 0));
  // The lost console can still be found by its id after the stop; it is marked departed, not
  // removed.
  EXPECT_TRUE(SessionPeerIsDeparted(LockstepFindPeer(a.lockstep, 1)));
}

}  // namespace

namespace {

// Edge cases of the operations on one console, driven directly.
class LockstepOne : public ::testing::Test {
 protected:
  // Starts console 0 with no connections at all, so nothing arrives and each test sets the state
  // it needs by hand. The block is sized with the same two participants and one observer that
  // LockstepConfigure receives. EXPECT is used because the fatal ASSERT macros cannot be used in a
  // constructor.
  LockstepOne() {
    lockstep = OnlineNew<LockstepManager>(5);
    block.resize(LockstepBufferBytes(2, 1));
    EXPECT_EQ(LockstepConfigure(lockstep, 2, 1, 1, block.data(), uint32_t(block.size())), 1u);
    EXPECT_EQ(LockstepStart(lockstep, nullptr, 0, 0), 1u);
    own = LockstepFindPeer(lockstep, 0);
  }
  ~LockstepOne() override { OnlineDelete(lockstep, 1); }
  // Writes the state directly, without agreement or restart, so other fields keep the values the
  // start gave them unless the test sets them.
  void Running() {
    lockstep->lockstepState = kLockstepRunning;
    lockstep->subState = 0;
  }
  // The control kinds queued in the outgoing datagram, in order.
  std::vector<uint32_t> QueuedKinds() const {
    // Messages follow an 8-byte datagram header, each with its type in byte 0 and its length in
    // byte 1. A control message yields its big-endian kind from offset 4, and another type yields
    // 100 plus the type, so the two are told apart: type 3 would give 103.
    std::vector<uint32_t> kinds;
    const uint8_t* p = lockstep->outgoingQueue.Base();
    for (uint32_t at = 8; at + 2 <= lockstep->outgoingQueue.Used(); at += p[at + 1]) {
      // A length of zero would keep the walk on the same message forever.
      if (p[at + 1] == 0) break;
      kinds.push_back(p[at] == kMessageControl ? LoadBE32(p + at + 4) : 100u + p[at]);
    }
    return kinds;
  }
  online_test::OnlineHeapFixture fixture;
  LockstepManager* lockstep;
  SessionPeer* own;
  std::vector<uint8_t> block;
};

TEST_F(LockstepOne, LeaveSendsOnlyFromActiveStates) {
  struct Case {
    int32_t state;
    int32_t expectSub;
    bool message;
  };
  // Failed, configured and starting sessions go straight to sub-state 10 without a message.
  // Running and agreed ones queue control kind 6 and go to sub-state 8.
  for (const Case& c : {Case{kLockstepFailed, 10, false}, Case{kLockstepConfigured, 10, false},
                        Case{kLockstepStarting, 10, false}, Case{kLockstepRunning, 8, true},
                        Case{kLockstepAgreed, 8, true}}) {
    lockstep->outgoingQueue.Clear();
    lockstep->lockstepState = c.state;
    lockstep->subState = 0;
    ASSERT_EQ(LockstepLeave(lockstep), 1u) << c.state;
    EXPECT_EQ(lockstep->lockstepState, kLockstepLeaving);
    EXPECT_EQ(lockstep->subState, c.expectSub);
    // The left side is true only if kind 6 is the single message queued, which is why the queue is
    // cleared before each case.
    EXPECT_EQ(QueuedKinds() == std::vector<uint32_t>{6}, c.message) << c.state;
  }
  // Leaving is refused while the session is announcing or agreeing, and a second time while it is
  // already leaving.
  for (int32_t s : {kLockstepAnnouncing, kLockstepAgreeing, kLockstepLeaving}) {
    lockstep->lockstepState = s;
    EXPECT_EQ(LockstepLeave(lockstep), 0u);
  }
  lockstep->lockstepState = kLockstepLeaving;
  LockstepAdvanceLeaving(lockstep);
  EXPECT_EQ(lockstep->lockstepState, kLockstepLeft);
}

// Frame numbers are split into a low half of 15 bits and a high half. Here 0x7FFE plus the delay
// of 4 is 0x8002, so the low half becomes 2 and the carry raises the high half from 4 to 5.
TEST_F(LockstepOne, LateJoinTargetWrapsIntoTheHighHalf) {
  // The console starts with the participant flag set, and a late join is made by one that is not
  // yet playing.
  SessionPeerSetFlag(own, kPeerFlagParticipant, 0);
  Running();
  lockstep->inputFrame[0] = 0x7FFE;
  lockstep->inputFrame[1] = 4;
  lockstep->inputDelay = 4;
  ASSERT_EQ(LockstepLateJoin(lockstep), 1u);
  EXPECT_EQ(own->joinLow, 2);
  EXPECT_EQ(own->joinHigh, 5);
  EXPECT_EQ(own->peerState, kPeerJoining);
  EXPECT_EQ(lockstep->subState, 12);
}

TEST_F(LockstepOne, SwitchesAndGameDataFollowTheirRules) {
  Running();
  ASSERT_EQ(LockstepSetSwitch(lockstep, 3, 1), 1u);
  // Repeating the request while the first is pending answers 0 and leaves the pending frame at the
  // current input frame.
  EXPECT_EQ(LockstepSetSwitch(lockstep, 3, 1), 0u);
  EXPECT_EQ(lockstep->pendingSwitchFrames[3], int32_t(lockstep->inputFrame[0]));
  EXPECT_EQ(LockstepSetSwitch(lockstep, 32, 1), 0u);
  // Game data on channel 200 by a participant: one record of 26 bytes.
  const uint8_t ten[10] = {};
  // The call returns the payload size, 10, while the stored record also counts the 16 bytes in
  // front of it, which gives the 26 checked below.
  ASSERT_EQ(LockstepSendGameData(lockstep, 200, ten, 10), 10u);
  const uint32_t r = lockstep->gameDataStore.Find(200, 0);
  ASSERT_NE(r, lockstep->gameDataStore.End());
  EXPECT_EQ(lockstep->gameDataStore.Length(r), 26);
  EXPECT_EQ(LockstepSendGameData(lockstep, 255, ten, 10), 0u);
  // An observer: the switch is sent without a pending frame; channel 50 is
  // refused.
  SessionPeerSetFlag(own, kPeerFlagParticipant, 0);
  ASSERT_EQ(LockstepSetSwitch(lockstep, 4, 1), 1u);
  EXPECT_EQ(lockstep->pendingSwitchFrames[4], -1);
  EXPECT_EQ(LockstepSendGameData(lockstep, 50, ten, 10), 0u);
  // The query gives the same refusal as the send itself for an observer on channel 50.
  EXPECT_EQ(LockstepCanSendGameData(lockstep, 50, ten, 10), 0u);
  // The send phase refuses while this frame was sent.
  lockstep->sentThisFrame = 1;
  EXPECT_EQ(LockstepSendPhase(lockstep), 0u);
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
    // Reading marks a record as read and a read record is not delivered again, so each case needs
    // a fresh one.
    lockstep->deliveredStore.Clear();
    ASSERT_EQ(lockstep->deliveredStore.Write(50, 1, data, 6, 1), 6u);
    uint8_t out[8] = {};
    // The filler differs from all data bytes, so a write past the copy shows. At most 6 of the 8
    // bytes are copied, which keeps the check of the next byte inside the array.
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(LockstepReadGameData(lockstep, 50, 1, out, c.capacity), c.copied);
    EXPECT_EQ(std::vector<uint8_t>(out, out + c.copied), std::vector<uint8_t>(data, data + c.copied));
    EXPECT_EQ(out[c.copied], 0xEE);  // nothing past the copy
    const uint32_t r = lockstep->deliveredStore.Find(50, 1);
    ASSERT_NE(r, lockstep->deliveredStore.End());
    EXPECT_EQ(lockstep->deliveredStore.State(r), kGameRecordRead);
    EXPECT_EQ(lockstep->deliveredStore.Flag(r), c.flagAfter);
    // Even the truncated read used the record up: the two bytes left over at capacity 4 cannot be
    // fetched by a second call.
    EXPECT_EQ(LockstepReadGameData(lockstep, 50, 1, out, 8), 0u);  // read already
  }
  EXPECT_EQ(LockstepReadGameData(lockstep, 51, 1, nullptr, 8), 0u);  // nothing there
}

TEST_F(LockstepOne, SendPeriodPacesTheFlushesOfTheRunningSession) {
  Running();
  lockstep->sendPeriod = 3;
  std::vector<int> flushed;
  // With a period of 3 only frame counters divisible by 3 are send frames.
  for (uint16_t f = 0; f < 9; ++f) {
    lockstep->frameCounter = f;
    if (LockstepIsSendFrame(lockstep)) flushed.push_back(f);
  }
  EXPECT_EQ(flushed, (std::vector<int>{0, 3, 6}));
  lockstep->subState = 0;
  lockstep->flushOnlyWhenPending = 1;
  lockstep->outgoingPending = 0;
  // Frame 3 was a send frame in the loop above, so only the empty pending flag can hold it back
  // now.
  lockstep->frameCounter = 3;
  EXPECT_EQ(LockstepIsSendFrame(lockstep), 0u);
}

TEST_F(LockstepOne, TimeoutAndKeepAliveLimits) {
  // peerTimeLimit 0 stops the timer outside state 2.
  lockstep->lockstepState = kLockstepAgreed;
  // The value stays 0 for the rest of the test, so the failure further down can only come from
  // startTimeLimit.
  lockstep->peerTimeLimit = 0;
  TimerStart(&lockstep->sessionTimer);
  LockstepCheckTimeout(lockstep);
  EXPECT_FALSE(lockstep->sessionTimer.running);
  // In state 2 the start limit applies: at the limit the session fails.
  lockstep->lockstepState = kLockstepAnnouncing;
  lockstep->startTimeLimit = 1000;
  TimerStart(&lockstep->sessionTimer);
  // The limit is inclusive: at 999 the session goes on, and at exactly 1000 it fails.
  fixture.Advance(999);
  LockstepCheckTimeout(lockstep);
  EXPECT_EQ(lockstep->lockstepState, kLockstepAnnouncing);
  fixture.Advance(1);
  LockstepCheckTimeout(lockstep);
  EXPECT_EQ(lockstep->lockstepState, kLockstepFailed);
  EXPECT_EQ(lockstep->errorCode, kLockstepTimeoutError);
  // The stop report carries the last simulated frame, 0 - 1 as 16 bits.
  lockstep->simFrame[0] = 0;
  lockstep->simFrame[1] = 2;
  lockstep->outgoingQueue.Clear();
  ASSERT_EQ(LockstepBeginStop(lockstep), 1u);
  // The queue was cleared, so the report is the first message after the 8-byte header: its kind at
  // offset 4, the low half of the frame at 8 and the high half at 10. The high half goes out
  // unchanged as 2.
  const uint8_t* m = lockstep->outgoingQueue.Base() + 8;
  EXPECT_EQ(LoadBE32(m + 4), 11u);
  EXPECT_EQ(LoadBE16(m + 8), 0xFFFF);
  EXPECT_EQ(LoadBE16(m + 10), 2);
  EXPECT_EQ(lockstep->subState, 11);
  EXPECT_EQ(LockstepBeginStop(lockstep), 0u);  // only from the failed state
}

}  // namespace

namespace {

// The control handlers called directly, for a message from console 1 (a
// participant on the one connection).
class LockstepHandlers : public ::testing::Test {
 protected:
  // Adds console 1 on the one connection and then forces the running state, so handlers can be
  // called without a session having been agreed. The holder stands in for the queue entry header
  // from which a handler learns who sent the message.
  LockstepHandlers() {
    lockstep = OnlineNew<LockstepManager>(5);
    block.resize(LockstepBufferBytes(2, 1));
    EXPECT_EQ(LockstepConfigure(lockstep, 2, 1, 1, block.data(), uint32_t(block.size())), 1u);
    PeerConnection* list[1] = {&link};
    EXPECT_EQ(LockstepStart(lockstep, list, 1, 0), 1u);
    sender = LockstepAddPeer(lockstep, 1, &link);
    lockstep->lockstepState = kLockstepRunning;
    lockstep->subState = 0;
    // The low five bits of this word are the sender and the bits above them the payload length, so
    // 1 is length 0 from console 1.
    StoreBE16(holder + 6, 1);  // payload length 0, sender 1
    StoreLE32(holder + 8, 0);  // connection 0
  }
  ~LockstepHandlers() override { OnlineDelete(lockstep, 1); }
  // The result is the message's size when it was consumed and the negated size when it must be
  // kept and offered again, such as 12 and -12.
  int32_t Handle(const std::vector<uint8_t>& m) {
    return LockstepDispatchControl(lockstep, holder, m.data(), int32_t(m.size()));
  }
  // Splits a plain frame count into the two halves: 40000 becomes 7232 in the low half and 1 in
  // the high half.
  void SetSim(uint32_t count) {
    lockstep->simFrame[0] = uint16_t(count % 32768);
    lockstep->simFrame[1] = uint16_t(count / 32768);
  }
  online_test::OnlineHeapFixture fixture;
  lockstep_test::LoopConnection link;
  LockstepManager* lockstep;
  SessionPeer* sender;
  uint8_t holder[12] = {};
  std::vector<uint8_t> block;
};

TEST_F(LockstepHandlers, DelayRisesOnlyOnceTheLeadIsBuilt) {
  lockstep->inputDelay = 4;
  lockstep->frameLead = 4;
  lockstep->simFrame[0] = 10;
  lockstep->inputFrame[0] = 14;
  EXPECT_EQ(Handle(fixtures::PeerDelay(6)), 12);
  EXPECT_EQ(lockstep->inputDelay, 6);
  EXPECT_TRUE(sender->flags & kPeerFlagDelay);
  EXPECT_EQ(lockstep->frameLead, 4);
  // The lead of 3 is now below the delay of 4. The message is still consumed, but its delay of 9
  // is not taken over.
  lockstep->frameLead = 3;
  lockstep->inputDelay = 4;
  EXPECT_EQ(Handle(fixtures::PeerDelay(9)), 12);
  EXPECT_EQ(lockstep->inputDelay, 4);
}

TEST_F(LockstepHandlers, LeaveIsKeptUntilItsFrame) {
  // A leave for frame 1000 is kept at 998 and 999 and takes effect once 1000 frames are simulated.
  SetSim(998);
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), -12);
  SetSim(999);
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), -12);
  SetSim(1000);
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), 12);
  EXPECT_EQ(sender->peerState, kPeerLeaving);
  EXPECT_FALSE(SessionPeerIsParticipant(sender));
  // This is the sub-state LockstepBeginStop enters. The sender is made a playing participant
  // again, so the sub-state is the only difference from the call that was accepted, and the leave
  // is now kept although its frame has come.
  lockstep->subState = 11;
  SessionPeerSetFlag(sender, kPeerFlagParticipant, 1);
  sender->peerState = kPeerPlaying;
  EXPECT_EQ(Handle(fixtures::PeerLeave(1000)), -12);
}

TEST_F(LockstepHandlers, ParticipantSwitchWaitsForItsFrame) {
  // The switch is meant for frame 5. At frame 4 the message is kept and the sender's switch must
  // still be off, as applying it early would put it on the wrong frame.
  lockstep->simFrame[0] = 4;
  EXPECT_EQ(Handle(fixtures::PeerSwitch(2, 1, 5, 1)), -20);
  EXPECT_EQ(SessionPeerTestSwitch(sender, 2), 0u);
  lockstep->simFrame[0] = 5;
  EXPECT_EQ(Handle(fixtures::PeerSwitch(2, 1, 5, 1)), 20);
  EXPECT_EQ(SessionPeerTestSwitch(sender, 2), 1u);
}

TEST_F(LockstepHandlers, JoinRequestIsAnsweredWithTheLaterFrame) {
  // The request names frame 40, but this console's input is already at 50, so both the answer and
  // the sender's join frame take 50.
  lockstep->inputFrame[0] = 50;
  lockstep->outgoingQueue.Clear();
  EXPECT_EQ(Handle(fixtures::PeerJoinRequest(40, 0, 1, 1)), 20);
  const uint8_t* m = lockstep->outgoingQueue.Base() + 8;
  ASSERT_EQ(LoadBE32(m + 4), 15u);
  EXPECT_EQ(LoadBE16(m + 8), 50);
  EXPECT_EQ(m[12], 1);
  EXPECT_EQ(sender->peerState, kPeerJoining);
  EXPECT_EQ(sender->joinLow, 50);
}

TEST_F(LockstepHandlers, FinishOutsideItsSubStatesOnlyMarksTheSender) {
  lockstep->subState = 3;
  // A cleared queue still counts its 8-byte header, so a use of 8 further down means that no
  // message was added.
  lockstep->outgoingQueue.Clear();
  EXPECT_EQ(Handle(fixtures::PeerControl(4, 8)), 8);
  EXPECT_EQ(sender->peerState, kPeerFinishing);
  EXPECT_TRUE(sender->flags & kPeerFlagFinished);
  EXPECT_EQ(lockstep->outgoingQueue.Used(), 8u);  // no kind-5 answer
  // In sub-state 0 the same message also moves the session to sub-state 6 and queues the kind-5
  // answer.
  lockstep->subState = 0;
  EXPECT_EQ(Handle(fixtures::PeerControl(4, 8)), 8);
  EXPECT_EQ(lockstep->subState, 6);
  EXPECT_EQ(LoadBE32(lockstep->outgoingQueue.Base() + 8 + 4), 5u);
}

TEST_F(LockstepHandlers, GameDataAtANonRelayWaitsThenIsDroppedByTheWatermark) {
  // Console 1's data for frame 7. With console 0 an observer and console 2 a
  // participant, console 2 is the relay for console 1's messages.
  SessionPeerSetFlag(LockstepFindPeer(lockstep, 0), kPeerFlagParticipant, 0);
  SessionPeer* third = LockstepAddPeer(lockstep, 2, nullptr);
  SessionPeerSetFlag(third, kPeerFlagParticipant, 1);
  SetSim(5);
  // The message is 16 bytes plus 3 of data, hence the 19 in the results.
  const std::vector<uint8_t> m = fixtures::PeerGameData(200, 1, 7, {1, 2, 3});
  EXPECT_EQ(Handle(m), -19);  // a frame not yet simulated
  // Frame 7 is now simulated, so the frame no longer holds the message back and only the relay
  // rule does.
  SetSim(8);
  EXPECT_EQ(Handle(m), -19);  // not the relay: kept
  // The watermark is indexed by the sender's id. Data for frame 7 is not newer than 7, so the
  // message is consumed without being relayed.
  lockstep->lastDeliveredFrame[1] = 7;
  EXPECT_EQ(Handle(m), 19);  // the watermark reached: dropped
}

}  // namespace

namespace {

// The intake over records written into the incoming queue.
class LockstepIntake : public LockstepHandlers {
 protected:
  // Queues one datagram from console 1 on connection 0, with the 8-byte header and the messages
  // behind it passed separately. A failed ASSERT leaves only this helper, and the calling test
  // runs on.
  void Put(const std::vector<std::vector<uint8_t>>& messages) {
    const std::vector<uint8_t> d = fixtures::WritePeerDatagram(kLockstepRecordMarker, 1, messages);
    ASSERT_EQ(
        IncomingQueueWriteEntry(&lockstep->incomingQueue, 0, d.data(), d.data() + 8, uint32_t(d.size() - 8)),
        1u);
  }
};

TEST_F(LockstepIntake, DeferredMessagesStayInTheirRecordInOrder) {
  lockstep->simFrame[0] = 4;
  // The second message (a switch for frame 5) is kept; the others consumed.
  Put({fixtures::PeerControl(10, 12), fixtures::PeerSwitch(2, 1, 5, 1), fixtures::PeerInputNone(0x8005)});
  LockstepReadIncoming(lockstep);
  // What remains is the 12-byte entry header and the 20-byte switch. The input behind the switch
  // was consumed all the same, which the sender's lastFrame shows below, so a deferred message
  // does not block later ones.
  ASSERT_EQ(lockstep->incomingQueue.Used(), 12u + 20u);
  const uint8_t* h = lockstep->incomingQueue.Address(4);
  // The header must describe the shortened record, or the next pass would read past it: the length
  // field becomes 20, and the first word is the new datagram size minus 2, so 8 + 20 - 2 = 26.
  EXPECT_EQ(LoadBE16(h + 6), (20 << 5) | 1);
  EXPECT_EQ(LoadBE16(h), 26);
  EXPECT_EQ(LoadBE32(lockstep->incomingQueue.Address(12) + 4), 13u);
  EXPECT_EQ(sender->lastFrame, 0x8005);
  // A fully consumed datagram in front of a partly deferred one: the
  // remainder moves to the start of the queue.
  lockstep->incomingQueue.Clear();
  Put({fixtures::PeerControl(10, 12)});
  Put({fixtures::PeerInputData(4, 50, {}), fixtures::PeerSwitch(3, 1, 5, 1)});
  LockstepReadIncoming(lockstep);
  ASSERT_EQ(lockstep->incomingQueue.Used(), 12u + 20u);
  // Switch number 3 identifies the message as the one from the second datagram; the earlier one
  // carried number 2.
  EXPECT_EQ(LoadBE32(lockstep->incomingQueue.Address(12) + 8), 3u);
  // The size-5 input was stored without data.
  bool found = false;
  for (uint32_t r = lockstep->ReceivedStore.First(); r != kNoRecord; r = lockstep->ReceivedStore.Next(r))
    found =
        found || (lockstep->ReceivedStore.MessageSize(r) == 5 && lockstep->ReceivedStore.Message(r)[0] == 5);
  EXPECT_TRUE(found);
  // An empty queue: nothing happens.
  lockstep->incomingQueue.Clear();
  EXPECT_EQ(LockstepReadIncoming(lockstep), 1u);
  EXPECT_EQ(lockstep->incomingQueue.Used(), 0u);
}

TEST_F(LockstepIntake, RawDatagramsAndUnknownConnections) {
  // Static storage lets the callback reach the vector without a capture. It is cleared because it
  // keeps its contents if the test is repeated in one process.
  static std::vector<uint8_t> senders;
  senders.clear();
  lockstep->rawDataCallback = [](uint8_t s, const uint8_t*, uint32_t) { senders.push_back(s); };
  std::vector<uint8_t> d =
      fixtures::WritePeerDatagram(kLockstepRecordMarker, 1, {fixtures::PeerControl(10, 12)});
  // The datagram has 20 bytes, so its first word is 18, and flipping the lowest bit makes it 19.
  // It then counts as raw data and its full size is returned.
  d[1] ^= 1;  // first word no longer the length minus 2
  EXPECT_EQ(LockstepReceiveRaw(lockstep, d.data(), uint32_t(d.size()), &link), d.size());
  lockstep_test::LoopConnection stranger;
  // No peer belongs to this connection, so the callback gets 255 as the sender.
  EXPECT_EQ(LockstepReceiveRaw(lockstep, d.data(), uint32_t(d.size()), &stranger), d.size());
  EXPECT_EQ(senders, (std::vector<uint8_t>{1, 255}));
  d[1] ^= 1;
  EXPECT_EQ(LockstepReceiveRaw(lockstep, d.data(), uint32_t(d.size()), &link), 0u);  // framed
}

TEST_F(LockstepIntake, DeliveryLeavesUnusedFramesInPlace) {
  const uint8_t none[4] = {kMessageInputNone, 4, 0, 9};
  const uint8_t used[4] = {kMessageUsedNone, 4, 0, 8};
  lockstep->ReceivedStore.AppendInput(1, none, 4);
  // The used message stands between two unused ones, so taking it out must leave both neighbours
  // reachable in the walk below.
  lockstep->ReceivedStore.AppendInput(1, used, 4);
  lockstep->ReceivedStore.AppendInput(1, none, 4);
  LockstepDeliverReceived(lockstep);
  uint32_t count = 0;
  for (uint32_t r = lockstep->ReceivedStore.First(); r != kNoRecord; r = lockstep->ReceivedStore.Next(r)) {
    EXPECT_EQ(lockstep->ReceivedStore.Message(r)[0], kMessageInputNone);
    ++count;
  }
  EXPECT_EQ(count, 2u);
}

TEST_F(LockstepHandlers, AnnouncementSlotAndTimingModes) {
  lockstep->localId = 3;
  lockstep->lockstepState = kLockstepAnnouncing;
  lockstep->subState = 9;
  lockstep->participantCount = 16;  // the announcement never completes here
  std::vector<uint16_t> announced;
  // Console 3 announces on frames 3, 123 and 243: every 120 frames, offset by its own id, so
  // consoles with different ids do not announce on the same frame.
  for (uint32_t f = 1; f <= 250; ++f) {
    lockstep->frameCounter = uint16_t(f);
    // Without this, an announcement from an earlier frame would be counted again on each later
    // one.
    lockstep->outgoingQueue.Clear();
    LockstepSessionStep(lockstep);
    const uint8_t* p = lockstep->outgoingQueue.Base();
    for (uint32_t at = 8; at + 8 <= lockstep->outgoingQueue.Used(); at += p[at + 1])
      if (p[at] == kMessageControl && LoadBE32(p + at + 4) == 7) announced.push_back(uint16_t(f));
  }
  EXPECT_EQ(announced, (std::vector<uint16_t>{3, 123, 243}));
  // timingMode 2: the advance only clears the frame's input list.
  lockstep->localId = 0;
  lockstep->participantCount = 2;
  lockstep->lockstepState = kLockstepRunning;
  lockstep->subState = 0;
  lockstep->timingMode = 2;
  // Gives the advance something to clear, so the count of 0 below is a real change.
  lockstep->frameInputList.Append(4);
  const uint16_t sim = lockstep->simFrame[0];
  LockstepAdvanceFrame(lockstep);
  EXPECT_EQ(lockstep->frameInputList.count, 0u);
  EXPECT_EQ(lockstep->simFrame[0], sim);
  EXPECT_EQ(lockstep->subState, 0);
}

}  // namespace
