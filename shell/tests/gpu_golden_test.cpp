// Golden images of what the game's layers draw, shown by the GPU plug-in on
// a private X server (Xvfb, Mesa's llvmpipe): each picture is recorded by
// the real layer into the command buffer, replayed on the recording device
// with the sample effect archive's passes, drawn by the plug-in, read back
// from the window and compared with its golden.
//   - a label in the sample font: the font pack delivered to a font pack
//     file, the text drawer, in the view the front end's screens draw with;
//   - the sample front-end scene through Draw2DObject, in the same view:
//     its pack's scene entry loaded into a 2D object, its images (the
//     pack's 2D asset bank) as the image list, its title in the sample
//     font, laid out for the whole 1280 x 720 frame.
//   - a model node through the list passes: a model-data file of one
//     batch in the sample archive's shared material, set up as a model
//     render node and drawn by the full list pass under a view camera.
// In each frame every effect begun is found and every technique it begins
// exists in the sample archive.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "render/passes/list_passes.h"
#include "render/passes/pass_data.h"
#include "render/tests/pass_test_support.h"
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
  UseFrontEndView();
  FontAsset* asset = DeliverSampleFont();
  ASSERT_NE(asset, nullptr);
  TextDrawer* drawer = asset->textDrawer;
  ASSERT_NE(drawer, nullptr);
  drawer->utf8Text = "Gorvane 4:2!";
  const int32_t colour[4] = {255, 224, 96, 255};
  std::memcpy(drawer->colour, colour, sizeof colour);
  constexpr uint32_t kLeft = 16, kTop = 8, kCropWidth = 256, kCropHeight = 40;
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
  UseFrontEndView();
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

// The model: one batch of a square (a strip of four vertices) in the shared
// material, its colour given by the batch's material colour parameter;
// the camera's transformations are the identity, so the square's corners
// are clip-space positions.
TEST_F(GpuGoldenTest, AModelNodeThroughTheListPassMatchesItsGolden) {
  RenderViewState* viewState = CreateRenderViewState(kRenderViewRecordCount);
  ASSERT_NE(viewState, nullptr);
  SetThreadViewWordA(viewState, 0);
  ViewCamera camera;
  MultiplyThreadMatrix(renderer, &camera);

  fixtures::ModelBatchSpec batch;
  batch.materialName = kSharedMaterialName;
  const float corners[4][2] = {{-0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}};
  std::vector<fixtures::ModelVertex> square(4);
  for (size_t v = 0; v < 4; ++v) {
    square[v].position[0] = corners[v][0];
    square[v].position[1] = corners[v][1];
  }
  batch.streams = {square};
  batch.strips = {{0, 1, 2, 3}};
  batch.texCoords.assign(4, {0.0f, 0.0f});
  // The material colour's four floats as the file stores them.
  batch.parameters = {
      fixtures::ModelParameter{"materialColour",
                               0,
                               {std::bit_cast<uint32_t>(0.2f), std::bit_cast<uint32_t>(0.8f),
                                std::bit_cast<uint32_t>(0.4f), std::bit_cast<uint32_t>(1.0f)}}};
  fixtures::ModelNodeDataSpec recipe;
  recipe.batches = {batch};
  RenderNodeB* owner = AllocRenderNodeB();
  const std::vector<uint8_t> file = fixtures::WriteModelDataFile(recipe);
  ASSERT_EQ(owner->LoadData(file.data(), uint32_t(file.size())), 1u);
  auto* node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
  RenderNodePlayRecord defaults;
  InitRenderNodeRecord(&defaults);
  node->SetupModelRenderNode(owner, &defaults);

  Device()->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil, 0xFF202020u,
                  1.0f, 0, 0);
  ResetCommandBuffers(rt);
  ModelRenderNode* list[] = {node};
  DrawPassObjectBatches(list, 1);
  uint32_t begins = 0;
  EXPECT_EQ(MissingEffectBegins(&begins), std::vector<std::string>{});
  EXPECT_GT(begins, 0u);
  const std::vector<uint8_t> pixels = PresentAndRead();
  // The square covers the middle quarter of each axis: 320 x 180 pixels,
  // and a border of 40 around it.
  constexpr uint32_t kCropWidth = 400, kCropHeight = 260;
  const zorn::testing::RgbaImage image =
      zorn::testing::CropFrame(pixels, width(), height(), (width() - kCropWidth) / 2,
                               (height() - kCropHeight) / 2, kCropWidth, kCropHeight);
  EXPECT_EQ(zorn::testing::MatchGolden(GoldenPath("model_node_list_pass.png"), image), "");

  DestroyModelRenderNode(node, 1);
  RenderNodeBDelete(owner, 1);
  if (gDeferredReleaseQueue) {
    DrainReleaseLists(gDeferredReleaseQueue);
    DrainCompositeReleaseLists(gDeferredReleaseQueue);
  }
  MultiplyThreadMatrix(renderer, nullptr);
  DestroyRenderViewState();
}

}  // namespace
