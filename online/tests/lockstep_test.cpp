// The lockstep peer-session manager: its containers and lifecycle, the
// set-up handshake, the frame exchange between consoles, game data and
// switches, stalls, withdrawal, lost consoles, and hostile datagrams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "online/lockstep/service_manager_d08.h"
#include "online/online_data.h"
#include "online/tests/lockstep_support.h"
#include "online/tests/online_test_support.h"
#include "tools/fixtures/peer_datagram_writer.h"

namespace {

using lockstep_test::ConnectionTo;
using lockstep_test::Console;
using lockstep_test::gCounts;
using lockstep_test::LoopConnection;
using State = std::tuple<int32_t, int32_t>;

class Lockstep : public ::testing::Test {
 protected:
  Lockstep() {
    for (auto& c : gCounts) c = {};
  }
  void Make(uint32_t participants, uint32_t observers = 0) {
    for (uint32_t i = 0; i < participants + observers; ++i)
      consoles.push_back(std::make_unique<Console>(uint8_t(i), participants, observers));
    lockstep_test::Link(consoles);
    for (auto& c : consoles) c->Start();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      fixture.Advance(16);
      for (auto& c : consoles) c->Frame();
    }
  }
  // Runs frames until every console is in the state (or the limit).
  bool Until(State s, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      bool all = true;
      for (auto& c : consoles) all = all && c->State() == s;
      if (all) return true;
      Frames(1);
    }
    return false;
  }
  void ToRunning() {
    ASSERT_TRUE(Until({kLockstepAgreed, 0}));
    for (auto& c : consoles)
      if (SessionPeerIsParticipant(ServiceD08FindPeer(c->d08, c->id))) {
        ASSERT_EQ(ServiceD08Restart(c->d08), 1u);
      }
    ASSERT_TRUE(Until({kLockstepRunning, 0}, 50));
  }
  Console& C(int i) { return *consoles[size_t(i)]; }
  // The settled inputs of the frames every console has simulated.
  std::vector<std::vector<uint8_t>> CommonSettled(int i) {
    uint32_t frames = 0xFFFFFFFFu;
    for (auto& c : consoles) frames = std::min(frames, uint32_t(c->d08->simFrame[0]));
    std::vector<std::vector<uint8_t>> out;
    for (auto& r : C(i).Settled())
      if ((LoadBE16(r.data() + 3) & 0x7FFF) < frames) out.push_back(r);
    return out;
  }

  online_test::OnlineHeapFixture fixture;
  std::vector<std::unique_ptr<Console>> consoles;
};

TEST(LockstepTimer, WholeMillisecondsAreExact) {
  for (uint32_t ms = 0; ms <= (1u << 24); ms += (ms < 4096 ? 1 : 4093)) {
    OnlineTimer t{0, ms, 0};
    ASSERT_EQ(TimerElapsedMs(&t), ms);
  }
  OnlineTimer top{0, 1u << 24, 0};
  EXPECT_EQ(TimerElapsedMs(&top), 1u << 24);
}

TEST_F(Lockstep, ConfigureRefusesMoreThanSixteenIdsAndSmallBlocks) {
  ServiceManagerD08* d08 = OnlineNew<ServiceManagerD08>(5);
  std::vector<uint8_t> block(ServiceD08BufferBytes(17, 0));
  EXPECT_EQ(ServiceD08Configure(d08, 17, 0, 1, block.data(), uint32_t(block.size())), 0u);
  EXPECT_EQ(ServiceD08Configure(d08, 10, 7, 1, block.data(), uint32_t(block.size())), 0u);
  EXPECT_EQ(ServiceD08Configure(d08, 2, 0, 1, block.data(), ServiceD08BufferBytes(2, 0) - 4), 0u);
  EXPECT_EQ(d08->lockstepState, kLockstepIdle);
  d08->peerTimeLimit = 0;
  EXPECT_EQ(ServiceD08Configure(d08, 16, 0, 1, block.data(), uint32_t(block.size())), 1u);
  EXPECT_EQ(d08->peerTimeLimit, kLockstepDefaultTimeLimit);
  EXPECT_EQ(d08->lockstepState, kLockstepConfigured);
  EXPECT_EQ(d08->reportOwner, 255);
  // Configure again only from idle or stopped; stop from configured.
  EXPECT_EQ(ServiceD08Configure(d08, 2, 0, 1, block.data(), uint32_t(block.size())), 0u);
  EXPECT_EQ(ServiceD08Stop(d08), 1u);
  EXPECT_EQ(d08->lockstepState, kLockstepStopped);
  EXPECT_EQ(d08->previousState, 0);
  OnlineDelete(d08, 1);
}

TEST_F(Lockstep, PartitionKeepsEveryContainerInsideTheBlock) {
  ServiceManagerD08* d08 = OnlineNew<ServiceManagerD08>(5);
  const uint32_t bytes = ServiceD08BufferBytes(3, 2) + 3;  // not a multiple of 4
  std::vector<uint8_t> block(bytes);
  ASSERT_EQ(ServiceD08Configure(d08, 3, 2, 1, block.data(), bytes), 1u);
  ASSERT_EQ(ServiceD08Start(d08, nullptr, 0, 0), 1u);
  const LockstepContainer* parts[] = {&d08->frameInputList, &d08->outgoingQueue,  &d08->incomingQueue,
                                      &d08->gameDataStore,  &d08->deliveredStore, &d08->settledInputStore,
                                      &d08->confirmList,    &d08->lateInputList,  &d08->missingInputList,
                                      &d08->ReceivedStore};
  for (const LockstepContainer* c : parts) {
    ASSERT_NE(c->Base(), nullptr);
    EXPECT_GE(c->Base(), block.data());
    EXPECT_LE(c->Base() + c->Capacity(), block.data() + (bytes & ~3u));
  }
  EXPECT_EQ(d08->ReceivedStore.Capacity(), kLockstepReceivedMinBytes * 5);
  EXPECT_EQ(d08->ReceivedStore.Base(), block.data());
  EXPECT_EQ(State(d08->lockstepState, d08->subState), State(kLockstepAnnouncing, 1));
  // Stop is refused while announcing.
  EXPECT_EQ(ServiceD08Stop(d08), 0u);
  OnlineDelete(d08, 1);
}

TEST_F(Lockstep, OutgoingRecordHeaderFollowsEveryAppend) {
  Make(1);
  ServiceManagerD08* d08 = C(0).d08;
  d08->outgoingQueue.Clear();
  const uint8_t m[8] = {10, 8, 0, 0, 0, 0, 0, 7};
  ASSERT_EQ(ServiceD08QueueMessage(d08, 3, m, 8, 0), 1u);
  const uint8_t* h = d08->outgoingQueue.Base();
  EXPECT_EQ(LoadBE16(h), 14);
  EXPECT_EQ(0, std::memcmp(h + 2, kLockstepRecordMarker, 4));
  EXPECT_EQ(LoadBE16(h + 6), (8 << 5) | 3);
  EXPECT_EQ(d08->outgoingPending, 1u);
  // The room test is strict: a message that would exactly fill is refused.
  const uint32_t room = d08->outgoingQueue.Capacity() - d08->outgoingQueue.Used();
  std::vector<uint8_t> big(room, 0);
  EXPECT_EQ(ServiceD08QueueMessage(d08, 3, big.data(), room, 0), 0u);
}

TEST_F(Lockstep, HandshakeAgreesOneDelayRestartRunsFramesInStep) {
  Make(2);
  ASSERT_TRUE(Until({kLockstepAgreed, 0}));
  EXPECT_EQ(C(0).d08->inputDelay, C(1).d08->inputDelay);
  EXPECT_GE(C(0).d08->inputDelay, kLockstepDefaultProposedDelay);
  EXPECT_EQ(C(0).d08->sendPeriod, C(0).d08->inputDelay < 3 ? 1 : C(0).d08->inputDelay / 3);
  ASSERT_EQ(ServiceD08Restart(C(0).d08), 1u);
  ASSERT_EQ(ServiceD08Restart(C(1).d08), 1u);
  ASSERT_TRUE(Until({kLockstepRunning, 0}, 50));
  Frames(60);
  // A console may trail by up to one send period (inputs are flushed every
  // sendPeriod frames).
  const int period = C(0).d08->sendPeriod;
  EXPECT_LE(std::abs(gCounts[0].advances - gCounts[1].advances), period);
  EXPECT_GT(gCounts[0].advances, 30);
  EXPECT_LE(std::abs(int(C(0).d08->simFrame[0]) - int(C(1).d08->simFrame[0])), period);
  EXPECT_FALSE(CommonSettled(0).empty());
  EXPECT_EQ(CommonSettled(0), CommonSettled(1));
  EXPECT_EQ(C(0).d08->droppedMessages, 0u);
  // Every datagram on the wire is one framed record whose header is current.
  for (const auto& d : ConnectionTo(C(0), 1)->sent) {
    ASSERT_GE(d.size(), 8u);
    EXPECT_EQ(LoadBE16(d.data()), d.size() - 2);
    EXPECT_EQ(0, std::memcmp(d.data() + 2, kLockstepRecordMarker, 4));
    EXPECT_EQ(LoadBE16(d.data() + 6), ((d.size() - 8) << 5) | 0);
  }
}

TEST_F(Lockstep, GameDataIsDeliveredOnceAndSwitchesChangeAtOneFrame) {
  Make(2);
  ToRunning();
  Frames(10);
  const uint8_t low[3] = {1, 2, 3};
  const uint8_t high[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  ASSERT_EQ(ServiceD08SendGameData(C(0).d08, 50, low, 3), 3u);
  ASSERT_EQ(ServiceD08SendGameData(C(0).d08, 200, high, 10), 10u);
  ASSERT_EQ(ServiceD08SetSwitch(C(0).d08, 3, 1), 1u);
  EXPECT_EQ(ServiceD08SetSwitch(C(0).d08, 3, 1), 0u);  // pending
  std::vector<uint8_t> got50, got200;
  int changedAt[2] = {-1, -1};
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    for (int c = 0; c < 2; ++c) {
      if (changedAt[c] < 0 && SessionPeerTestSwitch(ServiceD08FindPeer(C(c).d08, 0), 3))
        changedAt[c] = int(ServiceD08FrameCount(C(c).d08));
    }
    uint8_t buffer[64];
    if (uint32_t n = ServiceD08ReadGameData(C(1).d08, 50, 0, buffer, sizeof(buffer)))
      got50.insert(got50.end(), buffer, buffer + n);
    if (uint32_t n = ServiceD08ReadGameData(C(1).d08, 200, 0, buffer, sizeof(buffer)))
      got200.insert(got200.end(), buffer, buffer + n);
  }
  EXPECT_EQ(got50, std::vector<uint8_t>(low, low + 3));
  EXPECT_EQ(got200, std::vector<uint8_t>(high, high + 10));
  EXPECT_GE(changedAt[0], 0);
  EXPECT_EQ(changedAt[0], changedAt[1]);
  EXPECT_EQ(CommonSettled(0), CommonSettled(1));
}

// An observer's data travels through the relay (the lowest participant).
// When the relay sends its own data on the same channel in the frame the
// observer's arrives, both reach the other participant, and the observer
// hears its own back and may send again. Both orders within the relay's
// frame: its own data before the intake, and after it.
TEST_F(Lockstep, RelayForwardsAnObserversDataBesideItsOwnOnOneChannel) {
  for (const bool ownFirst : {true, false}) {
    SCOPED_TRACE(ownFirst ? "own data first" : "observer's first");
    consoles.clear();
    for (auto& c : gCounts) c = {};
    Make(2, 1);
    ToRunning();
    Frames(10);
    ServiceManagerD08* relay = C(0).d08;
    ServiceManagerD08* observer = C(2).d08;
    const uint8_t fromObserver[5] = {21, 22, 23, 24, 25};
    const uint8_t fromRelay[4] = {11, 12, 13, 14};
    LoopConnection* toRelay = ConnectionTo(C(2), 0);
    toRelay->hold = true;
    ASSERT_EQ(ServiceD08SendGameData(observer, 200, fromObserver, 5), 5u);
    EXPECT_EQ(observer->observerSendBusy, 1u);
    for (int i = 0; i < 10 && toRelay->held.empty(); ++i) Frames(1);
    ASSERT_FALSE(toRelay->held.empty());
    toRelay->hold = false;
    toRelay->Release();
    // The relay's frame: the update takes the observer's message in, the
    // game sends, the send phase forwards.
    fixture.Advance(16);
    lockstep_test::gCurrent = 0;
    if (ownFirst) ASSERT_EQ(ServiceD08SendGameData(relay, 200, fromRelay, 4), 4u);
    int32_t result = 0;
    ServiceD08Update(relay, &result);
    if (!ownFirst) ASSERT_EQ(ServiceD08SendGameData(relay, 200, fromRelay, 4), 4u);
    ServiceD08SendPhase(relay);
    for (int c = 1; c < 3; ++c) C(c).Frame();
    std::vector<uint8_t> gotObserver, gotRelay, echoed;
    for (int f = 0; f < 40; ++f) {
      Frames(1);
      uint8_t buffer[64];
      if (uint32_t n = ServiceD08ReadGameData(C(1).d08, 200, 2, buffer, sizeof(buffer)))
        gotObserver.insert(gotObserver.end(), buffer, buffer + n);
      if (uint32_t n = ServiceD08ReadGameData(C(1).d08, 200, 0, buffer, sizeof(buffer)))
        gotRelay.insert(gotRelay.end(), buffer, buffer + n);
      if (uint32_t n = ServiceD08ReadGameData(observer, 200, 2, buffer, sizeof(buffer)))
        echoed.insert(echoed.end(), buffer, buffer + n);
    }
    EXPECT_EQ(gotObserver, std::vector<uint8_t>(fromObserver, fromObserver + 5));
    EXPECT_EQ(gotRelay, std::vector<uint8_t>(fromRelay, fromRelay + 4));
    EXPECT_EQ(echoed, std::vector<uint8_t>(fromObserver, fromObserver + 5));
    EXPECT_EQ(observer->observerSendBusy, 0u);
    EXPECT_EQ(ServiceD08CanSendGameData(observer, 200, fromObserver, 5), 1u);
  }
}

TEST_F(Lockstep, DelayedDatagramsStallThenCatchUp) {
  Make(2);
  ToRunning();
  C(0).d08->adaptiveOn = 1;
  C(0).d08->maxDelay = 30;
  C(0).d08->delayStep = 4;
  C(0).d08->stallThreshold = 0;
  C(0).d08->adjustPeriod = 100000;
  Frames(20);
  const int stalls = gCounts[0].stalls;
  ConnectionTo(C(1), 0)->hold = true;
  bool stalled = false;
  for (int i = 0; i < 20 && !stalled; ++i) {
    Frames(1);
    stalled = C(0).State() == State(kLockstepRunning, 5);
  }
  EXPECT_TRUE(stalled);
  EXPECT_GT(gCounts[0].stalls, stalls);
  ConnectionTo(C(1), 0)->hold = false;
  ConnectionTo(C(1), 0)->Release();
  Frames(3);
  EXPECT_EQ(C(0).State(), State(kLockstepRunning, 0));
  // The first raise lifts the send period; the delay itself rises after it.
  EXPECT_TRUE(C(0).d08->sendPeriod > 2 || C(0).d08->inputDelay > 6);
}

TEST_F(Lockstep, LostConsoleFailsStalledSessionThenStopsInOrder) {
  Make(2);
  ToRunning();
  Frames(10);
  ConnectionTo(C(1), 0)->cut = true;
  ConnectionTo(C(0), 1)->cut = true;
  for (int i = 0; i < 20 && C(0).State() != State(kLockstepRunning, 5); ++i) {
    fixture.Advance(16);
    C(0).Frame();
  }
  ASSERT_EQ(C(0).State(), State(kLockstepRunning, 5));
  // The connection reports the loss while the frame is stalled.
  ConnectionTo(C(0), 1)->lostWord = -1;
  fixture.Advance(16);
  C(0).Frame();
  const bool failed = C(0).d08->lockstepState == kLockstepFailed;
  ASSERT_TRUE(failed);
  EXPECT_EQ(C(0).d08->errorCode, kLockstepTimeoutError);
  ASSERT_EQ(ServiceD08BeginStop(C(0).d08), 1u);
  EXPECT_EQ(C(0).State(), State(kLockstepRunning, 11));
  for (int i = 0; i < 5 && C(0).State() != State(kLockstepRunning, 0); ++i) {
    fixture.Advance(16);
    C(0).Frame();
  }
  EXPECT_EQ(C(0).State(), State(kLockstepRunning, 0));
  const SessionPeer* lost = ServiceD08FindPeer(C(0).d08, 1);
  EXPECT_TRUE(SessionPeerIsDeparted(lost));
  EXPECT_FALSE(SessionPeerIsParticipant(lost));
  // The session goes on alone (after the input delay builds up again).
  const int before = gCounts[0].advances;
  for (int i = 0; i < 3 * C(0).d08->inputDelay; ++i) {
    fixture.Advance(16);
    C(0).Frame();
  }
  EXPECT_GT(gCounts[0].advances, before);
}

// The consoles' frame inputs stop arriving (one way or both) while every
// other message, the keep-alives among them, still does. Each console that
// waits stalls, times out and stops the session the way the network core
// stops it (once per failure); a stop that brings nothing through and a
// second time-out at the same frame count the peer that held the frame up
// silent: it no longer takes part, and the consoles are never left
// stopping the session at that frame again and again.
struct LostInputsCase {
  const char* name;
  bool toHost;   // console 1's inputs to console 0 are lost
  bool toGuest;  // console 0's inputs to console 1 are lost
};

void PrintTo(const LostInputsCase& c, std::ostream* os) { *os << c.name; }

class LockstepLostInputs : public Lockstep, public ::testing::WithParamInterface<LostInputsCase> {};

TEST_P(LockstepLostInputs, APeerWhoseInputsNeverComeIsCountedSilentAtTheSecondTimeOut) {
  const LostInputsCase& c = GetParam();
  Make(2);
  ToRunning();
  Frames(30);
  ConnectionTo(C(1), 0)->dropInputs = c.toHost;
  ConnectionTo(C(0), 1)->dropInputs = c.toGuest;
  bool stopBegun[2] = {false, false};
  int stops[2] = {0, 0};
  const int limit = int(4 * kLockstepDefaultTimeLimit / 16);
  for (int f = 0; f < limit; ++f) {
    fixture.Advance(16);
    for (int i = 0; i < 2; ++i) {
      C(i).Frame();
      ServiceManagerD08* d08 = C(i).d08;
      if (d08->lockstepState == kLockstepRunning && (d08->subState == 0 || d08->subState == 5))
        stopBegun[i] = false;
      if (d08->lockstepState == kLockstepFailed && d08->errorCode == kLockstepTimeoutError && !stopBegun[i]) {
        stopBegun[i] = true;
        stops[i] += int(ServiceD08BeginStop(d08));
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    // Whichever console waited on the other's inputs counts it gone: closed
    // and no longer a participant, after at most two stops.
    const bool waited = i == 0 ? c.toHost : c.toGuest;
    const SessionPeer* other = ServiceD08FindPeer(C(i).d08, uint8_t(1 - i));
    EXPECT_LE(stops[i], 2) << i;
    if (!waited && stops[i] == 0) continue;
    EXPECT_TRUE(SessionPeerIsClosed(other)) << i << " state " << other->peerState;
    EXPECT_FALSE(SessionPeerIsParticipant(other)) << i;
    EXPECT_GE(stops[i], 1) << i;
  }
  // The console that lost no input ran ahead, then waited on the inputs of
  // the stalled one: both judged the other gone.
  EXPECT_TRUE(SessionPeerIsClosed(ServiceD08FindPeer(C(0).d08, 1)));
  EXPECT_TRUE(SessionPeerIsClosed(ServiceD08FindPeer(C(1).d08, 0)));
}

INSTANTIATE_TEST_SUITE_P(Ways, LockstepLostInputs,
                         ::testing::Values(LostInputsCase{"BothWays", true, true},
                                           LostInputsCase{"ToTheHostOnly", true, false}),
                         [](const ::testing::TestParamInfo<LostInputsCase>& info) {
                           return info.param.name;
                         });

TEST_F(Lockstep, ALongSessionKeepsTheNewestSettledInputs) {
  Make(2);
  ToRunning();
  Frames(1500);
  EXPECT_GT(ServiceD08FrameCount(C(0).d08), 1400u);
  // The store holds the frames just simulated.
  const uint16_t last = uint16_t(C(0).d08->simFrame[0] - 1);
  EXPECT_NE(C(0).d08->settledInputStore.FindFrame(last), kNoRecord);
  // Both consoles settled the same inputs for the last hundred common frames.
  auto recent = [&](int i) {
    const int newest = std::min(C(0).d08->simFrame[0], C(1).d08->simFrame[0]);
    std::vector<std::vector<uint8_t>> out;
    for (auto& r : C(i).Settled()) {
      const int frame = LoadBE16(r.data() + 3) & 0x7FFF;
      if (frame < newest && frame >= newest - 100) out.push_back(r);
    }
    return out;
  };
  EXPECT_EQ(recent(0).size(), 200u);
  EXPECT_EQ(recent(0), recent(1));
}

TEST_F(Lockstep, StopReportsKeepHighestAndLowest) {
  Make(1);
  ServiceManagerD08* d08 = C(0).d08;
  ServiceD08NoteStopFrame(d08, 100, 0, 2);
  EXPECT_EQ(d08->reportLow, 100);
  EXPECT_EQ(d08->reportMinLow, 100);
  EXPECT_EQ(d08->reportOwner, 2);
  ServiceD08NoteStopFrame(d08, 120, 0, 1);
  EXPECT_EQ(d08->reportLow, 120);
  EXPECT_EQ(d08->reportMinLow, 100);
  EXPECT_EQ(d08->reportOwner, 1);
  ServiceD08NoteStopFrame(d08, 120, 0, 0);
  EXPECT_EQ(d08->reportOwner, 0);
  ServiceD08NoteStopFrame(d08, 0, 0, 0);
  EXPECT_EQ(d08->reportLow | d08->reportHigh | d08->reportMinLow | d08->reportMinHigh, 0);
  EXPECT_EQ(d08->reportOwner, 255);
}

TEST_F(Lockstep, WithdrawalAndFrameArithmetic) {
  uint16_t f[2] = {0x7FFF, 2};
  LockstepFrameAdvance(f);
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1], 3);
  Make(2);
  ToRunning();
  Frames(5);
  C(1).d08->inputFrame[0] = 32767;
  C(1).d08->inputFrame[1] = 2;
  C(1).d08->inputDelay = 4;
  ASSERT_EQ(ServiceD08Withdraw(C(1).d08), 1u);
  EXPECT_EQ(C(1).d08->withdrawFrame, 3);
  C(0).d08->simFrame[0] = 1;
  C(0).d08->simFrame[1] = 3;
  EXPECT_EQ(ServiceD08FrameCount(C(0).d08), 3u * 32768 + 1);
}

// ---------------------------------------------------------------------------
// Hostile datagrams: each case goes to console 0 of a running two-console
// session, followed in the same poll by a valid keep-alive. Nothing crashes,
// the session stays as it was, and the keep-alive is still handled.

std::vector<uint8_t> Datagram(uint8_t sender, const std::vector<uint8_t>& payload) {
  return fixtures::WritePeerDatagram(kLockstepRecordMarker, sender, {payload});
}

std::vector<uint8_t> Control(uint32_t kind, uint8_t size, const std::vector<uint8_t>& fields = {}) {
  return fixtures::PeerControl(kind, size, fields);
}

struct HostileCase {
  const char* name;
  std::vector<uint8_t> datagram;
};

std::vector<HostileCase> HostileCases(uint16_t frame) {
  std::vector<HostileCase> cases;
  {
    // Inputs of the current frame whose data the delivery must refuse: a
    // lost-console notice from a console that is not the relay naming this
    // console, and a relayed switch change of console 1 sent by console 1.
    std::vector<uint8_t> notice = fixtures::PeerGameData(254, 1, 0, {0, 0, 0, 0});
    cases.push_back(
        {"lost-console notice from a non-relay", Datagram(1, fixtures::PeerInputData(frame, 254, notice))});
    cases.push_back({"relayed switch from a non-relay",
                     Datagram(1, fixtures::PeerInputData(frame, 255, fixtures::PeerSwitch(7, 1, frame, 1)))});
    std::vector<uint8_t> head = fixtures::PeerGameData(200, 0, 0, {1, 2});
    cases.push_back(
        {"game data head naming this console", Datagram(1, fixtures::PeerInputData(frame, 200, head))});
  }
  cases.push_back({"ack from id 16", Datagram(16, Control(1, 12, {0xFF, 0xFF}))});
  cases.push_back({"ack from own id", Datagram(0, Control(1, 12, {0xFF, 0xFF}))});
  cases.push_back({"ack from beyond the session", Datagram(5, Control(1, 12, {0xFF, 0xFF}))});
  cases.push_back({"hello from id 31", Datagram(31, Control(0, 8))});
  cases.push_back({"ready from id 20", Datagram(20, Control(7, 8))});
  cases.push_back({"report from id 17", Datagram(17, Control(8, 12))});
  cases.push_back({"size 0", Datagram(1, {2, 0, 0, 1})});
  cases.push_back({"unknown category", Datagram(1, {12, 4, 0, 1})});
  cases.push_back({"control kind 12", Datagram(1, Control(12, 8))});
  cases.push_back({"control kind 40", Datagram(1, Control(40, 8))});
  cases.push_back({"short control", Datagram(1, {10, 8, 0, 0})});
  cases.push_back({"control size too long", Datagram(1, Control(1, 40))});
  cases.push_back({"control size too short", Datagram(1, {10, 6, 0, 0, 0, 0, 0, 1})});
  cases.push_back({"input size beyond the record", Datagram(1, {5, 200, 0, 1, 3})});
  cases.push_back({"relay length beyond the record", Datagram(1, {8, 50, 0, 0, 44, 0})});
  cases.push_back({"switch index 32", Datagram(1, Control(13, 20, {0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 1}))});
  cases.push_back(
      {"switch of another console", Datagram(1, Control(13, 20, {0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}))});
  cases.push_back(
      {"join request for another console", Datagram(1, Control(14, 20, {0, 1, 0, 0, 0, 0, 0, 1, 0}))});
  cases.push_back({"join grant for an unknown target", Datagram(1, Control(15, 16, {0, 1, 0, 0, 9}))});
  cases.push_back({"game data size byte wrong", Datagram(1, Control(16, 20, {200, 200, 1, 0}))});
  cases.push_back({"game data for another producer", Datagram(1, Control(16, 20, {4, 200, 0, 0}))});
  cases.push_back({"game data on channel 50", Datagram(1, Control(16, 20, {4, 50, 1, 0}))});
  cases.push_back({"leave from an unknown console", Datagram(3, Control(6, 12))});
  {
    // Framed by its first word, but the header's payload length runs past
    // the datagram.
    std::vector<uint8_t> d = fixtures::WritePeerDatagram(kLockstepRecordMarker, 1, {Control(10, 12)}, 2000);
    StoreBE16(d.data(), uint16_t(d.size() - 2));
    cases.push_back({"header length beyond the datagram", d});
  }
  cases.push_back({"truncated header", {0, 4, 0x47, 0x56, 0x4C, 0x53}});
  return cases;
}

TEST_F(Lockstep, HostileDatagramsChangeNothing) {
  Make(2);
  ToRunning();
  Frames(5);
  const size_t count = HostileCases(0).size();
  for (size_t index = 0; index < count; ++index) {
    ServiceManagerD08* d08 = C(0).d08;
    const HostileCase c = HostileCases(d08->simFrame[0])[index];
    SCOPED_TRACE(c.name);
    SessionPeer* peer1 = ServiceD08FindPeer(d08, 1);
    const SessionPeer before = *peer1;
    const uint16_t status = d08->peerStatus[0];
    const uint16_t delay = d08->inputDelay;
    const uint32_t dropped = d08->droppedMessages;
    // The valid message of the same poll: console 1 toggles its switch 5 for
    // the frame about to be simulated.
    const uint32_t toggled = SessionPeerTestSwitch(peer1, 5) ^ 1u;
    std::vector<uint8_t> sw{0, 0, 0, 5, 0, 0, 0, uint8_t(toggled), 0, 0, 1};
    StoreBE16(sw.data() + 8, d08->simFrame[0]);
    auto* link = ConnectionTo(C(0), 1);
    link->inbox.push_back(c.datagram);
    link->inbox.push_back(Datagram(1, Control(13, 20, sw)));
    C(0).d08->suspended = 0;
    fixture.Advance(16);
    int32_t result = 0;
    ServiceD08Update(d08, &result);
    EXPECT_EQ(d08->lockstepState, kLockstepRunning);
    EXPECT_EQ(peer1->peerState, before.peerState);
    EXPECT_EQ(peer1->flags & ~kPeerFlagDelay, before.flags & ~kPeerFlagDelay);
    EXPECT_EQ(peer1->sharedSwitches & ~(1u << 5), before.sharedSwitches & ~(1u << 5));
    EXPECT_EQ(d08->peerStatus[0], status);
    EXPECT_EQ(d08->inputDelay, delay);
    EXPECT_EQ(d08->peers.count, 2u);
    EXPECT_EQ(SessionPeerTestSwitch(peer1, 5), toggled) << "the valid message of the same poll";
    EXPECT_GE(d08->droppedMessages, dropped);
    ServiceD08SendPhase(d08);
    C(1).Frame();
    for (int i = 0; i < 3; ++i) Frames(1);
  }
  EXPECT_EQ(C(0).State(), State(kLockstepRunning, 0));
}

TEST_F(Lockstep, RawDataReachesTheCallbackWithTheSender) {
  Make(2);
  ToRunning();
  static std::vector<std::vector<uint8_t>> raw;
  static std::vector<uint8_t> senders;
  raw.clear();
  senders.clear();
  C(0).d08->rawDataCallback = [](uint8_t sender, const uint8_t* bytes, uint32_t n) {
    senders.push_back(sender);
    raw.emplace_back(bytes, bytes + n);
  };
  std::vector<uint8_t> membership{0, 10, 'G', 'V', 'L', 'K', 1, 2, 3, 4, 5, 6};  // a link frame
  ConnectionTo(C(0), 1)->inbox.push_back(membership);
  Frames(1);
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0], membership);
  EXPECT_EQ(senders[0], 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Two consoles over real UDP on 127.0.0.2 and 127.0.0.3, one port base.

#include <unistd.h>

#include "online/lockstep/udp_peer_connection.h"
#include "tools/fixtures/peer_process.h"

namespace {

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
