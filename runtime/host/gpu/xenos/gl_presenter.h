// Presents into an SDL window with OpenGL: the guest frames in the order
// they were presented, one a paint (their calls drawn by the guest
// renderer, or, for a frame drawn while no plug-in took frames, its clear
// colour in its viewport), then the UI drawers on top. A paint that leaves
// frames waiting asks for the next paint at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/guest_frame.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/paint_counts.h"

namespace zorn::ui {
class WindowedAppContext;
}

namespace zorn::gpu {

class GuestRenderer;

class GLPresenter final : public ui::Presenter {
 public:
  GLPresenter();
  ~GLPresenter() override;

  bool AttachToWindow(ui::Window* window) override;
  void DetachFromWindow() override;
  void Paint() override;
  std::vector<uint8_t> ReadBackFrame(uint32_t* width, uint32_t* height) override;

  uint64_t painted_frame_count() const override { return paintedFrames_; }
  int requested_swap_interval() const override { return swapInterval_ < 0 ? 0 : swapInterval_; }

 protected:
  bool MakeCurrent() override;

 private:
  // Draws into the back buffer; answers the drawable size, and where the
  // paint's time went so far.
  bool DrawFrame(int* width, int* height, PaintTimes* times);
  // The swap waits for the display's vertical sync exactly when the vsync
  // flag is set; read at every frame, as the settings overlay may change it.
  void ApplySwapInterval();

  ui::WindowedAppContext* appContext_ = nullptr;
  void* sdlWindow_ = nullptr;  // SDL_Window*
  void* glContext_ = nullptr;  // SDL_GLContext
  uint64_t paintedFrames_ = 0;
  int swapInterval_ = -1;  // as last set on the context; -1: not yet
  std::unique_ptr<GuestRenderer> renderer_;
  std::shared_ptr<const GuestFrame> shownFrame_;
  uint64_t capturedFrame_ = 0;  // the last frame whose picture was posted
  size_t waiting_ = 0;          // frames presented after the one shown, not yet taken
};

}  // namespace zorn::gpu
