// The layer over its two threads as the frame barrier runs them: the game
// thread's frame work (the state's run, the end-of-loop pump and polls)
// and the render thread's between-frame callback (layer update, library
// tick) take turns, never at once, from boot to a clean stop.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/tests/test_heaps.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "runtime/xapi/xnet.h"

namespace {

// A two-party turnstile: each side waits for its turn and hands it over.
class Turns {
 public:
  void WaitFor(int side) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return turn_ == side || done_; });
  }
  void Hand(int side) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      turn_ = side;
    }
    changed_.notify_all();
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
  }
  bool Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int turn_ = 0;
  bool done_ = false;
};

TEST(OnlineLayerThreads, GameAndRenderThreadsTakeTurnsFromBootToStop) {
  engine_test::ArenaHeaps heaps(size_t(8) << 20, frontend_data::kOnlineHeapCategory, 256);
  zorn::xapi::SetEthernetLinkUp(true);
  OnlineLayerCreate();
  ASSERT_NE(gOnlineLayer, nullptr);
  Turns turns;
  constexpr int kGame = 0;
  constexpr int kRender = 1;

  std::thread render([&] {
    while (true) {
      turns.WaitFor(kRender);
      if (turns.Done()) return;
      // The between-frame callback reads both objects before either step.
      OnlineLayer* layer = gOnlineLayer;
      FrontEndState* state = gFrontEndState;
      if (layer != nullptr) OnlineLayerUpdate(layer);
      if (state != nullptr) OnlineServicesTick(state);
      turns.Hand(kGame);
    }
  });

  // Frames until online, then the end of the loop and its bounded wait.
  // The game thread reads the state only on its own turn.
  for (int frames = 0;; ++frames) {
    turns.WaitFor(kGame);
    if (IsOnlineStateRunning() != 0 || frames >= 200) break;
    FrontEndStateFrame(gFrontEndState);
    turns.Hand(kRender);
  }
  EXPECT_EQ(IsOnlineStateRunning(), 1u);
  OnlineStatePump();
  int passes = 0;
  while (PollOnlineLayerIdle() == 0 && passes < 200) {
    turns.Hand(kRender);
    turns.WaitFor(kGame);
    ++passes;
  }
  turns.Finish();
  render.join();
  EXPECT_LT(passes, 200);
  EXPECT_EQ(gFrontEndState->stateWord, kOnlineOffline);
  EXPECT_EQ(OnlineLayerDestroy(1), 1u);
}

}  // namespace
