// The "xenos" GPU plug-in on a private X server (Xvfb, Mesa's llvmpipe) in
// a 1280 x 720 window. What is timed is the painting (UI) thread's CPU time
// per paint: the latest frame's description applied and its GL calls issued.
// The recording device's side (the render thread) is not counted.
//
// Quads: N textured, blended quads in DrawBoundTextureQuad's stream (the
// texture, the colour register, an inline quad of four position + uv
// vertices), the same texture and colour each time, so that the plug-in
// merges them. The reference is the same quads as one inline draw, so one
// GL draw, measured in the same run: the goal is the quads within 1.5x of
// it at 10,000. "finished_ms" is the wall time of a paint read back (drawn,
// finished by the GL and copied out): the goal is 2,500 quads at 60 Hz.
//
// Runs only where Xvfb is installed; otherwise each benchmark is skipped
// with the reason.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/guest_frame.h"
#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/status.h"
#include "sdk/d3d/recording_device.h"

namespace {

namespace g = zorn::guest;

constexpr uint32_t kWindowWidth = 1280, kWindowHeight = 720;
// The quads' size in pixels: a glyph or small sprite.
constexpr float kQuadPixels = 16.0f;
constexpr uint32_t kQuadStride = 20;  // position and uv: DrawBoundTextureQuad's stride

double ThreadCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// One window, plug-in and recording device for the whole run.
class GpuRig {
 public:
  static GpuRig& Get() {
    static GpuRig rig;
    return rig;
  }
  bool Ok() const { return ok_; }
  const char* Failure() const { return failure_; }
  d3d::RecordingDevice& Device() { return *device_; }
  zorn::ui::Presenter& Presenter() { return *graphics_->presenter(); }
  d3d::Texture* Texture() { return texture_; }
  d3d::VertexDeclaration* Declaration() { return declaration_; }

 private:
  GpuRig() {
    if (!xvfb_.ok()) {
      failure_ = "no X server (Xvfb) for the plug-in";
      return;
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ctx_ = std::make_unique<zorn::ui::SDLWindowedAppContext>();
    if (!ctx_->Initialize()) {
      failure_ = "SDL did not start";
      return;
    }
    graphics_ = zorn::LoadGpuPlugin("xenos", "any");
    if (!graphics_ || graphics_->Setup(*ctx_) != zorn::kStatusSuccess) {
      failure_ = "the xenos plug-in did not load";
      return;
    }
    window_ = zorn::ui::Window::Create(*ctx_, "gorvane", int(kWindowWidth), int(kWindowHeight));
    if (!window_ || !window_->Open()) {
      failure_ = "no window";
      return;
    }
    window_->SetPresenter(graphics_->presenter());
    d3d::PresentParameters pp;
    pp.backBufferWidth = kWindowWidth;
    pp.backBufferHeight = kWindowHeight;
    device_ = std::make_unique<d3d::RecordingDevice>(nullptr, &pp);
    device_->SetPresentInterval(0x80000000u);
    const d3d::VertexElement elements[] = {{0, 0, g::kElementFloat3, 0, g::kUsagePosition, 0, 0},
                                           {0, 12, g::kElementFloat2, 0, g::kUsageTexCoord, 0, 0},
                                           {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
    declaration_ = device_->CreateVertexDeclaration(elements);
    // A small glyph page: 16 x 16 texels of ARGB8.
    texture_ = device_->CreateTexture(16, 16, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
    d3d::LockedRect locked;
    if (device_->LockRect(texture_, 0, &locked, nullptr, 0) == d3d::kOk) {
      for (uint32_t y = 0; y < 16; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch);
        for (uint32_t x = 0; x < 16; ++x) row[x] = ((x ^ y) & 1) ? 0xFFFFFFFFu : 0x80FFFFFFu;
      }
      device_->UnlockRect(texture_, 0);
    }
    device_->SetRenderState(g::kColorWriteEnable, 0xF);
    device_->SetRenderState(g::kViewportEnable, 1);
    device_->SetRenderState(g::kAlphaBlendEnable, 1);
    device_->SetRenderState(g::kSrcBlend, g::kBlendSrcAlpha);
    device_->SetRenderState(g::kDestBlend, g::kBlendInvSrcAlpha);
    device_->SetHalfPixelOffset(1);
    ok_ = true;
  }

  zorn::testing::XvfbSession xvfb_;
  std::unique_ptr<zorn::ui::SDLWindowedAppContext> ctx_;
  std::unique_ptr<zorn::GraphicsSystem> graphics_;
  std::unique_ptr<zorn::ui::Window> window_;
  std::unique_ptr<d3d::RecordingDevice> device_;
  d3d::Texture* texture_ = nullptr;
  d3d::VertexDeclaration* declaration_ = nullptr;
  bool ok_ = false;
  const char* failure_ = "";
};

// Quad i's four vertices (clip space, corners in the order the quad views
// write them), placed on a grid over the window.
void WriteQuad(float* out, uint32_t i) {
  const uint32_t across = uint32_t(kWindowWidth / kQuadPixels);
  const uint32_t down = uint32_t(kWindowHeight / kQuadPixels);
  const uint32_t cell = i % (across * down);
  const float w = 2.0f * kQuadPixels / float(kWindowWidth), h = 2.0f * kQuadPixels / float(kWindowHeight);
  const float x0 = -1.0f + float(cell % across) * w, y0 = 1.0f - float(cell / across) * h;
  const float corners[4][5] = {
      {x0, y0, 0.5f, 0, 0}, {x0 + w, y0, 0.5f, 1, 0}, {x0 + w, y0 - h, 0.5f, 1, 1}, {x0, y0 - h, 0.5f, 0, 1}};
  std::memcpy(out, corners, sizeof corners);
}

// The frame: a clear, then the quads one stream each or all in one draw.
void ScriptFrame(GpuRig& rig, uint32_t quads, bool oneDraw) {
  d3d::RecordingDevice& d = rig.Device();
  d.Clear(0, nullptr, g::kClearAllTargets | g::kClearDepth | g::kClearStencil, 0xFF203040u, 1.0f, 0, 0);
  d.SetVertexDeclaration(rig.Declaration());
  const float colour[4] = {1.0f, 0.9f, 0.8f, 0.75f};
  if (oneDraw) {
    d.SetTexture(0, rig.Texture(), d3d::SamplerMask(0));
    d.SetVertexShaderConstantF(1, colour, 1, 0);
    auto* space = static_cast<float*>(d.BeginVertices(g::kPrimitiveQuadList, quads * 4, kQuadStride));
    if (space)
      for (uint32_t i = 0; i < quads; ++i) WriteQuad(space + size_t(i) * 20, i);
    d.EndVertices();
  } else {
    for (uint32_t i = 0; i < quads; ++i) {
      d.SetTexture(0, rig.Texture(), d3d::SamplerMask(0));
      d.SetVertexShaderConstantF(1, colour, 1, 0);
      auto* space = static_cast<float*>(d.BeginVertices(g::kPrimitiveQuadList, 4, kQuadStride));
      if (space) WriteQuad(space, i);
      d.EndVertices();
    }
  }
  d.Present();
}

void RunQuads(benchmark::State& state, bool oneDraw) {
  GpuRig& rig = GpuRig::Get();
  if (!rig.Ok()) {
    state.SkipWithError(rig.Failure());
    return;
  }
  const uint32_t quads = uint32_t(state.range(0));
  ScriptFrame(rig, quads, oneDraw);
  rig.Presenter().Paint();  // the first paint makes the GL objects
  std::vector<double> finished;
  for (auto _ : state) {
    state.PauseTiming();
    ScriptFrame(rig, quads, oneDraw);
    state.ResumeTiming();
    const double cpuStart = ThreadCpuSeconds();
    rig.Presenter().Paint();
    state.SetIterationTime(ThreadCpuSeconds() - cpuStart);
  }
  // The finished frame: a few paints read back, wall time.
  for (int i = 0; i < 5; ++i) {
    ScriptFrame(rig, quads, oneDraw);
    uint32_t w = 0, h = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const auto pixels = rig.Presenter().ReadBackFrame(&w, &h);
    finished.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(pixels.data());
  }
  std::sort(finished.begin(), finished.end());
  state.counters["finished_ms"] = finished[finished.size() / 2];
  state.counters["quads"] = double(quads);
}

void BM_GpuBoundTextureQuads(benchmark::State& state) { RunQuads(state, false); }
void BM_GpuOneDrawQuads(benchmark::State& state) { RunQuads(state, true); }

}  // namespace

BENCHMARK(BM_GpuBoundTextureQuads)->Arg(2500)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpuOneDrawQuads)->Arg(2500)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
