#include <SDL.h>

#include <chrono>

#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"

namespace zorn::ui {
namespace {

// Repaint and frame-handler rate while a window is open.
constexpr auto kFrameInterval = std::chrono::microseconds(16667);

}  // namespace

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
    return false;
  }
  uint32_t type = SDL_RegisterEvents(1);
  if (type == static_cast<uint32_t>(-1)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  wakeEventType_.store(type);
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
    bool windowsOpen = !Window::OpenWindows().empty();
    int timeoutMs = -1;
    if (windowsOpen) {
      auto now = std::chrono::steady_clock::now();
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count();
      timeoutMs = wait > 0 ? static_cast<int>(wait) : 0;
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
    if (!Window::OpenWindows().empty() && now >= nextFrame) {
      nextFrame = now + kFrameInterval;
      RunFrameHandlers();
      for (Window* window : Window::OpenWindows()) {
        window->Paint();
      }
    }
  }
  return 0;
}

}  // namespace zorn::ui
