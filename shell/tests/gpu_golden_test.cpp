// Golden images of what the game's layers draw, shown by the GPU plug-in on
// a private X server (Xvfb, Mesa's llvmpipe): each picture is recorded by
// the real layer into the command buffer, replayed on the recording device
// with the sample effect archive's passes, drawn by the plug-in, read back
// from the window and compared with its golden.
//   - a label in the sample font: the font pack delivered to a font pack
//     file, the text drawer;
//   - the sample front-end scene through Draw2DObject: its pack's scene
//     entry loaded into a 2D object, its images (the pack's 2D asset bank)
//     as the image list, its title in the sample font.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "engine/files/resource_handle.h"
#include "render/display_timing.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "render/services/shader_resource_service.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"
#include "render/views/sprite_view.h"
#include "runtime/guest_frame.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/status.h"
#include "tools/sample_data/sample_data.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/empty_boot_object.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/asset_2d_bank.h"
#include "ui/text/font_data.h"
#include "ui/text/font_set.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_drawer.h"

namespace {

constexpr uint32_t kFontHeap = 2;
// The back buffer of the test display mode (a high-definition boot).
constexpr uint32_t kWindowWidth = 1280, kWindowHeight = 720;
// The sample front-end scene's own area (its shade covers it).
constexpr uint32_t kSceneWidth = 640, kSceneHeight = 480;

std::string GoldenPath(const char* name) { return std::string(GORVANE_GOLDEN_DIR) + "/" + name; }

// The renderer world of the text tests, on a device whose frames the
// plug-in draws into a window of the back buffer's size.
class GpuGoldenTest : public RenderWorld {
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
zorn::testing::XvfbSession* GpuGoldenTest::xvfb_ = nullptr;

TEST_F(GpuGoldenTest, ALabelInTheSampleFontMatchesItsGolden) {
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

// The scene's pictures are drawn from the bank's page textures, the spinner
// from its animation, the title in the sample font; the clip elements act
// as they do once the boot has run (its marker present).
TEST_F(GpuGoldenTest, TheSampleFrontEndSceneMatchesItsGolden) {
  std::vector<uint8_t> bytes = sample_data::SampleFrontEndPack();
  PachHandle pack{};
  PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
  const int32_t imagesEntry = PachFindEntry(&pack, sample_data::kSampleFrontEndImagesKey);
  ASSERT_GE(imagesEntry, 0);
  PachHandle* images = PachExtractNestedPack(&pack, imagesEntry);
  ASSERT_NE(images, nullptr);
  const uint32_t tag = 0;
  auto* bank = NewHeapObject<Asset2DBank>(&tag, 0, -1);
  Asset2DBankLoad(bank, images);
  PachDeleteHandle(images);
  uint32_t pageCount = 0;
  HandleRef* pages = Asset2DBankFindTextures(bank, sample_data::kSampleFrontEndPictureSet, &pageCount);
  ASSERT_EQ(pageCount, std::size(sample_data::kSampleFrontEndPictures));
  PachHandle* table = Asset2DBankFindData(bank, sample_data::kSampleFrontEndAnimationTable);
  ASSERT_NE(table, nullptr);
  PachHandle animations{};
  PachOpen(&animations, table->blob, table->blobSize, 0);
  const int32_t spinEntry = PachFindEntry(&animations, 0);
  ASSERT_GE(spinEntry, 0);
  PachHandle* spin = PachExtractNestedPack(&animations, spinEntry);
  ASSERT_NE(spin, nullptr);
  Ag2dAssetHolder holder;
  Ag2dHolderLoad(&holder, spin->blob, spin->blobSize, nullptr);

  char pictureNames[std::size(sample_data::kSampleFrontEndPictures)][kScene2DResourceNameBytes] = {};
  for (size_t k = 0; k < std::size(sample_data::kSampleFrontEndPictures); ++k)
    std::strncpy(pictureNames[k], sample_data::kSampleFrontEndPictures[k], kScene2DResourceNameBytes - 1);
  char animationNames[std::size(sample_data::kSampleFrontEndAnimations)][kScene2DResourceNameBytes] = {};
  for (size_t k = 0; k < std::size(sample_data::kSampleFrontEndAnimations); ++k)
    std::strncpy(animationNames[k], sample_data::kSampleFrontEndAnimations[k], kScene2DResourceNameBytes - 1);
  SpriteView view;
  Scene2DResource list;
  list.readyFlag = 1;
  list.pictureNames = pictureNames;
  list.pictureCount = int32_t(pageCount);
  list.textureTable = pages;
  list.textureCount = int32_t(pageCount);
  list.spriteView = &view;
  list.animationAssets = &holder;
  list.animationNames = animationNames;
  list.animationCount = int32_t(std::size(sample_data::kSampleFrontEndAnimations));

  FontAsset* font = DeliverSampleFont();
  ASSERT_NE(font, nullptr);
  FontSet pool(0, nullptr, 1, 0);
  pool.assets[0].textDrawer = font->textDrawer;
  EmptyBootObject marker{};
  gEmptyBootObject = &marker;
  gDisplayTiming.frameStep = 1.0f;

  Object2D o(0);
  o.imageList = &list;
  Set2DTextSlot(&o, &pool, 0, 0, 0);
  o.entryKey = sample_data::kSampleFrontEndSceneKey;
  std::vector<uint8_t> delivered = bytes;
  o.OnData(delivered.data(), uint32_t(delivered.size()));
  ASSERT_EQ(o.loadedFlag, 1u);
  Build2DObjectFromResource(&o, 0, 0);
  ASSERT_EQ(o.builtFlag, 1u);
  // The title's text as the object locator gives it.
  std::string title = "GORVANE";
  for (int32_t j = 0; j < o.elementCount; ++j)
    if (std::strncmp(o.elementTable[j].shortName, "title", 16) == 0) o.elementTable[j].content = title.data();

  Device()->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil, 0xFF000000u,
                  1.0f, 0, 0);
  ResetCommandBuffers(rt);
  Draw2DObject(&o, -1, 1, 0);
  const std::vector<uint8_t> pixels = PresentAndRead();
  const zorn::testing::RgbaImage image =
      zorn::testing::CropFrame(pixels, width_, height_, 0, 0, kSceneWidth, kSceneHeight);
  EXPECT_EQ(zorn::testing::MatchGolden(GoldenPath("sample_front_end_scene.png"), image), "");

  gEmptyBootObject = nullptr;
  pool.assets[0].textDrawer = nullptr;
  o.imageList = nullptr;
  Ag2dAssetRelease(&holder);
  PachDeleteHandle(spin);
  PachRelease(&animations);
  Asset2DBankDelete(bank, 1);
  PachRelease(&pack);
}

}  // namespace
