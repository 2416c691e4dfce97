// The lockstep tests' fixture: sessions of consoles over an in-memory
// network on the fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "online/lockstep/lockstep_manager.h"
#include "online/online_data.h"
#include "online/tests/lockstep_support.h"
#include "online/tests/online_test_support.h"
#include "tools/fixtures/peer_datagram_writer.h"

using lockstep_test::ConnectionTo;
using lockstep_test::Console;
using lockstep_test::gCounts;
using lockstep_test::LoopConnection;
using State = std::tuple<int32_t, int32_t>;

// Steps a group of consoles through one lockstep session inside a single process. Make builds,
// links and starts them, ToRunning takes them through agreement and restart, Frames moves the
// shared clock before each round of console frames, and CommonSettled yields inputs that can be
// compared between consoles. Make must come first: without consoles Until succeeds at once.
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
    // The state is tested before each frame, so a group already there runs none, and the state
    // after the last frame is not looked at.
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
      if (SessionPeerIsParticipant(LockstepFindPeer(c->lockstep, c->id))) {
        ASSERT_EQ(LockstepRestart(c->lockstep), 1u);
      }
    ASSERT_TRUE(Until({kLockstepRunning, 0}, 50));
  }
  Console& C(int i) { return *consoles[size_t(i)]; }
  // The settled inputs of the frames every console has simulated.
  std::vector<std::vector<uint8_t>> CommonSettled(int i) {
    // The slowest console sets the bound: at 40, 42 and 41 simulated frames, only records of
    // frames 0 to 39 are returned.
    uint32_t frames = 0xFFFFFFFFu;
    for (auto& c : consoles) frames = std::min(frames, uint32_t(c->lockstep->simFrame[0]));
    std::vector<std::vector<uint8_t>> out;
    for (auto& r : C(i).Settled())
      if ((LoadBE16(r.data() + 3) & 0x7FFF) < frames) out.push_back(r);
    return out;
  }

  // Declared before the consoles so that it is destroyed after them.
  online_test::OnlineHeapFixture fixture;
  std::vector<std::unique_ptr<Console>> consoles;
};
