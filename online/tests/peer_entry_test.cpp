// The lockstep manager's per-peer record under its peer-entry operations:
// creation defaults, mask and bitmap bits, flag bits, state predicates and
// the time-out check.
#include <gtest/gtest.h>

#include "online/lockstep/session_peer.h"
#include "online/online_timer.h"
#include "online/tests/online_test_support.h"

namespace {

// Sets fields of a peer record directly, runs one operation on it and checks which fields changed.
// Most cases begin with the entry init, which puts the record in a known state but keeps its time
// limit, so a limit has to be set separately. Only the time-out test needs the fixture, whose fake
// clock lets it move time by exact milliseconds.
TEST(PeerEntryTest, InitClearsAllButTheTimeout) {
  SessionPeer peer;
  peer.peerState = 6;
  peer.sharedSwitches = 5;
  peer.flags = 0x3F;
  peer.timeLimit = 2000;
  peer.switchFrames[31] = 9;
  OnlineSetMapBit(&peer, 17, 1);
  peer.silenceTimer.running = 1;
  EXPECT_EQ(PeerEntryInit(&peer, 7), &peer);
  EXPECT_EQ(peer.id, 7u);
  EXPECT_EQ(peer.peerState, 0u);
  EXPECT_EQ(peer.sharedSwitches, 0u);
  EXPECT_EQ(peer.flags, 0u);
  EXPECT_EQ(peer.switchFrames[31], 0u);
  EXPECT_EQ(OnlineTestMapBit(&peer, 17), 0u);
  EXPECT_EQ(peer.silenceTimer.running, 0u);
  EXPECT_EQ(peer.timeLimit, 2000u);
  EXPECT_EQ(PeerEntryTimer(&peer), &peer.silenceTimer);
}

TEST(PeerEntryTest, MaskBitmapAndFlagBits) {
  SessionPeer peer;
  PeerEntryInit(&peer, 1);
  SessionPeerSetSwitch(&peer, 31, 1);
  SessionPeerSetSwitch(&peer, 40, 1);  // beyond the mask: nothing
  EXPECT_EQ(peer.sharedSwitches, 0x80000000u);
  // With all 32 bits set, the 0 for switch 40 can only come from a range check, not from an empty
  // mask. A plain 32-bit shift by 40 would be undefined in C++.
  peer.sharedSwitches = 0xFFFFFFFFu;
  EXPECT_EQ(SessionPeerTestSwitch(&peer, 40), 0u);
  EXPECT_EQ(SessionPeerTestSwitch(&peer, 0), 1u);
  // Bits 8..15 set: setting bit 10 changes nothing, clearing it only bit 10.
  for (uint32_t n = 8; n < 16; ++n) OnlineSetMapBit(&peer, n, 1);
  OnlineSetMapBit(&peer, 10, 1);
  for (uint32_t n = 0; n < 32; ++n) EXPECT_EQ(OnlineTestMapBit(&peer, n), n >= 8 && n < 16 ? 1u : 0u) << n;
  OnlineSetMapBit(&peer, 10, 0);
  for (uint32_t n = 0; n < 32; ++n)
    EXPECT_EQ(OnlineTestMapBit(&peer, n), n >= 8 && n < 16 && n != 10 ? 1u : 0u) << n;
  // Each flag bit alone.
  using Set = void (*)(SessionPeer*, uint32_t);
  // The position in the table is the bit number expected below, so the order matters: sets[3] must
  // yield 0x08.
  const Set sets[] = {OnlineSetBit0FieldA, OnlineSetBit1FieldA, OnlineSetBit2FieldA,
                      OnlineSetBit3FieldA, OnlineSetBit4FieldA, OnlineSetBit5FieldA};
  for (uint32_t bit = 0; bit < 6; ++bit) {
    peer.flags = 0;
    // A value of 7 counts as plain "on": one bit is set and the neighbours stay 0.
    sets[bit](&peer, 7);
    EXPECT_EQ(peer.flags, 1u << bit);
    sets[bit](&peer, 0);
    EXPECT_EQ(peer.flags, 0u);
  }
  peer.flags = 0x1F;
  // Each test answers 1, not the masked bit; masked values would add up to 31.
  EXPECT_EQ(OnlineTestBit0FieldA(&peer) + OnlineTestBit1FieldA(&peer) + OnlineTestBit2FieldA(&peer) +
                OnlineTestBit3FieldA(&peer) + OnlineTestBit4FieldA(&peer),
            5u);
  // Clearing the map also clears flag bit 2 only.
  SessionPeerBeginFrame(&peer);
  // 0x1F without 0x04 leaves 0x1B.
  EXPECT_EQ(peer.flags, 0x1Bu);
  EXPECT_EQ(OnlineTestMapBit(&peer, 9), 0u);
}

TEST(PeerEntryTest, StatePredicates) {
  struct Row {
    uint32_t state, flags, closed, live, usable;
  };
  // In these rows states 9 and 10 are closed, 1 and 4 are reachable, and 11 is neither. The last
  // column is 1 for a closed state unless flag 0x8 is set, and for the other states only with flag
  // 0x1: state 4 goes from 0 to 1 with it.
  const Row rows[] = {
      {10, 0, 1, 0, 1},  {10, 0x8, 1, 0, 0}, {9, 0, 1, 0, 1},  {4, 0, 0, 1, 0},
      {4, 0x1, 0, 1, 1}, {11, 0, 0, 0, 0},   {11, 1, 0, 0, 1}, {1, 0, 0, 1, 0},
  };
  for (const Row& r : rows) {
    SessionPeer peer;
    PeerEntryInit(&peer, 2);
    peer.peerState = r.state;
    peer.flags = r.flags;
    EXPECT_EQ(SessionPeerIsClosed(&peer), r.closed) << r.state << " " << r.flags;
    EXPECT_EQ(SessionPeerIsReachable(&peer), r.live) << r.state << " " << r.flags;
    EXPECT_EQ(SessionPeerIsRequired(&peer), r.usable) << r.state << " " << r.flags;
  }
}

TEST(PeerEntryTest, TimeoutCheck) {
  online_test::OnlineHeapFixture fixture;
  struct Row {
    uint32_t state, timeout, waitMs, stateAfter, runningAfter;
  };
  // The limit is inclusive: 1999 ms leaves state 5 alone, 2000 ms turns it into 9, and the timer
  // keeps running. A limit of 0 means no time-out, even after 5000 ms. States 1 and 11 get their
  // timer stopped after only 10 ms, so there the state decides and not the time.
  const Row rows[] = {
      {5, 2000, 1999, 5, 1},  {5, 2000, 2000, 9, 1}, {5, 0, 5000, 5, 1},    {1, 2000, 10, 1, 0},
      {12, 2000, 2000, 9, 1}, {11, 2000, 10, 11, 0}, {2, 2000, 2500, 9, 1}, {8, 2000, 2000, 9, 1},
  };
  for (const Row& r : rows) {
    SessionPeer peer;
    PeerEntryInit(&peer, 3);
    peer.peerState = r.state;
    peer.timeLimit = r.timeout;
    // Started after the init, which would clear the running mark again.
    TimerStart(PeerEntryTimer(&peer));
    fixture.Advance(r.waitMs);
    SessionPeerCheckSilence(&peer);
    EXPECT_EQ(peer.peerState, r.stateAfter) << r.state << " " << r.waitMs;
    EXPECT_EQ(peer.silenceTimer.running, r.runningAfter) << r.state << " " << r.waitMs;
  }
  // A stopped timer is never looked at.
  SessionPeer peer;
  PeerEntryInit(&peer, 3);
  peer.peerState = 5;
  peer.timeLimit = 1;
  // 100 ms is far past the limit of 1, so only the timer never having been started keeps the state
  // at 5.
  fixture.Advance(100);
  SessionPeerCheckSilence(&peer);
  EXPECT_EQ(peer.peerState, 5u);
}

}  // namespace
