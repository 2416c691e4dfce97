/*
 * Drives the UI thread's function queue and its repaint requests from real threads, with no
 * platform loop behind them. In each test the thread running the test body plays the UI thread: it
 * owns the TestAppContext and empties the queue by hand, mostly through PumpUntil. Worker threads
 * post calls or ask for repaints, and the context's counters show how often the loop would have
 * been woken or told to quit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/host/tests/ui_test_context.h"

namespace zorn::ui {
namespace {

// Runs the queue on this (the UI) thread until `done` or a generous limit.
template <typename Pred>
void PumpUntil(TestAppContext& ctx, Pred done) {
  // The limit turns a lost call into a failed check instead of a hang, so callers test their
  // condition again afterwards.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < limit) {
    ctx.ExecutePendingFunctionsFromUIThread();
    std::this_thread::yield();
  }
  ctx.ExecutePendingFunctionsFromUIThread();
}

TEST(WindowedAppContextThreadsTest, CallInUIThreadFromAnotherThreadRunsOnTheUIThread) {
  TestAppContext ctx;
  const auto uiThread = std::this_thread::get_id();
  std::atomic<bool> ran{false};
  std::thread::id ranOn;
  std::thread other([&] {
    EXPECT_FALSE(ctx.IsInUIThread());
    ctx.CallInUIThread([&] {
      ranOn = std::this_thread::get_id();
      // Set last, so that whoever sees `ran` true also finds `ranOn` written.
      ran = true;
    });
    // Queued, not run on the calling thread.
    EXPECT_FALSE(ran.load());
  });
  // Joined before any pumping, so the thread's own check that `ran` is still false cannot race
  // with the queue.
  other.join();
  EXPECT_GE(ctx.wakeCount.load(), 1);
  PumpUntil(ctx, [&] { return ran.load(); });
  ASSERT_TRUE(ran.load());
  EXPECT_EQ(ranOn, uiThread);
}

TEST(WindowedAppContextThreadsTest, EachThreadsCallsKeepTheirOrder) {
  TestAppContext ctx;
  constexpr int kThreads = 4;
  constexpr int kCalls = 200;
  std::vector<std::vector<int>> seen(kThreads);  // touched on the UI thread only
  std::atomic<int> total{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        // `t` and `i` are copied because the call may run after the loop has moved on or its
        // thread has ended.
        ctx.CallInUIThreadDeferred([&, t, i] {
          seen[t].push_back(i);
          ++total;
        });
      }
    });
  }
  // Pumps while the threads still post, so adding and draining overlap until all 4 * 200 = 800
  // calls have run.
  PumpUntil(ctx, [&] { return total.load() == kThreads * kCalls; });
  for (auto& thread : threads) {
    thread.join();
  }
  // A call run twice would leave a list longer than 200.
  ctx.ExecutePendingFunctionsFromUIThread();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) {
      EXPECT_EQ(seen[t][i], i);
    }
  }
}

TEST(WindowedAppContextThreadsTest, OtherThreadsCannotRunTheQueue) {
  TestAppContext ctx;
  bool ran = false;
  ctx.CallInUIThreadDeferred([&] { ran = true; });
  std::thread other([&] { ctx.ExecutePendingFunctionsFromUIThread(); });
  other.join();
  EXPECT_FALSE(ran);
  // Still counted: the refused attempt did not drop the call either.
  EXPECT_EQ(ctx.PendingFunctionCount(), 1u);
  ctx.ExecutePendingFunctionsFromUIThread();
  EXPECT_TRUE(ran);
}

TEST(WindowedAppContextThreadsTest, QuitFromAPostedCallable) {
  TestAppContext ctx;
  std::thread other([&] { ctx.CallInUIThread([&] { ctx.QuitFromUIThread(); }); });
  other.join();
  PumpUntil(ctx, [&] { return ctx.HasQuitFromUIThread(); });
  EXPECT_TRUE(ctx.HasQuitFromUIThread());
  EXPECT_EQ(ctx.platformQuitCount, 1);
}

// A title presenting from its own threads wakes the loop once for all the
// requests made before the next paint; the UI thread's own requests need
// no wake, the loop sees them before it waits.
TEST(WindowedAppContextThreadsTest, RepaintRequestsWakeTheLoopOncePerPaint) {
  TestAppContext ctx;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) ctx.RequestRepaint();
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 * 50 = 200 requests, one wake.
  EXPECT_EQ(ctx.wakeCount.load(), 1);
  EXPECT_TRUE(ctx.TakeRepaintRequest());
  // Taking the request clears it, which lets the next one from another thread wake the loop again.
  EXPECT_FALSE(ctx.TakeRepaintRequest());
  std::thread([&] { ctx.RequestRepaint(); }).join();
  EXPECT_EQ(ctx.wakeCount.load(), 2);
  EXPECT_TRUE(ctx.TakeRepaintRequest());
  ctx.RequestRepaint();
  EXPECT_EQ(ctx.wakeCount.load(), 2);
  EXPECT_TRUE(ctx.repaint_requested());
}

}  // namespace
}  // namespace zorn::ui
