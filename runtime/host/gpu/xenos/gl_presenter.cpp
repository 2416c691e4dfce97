#include "runtime/host/gpu/xenos/gl_presenter.h"

#include <SDL.h>
#include <time.h>

#include <cstring>
#include <utility>

#include "runtime/guest_frame.h"
#include "runtime/host/gpu/xenos/gl_api.h"
#include "runtime/host/gpu/xenos/guest_renderer.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/input_lag.h"
#include "runtime/logging.h"
#include "runtime/paint_counts.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn::gpu {
namespace {

float Channel(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; }

uint64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

}  // namespace

GLPresenter::GLPresenter() = default;

GLPresenter::~GLPresenter() { DetachFromWindow(); }

bool GLPresenter::AttachToWindow(ui::Window* window) {
  DetachFromWindow();
  if (!window || !window->native_handle()) {
    return false;
  }
  auto* sdlWindow = static_cast<SDL_Window*>(window->native_handle());
  // Guest frames draw with OpenGL 3.3 core; the ImGui renderer runs on it too.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window needs no depth: the frames draw into textures, the overlays
  // test none, and without one the software rasteriser shows the picture
  // by its copying path.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    return false;
  }
  sdlWindow_ = sdlWindow;
  glContext_ = context;
  SDL_GL_MakeCurrent(sdlWindow, context);
  swapInterval_ = -1;
  ApplySwapInterval();
  renderer_ = std::make_unique<GuestRenderer>();
  if (!renderer_->Initialize()) {
    renderer_->Shutdown();
    renderer_.reset();
  }
  shownFrame_.reset();
  // From now on the Direct3D stand-in describes its frames for us, and each
  // one it presents has the window repainted.
  SetGuestFrameConsumer(renderer_ != nullptr);
  ui::WindowedAppContext* appContext = &window->app_context();
  appContext_ = appContext;
  waiting_ = 0;
  SetGuestFrameSubmitHook([appContext] { appContext->RequestRepaint(); });
  SetAttachedWindow(window);
  NotifyUIDrawersSurfaceReady();
  return true;
}

void GLPresenter::DetachFromWindow() {
  if (!glContext_) {
    return;
  }
  MakeCurrent();
  NotifyUIDrawersSurfaceLost();
  SetGuestFrameSubmitHook(nullptr);
  SetGuestFrameConsumer(false);
  if (renderer_) {
    renderer_->Shutdown();
    renderer_.reset();
  }
  ReportGuestObjectCount(0);
  ForgetPaintCounts();
  shownFrame_.reset();
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdlWindow_), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  glContext_ = nullptr;
  sdlWindow_ = nullptr;
  appContext_ = nullptr;
  SetAttachedWindow(nullptr);
}

bool GLPresenter::MakeCurrent() {
  if (!glContext_) {
    return false;
  }
  return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdlWindow_), static_cast<SDL_GLContext>(glContext_)) ==
         0;
}

void GLPresenter::ApplySwapInterval() {
  const int wanted = FLAGS_vsync_storage_() ? 1 : 0;
  if (wanted == swapInterval_) {
    return;
  }
  // A driver that cannot wait for vertical sync swaps at once; asked once.
  if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted != 0) {
    ZORN_LOG(RegisterLogCategory("gpu"), spdlog::level::warn,
             "vsync: the driver cannot wait for vertical sync ({})", SDL_GetError());
  }
  swapInterval_ = wanted;
}

bool GLPresenter::DrawFrame(int* width, int* height, PaintTimes* times) {
  if (!MakeCurrent()) {
    return false;
  }
  uint64_t cpu = ThreadCpuNanoseconds();
  // The part of the paint from `cpu` to now.
  auto lap = [&cpu] {
    const uint64_t now = ThreadCpuNanoseconds();
    return now - std::exchange(cpu, now);
  };
  ApplySwapInterval();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdlWindow_), &w, &h);
  if (w <= 0 || h <= 0) {
    return false;
  }
  GuestFrameUpdate update = TakeGuestFrameUpdate();
  waiting_ = update.waiting;
  const bool newFrame = update.frame != shownFrame_;
  const bool changes = !update.changes.empty();
  // A new frame that draws what the one shown drew, with nothing changed
  // or released since, has the same picture when drawing that one again
  // would have drawn it again.
  const bool samePicture =
      !changes && (!newFrame || (renderer_ && renderer_->LastDrawRepeats() &&
                                 !renderer_->HasPendingReleases() && shownFrame_ && update.frame &&
                                 shownFrame_->described && DrawsTheSame(*shownFrame_, *update.frame)));
  if (renderer_) {
    renderer_->BeginPaint();
    renderer_->Apply(update.changes, newFrame);
  }
  shownFrame_ = update.frame;
  const GuestFrame* frame = update.frame.get();
  times->takeCpuNs = lap();
  const uint64_t drawStart = xapi::HostNanoseconds();
  times->newFrame = newFrame && frame;
  times->shownGame = frame ? frame->shownGameFrame : -1;
  bool capture = false;
  if (frame && frame->described && renderer_) {
    // The renderer covers the whole window. A repaint of the frame shown
    // (an overlay, an exposure) shows its picture again.
    if (samePicture) {
      renderer_->ShowAgain(w, h);
    } else {
      renderer_->Draw(*frame, w, h);
      ReportGuestObjectCount(renderer_->LiveResourceCount());
    }
    ReportDrawnFrame(frame->frameNumber, renderer_->LastDrawRepeats());
    capture = frame->capture && frame->frameNumber != capturedFrame_;
  } else {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (frame) {
      // The guest's viewport is top-down; OpenGL counts rows from the bottom.
      int vx = frame->viewportX;
      int vy = frame->viewportY;
      int vw = frame->viewportWidth ? static_cast<int>(frame->viewportWidth) : w;
      int vh = frame->viewportHeight ? static_cast<int>(frame->viewportHeight) : h;
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, h - (vy + vh), vw, vh);
      glClearColor(Channel(frame->clearColorArgb, 16), Channel(frame->clearColorArgb, 8),
                   Channel(frame->clearColorArgb, 0), Channel(frame->clearColorArgb, 24));
      glClearDepth(frame->clearDepth);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
  }
  times->drawCpuNs = lap();
  times->drawNs = xapi::HostNanoseconds() - drawStart;
  DrawUIDrawers(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  times->overlayCpuNs = lap();
  // A test screenshot waits for this frame: its picture, once, as the
  // player sees it, so with the overlays drawn over it (an open message box).
  if (capture) {
    GuestPicture picture;
    picture.frameNumber = frame->frameNumber;
    renderer_->ReadWindowPicture(w, h, &picture.width, &picture.height, &picture.rgba);
    capturedFrame_ = frame->frameNumber;
    PostGuestFrameCapture(std::move(picture));
  }
  if (renderer_) ReportPaintCounts(renderer_->paint_counts());
  if (frame) NoteGuestFramePainted(frame->frameNumber);
  *width = w;
  *height = h;
  return true;
}

void GLPresenter::Paint() {
  int w = 0, h = 0;
  PaintTimes times = TakePaintLoopTimes();
  if (!DrawFrame(&w, &h, &times)) {
    return;
  }
  const uint64_t cpu = ThreadCpuNanoseconds();
  const uint64_t start = xapi::HostNanoseconds();
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdlWindow_));
  times.endNs = xapi::HostNanoseconds();
  times.swapNs = times.endNs - start;
  times.swapCpuNs = ThreadCpuNanoseconds() - cpu;
  ++paintedFrames_;
  // What the game read in the frame shown reaches the screen now.
  if (times.newFrame) NoteGameFrameShown(times.shownGame, times.endNs);
  zorn::xapi::WritePaintTime(renderer_ ? &renderer_->paint_counts() : nullptr, &times);
  // The frames after it come one a paint, as soon as the pace allows.
  if (waiting_ > 0 && appContext_) appContext_->RequestRepaint();
}

std::vector<uint8_t> GLPresenter::ReadBackFrame(uint32_t* width, uint32_t* height) {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  PaintTimes times;
  if (!DrawFrame(&w, &h, &times)) {
    *width = 0;
    *height = 0;
    return pixels;
  }
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(h));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  pixels.resize(bottomUp.size());
  for (int row = 0; row < h; ++row) {
    std::memcpy(pixels.data() + static_cast<size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<size_t>(h - 1 - row) * rowBytes, rowBytes);
  }
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdlWindow_));
  ++paintedFrames_;
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return pixels;
}

}  // namespace zorn::gpu
