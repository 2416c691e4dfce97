// Dear ImGui on the window: feeds it the window's input and draws the open
// dialogs on top of the presenter's output. Without a presenter (or window)
// it still runs frames, headless, so dialogs can be exercised in tests.
#pragma once

#include <imgui.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"

namespace zorn::ui {

class ImmediateDrawer;
class ImGuiDialog;

// The runtime's own look, beside ImGui's style; the style callable may adjust it.
struct ZornStyle {
  float fontSizePixels = 15.0f;  // base font size before DPI scaling
  float overlayAlpha = 0.85f;    // background opacity of the overlays
  ImVec4 accentColor{0.26f, 0.59f, 0.98f, 1.0f};
  ImVec4 warningColor{1.0f, 0.8f, 0.3f, 1.0f};
  ImVec4 errorColor{1.0f, 0.4f, 0.4f, 1.0f};
  float toastSeconds = 5.0f;  // how long an achievement toast stays
  float margin = 10.0f;       // distance of corner overlays from the edges
};

// Begins an overlay window: placed with its `pivot` at `position`, in the
// overlays' see-through look, without decoration, saved settings, focus or
// navigation, plus `extraFlags`. Pair with ImGui::End whatever it answers.
bool BeginOverlayWindow(const char* name, const ZornStyle& style, ImVec2 position, ImVec2 pivot,
                        ImGuiWindowFlags extraFlags);

class ImGuiDrawer final : public WindowInputListener, public UIDrawer {
 public:
  // window may be null (headless). zOrder is the place among the window's
  // input listeners. fonts and style are called once while the context is set up.
  ImGuiDrawer(Window* window, size_t zOrder, std::function<void(ImFontAtlas&)> fonts,
              std::function<void(ImGuiStyle&, ZornStyle&)> style);
  ~ImGuiDrawer() override;

  ImGuiDrawer(const ImGuiDrawer&) = delete;
  ImGuiDrawer& operator=(const ImGuiDrawer&) = delete;

  void SetPresenter(Presenter* presenter);
  Presenter* presenter() const { return presenter_; }
  void SetImmediateDrawer(ImmediateDrawer* drawer);
  ImmediateDrawer* immediate_drawer() const { return immediateDrawer_; }
  // UI thread: ImGui's input and output state.
  ImGuiIO& GetIO();
  // Any thread: whether ImGui wanted the mouse in the last frame.
  bool want_capture_mouse() const { return wantCaptureMouse_.load(); }
  const ZornStyle& zorn_style() const { return zornStyle_; }
  Window* window() const { return window_; }
  ImGuiContext* context() const { return context_; }

  // Dialogs register themselves for their lifetime; drawn in the order added.
  // Either change asks the window for a repaint.
  void AddDialog(ImGuiDialog* dialog);
  void RemoveDialog(ImGuiDialog* dialog);
  size_t dialog_count() const { return dialogs_.size(); }
  bool HasDialog(const ImGuiDialog* dialog) const;

  // One ImGui frame with every dialog, of the given size in pixels. With a
  // surface (presenter attached to a window) it is also rendered with OpenGL.
  void Draw(uint32_t physicalWidth, uint32_t physicalHeight) override;
  uint64_t frame_count() const { return frameCount_; }

  // UIDrawer
  void OnPresenterSurfaceReady(Window* window) override;
  void OnPresenterSurfaceLost() override;
  // While a dialog that wants them is open.
  bool WantsFrames() const override;
  // Any thread: asks the window (if any) for a repaint.
  void RequestRepaint() const;

  // WindowInputListener: forwards to ImGui; marks events ImGui takes.
  void OnKeyDown(KeyEvent& e) override;
  void OnKeyUp(KeyEvent& e) override;
  void OnKeyChar(KeyEvent& e) override;
  void OnMouseDown(MouseEvent& e) override;
  void OnMouseMove(MouseEvent& e) override;
  void OnMouseUp(MouseEvent& e) override;
  void OnMouseWheel(MouseEvent& e) override;

 private:
  class ContextScope;
  void ApplyKeyModifiers(const KeyEvent& e);

  Window* window_;
  size_t zOrder_;
  ImGuiContext* context_ = nullptr;
  ZornStyle zornStyle_;
  Presenter* presenter_ = nullptr;
  ImmediateDrawer* immediateDrawer_ = nullptr;
  bool rendererReady_ = false;  // OpenGL back end set up on a current context
  bool platformReady_ = false;  // SDL back end set up on the window
  std::vector<ImGuiDialog*> dialogs_;
  uint64_t frameCount_ = 0;
  uint64_t lastFrameTicks_ = 0;
  std::atomic<bool> wantCaptureMouse_{false};
};

// A dialog drawn by an ImGui drawer while it exists; destroying it closes it.
class ImGuiDialog {
 public:
  explicit ImGuiDialog(ImGuiDrawer* drawer);
  virtual ~ImGuiDialog();

  ImGuiDialog(const ImGuiDialog&) = delete;
  ImGuiDialog& operator=(const ImGuiDialog&) = delete;

  ImGuiDrawer* drawer() const { return drawer_; }
  // Called by the drawer inside an ImGui frame.
  virtual void OnDraw(ImGuiIO& io) = 0;
  // Whether it changes from frame to frame on its own (live values, input
  // fields): the window is then repainted every frame while it is open.
  virtual bool WantsFrames() const { return true; }
  // How many frames drew it (for tests).
  uint64_t draw_count() const { return drawCount_; }

 protected:
  // The next window centred on the display; with shares, also its size as
  // those shares of the display's width and height.
  static void CentreNextWindow(const ImGuiIO& io, ImGuiCond cond);
  static void CentreNextWindow(const ImGuiIO& io, ImGuiCond cond, float widthShare, float heightShare);

 private:
  friend class ImGuiDrawer;
  ImGuiDrawer* drawer_;
  uint64_t drawCount_ = 0;
};

}  // namespace zorn::ui
