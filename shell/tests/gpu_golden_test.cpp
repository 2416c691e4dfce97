// Golden images of what the game's layers draw, shown by the GPU plug-in on
// a private X server (Xvfb, Mesa's llvmpipe): each picture is recorded by
// the real layer into the command buffer, replayed on the recording device
// with the sample effect archive's passes, drawn by the plug-in, read back
// from the window and compared with its golden.
//   - a label in the sample font: the font pack delivered to a font pack
//     file, the text drawer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "render/services/shader_resource_service.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"
#include "runtime/guest_frame.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/status.h"
#include "tools/sample_data/sample_data.h"
#include "ui/text/font_data.h"
#include "ui/text/font_set.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_drawer.h"

namespace {

constexpr uint32_t kFontHeap = 2;
// The back buffer of the test display mode (a high-definition boot).
constexpr uint32_t kWindowWidth = 1280, kWindowHeight = 720;

std::string GoldenPath(const char* name) { return std::string(GORVANE_GOLDEN_DIR) + "/" + name; }

// The renderer world of the text tests, on a device whose frames the
// plug-in draws into a window of the back buffer's size.
class TextGoldenTest : public RenderWorld {
 public:
  static void SetUpTestSuite() { xvfb_ = new zorn::testing::XvfbSession(); }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }

 protected:
  void SetUp() override {
    if (!xvfb_->ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb_->failure();
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ctx_ = std::make_unique<zorn::ui::SDLWindowedAppContext>();
    ASSERT_TRUE(ctx_->Initialize()) << SDL_GetError();
    graphics_ = zorn::LoadGpuPlugin("xenos", "any");
    ASSERT_NE(graphics_, nullptr);
    ASSERT_EQ(graphics_->Setup(*ctx_), zorn::kStatusSuccess);
    // The plug-in takes frames before the renderer makes its device, so the
    // device describes every frame and every creation reaches the plug-in.
    window_ = zorn::ui::Window::Create(*ctx_, "gorvane", int(kWindowWidth), int(kWindowHeight));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(window_->Open());
    window_->SetPresenter(graphics_->presenter());
    ASSERT_TRUE(zorn::GuestFrameConsumerActive());
    zorn::ResetGuestFrames();
    RenderWorld::SetUp();
    width_ = renderer->targetWidth;
    height_ = renderer->targetHeight;
    ASSERT_EQ(width_, kWindowWidth);
    ASSERT_EQ(height_, kWindowHeight);
    ResetCommandBuffers(rt);
    CreateShaderResourceService();
    ASSERT_NE(gShaderLibrary.load(), nullptr);
    std::vector<uint8_t> blob = sample_data::SampleEffectArchive();
    auto* archive = static_cast<EffectArchive*>(AllocHeapBlock(sizeof(EffectArchive), kAllocObject));
    EffectArchiveInit(archive, blob.data(), uint32_t(blob.size()), 0);
    LoadShaderLibrary(archive);
    InstallFontTexturePool(&fontPool_, 0, font_data::kFontTexturePoolCapacity, 0);
    gDisplayModeObject = nullptr;
  }
  void TearDown() override {
    if (!ctx_) return;
    if (file_) FontPackFileOnHeapDelete(file_, 1);
    if (fontPool_.begin) RemoveFontTexturePool(&fontPool_);
    if (gShaderLibrary.load()) DestroyShaderResourceServiceSingleton();
    if (renderer) RenderWorld::TearDown();
    if (window_) window_->SetPresenter(nullptr);
    window_.reset();
    graphics_.reset();
    ctx_.reset();
    zorn::ResetGuestFrames();
  }

  // The sample font pack delivered to a font pack file, as the file layer
  // delivers it.
  FontAsset* DeliverSampleFont() {
    const std::vector<uint8_t> bytes = sample_data::SampleFontPack();
    {
      ScopedThreadHeap heap(kFontHeap);
      file_ = NewHeapObject<FontPackFileOnHeap>(kFontHeap, nullptr, 8, nullptr, 0);
    }
    FontPackFileRequest(file_, 0, kFontHeap, 1);
    auto* data = static_cast<uint8_t*>(HeapAlloc(uint32_t(bytes.size()), kAllocPlain));
    std::memcpy(data, bytes.data(), bytes.size());
    ResourceHandleOnLoaded(data, uint32_t(bytes.size()), static_cast<ResourceHandle*>(file_));
    return file_->ready.load() == 1 ? &file_->assets[0] : nullptr;
  }

  // The frame replayed, presented and read back from the window.
  std::vector<uint8_t> PresentAndRead() {
    ReplayRecorded();
    Device()->Present();
    uint32_t w = 0, h = 0;
    auto pixels = graphics_->presenter()->ReadBackFrame(&w, &h);
    EXPECT_EQ(w, width_);
    EXPECT_EQ(h, height_);
    return pixels;
  }

  static zorn::testing::XvfbSession* xvfb_;
  std::unique_ptr<zorn::ui::SDLWindowedAppContext> ctx_;
  std::unique_ptr<zorn::GraphicsSystem> graphics_;
  std::unique_ptr<zorn::ui::Window> window_;
  HandleTable fontPool_{};
  FontPackFileOnHeap* file_ = nullptr;
  uint32_t width_ = 0, height_ = 0;
};
zorn::testing::XvfbSession* TextGoldenTest::xvfb_ = nullptr;

TEST_F(TextGoldenTest, ALabelInTheSampleFontMatchesItsGolden) {
  FontAsset* asset = DeliverSampleFont();
  ASSERT_NE(asset, nullptr);
  TextDrawer* drawer = asset->textDrawer;
  ASSERT_NE(drawer, nullptr);
  drawer->utf8Text = "Gorvane 4:2!";
  const int32_t colour[4] = {255, 224, 96, 255};
  std::memcpy(drawer->colour, colour, sizeof colour);
  constexpr uint32_t kLeft = 16, kTop = 8, kCropWidth = 128, kCropHeight = 32;
  const Vector4 corner{float(kLeft), float(kTop), 0, 1};
  TextLabelSetCorner(drawer, &corner);
  Device()->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil, 0xFF102030u,
                  1.0f, 0, 0);
  TextDrawerDraw(drawer, drawer, 0, -1);
  const std::vector<uint8_t> pixels = PresentAndRead();
  const zorn::testing::RgbaImage image =
      zorn::testing::CropFrame(pixels, width_, height_, kLeft - 8, kTop - 4, kCropWidth, kCropHeight);
  EXPECT_EQ(zorn::testing::MatchGolden(GoldenPath("sample_font_label.png"), image), "");
}

}  // namespace
