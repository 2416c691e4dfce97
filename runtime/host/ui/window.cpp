/*
 * Wraps one SDL2 window: Open creates it, Close or the destructor destroys it, and the Window
 * object can outlive its native window. SDL events enter through HandleNativeEvent, which updates
 * state_ and passes them on to window or input listeners; drawing goes through Paint to the
 * presenter. All windows share one list of those currently open, which FromNativeId and
 * OpenWindows read. Listeners and the presenter are borrowed pointers, so they must stay alive
 * until removed or replaced. Nothing here locks, so calls belong on the UI thread.
 */
#include "runtime/host/ui/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "runtime/host/ui/binds.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/windowed_app_context.h"

namespace zorn::ui {
namespace {

// Windows with a native window, for event routing (UI thread only).
std::vector<Window*>& OpenWindowList() {
  // Open adds a window here; Close and the destructor take it out before the native window is
  // destroyed, so a listed window has a live SDL handle.
  static std::vector<Window*> windows;
  return windows;
}

// An SDL event's stamp (milliseconds of SDL's clock) on the host's steady
// clock: as long before now as SDL's clock says it came.
uint64_t EventSteadyNanoseconds(uint32_t stamp) {
  const uint64_t now = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
  const uint32_t ticks = SDL_GetTicks();
  // With a stamp of 1000 and ticks at 1016 the event came 16 ms ago, so 16,000,000 ns are taken
  // off now. A stamp ahead of the clock counts as just arrived instead of wrapping to a huge age.
  const uint64_t agoNs = ticks >= stamp ? uint64_t(ticks - stamp) * 1'000'000u : 0;
  // Keeps the unsigned subtraction from wrapping, and the result above 0, which KeyEvent reserves
  // for an unknown time.
  return now > agoNs ? now - agoNs : now;
}

int MouseButtonNumber(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_RIGHT:
      return 3;
    default:
      // Further buttons keep SDL's own number.
      return sdlButton;
  }
}

}  // namespace

// Checks the preconditions and builds only the object; no native window exists until Open. A zero
// width or height gives null as well.
std::unique_ptr<Window> Window::Create(WindowedAppContext& ctx, const std::string& title, uint32_t width,
                                       uint32_t height) {
  if (dynamic_cast<SDLWindowedAppContext*>(&ctx) == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    return nullptr;
  }
  if (width == 0 || height == 0) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<Window>(new Window(ctx, title, width, height));
}

Window::Window(WindowedAppContext& ctx, std::string title, uint32_t width, uint32_t height)
    : appContext_(ctx), title_(std::move(title)), requestedWidth_(width), requestedHeight_(height) {}

Window::~Window() {
  // Listeners may already be gone: tear down without telling them.
  if (presenter_ && presenterAttached_) {
    presenter_->DetachFromWindow();
  }
  presenterAttached_ = false;
  if (sdlWindow_) {
    std::erase(OpenWindowList(), this);
    SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow_));
    sdlWindow_ = nullptr;
  }
}

void Window::SetTitle(std::string_view title) {
  title_.assign(title);
  if (sdlWindow_) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(sdlWindow_), title_.c_str());
  }
}

// Desktop fullscreen covers the screen at the desktop's resolution without switching the display
// mode.
void Window::SetFullscreen(bool fullscreen) {
  fullscreen_ = fullscreen;
  if (sdlWindow_) {
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(sdlWindow_),
                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
}

void Window::AddListener(WindowListener* listener) {
  // A null or already registered listener is ignored, so nobody hears the same event twice.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void Window::RemoveListener(WindowListener* listener) { std::erase(listeners_, listener); }

void Window::AddInputListener(WindowInputListener* listener, size_t zOrder) {
  if (!listener) {
    return;
  }
  // Adding a listener again therefore moves it to the new z order instead of duplicating it.
  RemoveInputListener(listener);
  // Stable: equal z orders keep the order they were added in.
  auto it = std::upper_bound(inputListeners_.begin(), inputListeners_.end(), zOrder,
                             [](size_t z, const InputListenerEntry& e) { return z < e.zOrder; });
  // upper_bound finds the first entry with a greater z order. With 0, 5, 5 present, a new 3 lands
  // between 0 and 5, and a new 5 goes last.
  inputListeners_.insert(it, {listener, zOrder});
}

void Window::RemoveInputListener(WindowInputListener* listener) {
  std::erase_if(inputListeners_, [listener](const InputListenerEntry& e) { return e.listener == listener; });
}

template <typename Fn>
void Window::ForEachListener(Fn&& fn) {
  // A listener may add or remove listeners while it is called.
  auto snapshot = listeners_;
  // Walks the copy but checks the live list before each call: a listener removed during the round
  // is skipped, so it may be deleted once removed, and one added during the round waits for the
  // next event.
  for (WindowListener* listener : snapshot) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
      fn(*listener);
    }
  }
}

template <typename Fn>
void Window::ForEachInputListener(Fn&& fn) {
  // Uses the same snapshot rule as ForEachListener, but fn returns whether to go on: false ends
  // the round, which is how a handled event is kept from later listeners.
  auto snapshot = inputListeners_;
  for (const auto& entry : snapshot) {
    bool stillThere = std::any_of(inputListeners_.begin(), inputListeners_.end(),
                                  [&](const InputListenerEntry& e) { return e.listener == entry.listener; });
    if (stillThere && !fn(*entry.listener)) {
      return;
    }
  }
}

// Brings the window up in a fixed order: native window, list entry and state, listeners, then
// presenter and first repaint. Calling it on an open window does nothing and returns true.
bool Window::Open() {
  if (sdlWindow_) {
    return true;
  }
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (usesOpenGL_) {
    flags |= SDL_WINDOW_OPENGL;
  }
  if (fullscreen_) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  SDL_Window* window =
      SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       static_cast<int>(requestedWidth_), static_cast<int>(requestedHeight_), flags);
  if (!window && usesOpenGL_) {
    // Video drivers without OpenGL (offscreen without EGL) still get a
    // window; a presenter then cannot attach and nothing is drawn.
    window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(requestedWidth_), static_cast<int>(requestedHeight_),
                              flags & ~static_cast<uint32_t>(SDL_WINDOW_OPENGL));
  }
  if (!window) {
    return false;
  }
  sdlWindow_ = window;
  sdlWindowId_ = SDL_GetWindowID(window);
  // Listed before any listener is told, so a listener that looks the window up by its id already
  // finds it.
  OpenWindowList().push_back(this);
  uint32_t sdlFlags = SDL_GetWindowFlags(window);
  // The state is read back from SDL instead of assumed. Minimized and hidden are tested first, so
  // a window that is not on screen never counts as visible or focused here.
  if (sdlFlags & SDL_WINDOW_MINIMIZED) {
    state_ = kStateOpenMinimized;
  } else if (sdlFlags & SDL_WINDOW_HIDDEN) {
    state_ = kStateOpenHidden;
  } else if (sdlFlags & SDL_WINDOW_INPUT_FOCUS) {
    state_ = kStateOpenFocused;
  } else {
    state_ = kStateOpenVisible;
  }

  UIEvent opened{this};
  ForEachListener([&](WindowListener& l) { l.OnOpened(opened); });
  if (!sdlWindow_) {
    return false;  // a listener closed it
  }
  UpdateDpi(true);
  NotifyResize(true);
  // Attached only after listeners have heard the DPI and size. A failed attach still leaves the
  // window open: presenterAttached_ stays false and Paint does nothing.
  if (presenter_ && !presenterAttached_) {
    presenterAttached_ = presenter_->AttachToWindow(this);
  }
  appContext_.RequestRepaint();
  return true;
}

void Window::Close() {
  // The second test stops a listener that calls Close from within OnClosing from starting the
  // teardown again.
  if (!sdlWindow_ || state_ == kStateClosing) {
    return;
  }
  // Must be read before state_ is overwritten; Paint uses it to go on drawing during OnClosing.
  closingShown_ = state_ == kStateOpenVisible || state_ == kStateOpenFocused;
  state_ = kStateClosing;
  UIEvent closing{this};
  ForEachListener([&](WindowListener& l) { l.OnClosing(closing); });
  // The presenter lets go while the native window still exists, after OnClosing, so listeners
  // could still have frames painted.
  if (presenter_ && presenterAttached_) {
    presenter_->DetachFromWindow();
  }
  presenterAttached_ = false;
  std::erase(OpenWindowList(), this);
  SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow_));
  sdlWindow_ = nullptr;
  sdlWindowId_ = 0;
  // All native state is reset before OnClosed, so listeners then see a closed window with a null
  // handle, id 0 and DPI 0.
  state_ = kStateClosed;
  dpi_ = 0;
  UIEvent closed{this};
  ForEachListener([&](WindowListener& l) { l.OnClosed(closed); });
}

// Detaches the old presenter before attaching the new one, so two are never attached at once. Null
// just removes the current one; while the window is closed the new one is remembered for Open.
void Window::SetPresenter(Presenter* presenter) {
  if (presenter == presenter_) {
    return;
  }
  if (presenter_ && presenterAttached_) {
    presenter_->DetachFromWindow();
  }
  presenterAttached_ = false;
  presenter_ = presenter;
  if (presenter_ && sdlWindow_) {
    presenterAttached_ = presenter_->AttachToWindow(this);
    appContext_.RequestRepaint();
  }
}

uint32_t Window::GetActualPhysicalWidth() const {
  // The range test also excludes kStateClosing, so the size reads 0 during OnClosing although the
  // native window still exists.
  if (!sdlWindow_ || state_ < kStateOpenHidden || state_ > kStateOpenFocused) {
    return 0;
  }
  int w = 0, h = 0;
  // Asks for drawable pixels, not window units: on a high-DPI display a window 1280 units wide may
  // report 2560.
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdlWindow_), &w, &h);
  return w > 0 ? static_cast<uint32_t>(w) : 0;
}

uint32_t Window::GetActualPhysicalHeight() const {
  if (!sdlWindow_ || state_ < kStateOpenHidden || state_ > kStateOpenFocused) {
    return 0;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdlWindow_), &w, &h);
  return h > 0 ? static_cast<uint32_t>(h) : 0;
}

// initial: the window just opened; listeners hear the DPI even if unchanged.
void Window::UpdateDpi(bool initial) {
  if (!sdlWindow_) {
    return;
  }
  uint32_t dpi = 0;
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(sdlWindow_));
  float ddpi = 0.0f;
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    // Rounds to the nearest whole number: 95.6 becomes 96. When the display or its DPI cannot be
    // read, dpi stays 0.
    dpi = static_cast<uint32_t>(ddpi + 0.5f);
  }
  if (dpi == dpi_ && !initial) {
    return;
  }
  dpi_ = dpi;
  UISetupEvent event;
  event.window = this;
  event.isInitialResize = initial;
  ForEachListener([&](WindowListener& l) { l.OnDpiChanged(event); });
}

void Window::NotifyResize(bool initial) {
  UISetupEvent event;
  event.window = this;
  event.isInitialResize = initial;
  ForEachListener([&](WindowListener& l) { l.OnResize(event); });
}

void Window::SetState(int state) {
  // Once closing has begun, late native events cannot bring the window back to an open state.
  if (sdlWindow_ && state_ != kStateClosing) {
    state_ = state;
  }
}

// All listeners share the one event object, so what one of them sets on it, handled above all, is
// seen by those after it.
void Window::DispatchKeyEvent(KeyEvent& event) {
  event.window = this;
  ForEachInputListener([&](WindowInputListener& l) {
    if (event.down) {
      l.OnKeyDown(event);
      return !event.handled;
    }
    // Releases reach every listener, so none keeps a key held down.
    l.OnKeyUp(event);
    return true;
  });
}

// Translates one SDL event into the matching listener calls. nativeEvent points at the caller's
// SDL_Event, so listeners may use it only during the call.
void Window::HandleNativeEvent(const void* nativeEvent) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(nativeEvent);
  switch (ev.type) {
    case SDL_WINDOWEVENT: {
      UIEvent base{this};
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
          // What the window showed may be gone: it is drawn again.
          appContext_.RequestRepaint();
          // Only a window coming back from hidden or minimized changes state and is announced; an
          // exposure of one already shown just repaints.
          if (state_ == kStateOpenHidden || state_ == kStateOpenMinimized) {
            bool focused = SDL_GetWindowFlags(static_cast<SDL_Window*>(sdlWindow_)) & SDL_WINDOW_INPUT_FOCUS;
            SetState(focused ? kStateOpenFocused : kStateOpenVisible);
            ForEachListener([&](WindowListener& l) { l.OnVisibilityChanged(base); });
          }
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          SetState(kStateOpenHidden);
          ForEachListener([&](WindowListener& l) { l.OnVisibilityChanged(base); });
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          SetState(kStateOpenMinimized);
          ForEachListener([&](WindowListener& l) { l.OnVisibilityChanged(base); });
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateDpi(false);
          NotifyResize(false);
          appContext_.RequestRepaint();
          break;
        case SDL_WINDOWEVENT_MOVED:
          UpdateDpi(false);
          break;
        // Listeners are asked first, then the presenter reattaches if any of them returned false,
        // and the repaint request comes last.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
          MonitorUpdateEvent monitor;
          monitor.window = this;
          monitor.objectsMayBeLost = false;
          bool keepSurface = true;
          // The call stands left of &&, so each listener is asked even after an earlier one has
          // returned false.
          ForEachListener(
              [&](WindowListener& l) { keepSurface = l.OnMonitorUpdate(monitor) && keepSurface; });
          if (!keepSurface && presenter_ && presenterAttached_) {
            presenter_->DetachFromWindow();
            presenterAttached_ = presenter_->AttachToWindow(this);
          }
          UpdateDpi(false);
          appContext_.RequestRepaint();
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetState(kStateOpenFocused);
          ForEachListener([&](WindowListener& l) { l.OnGotFocus(base); });
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Only a focused window falls back to visible. If a minimized one loses focus it stays
          // minimized; setting visible here would make Paint draw it.
          if (state_ == kStateOpenFocused) {
            SetState(kStateOpenVisible);
          }
          ForEachListener([&](WindowListener& l) { l.OnLostFocus(base); });
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Close();
          break;
        default:
          break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyEvent key;
      key.window = this;
      key.nativeEvent = &ev;
      key.keyCode = ev.key.keysym.scancode;
      key.keyName = KeyNameFromScancode(ev.key.keysym.scancode);
      key.down = ev.type == SDL_KEYDOWN;
      key.repeat = ev.key.repeat != 0;
      key.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
      key.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
      key.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
      key.timeNs = EventSteadyNanoseconds(ev.key.timestamp);
      DispatchKeyEvent(key);
      break;
    }
    // Typed text comes as its own event, apart from the key press: only text and down are filled,
    // keyCode stays 0 and keyName empty. A listener that sets handled ends the round.
    case SDL_TEXTINPUT: {
      KeyEvent key;
      key.window = this;
      key.nativeEvent = &ev;
      key.down = true;
      key.text = ev.text.text;
      ForEachInputListener([&](WindowInputListener& l) {
        l.OnKeyChar(key);
        return !key.handled;
      });
      break;
    }
    case SDL_MOUSEMOTION: {
      MouseEvent mouse;
      mouse.window = this;
      mouse.nativeEvent = &ev;
      mouse.x = ev.motion.x;
      mouse.y = ev.motion.y;
      mouse.dx = ev.motion.xrel;
      mouse.dy = ev.motion.yrel;
      // Returning true for each listener means mouse events cannot be consumed; the button and
      // wheel cases do the same.
      ForEachInputListener([&](WindowInputListener& l) {
        l.OnMouseMove(mouse);
        return true;
      });
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseEvent mouse;
      mouse.window = this;
      mouse.nativeEvent = &ev;
      mouse.x = ev.button.x;
      mouse.y = ev.button.y;
      mouse.button = MouseButtonNumber(ev.button.button);
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      ForEachInputListener([&](WindowInputListener& l) {
        if (down) {
          l.OnMouseDown(mouse);
        } else {
          l.OnMouseUp(mouse);
        }
        return true;
      });
      break;
    }
    case SDL_MOUSEWHEEL: {
      MouseEvent mouse;
      mouse.window = this;
      mouse.nativeEvent = &ev;
      // For the wheel, dx and dy carry scroll steps, not pixels, and x and y stay 0.
      mouse.dx = ev.wheel.x;
      mouse.dy = ev.wheel.y;
      ForEachInputListener([&](WindowInputListener& l) {
        l.OnMouseWheel(mouse);
        return true;
      });
      break;
    }
    case SDL_DROPFILE: {
      FileDropEvent drop;
      drop.window = this;
      if (ev.drop.file) {
        // SDL hands over the name as UTF-8, and the receiver must free it; the path takes its copy
        // first. With no name, listeners get an empty path.
        drop.path = std::filesystem::u8path(ev.drop.file);
        SDL_free(ev.drop.file);
      }
      ForEachListener([&](WindowListener& l) { l.OnFileDrop(drop); });
      break;
    }
    default:
      break;
  }
}

void Window::Paint() {
  if (!presenter_ || !presenterAttached_) {
    return;
  }
  const bool shown = state_ == kStateOpenVisible || state_ == kStateOpenFocused;
  // Hidden and minimized windows are skipped. A closing one is drawn only if it was shown when
  // Close began, so a window closed while minimized stays undrawn.
  if (!shown && !(state_ == kStateClosing && closingShown_)) {
    return;
  }
  presenter_->Paint();
}

bool Window::WantsFrames() const {
  if (!presenter_ || !presenterAttached_) {
    return false;
  }
  // Stricter than Paint: a closing window does not ask for continuous frames, though an explicit
  // Paint may still draw it.
  if (state_ != kStateOpenVisible && state_ != kStateOpenFocused) {
    return false;
  }
  return presenter_->UIDrawersWantFrames();
}

Window* Window::FromNativeId(uint32_t id) {
  // 0 is SDL's invalid id and also what sdlWindowId_ holds while closed, so it must match no
  // window.
  if (id == 0) {
    return nullptr;
  }
  for (Window* window : OpenWindowList()) {
    if (window->sdlWindowId_ == id) {
      return window;
    }
  }
  return nullptr;
}

// Returns a copy, so windows may open or close while the caller walks it. The pointers are not
// owned and hold only as long as each Window lives.
std::vector<Window*> Window::OpenWindows() { return OpenWindowList(); }

}  // namespace zorn::ui
