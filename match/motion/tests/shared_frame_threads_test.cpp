#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/game_root.h"
#include "match/motion/shared_frame.h"
#include "online/online_session.h"

namespace {

// The session's thread counts its frames while the computer control's kick
// reads the shared frame count: the reads see the counts in order.
TEST(SharedFrameThreads, ReadsFollowTheSessionsCount) {
  auto root = std::make_unique<GameRoot>();
  gGameRoot = root.get();
  GetGameRootPart()->sharedFrameMode = 1;
  OnlineMatchSession session;
  gOnlineSessionObject = &session;
  constexpr int32_t kFrames = 20000;
  std::thread counter([&session] {
    for (int32_t i = 1; i <= kFrames; ++i) session.clock.store(uint32_t(i));
  });
  int32_t last = 0;
  bool ordered = true;
  while (last < kFrames) {
    const int32_t now = GetSharedFrameCount();
    ordered = ordered && now >= last;
    last = now;
  }
  counter.join();
  EXPECT_TRUE(ordered);
  gOnlineSessionObject = nullptr;
  gGameRoot = nullptr;
}

}  // namespace
