#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host/tests/ui_test_context.h"
#include "runtime/host/ui/window.h"

namespace zorn::ui {
namespace {

TEST(WindowedAppContextTest, CallInUIThreadRunsAtOnceOnTheUIThread) {
  TestAppContext ctx;
  EXPECT_TRUE(ctx.IsInUIThread());
  int runs = 0;
  ctx.CallInUIThread([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ctx.PendingFunctionCount(), 0u);
  EXPECT_EQ(ctx.wakeCount.load(), 0);
}

TEST(WindowedAppContextTest, DeferredCallsNeverRunInlineAndKeepTheirOrder) {
  TestAppContext ctx;
  std::vector<std::string> order;
  ctx.CallInUIThreadDeferred([&] { order.push_back("first"); });
  ctx.CallInUIThreadDeferred([&] { order.push_back("second"); });
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(ctx.PendingFunctionCount(), 2u);
  EXPECT_EQ(ctx.wakeCount.load(), 2);
  ctx.ExecutePendingFunctionsFromUIThread();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ctx.PendingFunctionCount(), 0u);
}

TEST(WindowedAppContextTest, CallablesQueuedWhileRunningTheQueueRunInTheSamePass) {
  TestAppContext ctx;
  std::vector<int> order;
  ctx.CallInUIThreadDeferred([&] {
    order.push_back(1);
    ctx.CallInUIThreadDeferred([&] { order.push_back(3); });
    ctx.CallInUIThread([&] { order.push_back(2); });  // UI thread: inline
  });
  ctx.ExecutePendingFunctionsFromUIThread();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(WindowedAppContextTest, QuitIsRecordedOnce) {
  TestAppContext ctx;
  EXPECT_FALSE(ctx.HasQuitFromUIThread());
  ctx.QuitFromUIThread();
  ctx.QuitFromUIThread();
  EXPECT_TRUE(ctx.HasQuitFromUIThread());
  EXPECT_EQ(ctx.platformQuitCount, 1);
  EXPECT_EQ(ctx.quit_exit_code(), 0);
}

// The first quit decides the exit code; a later one changes nothing.
TEST(WindowedAppContextTest, TheFirstQuitGivesTheExitCode) {
  TestAppContext ctx;
  EXPECT_EQ(ctx.quit_exit_code(), 0);
  ctx.QuitFromUIThread(1);
  ctx.QuitFromUIThread(0);
  EXPECT_EQ(ctx.quit_exit_code(), 1);
  EXPECT_EQ(ctx.platformQuitCount, 1);
}

TEST(WindowedAppContextTest, QueuedCallsStillRunAfterQuitUntilTheFinalPass) {
  TestAppContext ctx;
  int runs = 0;
  ctx.CallInUIThreadDeferred([&] { ++runs; });
  ctx.QuitFromUIThread();
  ctx.ExecutePendingFunctionsFromUIThread(/*isFinal=*/true);
  EXPECT_EQ(runs, 1);
  // After the final pass nothing is accepted any more.
  ctx.CallInUIThreadDeferred([&] { ++runs; });
  EXPECT_EQ(ctx.PendingFunctionCount(), 0u);
  ctx.ExecutePendingFunctionsFromUIThread();
  EXPECT_EQ(runs, 1);
}

TEST(WindowedAppContextTest, EmptyCallablesAreIgnored) {
  TestAppContext ctx;
  ctx.CallInUIThread(nullptr);
  ctx.CallInUIThreadDeferred(nullptr);
  EXPECT_EQ(ctx.PendingFunctionCount(), 0u);
  EXPECT_EQ(ctx.wakeCount.load(), 0);
}

TEST(WindowedAppContextTest, FrameHandlersRunUntilRemoved) {
  TestAppContext ctx;
  int a = 0, b = 0;
  size_t idA = ctx.AddFrameHandler([&] { ++a; });
  size_t idB = 0;
  idB = ctx.AddFrameHandler([&] {
    ++b;
    ctx.RemoveFrameHandler(idB);  // a handler may remove itself
  });
  ctx.RunFrameHandlers();
  ctx.RunFrameHandlers();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  ctx.RemoveFrameHandler(idA);
  ctx.RunFrameHandlers();
  EXPECT_EQ(a, 2);
}

// frame_limit: at most that many repaints a second; 0 or less keeps one
// repaint per console refresh.
TEST(WindowPaintIntervalTest, FollowsTheFrameLimit) {
  struct Case {
    int32_t limit;
    int64_t micros;
  };
  const Case cases[] = {{0, 16667},  {-5, 16667},  {60, 16666},  {30, 33333},
                        {144, 6944}, {1, 1000000}, {2000000, 1}, {INT32_MAX, 1}};
  for (const Case& c : cases) EXPECT_EQ(WindowPaintInterval(c.limit).count(), c.micros) << c.limit;
}

// The paints' pace: each as soon as asked while they keep to the interval
// on average, never more than the burst at once; a late paint lets the
// next one come sooner, a pause does not bank paints for later.
TEST(PaintPaceTest, PaintsComeWhenAskedAtMostOnceAnIntervalOnAverage) {
  using Clock = PaintPace::Clock;
  const auto interval = std::chrono::microseconds(16'000);
  const Clock::time_point t0 = Clock::now();
  PaintPace pace;
  EXPECT_EQ(pace.NextAllowed(t0, interval), t0);
  pace.Spend(t0, interval);
  // A frame that comes a little early after the first is painted at once.
  const Clock::time_point early = t0 + std::chrono::microseconds(3'000);
  EXPECT_EQ(pace.NextAllowed(early, interval), early);
  pace.Spend(early, interval);
  // Two paints in one interval: the next waits for the pace.
  const Clock::time_point third = early + std::chrono::microseconds(1'000);
  EXPECT_EQ(pace.NextAllowed(third, interval), t0 + interval);
  // Painted at a steady interval with jitter, every frame is painted at once.
  PaintPace steady;
  for (int i = 0; i < 100; ++i) {
    const Clock::time_point asked = t0 + interval * i + std::chrono::microseconds(i % 2 ? 2'500 : -2'500);
    ASSERT_EQ(steady.NextAllowed(asked, interval), asked) << i;
    steady.Spend(asked, interval);
  }
  // After a long pause no more than the burst comes at once.
  PaintPace paused;
  paused.Spend(t0, interval);
  const Clock::time_point later = t0 + interval * 50;
  for (int i = 0; i < PaintPace::kPaintBurst; ++i) {
    EXPECT_EQ(paused.NextAllowed(later, interval), later) << i;
    paused.Spend(later, interval);
  }
  EXPECT_GT(paused.NextAllowed(later, interval), later);
}

// The message loop sleeps while nothing is to be painted, whatever woke
// it: without a window until an event, with one until the frame handlers'
// next turn; it paints at once what is asked, at the pace, and an open
// overlay's frame one interval after the last paint. A turn woken by an
// event (a key, the sound device, the window) paints nothing it was not
// asked.
TEST(PaintLoopTest, SleepsUntilAPaintIsDueAndPaintsOnlyWhatIsAsked) {
  using Clock = PaintPace::Clock;
  const auto interval = std::chrono::microseconds(16'000);
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point frame = t0 + std::chrono::microseconds(10'000);
  // The last paint, and with it one more: the burst spent, the next paint
  // waits for the pace, which comes before the frame handlers' turn.
  const Clock::time_point painted = t0 - std::chrono::microseconds(10'000);
  PaintPace fresh;
  PaintPace spent;
  spent.Spend(painted, interval);
  spent.Spend(painted, interval);
  struct Case {
    const char* what;
    bool window, asked, overlay;
    const PaintPace* pace;
    bool paints;
    std::optional<Clock::time_point> wake;
  };
  const Case cases[] = {
      {"no window, asked", false, true, true, &fresh, false, std::nullopt},
      {"a window, nothing asked (an event's turn)", true, false, false, &fresh, false, frame},
      {"a repaint asked", true, true, false, &fresh, true, t0},
      {"a repaint asked, the pace spent", true, true, false, &spent, false, painted + interval},
      {"an overlay open, its frame not yet due", true, false, true, &fresh, false, painted + interval},
      {"an overlay open, asked too", true, true, true, &fresh, true, t0},
  };
  for (const Case& c : cases) {
    PaintLoopState state;
    state.windowOpen = c.window;
    state.repaintAsked = c.asked;
    state.wantsFrames = c.overlay;
    state.nextFrame = frame;
    state.lastPaint = painted;
    EXPECT_EQ(PaintLoopPaintsNow(state, *c.pace, t0, interval), c.paints) << c.what;
    EXPECT_EQ(PaintLoopWakeAt(state, *c.pace, t0, interval), c.wake) << c.what;
  }
  // The overlay's frame comes due one interval after the last paint, and
  // the frame handlers' turn bounds every sleep.
  PaintLoopState overlay;
  overlay.windowOpen = true;
  overlay.wantsFrames = true;
  overlay.lastPaint = painted;
  overlay.nextFrame = t0 + interval * 4;
  EXPECT_TRUE(PaintLoopPaintsNow(overlay, fresh, painted + interval, interval));
  EXPECT_EQ(PaintLoopWakeAt(overlay, fresh, t0, interval), painted + interval);
  overlay.wantsFrames = false;
  EXPECT_EQ(PaintLoopWakeAt(overlay, fresh, t0, interval), t0 + interval * 4);
}

// A video driver that cannot start says why; one that starts leaves no
// reason behind.
TEST(SDLWindowedAppContextTest, AVideoDriverThatCannotStartSaysWhy) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  struct Case {
    const char* driver;
    bool starts;
  };
  for (const Case& c : {Case{"gorvane-no-such-driver", false}, Case{"offscreen", true}}) {
    setenv("SDL_VIDEODRIVER", c.driver, 1);
    SDLWindowedAppContext ctx;
    EXPECT_EQ(ctx.Initialize(), c.starts) << c.driver;
    if (c.starts)
      EXPECT_EQ(ctx.initialize_error(), "");
    else
      EXPECT_NE(ctx.initialize_error().find(c.driver), std::string::npos) << ctx.initialize_error();
  }
  if (saved)
    setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowTest, CreateNeedsAnInitialisedSDLContext) {
  TestAppContext ctx;
  EXPECT_EQ(Window::Create(ctx, "gorvane", 1280, 720), nullptr);
}

}  // namespace
}  // namespace zorn::ui
