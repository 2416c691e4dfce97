#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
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
  auto nextFrame = std::chrono::steady_clock::now();
  auto nextPaint = nextFrame;
  auto dispatch = [this](const SDL_Event& event) {
    if (event.type == wakeEventType_.load()) {
      return;  // the queue runs below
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
    int timeoutMs = -1;
    if (!Window::OpenWindows().empty()) {
      auto deadline = nextFrame;
      if (repaint_requested() || AnyWindowWantsFrames()) {
        deadline = std::min(deadline, nextPaint);
      }
      timeoutMs = MillisecondsUntil(deadline, std::chrono::steady_clock::now());
    }
    SDL_Event event;
    bool got = timeoutMs < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    if (got) {
      dispatch(event);
      while (!HasQuitFromUIThread() && SDL_PollEvent(&event)) {
        dispatch(event);
      }
    }
    if (HasQuitFromUIThread()) {
      break;
    }
    auto now = std::chrono::steady_clock::now();
    if (Window::OpenWindows().empty()) {
      continue;
    }
    if (now >= nextFrame) {
      nextFrame = now + kFrameInterval;
      RunFrameHandlers();
    }
    if (now < nextPaint) {
      continue;
    }
    // One paint serves every request made before it.
    const bool requested = TakeRepaintRequest();
    if (requested || AnyWindowWantsFrames()) {
      // The limit is read every turn: the settings overlay may change it.
      nextPaint = NextPaintTime(nextPaint, now, WindowPaintInterval(FLAGS_frame_limit_storage_()));
      for (Window* window : Window::OpenWindows()) {
        window->Paint();
      }
    }
  }
  return quit_exit_code();
}

}  // namespace zorn::ui
