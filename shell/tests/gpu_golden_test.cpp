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
// In each frame every effect begun is found and every technique it begins
// exists in the sample archive.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "shell/tests/plugin_render_world.h"

namespace {

using plugin_world::kSceneHeight;
using plugin_world::kSceneWidth;

std::string GoldenPath(const char* name) { return std::string(GORVANE_GOLDEN_DIR) + "/" + name; }

class GpuGoldenTest : public plugin_world::PluginRenderWorld {
 public:
  static void SetUpTestSuite() { xvfb_ = new zorn::testing::XvfbSession(); }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }

 protected:
  void SetUp() override {
    if (!xvfb_->ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb_->failure();
    std::string failure;
    ASSERT_TRUE(Start(&failure)) << failure;
  }
  void TearDown() override { Stop(); }

  static zorn::testing::XvfbSession* xvfb_;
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
  uint32_t begins = 0;
  EXPECT_EQ(MissingEffectBegins(&begins), std::vector<std::string>{});
  EXPECT_GT(begins, 0u);
  const std::vector<uint8_t> pixels = PresentAndRead();
  const zorn::testing::RgbaImage image =
      zorn::testing::CropFrame(pixels, width(), height(), kLeft - 8, kTop - 4, kCropWidth, kCropHeight);
  EXPECT_EQ(zorn::testing::MatchGolden(GoldenPath("sample_font_label.png"), image), "");
}

TEST_F(GpuGoldenTest, TheSampleFrontEndSceneMatchesItsGolden) {
  plugin_world::SampleFrontEndScreen screen;
  std::string failure;
  ASSERT_TRUE(screen.Load(*this, &failure)) << failure;
  screen.Draw(*this);
  uint32_t begins = 0;
  EXPECT_EQ(MissingEffectBegins(&begins), std::vector<std::string>{});
  EXPECT_GT(begins, 0u);
  const std::vector<uint8_t> pixels = PresentAndRead();
  const zorn::testing::RgbaImage image =
      zorn::testing::CropFrame(pixels, width(), height(), 0, 0, kSceneWidth, kSceneHeight);
  EXPECT_EQ(zorn::testing::MatchGolden(GoldenPath("sample_front_end_scene.png"), image), "");
}

}  // namespace
