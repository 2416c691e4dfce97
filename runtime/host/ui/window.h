// The program's window on SDL2, with its listeners and its presenter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host/ui/ui_event.h"

namespace zorn::ui {

class Presenter;
class WindowedAppContext;

// Listener operations, in this order (callers rely on it).
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  virtual void OnOpened(UIEvent&) {}
  virtual void OnClosing(UIEvent&) {}
  // The window moved to another monitor; false from any listener makes the
  // presenter attach to the window afresh.
  virtual bool OnMonitorUpdate(MonitorUpdateEvent&) { return true; }
  virtual void OnFileDrop(FileDropEvent&) {}
  virtual void OnVisibilityChanged(UIEvent&) {}
  virtual void OnDpiChanged(UISetupEvent&) {}
  virtual void OnResize(UISetupEvent&) {}
  virtual void OnGotFocus(UIEvent&) {}
  virtual void OnLostFocus(UIEvent&) {}
  virtual void OnClosed(UIEvent&) {}
};

// Key down is the second operation (callers rely on the order).
class WindowInputListener {
 public:
  virtual ~WindowInputListener() = default;
  virtual void OnKeyDown(KeyEvent&) {}
  virtual void OnKeyUp(KeyEvent&) {}
  virtual void OnKeyChar(KeyEvent&) {}
  virtual void OnMouseDown(MouseEvent&) {}
  virtual void OnMouseMove(MouseEvent&) {}
  virtual void OnMouseUp(MouseEvent&) {}
  virtual void OnMouseWheel(MouseEvent&) {}
  virtual void OnTouchEvent(MouseEvent&) {}
};

class Window {
 public:
  static constexpr uint32_t kBaseDpi = 96;

  // Window states; the client size is known only in the open states 1-4.
  enum State : int {
    kStateClosed = 0,
    kStateOpenHidden = 1,
    kStateOpenMinimized = 2,
    kStateOpenVisible = 3,
    kStateOpenFocused = 4,
    kStateClosing = 5,
  };

  // Null when the context is not an initialised SDL context.
  static std::unique_ptr<Window> Create(WindowedAppContext& ctx, const std::string& title, uint32_t width,
                                        uint32_t height);
  virtual ~Window();

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(std::string_view title);
  const std::string& title() const { return title_; }
  // Before Open it is remembered and applied when the window opens.
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  // Before Open: whether the native window is made for OpenGL (on by
  // default). Without a presenter nothing draws into it, and a window made
  // for OpenGL loads the system's GL driver (tens of MB) for nothing.
  void SetUsesOpenGL(bool usesOpenGL) { usesOpenGL_ = usesOpenGL; }

  void AddListener(WindowListener* listener);
  void RemoveListener(WindowListener* listener);
  // Lower zOrder hears an input event first; a listener that sets handled
  // on a key press or typed text stops it from reaching the ones after it
  // (key releases reach every listener).
  void AddInputListener(WindowInputListener* listener, size_t zOrder);
  void RemoveInputListener(WindowInputListener* listener);

  // Creates and shows the native window; false when that fails. Listeners
  // hear OnOpened, OnDpiChanged and OnResize (initial) in this order.
  bool Open();
  // Closes the native window: OnClosing, then OnClosed.
  void Close();

  // The presenter draws the window's contents; it is attached to the open
  // native window (now or when the window opens) and detached from it when
  // replaced or when the window closes.
  void SetPresenter(Presenter* presenter);
  Presenter* presenter() const { return presenter_; }

  int state() const { return state_; }
  // Client size in pixels; 0 unless the state is 1-4.
  uint32_t GetActualPhysicalWidth() const;
  uint32_t GetActualPhysicalHeight() const;
  // Dots per inch of the window's display; 0 when unknown.
  uint32_t GetDpi() const { return dpi_; }
  WindowedAppContext& app_context() const { return appContext_; }

  // The native SDL_Window (null while closed), for presenters and drawers.
  void* native_handle() const { return sdlWindow_; }
  uint32_t native_id() const { return sdlWindowId_; }

  // Handles one SDL event addressed to this window (the message loop calls it;
  // tests may call it with synthetic events). The argument is an SDL_Event.
  void HandleNativeEvent(const void* sdlEvent);
  // Feeds a key event through the input listeners as a key press would.
  void DispatchKeyEvent(KeyEvent& event);
  // Asks the presenter to draw a frame now (UI thread): while the window is
  // shown, and while its listeners hear OnClosing of a window that was
  // shown (a close that waits for the title goes on showing its frames).
  void Paint();
  // Whether an overlay on the window draws every frame (an open dialog): the
  // message loop then repaints it without being asked.
  bool WantsFrames() const;

  // Finds an open window by its SDL window id; null when none.
  static Window* FromNativeId(uint32_t id);
  // Every open window, for the message loop's repaint.
  static std::vector<Window*> OpenWindows();

 private:
  Window(WindowedAppContext& ctx, std::string title, uint32_t width, uint32_t height);

  template <typename Fn>
  void ForEachListener(Fn&& fn);
  template <typename Fn>
  void ForEachInputListener(Fn&& fn);
  void UpdateDpi(bool initial);
  void NotifyResize(bool initial);
  void SetState(int state);

  WindowedAppContext& appContext_;
  std::string title_;
  uint32_t requestedWidth_;
  uint32_t requestedHeight_;
  bool fullscreen_ = false;
  bool usesOpenGL_ = true;
  int state_ = kStateClosed;
  bool closingShown_ = false;  // the window was shown when its close began
  uint32_t dpi_ = 0;
  void* sdlWindow_ = nullptr;
  uint32_t sdlWindowId_ = 0;
  Presenter* presenter_ = nullptr;
  bool presenterAttached_ = false;
  std::vector<WindowListener*> listeners_;
  struct InputListenerEntry {
    WindowInputListener* listener;
    size_t zOrder;
  };
  std::vector<InputListenerEntry> inputListeners_;
};

}  // namespace zorn::ui
