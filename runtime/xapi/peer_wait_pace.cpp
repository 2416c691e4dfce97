/*
 * Works out how long a frame should sleep while peers leave this console's datagrams unanswered,
 * and does the sleeping. PaceFrameForPeers reads the waiting times, which are console time, and
 * passes them with the host clock to BeforeFrame, which keeps the state of the current spell.
 * Comparing Pacing() before and after that call shows where pacing began or ended, for the log.
 */
#include "runtime/xapi/peer_wait_pace.h"

#include <chrono>
#include <thread>

#include "runtime/logging.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtest_frames.h"

namespace {

zorn::LogCategoryId PaceLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

// Game thread only.
zorn::xapi::PeerWaitPace gPeerWaitPace;

}  // namespace

namespace zorn::xapi {

uint64_t PeerWaitPace::BeforeFrame(uint64_t hostNs, std::optional<uint32_t> unansweredMs,
                                   uint32_t sinceLastSendMs) {
  if (!unansweredMs || *unansweredMs < kPeerWaitPaceAfterMs || sinceLastSendMs >= kPeerWaitStillSendingMs) {
    spell_ = pacing_ = false;
    return 0;
  }
  if (!spell_) {
    // The first frame past the mark sets the pace from now on.
    spell_ = pacing_ = true;
    spellStartNs_ = lastFrameNs_ = hostNs;
    spellFrames_ = 0;
    return 0;
  }
  if (!pacing_) return 0;
  // Only pacing_ is cleared: spell_ stays set, so the same wait cannot start a second paced
  // stretch.
  if (hostNs - spellStartNs_ >= kPeerWaitPaceLimitMs * 1'000'000ull) {
    pacing_ = false;
    return 0;
  }
  // If the last mark is 0 and this frame starts at 4,000,000 ns, due is 16,666,666 and the sleep
  // 12,666,666. The mark kept is due, not the real waking time, so small oversleeps do not add up.
  const uint64_t due = lastFrameNs_ + kPeerWaitFrameNanoseconds;
  // A frame that came late sets the next one's mark from its own start: no
  // time is made up by running faster afterwards.
  lastFrameNs_ = due > hostNs ? due : hostNs;
  if (due <= hostNs) return 0;
  ++spellFrames_;
  return due - hostNs;
}

void PaceFrameForPeers(uint64_t frame) {
  const bool before = gPeerWaitPace.Pacing();
  // No value means nothing is waiting; BeforeFrame is still called, since that is what ends a
  // spell.
  const std::optional<UnansweredDatagrams> unanswered = UnansweredDatagramTimes();
  const uint64_t sleep = unanswered ? gPeerWaitPace.BeforeFrame(HostNanoseconds(), unanswered->sinceFirstMs,
                                                                unanswered->sinceLastMs)
                                    : gPeerWaitPace.BeforeFrame(HostNanoseconds(), std::nullopt, 0);
  if (sleep != 0) std::this_thread::sleep_for(std::chrono::nanoseconds(sleep));
  if (gPeerWaitPace.Pacing() == before) return;
  if (!before)
    ZORN_LOG(PaceLog(), spdlog::level::info,
             LOGLINE_PEER_WAIT_PACED "from frame {}: the console's datagrams have gone unanswered for {} ms",
             frame, kPeerWaitPaceAfterMs);
  else
    ZORN_LOG(PaceLog(), spdlog::level::info,
             LOGLINE_PEER_WAIT_PACED "no longer from frame {} ({} frames slept)", frame,
             gPeerWaitPace.SpellFrames());
}

}  // namespace zorn::xapi
