#include "runtime/xapi/peer_wait_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using zorn::xapi::kPeerWaitFrameNanoseconds;
using zorn::xapi::kPeerWaitPaceAfterMs;
using zorn::xapi::kPeerWaitPaceLimitMs;
using zorn::xapi::kPeerWaitStillSendingMs;
using zorn::xapi::PeerWaitPace;

constexpr uint64_t kMs = 1'000'000;

// A console under the fixed clock on a fake host clock: each frame's work
// takes `workNs` of host time and moves console time one refresh on; the
// pace's sleep is added to the host clock.
struct FakeConsole {
  PeerWaitPace pace;
  uint64_t hostNs = 1'000 * kMs;
  uint64_t frame = 0;
  uint64_t workNs = kMs / 2;  // 2,000 frames a second, as scripted runs go
  uint64_t slept = 0;
  // The console time at which its sends began to go unanswered (none: all
  // answered).
  std::optional<uint64_t> unansweredFromMs;
  // The console time it last sent at (none: it sends on every frame).
  std::optional<uint64_t> lastSendMs;

  uint64_t ConsoleMs() const { return frame * 1000 / 60; }
  void Frame() {
    std::optional<uint32_t> waited;
    if (unansweredFromMs) waited = uint32_t(ConsoleMs() - *unansweredFromMs);
    const uint32_t sinceLastSend = lastSendMs ? uint32_t(ConsoleMs() - *lastSendMs) : 0;
    const uint64_t sleep = pace.BeforeFrame(hostNs, waited, sinceLastSend);
    slept += sleep;
    hostNs += sleep + workNs;
    ++frame;
  }
  // Runs frames until console time has moved `ms` on; answers the host time
  // they took.
  uint64_t RunConsoleMs(uint64_t ms) {
    const uint64_t start = hostNs, until = ConsoleMs() + ms;
    while (ConsoleMs() < until) Frame();
    return hostNs - start;
  }
};

TEST(PeerWaitPaceTest, FramesRunUnpacedWhileEverySendIsAnswered) {
  FakeConsole console;
  const uint64_t took = console.RunConsoleMs(60'000);
  EXPECT_EQ(console.slept, 0u);
  EXPECT_FALSE(console.pace.Pacing());
  EXPECT_LT(took, 2'000 * kMs);  // 3,600 frames at half a millisecond
}

TEST(PeerWaitPaceTest, AnUnansweredWaitShorterThanTheMarkIsNotPaced) {
  FakeConsole console;
  console.unansweredFromMs = console.ConsoleMs();
  console.RunConsoleMs(kPeerWaitPaceAfterMs - 20);
  console.unansweredFromMs.reset();  // the answer comes
  console.RunConsoleMs(10'000);
  EXPECT_EQ(console.slept, 0u);
}

// Past the mark, console time moves on no faster than host time: the rest
// of a 15 s time-out takes at least its own length of host time, up to the
// pace's limit, and a frame whose work is slower than a refresh sleeps not.
TEST(PeerWaitPaceTest, PastTheMarkConsoleTimeKeepsToHostTimeUntilTheLimit) {
  struct Case {
    uint64_t workNs;
    uint64_t waitMs;  // console time waited past the mark
  };
  for (const Case c : {Case{kMs / 2, 2'000}, Case{kMs / 20, 2'900}, Case{30 * kMs, 1'000}}) {
    FakeConsole console;
    console.workNs = c.workNs;
    console.unansweredFromMs = console.ConsoleMs();
    console.RunConsoleMs(kPeerWaitPaceAfterMs);
    const uint64_t took = console.RunConsoleMs(c.waitMs);
    EXPECT_GE(took + kPeerWaitFrameNanoseconds, c.waitMs * kMs) << c.workNs;
    // No more than the frames' own work when that is slower.
    const uint64_t frames = c.waitMs * 60 / 1000 + 2;
    EXPECT_LE(took, frames * std::max(c.workNs, kPeerWaitFrameNanoseconds)) << c.workNs;
    EXPECT_TRUE(console.pace.Pacing()) << c.workNs;
    if (c.workNs > kPeerWaitFrameNanoseconds) {
      EXPECT_EQ(console.slept, 0u);
    }
  }
}

TEST(PeerWaitPaceTest, APeerThatStaysSilentIsPacedForTheLimitOnly) {
  FakeConsole console;
  console.unansweredFromMs = console.ConsoleMs();
  console.RunConsoleMs(kPeerWaitPaceAfterMs);
  const uint64_t start = console.hostNs;
  do console.Frame();
  while (console.pace.Pacing());
  const uint64_t paced = console.hostNs - start;
  EXPECT_GE(paced, kPeerWaitPaceLimitMs * kMs);
  EXPECT_LE(paced, kPeerWaitPaceLimitMs * kMs + 2 * kPeerWaitFrameNanoseconds);
  // After the limit the wait runs unpaced to any time-out.
  const uint64_t slept = console.slept;
  EXPECT_LT(console.RunConsoleMs(60'000), 2'000 * kMs);
  EXPECT_EQ(console.slept, slept);
}

// A console that has stopped sending (its session left with its last words
// unanswered) waits on no one: its frames are not paced, and the pace comes
// back with its sends.
TEST(PeerWaitPaceTest, AConsoleThatHasStoppedSendingIsNotPaced) {
  FakeConsole console;
  console.unansweredFromMs = console.ConsoleMs();
  console.RunConsoleMs(kPeerWaitPaceAfterMs - kPeerWaitStillSendingMs);
  console.lastSendMs = console.ConsoleMs();
  const uint64_t took = console.RunConsoleMs(30'000);
  EXPECT_FALSE(console.pace.Pacing());
  EXPECT_EQ(console.slept, 0u);
  EXPECT_LT(took, 1'000 * kMs);
  console.lastSendMs.reset();
  console.Frame();
  console.Frame();
  EXPECT_TRUE(console.pace.Pacing());
  EXPECT_GT(console.slept, 0u);
}

// A late frame (the host stalled this console) is not made up by frames
// that run faster after it.
TEST(PeerWaitPaceTest, ALateFrameIsNotMadeUp) {
  FakeConsole console;
  console.unansweredFromMs = console.ConsoleMs();
  console.RunConsoleMs(kPeerWaitPaceAfterMs + 100);
  console.hostNs += 500 * kMs;
  const uint64_t took = console.RunConsoleMs(1'000);
  EXPECT_GE(took + kPeerWaitFrameNanoseconds, 1'000 * kMs);
}

// An answer ends the spell; the next unanswered wait is paced afresh, with
// its own limit.
TEST(PeerWaitPaceTest, AnAnswerEndsTheSpellAndTheNextWaitHasItsOwnLimit) {
  FakeConsole console;
  for (int spell = 0; spell < 2; ++spell) {
    console.unansweredFromMs = console.ConsoleMs();
    console.RunConsoleMs(kPeerWaitPaceAfterMs);
    const uint64_t took = console.RunConsoleMs(kPeerWaitPaceLimitMs - 500);
    EXPECT_GE(took + kPeerWaitFrameNanoseconds, (kPeerWaitPaceLimitMs - 500) * kMs) << spell;
    EXPECT_TRUE(console.pace.Pacing()) << spell;
    console.unansweredFromMs.reset();
    console.Frame();
    EXPECT_FALSE(console.pace.Pacing()) << spell;
  }
}

}  // namespace
