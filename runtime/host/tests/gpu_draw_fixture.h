// The GPU draw tests' fixture: the xenos plug-in on a private X server,
// a recording device's streams drawn and the window read back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/paint_counts.h"
#include "runtime/status.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3dx/surface_compression.h"
#include "sdk/d3dx/texture_from_memory.h"
#include "sdk/fx/effect.h"
#include "tools/sample_data/sample_data.h"

namespace zorn::ui {

namespace g = zorn::guest;

// The window, the back buffer and the row stride in Pixel all use this size, so changing it moves
// the pixels the tests probe. Clip-space x from -1 to 1 spans 64 pixels, so x = 0 falls at pixel
// 32.
constexpr uint32_t kWidth = 64, kHeight = 32;

// Each test gets its own context, plug-in, window and device, while the X server is shared by the
// suite. Helpers record calls on device_; nothing can be read until PresentAndRead presents them
// and the plug-in's presenter returns the picture.
class GpuDrawTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { xvfb_ = new zorn::testing::XvfbSession(); }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    // The skip leaves SetUp here, but TearDown still runs, so it must cope with members that were
    // never created.
    if (!xvfb_->ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb_->failure();
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variables must be set before this, since SDL picks its video driver when it is
    // initialised.
    ctx_ = std::make_unique<SDLWindowedAppContext>();
    ASSERT_TRUE(ctx_->Initialize()) << SDL_GetError();
    graphics_ = zorn::LoadGpuPlugin("xenos", "any");
    ASSERT_NE(graphics_, nullptr);
    ASSERT_EQ(graphics_->Setup(*ctx_), zorn::kStatusSuccess);
    window_ = Window::Create(*ctx_, "gorvane", int(kWidth), int(kHeight));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(window_->Open());
    window_->SetPresenter(graphics_->presenter());
    ASSERT_TRUE(zorn::GuestFrameConsumerActive());
    zorn::ResetGuestFrames();
    d3d::PresentParameters pp;
    pp.backBufferWidth = kWidth;
    pp.backBufferHeight = kHeight;
    device_ = std::make_unique<d3d::RecordingDevice>(nullptr, &pp);
    device_->SetPresentInterval(0x80000000u);
    // The offsets mirror struct V in ColourQuad: three floats fill bytes 0-11 and the colour word
    // starts at 12, for a stride of 16.
    const d3d::VertexElement colourDecl[] = {{0, 0, g::kElementFloat3, 0, g::kUsagePosition, 0, 0},
                                             {0, 12, g::kElementColour, 0, g::kUsageColour, 0, 0},
                                             {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
    colourDecl_ = device_->CreateVertexDeclaration(colourDecl);
    // Position takes 12 bytes and the coordinates 8, which gives the stride of 20 in TexturedQuad.
    const d3d::VertexElement texDecl[] = {{0, 0, g::kElementFloat3, 0, g::kUsagePosition, 0, 0},
                                          {0, 12, g::kElementFloat2, 0, g::kUsageTexCoord, 0, 0},
                                          {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
    texDecl_ = device_->CreateVertexDeclaration(texDecl);
    // Colour writes on, as the renderer's start-up sets them.
    device_->SetRenderState(g::kColorWriteEnable, 0xF);
    device_->SetRenderState(g::kViewportEnable, 1);
    device_->SetHalfPixelOffset(1);
  }
  void TearDown() override {
    if (device_) {
      device_->Release(colourDecl_);
      device_->Release(texDecl_);
    }
    device_.reset();
    // The window lets go of the presenter before graphics_, which supplies it, is destroyed; the
    // context goes last because the window and the plug-in were set up with it.
    if (window_) window_->SetPresenter(nullptr);
    window_.reset();
    graphics_.reset();
    ctx_.reset();
    zorn::ResetGuestFrames();
  }

  // Presents and reads the window back: top row first, RGBA bytes.
  std::vector<uint8_t> PresentAndRead() {
    device_->Present();
    uint32_t w = 0, h = 0;
    auto pixels = graphics_->presenter()->ReadBackFrame(&w, &h);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // result.
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    return pixels;
  }
  // Turns the bytes R, G, B, A into an ARGB word: 10 20 30 FF becomes 0xFF102030. A position past
  // the end of the buffer gives 0.
  static uint32_t Pixel(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y) {
    const size_t at = (size_t(y) * kWidth + x) * 4;
    if (at + 4 > rgba.size()) return 0;
    return (uint32_t(rgba[at + 3]) << 24) | (uint32_t(rgba[at]) << 16) | (uint32_t(rgba[at + 1]) << 8) |
           rgba[at + 2];
  }

  // A quad in clip space (x0, y0 top-left, x1, y1 bottom-right, y up), its
  // corners clockwise on screen unless reversed.
  void ColourQuad(float x0, float y0, float x1, float y1, float z, uint32_t argb, bool reversed = false) {
    device_->SetVertexDeclaration(colourDecl_);
    struct V {
      float x, y, z;
      uint32_t colour;
    };
    V v[4] = {{x0, y0, z, argb}, {x1, y0, z, argb}, {x1, y1, z, argb}, {x0, y1, z, argb}};
    // Swapping the second and fourth corners covers the same area with the opposite winding, as
    // the cull and stencil cases need.
    if (reversed) std::swap(v[1], v[3]);
    void* space = device_->BeginVertices(g::kPrimitiveQuadList, 4, sizeof(V));
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_NE(space, nullptr);
    std::memcpy(space, v, sizeof v);
    device_->EndVertices();
  }
  void FullQuad(uint32_t argb, float z = 0.5f, bool reversed = false) {
    ColourQuad(-1, 1, 1, -1, z, argb, reversed);
  }
  // A quad sampling sampler 0 with texture coordinates 0-1 over it.
  void TexturedQuad(float x0 = -1, float y0 = 1, float x1 = 1, float y1 = -1) {
    device_->SetVertexDeclaration(texDecl_);
    // The top edge gets v = 0, so the texture's first row appears at the top of the picture.
    const float v[4][5] = {
        {x0, y0, 0.5f, 0, 0}, {x1, y0, 0.5f, 1, 0}, {x1, y1, 0.5f, 1, 1}, {x0, y1, 0.5f, 0, 1}};
    void* space = device_->BeginVertices(g::kPrimitiveQuadList, 4, 20);
    ASSERT_NE(space, nullptr);
    std::memcpy(space, v, sizeof v);
    device_->EndVertices();
  }
  // Resets depth to 1 and stencil to 0 as well as the colour, so a test that needs another depth
  // must clear it after this call or clear directly.
  void Clear(uint32_t argb) {
    device_->Clear(0, nullptr, g::kClearAllTargets | g::kClearDepth | g::kClearStencil, argb, 1.0f, 0, 0);
  }
  // Without filtering or mip levels, a probe inside a texel reads that texel alone, with no blend
  // of its neighbours.
  void PointSampling(uint32_t sampler = 0) {
    device_->SetSamplerState(sampler, g::kMagFilter, g::kFilterPoint);
    device_->SetSamplerState(sampler, g::kMinFilter, g::kFilterPoint);
    device_->SetSamplerState(sampler, g::kMipFilter, g::kFilterNone);
  }

  static zorn::testing::XvfbSession* xvfb_;
  std::unique_ptr<SDLWindowedAppContext> ctx_;
  std::unique_ptr<zorn::GraphicsSystem> graphics_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<d3d::RecordingDevice> device_;
  d3d::VertexDeclaration* colourDecl_ = nullptr;
  d3d::VertexDeclaration* texDecl_ = nullptr;
};

inline zorn::testing::XvfbSession* GpuDrawTest::xvfb_ = nullptr;

// Channel-wise closeness (llvmpipe rounds blends its own way).
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 2) {
  // Compares all four bytes, alpha included, so callers that read the window force alpha to FF on
  // both sides where it does not matter.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
  }
  return ::testing::AssertionSuccess();
}

inline uint8_t Ch(uint32_t argb, int shift) { return uint8_t((argb >> shift) & 0xFF); }
inline uint32_t Argb(int a, int r, int gr, int b) {
  // Clamping imitates a blend's saturation and keeps a channel out of its neighbour's bits: 0x80 +
  // 0xFF gives 0xFF, and a negative difference gives 0.
  auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
  return (c(a) << 24) | (c(r) << 16) | (c(gr) << 8) | c(b);
}

}  // namespace zorn::ui
