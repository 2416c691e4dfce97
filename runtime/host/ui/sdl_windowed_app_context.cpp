#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/paint_counts.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn::ui {
namespace {

// Frame-handler rate while a window is open, and the repaint rate without a
// frame limit: one per console refresh.
constexpr auto kFrameInterval = std::chrono::microseconds(16667);

// Milliseconds to wait for `deadline`, rounded up: a wait that ends early
// would come back to a wait of 0 and turn the loop without sleeping.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::time_point now) {
  if (deadline <= now) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
}

bool AnyWindowWantsFrames() {
  for (Window* window : Window::OpenWindows()) {
    if (window->WantsFrames()) return true;
  }
  return false;
}

// The pace of the paints: the frame limit's, or without one the console's
// refresh with a hair to spare, so that a host clock a little off the
// console's never holds a presented frame back.
std::chrono::microseconds PaintPaceInterval(int32_t frameLimit) {
  return frameLimit > 0 ? WindowPaintInterval(frameLimit) : kFrameInterval * 99 / 100;
}

// A game controller's event: its state is read at once, not at the next
// turn of the frame handlers.
bool IsControllerEvent(uint32_t type) {
  return (type >= SDL_JOYAXISMOTION && type <= SDL_JOYDEVICEREMOVED) ||
         (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERDEVICEREMAPPED);
}

uint64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

}  // namespace

std::chrono::microseconds WindowPaintInterval(int32_t frameLimit) {
  if (frameLimit <= 0) return kFrameInterval;
  return std::chrono::microseconds(std::max<int64_t>(1, 1'000'000 / frameLimit));
}

SDLWindowedAppContext::SDLWindowedAppContext() = default;

SDLWindowedAppContext::~SDLWindowedAppContext() {
  if (initialized_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

bool SDLWindowedAppContext::Initialize() {
  if (initialized_) {
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    initializeError_ = std::string(LOGLINE_SDL_VIDEO_NOT_STARTED) + SDL_GetError();
    return false;
  }
  uint32_t type = SDL_RegisterEvents(1);
  if (type == static_cast<uint32_t>(-1)) {
    initializeError_ = "SDL has no user event left for the message loop";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  wakeEventType_.store(type);
  initializeError_.clear();
  initialized_ = true;
  return true;
}

void SDLWindowedAppContext::NotifyUILoopOfPendingFunctions() {
  uint32_t type = wakeEventType_.load();
  if (type == 0) {
    return;  // no loop yet: the queue runs when it starts
  }
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

void SDLWindowedAppContext::PlatformQuitFromUIThread() {
  // Wake the loop so it sees the quit flag even when idle.
  NotifyUILoopOfPendingFunctions();
}

int SDLWindowedAppContext::RunMainMessageLoop() {
  if (!initialized_) {
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  Clock::time_point lastPaint{};
  PaintPace pace;
  bool controllerMoved = false;
  // What the loop did since the last paint: slept (wall) and worked (CPU).
  Clock::duration slept{};
  uint64_t cpuMark = ThreadCpuNanoseconds();
  auto loopState = [this, &nextFrame, &lastPaint] {
    PaintLoopState state;
    state.windowOpen = !Window::OpenWindows().empty();
    state.repaintAsked = repaint_requested();
    state.wantsFrames = state.windowOpen && AnyWindowWantsFrames();
    state.nextFrame = nextFrame;
    state.lastPaint = lastPaint;
    return state;
  };
  auto dispatch = [this, &controllerMoved](const SDL_Event& event) {
    if (event.type == wakeEventType_.load()) {
      return;  // the queue runs below
    }
    if (IsControllerEvent(event.type)) {
      controllerMoved = true;
      return;
    }
    if (event.type == SDL_QUIT) {
      // Closing every window lets each one's listeners decide what ends.
      auto windows = Window::OpenWindows();
      for (Window* window : windows) {
        window->Close();
      }
      if (windows.empty()) {
        QuitFromUIThread();
      }
      return;
    }
    uint32_t windowId = 0;
    switch (event.type) {
      case SDL_WINDOWEVENT:
        windowId = event.window.windowID;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        windowId = event.key.windowID;
        break;
      case SDL_TEXTINPUT:
        windowId = event.text.windowID;
        break;
      case SDL_MOUSEMOTION:
        windowId = event.motion.windowID;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        windowId = event.button.windowID;
        break;
      case SDL_MOUSEWHEEL:
        windowId = event.wheel.windowID;
        break;
      case SDL_DROPFILE:
        windowId = event.drop.windowID;
        break;
      default:
        return;
    }
    if (Window* window = Window::FromNativeId(windowId)) {
      window->HandleNativeEvent(&event);
    } else if (event.type == SDL_DROPFILE) {
      SDL_free(event.drop.file);
    }
  };

  while (!HasQuitFromUIThread()) {
    ExecutePendingFunctionsFromUIThread();
    if (HasQuitFromUIThread()) {
      break;
    }
    // The limit is read every turn: the settings overlay may change it.
    const std::chrono::microseconds interval = PaintPaceInterval(FLAGS_frame_limit_storage_());
    int timeoutMs = -1;
    {
      const auto now = Clock::now();
      const std::optional<Clock::time_point> wake = PaintLoopWakeAt(loopState(), pace, now, interval);
      if (wake) timeoutMs = MillisecondsUntil(*wake, now);
    }
    SDL_Event event;
    const auto waitStart = Clock::now();
    bool got = timeoutMs < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    slept += Clock::now() - waitStart;
    if (got) {
      dispatch(event);
      while (!HasQuitFromUIThread() && SDL_PollEvent(&event)) {
        dispatch(event);
      }
    }
    if (HasQuitFromUIThread()) {
      break;
    }
    auto now = Clock::now();
    if (Window::OpenWindows().empty()) {
      continue;
    }
    if (now >= nextFrame || controllerMoved) {
      nextFrame = now + kFrameInterval;
      controllerMoved = false;
      RunFrameHandlers();
    }
    if (!PaintLoopPaintsNow(loopState(), pace, now, interval)) {
      continue;
    }
    // One paint serves every request made before it.
    TakeRepaintRequest();
    pace.Spend(now, interval);
    lastPaint = now;
    const uint64_t cpu = ThreadCpuNanoseconds();
    ReportPaintLoopTimes(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(slept).count()),
                         cpu - cpuMark);
    for (Window* window : Window::OpenWindows()) {
      window->Paint();
    }
    slept = {};
    cpuMark = ThreadCpuNanoseconds();
  }
  return quit_exit_code();
}

}  // namespace zorn::ui
