// The fixed clock's pace while the console waits on its peers.
//
// Under the fixed clock a frame lasts one refresh of console time whatever
// host time it takes, and scripted frames run unpaced, many times faster
// than the console's. A console whose peer does not answer then spends the
// peer's time-out (the lockstep's silence limit, a join's) in a fraction of
// it in host time: a peer held back by a busy host for half a second is
// counted gone. So once the console's datagrams have gone unanswered for
// kPeerWaitPaceAfterMs of console time, its frames keep to the console's
// refresh in host time while it still sends (a console that has stopped
// sending, its session left, waits on no one), for at most
// kPeerWaitPaceLimitMs of host time: a stall of the host is short, a peer
// that is gone (a pulled cable) is gone for good and is let time out at the
// unpaced rate after that. Sleeping changes no frame's work: the frames and
// the clock they read are the same.
#pragma once

#include <cstdint>
#include <optional>

namespace zorn::xapi {

// Console time a send goes unanswered before the frames are paced: well
// above the lockstep's keep-alive period (a quarter of its 15 s silence
// limit), so that two consoles that hear each other pace only while one
// runs far behind the other, and well below the time-outs it guards.
inline constexpr uint32_t kPeerWaitPaceAfterMs = 5000;
// A console whose last send is older than this has stopped talking: its
// retries and keep-alives go out at a quarter of their 15 s time-outs.
// Below kPeerWaitPaceAfterMs, so that one whose sends stopped within a
// second of the first unanswered one is never paced.
inline constexpr uint32_t kPeerWaitStillSendingMs = 4000;
// Host time one unanswered spell is paced at most.
inline constexpr uint64_t kPeerWaitPaceLimitMs = 3000;
// One refresh of the console (60 Hz) in host nanoseconds.
inline constexpr uint64_t kPeerWaitFrameNanoseconds = 1'000'000'000ull / 60;

class PeerWaitPace {
 public:
  // At the start of a frame, once its console time is set: `hostNs` is the
  // host's monotonic clock, `unansweredMs` the console time the first
  // unanswered send has waited (none: nothing waits) and `sinceLastSendMs`
  // the console time since the last send. Answers the host nanoseconds to
  // sleep before the frame's work.
  uint64_t BeforeFrame(uint64_t hostNs, std::optional<uint32_t> unansweredMs, uint32_t sinceLastSendMs);
  // True while the frames keep to the console's refresh.
  bool Pacing() const { return pacing_; }
  // Frames the current or last spell slept before.
  uint64_t SpellFrames() const { return spellFrames_; }

 private:
  bool spell_ = false;   // a wait past kPeerWaitPaceAfterMs is under way
  bool pacing_ = false;  // ...and its host-time limit has not run out
  uint64_t spellStartNs_ = 0;
  uint64_t lastFrameNs_ = 0;  // host time the previous paced frame began
  uint64_t spellFrames_ = 0;
};

// The game thread, at the start of each frame under the fixed clock once its
// console time is set: sleeps as the pace of the console's unanswered
// datagrams asks, and logs where a paced spell begins and ends.
void PaceFrameForPeers(uint64_t frame);

}  // namespace zorn::xapi
