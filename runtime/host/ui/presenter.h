// Draws a window's contents: the guest output first, then the UI drawers
// (overlays) in their z order. The GPU plug-in implements it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorn::ui {

class Window;

// Something drawn on top of the guest output (the ImGui drawer).
class UIDrawer {
 public:
  virtual ~UIDrawer() = default;
  // The presenter's drawing context is current in these calls.
  virtual void OnPresenterSurfaceReady(Window* window) = 0;
  virtual void OnPresenterSurfaceLost() = 0;
  virtual void Draw(uint32_t physicalWidth, uint32_t physicalHeight) = 0;
  // True while what it draws changes from frame to frame without being
  // asked (an open dialog): its window is then repainted every frame.
  virtual bool WantsFrames() const { return false; }
};

class Presenter {
 public:
  virtual ~Presenter();

  // Binds to an open window's native surface; false when that fails.
  virtual bool AttachToWindow(Window* window) = 0;
  virtual void DetachFromWindow() = 0;
  // Draws one frame into the attached window and shows it (UI thread).
  virtual void Paint() = 0;
  // Draws a frame as Paint would, reads it back as RGBA rows (top row first)
  // and shows it; empty when not attached. For tests and screenshots.
  virtual std::vector<uint8_t> ReadBackFrame(uint32_t* width, uint32_t* height) = 0;

  // How many frames it has painted into its windows (for tests).
  virtual uint64_t painted_frame_count() const { return 0; }

  // The swap interval the presenter asked its drawing context for (1: wait
  // for the display's vertical sync, the vsync flag; 0: swap at once). The
  // driver may not honour it.
  virtual int requested_swap_interval() const { return 0; }

  // UI drawers (lower zOrder drawn first). Adding while a surface is attached
  // tells the drawer at once.
  void AddUIDrawer(UIDrawer* drawer, size_t zOrder);
  void RemoveUIDrawer(UIDrawer* drawer);
  // Whether one of the UI drawers wants a frame at every paint interval.
  bool UIDrawersWantFrames() const;

  Window* window() const { return window_; }

 protected:
  Presenter() = default;
  // Subclasses call these with their drawing context current.
  void SetAttachedWindow(Window* window);
  void NotifyUIDrawersSurfaceReady();
  void NotifyUIDrawersSurfaceLost();
  void DrawUIDrawers(uint32_t physicalWidth, uint32_t physicalHeight);
  // Makes the drawing context current; false when there is none.
  virtual bool MakeCurrent() = 0;

 private:
  struct DrawerEntry {
    UIDrawer* drawer;
    size_t zOrder;
  };
  Window* window_ = nullptr;
  bool surfaceReady_ = false;
  std::vector<DrawerEntry> drawers_;
};

}  // namespace zorn::ui
