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
//   - a hit spark: the sample's common effect set loaded into effect slot
//     0, one spark started and placed, its frames run through the set's
//     update, the loader's swap and pass and the set's drawing (the
//     effect quads in the sample archive's particle effect).
// In each frame every effect begun is found and every technique it begins
// exists in the sample archive.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/random.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/renderer_effect_port.h"
#include "render/passes/list_passes.h"
#include "render/passes/pass_data.h"
#include "render/resources/resource_loader.h"
#include "render/scene/render_view_state.h"
#include "render/tests/pass_test_support.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "sdk/crt/crt.h"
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

// The common effect set's file, held by the file service as the set asks.
class PreloadedCommonSet final : public EffectFileSource {
 public:
  bool LookupFileByName(const char* name) override { return std::strcmp(name, kEffectFileCommon) == 0; }
  bool FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) override {
    if (!LookupFileByName(name)) return false;
    *data = bytes.data();
    *size = uint32_t(bytes.size());
    return true;
  }
  void ReleasePreloadedFile(const char*) override {}
  void RequestLoad(EffectSet*, const char*) override {}
  uint32_t GameMode() override { return 0; }
  std::vector<uint8_t> bytes = sample_data::SampleCommonEffectSet();
};

// The first spark (a white burst with trails) seen from a camera whose
// combined matrix shrinks the world's centimetres to clip space, its
// sparks six frames after they were thrown out from the middle.
TEST_F(GpuGoldenTest, AHitSparkOfTheCommonEffectSetMatchesItsGolden) {
  constexpr float kCentimetresAcross = 200.0f;
  constexpr uint32_t kFramesShown = 6;
  crt::srand(1);
  SeedGenerator(&SecondaryRandom, 1);
  ResetEffectGlobalRandom();
  RenderViewState* viewState = CreateRenderViewState(kRenderViewRecordCount);
  ASSERT_NE(viewState, nullptr);
  SetThreadViewWordA(viewState, 0);
  ViewCamera camera;
  const float aspect = float(width()) / float(height());
  camera.projection.at(0, 0) = 2.0f / kCentimetresAcross;
  camera.projection.at(1, 1) = 2.0f * aspect / kCentimetresAcross;
  camera.projection.at(2, 2) = 0.0f;
  camera.projection.at(3, 2) = 0.5f;
  MultiplyThreadMatrix(renderer, &camera);

  auto* loader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
  ASSERT_TRUE(ResourceLoaderInit(loader, kSparkFirstItem + kSparkItemCount, nullptr));
  InstallEffectLoaderSteps();
  PreloadedCommonSet files;
  RendererEffectPort port;
  gEffectFileSource = &files;
  gEffectRenderPort = &port;
  CreateEffectSlotManager();
  EffectSetDescriptor common;
  FillEffectSetDescriptor(&common, kBootEffectKind, kBootEffectNumber, kBootEffectSize, kBootEffectFrameGroup,
                          kBootEffectJobGroup, 0);
  ASSERT_EQ(LoadEffectSetIntoSlot(common, kBootEffectSlot), 1u);
  EffectSet* set = GetEffectSlotSet(kBootEffectSlot);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->itemCount, kSparkFirstItem + kSparkItemCount);
  UpdateEffectSlotsReady(gEffectSlotManager);
  const EffectCommand start{uint8_t(kBootEffectSlot), uint8_t(kSparkFirstItem), 0, 1, 0, 1};
  SendEffectStart(&start);
  Matrix4 place;
  MatrixIdentity(&place);
  RunEffectItemInSlot(kBootEffectSlot, kSparkFirstItem, place);
  for (uint32_t frame = 0; frame < kFramesShown; ++frame) {
    EffectSetFrameUpdate(set);
    ResourceLoaderLatch(loader);
    ResourceLoaderPass(loader);
    ResetCommandBuffers(rt);
    DrawEffectSet(set);
  }
  Device()->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil, 0xFF000000u,
                  1.0f, 0, 0);
  uint32_t begins = 0;
  EXPECT_EQ(MissingEffectBegins(&begins), std::vector<std::string>{});
  EXPECT_GT(begins, 0u);
  const std::vector<uint8_t> pixels = PresentAndRead();
  constexpr uint32_t kCropWidth = 640, kCropHeight = 360;
  const zorn::testing::RgbaImage image =
      zorn::testing::CropFrame(pixels, width(), height(), (width() - kCropWidth) / 2,
                               (height() - kCropHeight) / 2, kCropWidth, kCropHeight);
  EXPECT_EQ(zorn::testing::MatchGolden(GoldenPath("hit_spark_effect.png"), image), "");

  ReleaseAllEffectSlotsIfAny();
  DestroyBootEffectObjects();
  gEffectFileSource = nullptr;
  gEffectRenderPort = nullptr;
  RemoveEffectLoaderSteps();
  ResourceLoaderDelete(loader, 1);
  MultiplyThreadMatrix(renderer, nullptr);
  DestroyRenderViewState();
}

}  // namespace
