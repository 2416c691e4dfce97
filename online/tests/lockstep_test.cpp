// The lockstep peer-session manager: its containers and lifecycle, the
// set-up handshake, the frame exchange between consoles, game data and
// switches, stalls, withdrawal, lost consoles, and hostile datagrams.
#include <set>

#include "online/tests/lockstep_fixture.h"

namespace {

TEST(LockstepTimer, WholeMillisecondsAreExact) {
  for (uint32_t ms = 0; ms <= (1u << 24); ms += (ms < 4096 ? 1 : 4093)) {
    OnlineTimer t{0, ms, 0};
    ASSERT_EQ(TimerElapsedMs(&t), ms);
  }
  OnlineTimer top{0, 1u << 24, 0};
  EXPECT_EQ(TimerElapsedMs(&top), 1u << 24);
}

TEST_F(Lockstep, ConfigureRefusesMoreThanSixteenIdsAndSmallBlocks) {
  LockstepManager* lockstep = OnlineNew<LockstepManager>(5);
  std::vector<uint8_t> block(LockstepBufferBytes(17, 0));
  EXPECT_EQ(LockstepConfigure(lockstep, 17, 0, 1, block.data(), uint32_t(block.size())), 0u);
  EXPECT_EQ(LockstepConfigure(lockstep, 10, 7, 1, block.data(), uint32_t(block.size())), 0u);
  EXPECT_EQ(LockstepConfigure(lockstep, 2, 0, 1, block.data(), LockstepBufferBytes(2, 0) - 4), 0u);
  EXPECT_EQ(lockstep->lockstepState, kLockstepIdle);
  lockstep->peerTimeLimit = 0;
  EXPECT_EQ(LockstepConfigure(lockstep, 16, 0, 1, block.data(), uint32_t(block.size())), 1u);
  EXPECT_EQ(lockstep->peerTimeLimit, kLockstepDefaultTimeLimit);
  EXPECT_EQ(lockstep->lockstepState, kLockstepConfigured);
  EXPECT_EQ(lockstep->reportOwner, 255);
  // Configure again only from idle or stopped; stop from configured.
  EXPECT_EQ(LockstepConfigure(lockstep, 2, 0, 1, block.data(), uint32_t(block.size())), 0u);
  EXPECT_EQ(LockstepStop(lockstep), 1u);
  EXPECT_EQ(lockstep->lockstepState, kLockstepStopped);
  EXPECT_EQ(lockstep->previousState, 0);
  OnlineDelete(lockstep, 1);
}

TEST_F(Lockstep, PartitionKeepsEveryContainerInsideTheBlock) {
  LockstepManager* lockstep = OnlineNew<LockstepManager>(5);
  const uint32_t bytes = LockstepBufferBytes(3, 2) + 3;  // not a multiple of 4
  std::vector<uint8_t> block(bytes);
  ASSERT_EQ(LockstepConfigure(lockstep, 3, 2, 1, block.data(), bytes), 1u);
  ASSERT_EQ(LockstepStart(lockstep, nullptr, 0, 0), 1u);
  const LockstepContainer* parts[] = {&lockstep->frameInputList,   &lockstep->outgoingQueue,
                                      &lockstep->incomingQueue,    &lockstep->gameDataStore,
                                      &lockstep->deliveredStore,   &lockstep->settledInputStore,
                                      &lockstep->confirmList,      &lockstep->lateInputList,
                                      &lockstep->missingInputList, &lockstep->ReceivedStore};
  for (const LockstepContainer* c : parts) {
    ASSERT_NE(c->Base(), nullptr);
    EXPECT_GE(c->Base(), block.data());
    EXPECT_LE(c->Base() + c->Capacity(), block.data() + (bytes & ~3u));
  }
  EXPECT_EQ(lockstep->ReceivedStore.Capacity(), kLockstepReceivedMinBytes * 5);
  EXPECT_EQ(lockstep->ReceivedStore.Base(), block.data());
  EXPECT_EQ(State(lockstep->lockstepState, lockstep->subState), State(kLockstepAnnouncing, 1));
  // Stop is refused while announcing.
  EXPECT_EQ(LockstepStop(lockstep), 0u);
  OnlineDelete(lockstep, 1);
}

TEST_F(Lockstep, OutgoingRecordHeaderFollowsEveryAppend) {
  Make(1);
  LockstepManager* lockstep = C(0).lockstep;
  lockstep->outgoingQueue.Clear();
  const uint8_t m[8] = {10, 8, 0, 0, 0, 0, 0, 7};
  ASSERT_EQ(LockstepQueueMessage(lockstep, 3, m, 8, 0), 1u);
  const uint8_t* h = lockstep->outgoingQueue.Base();
  EXPECT_EQ(LoadBE16(h), 14);
  EXPECT_EQ(0, std::memcmp(h + 2, kLockstepRecordMarker, 4));
  EXPECT_EQ(LoadBE16(h + 6), (8 << 5) | 3);
  EXPECT_EQ(lockstep->outgoingPending, 1u);
  // The room test is strict: a message that would exactly fill is refused.
  const uint32_t room = lockstep->outgoingQueue.Capacity() - lockstep->outgoingQueue.Used();
  std::vector<uint8_t> big(room, 0);
  EXPECT_EQ(LockstepQueueMessage(lockstep, 3, big.data(), room, 0), 0u);
}

TEST_F(Lockstep, HandshakeAgreesOneDelayRestartRunsFramesInStep) {
  Make(2);
  ASSERT_TRUE(Until({kLockstepAgreed, 0}));
  EXPECT_EQ(C(0).lockstep->inputDelay, C(1).lockstep->inputDelay);
  EXPECT_GE(C(0).lockstep->inputDelay, kLockstepDefaultProposedDelay);
  EXPECT_EQ(C(0).lockstep->sendPeriod, C(0).lockstep->inputDelay < 3 ? 1 : C(0).lockstep->inputDelay / 3);
  ASSERT_EQ(LockstepRestart(C(0).lockstep), 1u);
  ASSERT_EQ(LockstepRestart(C(1).lockstep), 1u);
  ASSERT_TRUE(Until({kLockstepRunning, 0}, 50));
  Frames(60);
  // A console may trail by up to one send period (inputs are flushed every
  // sendPeriod frames).
  const int period = C(0).lockstep->sendPeriod;
  EXPECT_LE(std::abs(gCounts[0].advances - gCounts[1].advances), period);
  EXPECT_GT(gCounts[0].advances, 30);
  EXPECT_LE(std::abs(int(C(0).lockstep->simFrame[0]) - int(C(1).lockstep->simFrame[0])), period);
  EXPECT_FALSE(CommonSettled(0).empty());
  EXPECT_EQ(CommonSettled(0), CommonSettled(1));
  EXPECT_EQ(C(0).lockstep->droppedMessages, 0u);
  // Every datagram on the wire is one framed record whose header is current.
  for (const auto& d : ConnectionTo(C(0), 1)->sent) {
    ASSERT_GE(d.size(), 8u);
    EXPECT_EQ(LoadBE16(d.data()), d.size() - 2);
    EXPECT_EQ(0, std::memcmp(d.data() + 2, kLockstepRecordMarker, 4));
    EXPECT_EQ(LoadBE16(d.data() + 6), ((d.size() - 8) << 5) | 0);
  }
}

// A console that has sent its agreement may hear the other's agreement late,
// in one intake with that console's restart (a busy machine that did not
// run its frames): it still counts the other as agreed, agrees, restarts
// and runs, and the other does not wait on it for good.
TEST_F(Lockstep, AnAgreementHeardTogetherWithTheRestartStillAgreesAndRuns) {
  Make(2);
  const auto own = [&](int i) { return LockstepFindPeer(C(i).lockstep, C(i).id)->peerState; };
  for (int i = 0; i < 600 && own(1) < kPeerAgreeing; ++i) Frames(1);
  ASSERT_EQ(own(1), kPeerAgreeing);
  // From here console 0's messages to console 1 are late.
  ConnectionTo(C(0), 1)->hold = true;
  for (int i = 0; i < 50 && C(0).State() != State{kLockstepAgreed, 0}; ++i) Frames(1);
  ASSERT_EQ(C(0).State(), (State{kLockstepAgreed, 0}));
  ASSERT_EQ(own(1), kPeerAgreed);  // its own agreement sent, the other's not heard
  ASSERT_EQ(LockstepRestart(C(0).lockstep), 1u);
  Frames(2);
  ConnectionTo(C(0), 1)->Release();
  ConnectionTo(C(0), 1)->hold = false;
  for (int i = 0; i < 100 && C(1).State() != State{kLockstepAgreed, 0}; ++i) Frames(1);
  ASSERT_EQ(C(1).State(), (State{kLockstepAgreed, 0}));
  EXPECT_EQ(C(1).lockstep->inputDelay, C(0).lockstep->inputDelay);
  ASSERT_EQ(LockstepRestart(C(1).lockstep), 1u);
  ASSERT_TRUE(Until({kLockstepRunning, 0}, 50));
  Frames(30);
  EXPECT_GT(gCounts[0].advances, 10);
  EXPECT_GT(gCounts[1].advances, 10);
  EXPECT_EQ(C(1).lockstep->droppedMessages, 0u);
}

TEST_F(Lockstep, GameDataIsDeliveredOnceAndSwitchesChangeAtOneFrame) {
  Make(2);
  ToRunning();
  Frames(10);
  const uint8_t low[3] = {1, 2, 3};
  const uint8_t high[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  ASSERT_EQ(LockstepSendGameData(C(0).lockstep, 50, low, 3), 3u);
  ASSERT_EQ(LockstepSendGameData(C(0).lockstep, 200, high, 10), 10u);
  ASSERT_EQ(LockstepSetSwitch(C(0).lockstep, 3, 1), 1u);
  EXPECT_EQ(LockstepSetSwitch(C(0).lockstep, 3, 1), 0u);  // pending
  std::vector<uint8_t> got50, got200;
  int changedAt[2] = {-1, -1};
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    for (int c = 0; c < 2; ++c) {
      if (changedAt[c] < 0 && SessionPeerTestSwitch(LockstepFindPeer(C(c).lockstep, 0), 3))
        changedAt[c] = int(LockstepFrameCount(C(c).lockstep));
    }
    uint8_t buffer[64];
    if (uint32_t n = LockstepReadGameData(C(1).lockstep, 50, 0, buffer, sizeof(buffer)))
      got50.insert(got50.end(), buffer, buffer + n);
    if (uint32_t n = LockstepReadGameData(C(1).lockstep, 200, 0, buffer, sizeof(buffer)))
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
    LockstepManager* relay = C(0).lockstep;
    LockstepManager* observer = C(2).lockstep;
    const uint8_t fromObserver[5] = {21, 22, 23, 24, 25};
    const uint8_t fromRelay[4] = {11, 12, 13, 14};
    LoopConnection* toRelay = ConnectionTo(C(2), 0);
    toRelay->hold = true;
    ASSERT_EQ(LockstepSendGameData(observer, 200, fromObserver, 5), 5u);
    EXPECT_EQ(observer->observerSendBusy, 1u);
    for (int i = 0; i < 10 && toRelay->held.empty(); ++i) Frames(1);
    ASSERT_FALSE(toRelay->held.empty());
    toRelay->hold = false;
    toRelay->Release();
    // The relay's frame: the update takes the observer's message in, the
    // game sends, the send phase forwards.
    fixture.Advance(16);
    lockstep_test::gCurrent = 0;
    if (ownFirst) {
      ASSERT_EQ(LockstepSendGameData(relay, 200, fromRelay, 4), 4u);
    }
    int32_t result = 0;
    LockstepUpdate(relay, &result);
    if (!ownFirst) {
      ASSERT_EQ(LockstepSendGameData(relay, 200, fromRelay, 4), 4u);
    }
    LockstepSendPhase(relay);
    for (int c = 1; c < 3; ++c) C(c).Frame();
    std::vector<uint8_t> gotObserver, gotRelay, echoed;
    for (int f = 0; f < 40; ++f) {
      Frames(1);
      uint8_t buffer[64];
      if (uint32_t n = LockstepReadGameData(C(1).lockstep, 200, 2, buffer, sizeof(buffer)))
        gotObserver.insert(gotObserver.end(), buffer, buffer + n);
      if (uint32_t n = LockstepReadGameData(C(1).lockstep, 200, 0, buffer, sizeof(buffer)))
        gotRelay.insert(gotRelay.end(), buffer, buffer + n);
      if (uint32_t n = LockstepReadGameData(observer, 200, 2, buffer, sizeof(buffer)))
        echoed.insert(echoed.end(), buffer, buffer + n);
    }
    EXPECT_EQ(gotObserver, std::vector<uint8_t>(fromObserver, fromObserver + 5));
    EXPECT_EQ(gotRelay, std::vector<uint8_t>(fromRelay, fromRelay + 4));
    EXPECT_EQ(echoed, std::vector<uint8_t>(fromObserver, fromObserver + 5));
    EXPECT_EQ(observer->observerSendBusy, 0u);
    EXPECT_EQ(LockstepCanSendGameData(observer, 200, fromObserver, 5), 1u);
  }
}

TEST_F(Lockstep, DelayedDatagramsStallThenCatchUp) {
  Make(2);
  ToRunning();
  C(0).lockstep->adaptiveOn = 1;
  C(0).lockstep->maxDelay = 30;
  C(0).lockstep->delayStep = 4;
  C(0).lockstep->stallThreshold = 0;
  C(0).lockstep->adjustPeriod = 100000;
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
  EXPECT_TRUE(C(0).lockstep->sendPeriod > 2 || C(0).lockstep->inputDelay > 6);
}

// The match lowers the delay once the session runs, after the leads have
// run up to the agreed one: each input frame waits while the frames catch
// up, until it leads as a lead run up to the lowered delay does; no frame's
// input goes out twice and both consoles settle the same inputs. A delay
// raised again runs the lead up again.
TEST_F(Lockstep, ALoweredDelayBringsTheLeadDownSendingEachFrameOnce) {
  Make(2);
  ToRunning();
  Frames(30);
  const auto lead = [&](int c) {
    const LockstepManager* l = C(c).lockstep;
    return int(LockstepFrameCount(l->inputFrame[0], l->inputFrame[1])) -
           int(LockstepFrameCount(l->simFrame[0], l->simFrame[1]));
  };
  const int agreed = C(0).lockstep->inputDelay;
  ASSERT_GE(agreed, int(kLockstepDefaultProposedDelay));
  for (int c = 0; c < 2; ++c) EXPECT_EQ(lead(c), agreed - 1);
  const int before = gCounts[0].advances;
  for (int c = 0; c < 2; ++c) {
    C(c).lockstep->inputDelay = 2;
    C(c).lockstep->sendPeriod = 1;
  }
  Frames(40);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(lead(c), 1) << "console " << c;
    EXPECT_EQ(C(c).lockstep->frameLead, 2) << "console " << c;
    EXPECT_EQ(C(c).lockstep->droppedMessages, 0u);
  }
  EXPECT_GT(gCounts[0].advances - before, 30);
  for (int c = 0; c < 2; ++c) {
    std::set<std::pair<uint8_t, uint16_t>> frames;
    for (const auto& r : C(c).Settled())
      EXPECT_TRUE(frames.insert({r[0], uint16_t(LoadBE16(r.data() + 3) & 0x7FFF)}).second)
          << "console " << c << " settled the input of sender " << int(r[0]) << " for one frame twice";
  }
  EXPECT_EQ(CommonSettled(0), CommonSettled(1));
  for (int c = 0; c < 2; ++c) C(c).lockstep->inputDelay = 6;
  Frames(20);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(lead(c), 5) << "console " << c;
  EXPECT_EQ(CommonSettled(0), CommonSettled(1));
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
  const bool failed = C(0).lockstep->lockstepState == kLockstepFailed;
  ASSERT_TRUE(failed);
  EXPECT_EQ(C(0).lockstep->errorCode, kLockstepTimeoutError);
  ASSERT_EQ(LockstepBeginStop(C(0).lockstep), 1u);
  EXPECT_EQ(C(0).State(), State(kLockstepRunning, 11));
  for (int i = 0; i < 5 && C(0).State() != State(kLockstepRunning, 0); ++i) {
    fixture.Advance(16);
    C(0).Frame();
  }
  EXPECT_EQ(C(0).State(), State(kLockstepRunning, 0));
  const SessionPeer* lost = LockstepFindPeer(C(0).lockstep, 1);
  EXPECT_TRUE(SessionPeerIsDeparted(lost));
  EXPECT_FALSE(SessionPeerIsParticipant(lost));
  // The session goes on alone (after the input delay builds up again).
  const int before = gCounts[0].advances;
  for (int i = 0; i < 3 * C(0).lockstep->inputDelay; ++i) {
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
      LockstepManager* lockstep = C(i).lockstep;
      if (lockstep->lockstepState == kLockstepRunning && (lockstep->subState == 0 || lockstep->subState == 5))
        stopBegun[i] = false;
      if (lockstep->lockstepState == kLockstepFailed && lockstep->errorCode == kLockstepTimeoutError &&
          !stopBegun[i]) {
        stopBegun[i] = true;
        stops[i] += int(LockstepBeginStop(lockstep));
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    // Whichever console waited on the other's inputs counts it gone: closed
    // and no longer a participant, after at most two stops.
    const bool waited = i == 0 ? c.toHost : c.toGuest;
    const SessionPeer* other = LockstepFindPeer(C(i).lockstep, uint8_t(1 - i));
    EXPECT_LE(stops[i], 2) << i;
    if (!waited && stops[i] == 0) continue;
    EXPECT_TRUE(SessionPeerIsClosed(other)) << i << " state " << other->peerState;
    EXPECT_FALSE(SessionPeerIsParticipant(other)) << i;
    EXPECT_GE(stops[i], 1) << i;
  }
  // The console that lost no input ran ahead, then waited on the inputs of
  // the stalled one: both judged the other gone.
  EXPECT_TRUE(SessionPeerIsClosed(LockstepFindPeer(C(0).lockstep, 1)));
  EXPECT_TRUE(SessionPeerIsClosed(LockstepFindPeer(C(1).lockstep, 0)));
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
  EXPECT_GT(LockstepFrameCount(C(0).lockstep), 1400u);
  // The store holds the frames just simulated.
  const uint16_t last = uint16_t(C(0).lockstep->simFrame[0] - 1);
  EXPECT_NE(C(0).lockstep->settledInputStore.FindFrame(last), kNoRecord);
  // Both consoles settled the same inputs for the last hundred common frames.
  auto recent = [&](int i) {
    const int newest = std::min(C(0).lockstep->simFrame[0], C(1).lockstep->simFrame[0]);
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
  LockstepManager* lockstep = C(0).lockstep;
  LockstepNoteStopFrame(lockstep, 100, 0, 2);
  EXPECT_EQ(lockstep->reportLow, 100);
  EXPECT_EQ(lockstep->reportMinLow, 100);
  EXPECT_EQ(lockstep->reportOwner, 2);
  LockstepNoteStopFrame(lockstep, 120, 0, 1);
  EXPECT_EQ(lockstep->reportLow, 120);
  EXPECT_EQ(lockstep->reportMinLow, 100);
  EXPECT_EQ(lockstep->reportOwner, 1);
  LockstepNoteStopFrame(lockstep, 120, 0, 0);
  EXPECT_EQ(lockstep->reportOwner, 0);
  LockstepNoteStopFrame(lockstep, 0, 0, 0);
  EXPECT_EQ(lockstep->reportLow | lockstep->reportHigh | lockstep->reportMinLow | lockstep->reportMinHigh, 0);
  EXPECT_EQ(lockstep->reportOwner, 255);
}

TEST_F(Lockstep, WithdrawalAndFrameArithmetic) {
  uint16_t f[2] = {0x7FFF, 2};
  LockstepFrameAdvance(f);
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1], 3);
  Make(2);
  ToRunning();
  Frames(5);
  C(1).lockstep->inputFrame[0] = 32767;
  C(1).lockstep->inputFrame[1] = 2;
  C(1).lockstep->inputDelay = 4;
  ASSERT_EQ(LockstepWithdraw(C(1).lockstep), 1u);
  EXPECT_EQ(C(1).lockstep->withdrawFrame, 3);
  C(0).lockstep->simFrame[0] = 1;
  C(0).lockstep->simFrame[1] = 3;
  EXPECT_EQ(LockstepFrameCount(C(0).lockstep), 3u * 32768 + 1);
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
    LockstepManager* lockstep = C(0).lockstep;
    const HostileCase c = HostileCases(lockstep->simFrame[0])[index];
    SCOPED_TRACE(c.name);
    SessionPeer* peer1 = LockstepFindPeer(lockstep, 1);
    const SessionPeer before = *peer1;
    const uint16_t status = lockstep->peerStatus[0];
    const uint16_t delay = lockstep->inputDelay;
    const uint32_t dropped = lockstep->droppedMessages;
    // The valid message of the same poll: console 1 toggles its switch 5 for
    // the frame about to be simulated.
    const uint32_t toggled = SessionPeerTestSwitch(peer1, 5) ^ 1u;
    std::vector<uint8_t> sw{0, 0, 0, 5, 0, 0, 0, uint8_t(toggled), 0, 0, 1};
    StoreBE16(sw.data() + 8, lockstep->simFrame[0]);
    auto* link = ConnectionTo(C(0), 1);
    link->inbox.push_back(c.datagram);
    link->inbox.push_back(Datagram(1, Control(13, 20, sw)));
    C(0).lockstep->suspended = 0;
    fixture.Advance(16);
    int32_t result = 0;
    LockstepUpdate(lockstep, &result);
    EXPECT_EQ(lockstep->lockstepState, kLockstepRunning);
    EXPECT_EQ(peer1->peerState, before.peerState);
    EXPECT_EQ(peer1->flags & ~kPeerFlagDelay, before.flags & ~kPeerFlagDelay);
    EXPECT_EQ(peer1->sharedSwitches & ~(1u << 5), before.sharedSwitches & ~(1u << 5));
    EXPECT_EQ(lockstep->peerStatus[0], status);
    EXPECT_EQ(lockstep->inputDelay, delay);
    EXPECT_EQ(lockstep->peers.count, 2u);
    EXPECT_EQ(SessionPeerTestSwitch(peer1, 5), toggled) << "the valid message of the same poll";
    EXPECT_GE(lockstep->droppedMessages, dropped);
    LockstepSendPhase(lockstep);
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
  C(0).lockstep->rawDataCallback = [](uint8_t sender, const uint8_t* bytes, uint32_t n) {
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
