#include "match/motion/shared_frame.h"

#include "engine/game_root.h"
#include "online/online_session.h"

std::atomic<int32_t> MatchFrameCounter{0};

int32_t GetSharedFrameCount() {
  // The root part's first word decides, not its online-session word.
  const bool shared = GetGameRoot() != nullptr && GetGameRootPart()->sharedFrameMode != 0;
  if (shared) {
    if (const OnlineMatchSession* session = gOnlineSessionObject) {
      return int32_t(session->clock.load());
    }
  }
  return MatchFrameCounter.load(std::memory_order_relaxed);
}
