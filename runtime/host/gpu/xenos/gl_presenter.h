// Presents into an SDL window with OpenGL: the latest guest frame's clear
// colour in its viewport, then the UI drawers on top.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/host/ui/presenter.h"

namespace zorn::gpu {

class GLPresenter final : public ui::Presenter {
 public:
  GLPresenter() = default;
  ~GLPresenter() override;

  bool AttachToWindow(ui::Window* window) override;
  void DetachFromWindow() override;
  void Paint() override;
  std::vector<uint8_t> ReadBackFrame(uint32_t* width, uint32_t* height) override;

  uint64_t painted_frame_count() const { return paintedFrames_; }

 protected:
  bool MakeCurrent() override;

 private:
  // Draws into the back buffer; answers the drawable size.
  bool DrawFrame(int* width, int* height);

  void* sdlWindow_ = nullptr;  // SDL_Window*
  void* glContext_ = nullptr;  // SDL_GLContext
  uint64_t paintedFrames_ = 0;
};

}  // namespace zorn::gpu
