// The sample game data's common effect set, through the game's own path:
// the disc index written by the sample generator, the file layer's effect
// source looking the set's name up and requesting it, the set's items
// loaded as effect data loaders with their textures bound; started, passed
// and drawn, every effect (one of each draw mode, and the ten hit sparks)
// reaches the command buffer with its own textures; a started spark is
// drawn by its set, frame by frame, through the sample's particle effect.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "render/effects/ctrp/tests/ctrp_draw_support.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/file_layer_effect_source.h"
#include "render/effects/renderer_effect_port.h"
#include "render/resources/resource_loader.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"

namespace {

// The frames an item runs before it is first drawn, and the frames by which
// each has drawn something.
constexpr int kFramesBeforeFirstLook = 6;
constexpr int kFramesToFirstDraw = 60;

namespace fs = std::filesystem;
using ctrp_draw::Record;

class SampleEffectsTest : public ctrp_draw::DrawWorld {
 protected:
  void SetUp() override {
    DrawWorld::SetUp();
    sample_.emplace("sample_effects");
    ASSERT_TRUE(sample_->written()) << sample_->error();
    gEffectRenderPort = &port;
    gEffectFileSource = &files;
    CreateEffectSlotManager();
  }
  void TearDown() override {
    ReleaseAllEffectSlotsIfAny();
    DestroyBootEffectObjects();
    gEffectRenderPort = nullptr;
    gEffectFileSource = nullptr;
    sample_.reset();
    zorn::xapi::SetRoots(zorn::HostRoots{});
    DrawWorld::TearDown();
  }

  std::optional<sample_data::MountedSample> sample_;
  RendererEffectPort port;
  FileLayerEffectSource files;
};

TEST_F(SampleEffectsTest, CommonSetLoadsFromTheDiscAndEveryEffectDraws) {
  EffectSetDescriptor d;
  FillEffectSetDescriptor(&d, kBootEffectKind, kBootEffectNumber, kBootEffectSize, kBootEffectFrameGroup,
                          kBootEffectJobGroup, 0);
  char name[64];
  BuildEffectSetFileName(name, sizeof name, d);
  ASSERT_EQ(LookupFileByName(name, nullptr), 1) << name;
  ASSERT_EQ(LoadEffectSetIntoSlot(d, kBootEffectSlot), 1u);
  EffectSet* set = GetEffectSlotSet(kBootEffectSlot);
  ASSERT_NE(set, nullptr);
  for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
  // The hit sparks are the set's last items; the positions between the
  // first effects and them are empty.
  ASSERT_EQ(set->itemCount, kSparkFirstItem + kSparkItemCount);
  UpdateEffectSlotsReady(gEffectSlotManager);

  std::set<uint32_t> modes;
  std::set<uint32_t> textures;
  uint32_t allTextures = 0;
  std::vector<uint32_t> effects;
  for (uint32_t c = 0; c < set->itemCount; ++c) {
    DataFileLoader& item = set->items[c];
    if (item.root == nullptr) continue;
    effects.push_back(c);
    ASSERT_NE(item.bindings, nullptr) << c;
    const uint32_t looks = GetResourceNameCount(item.root);
    ASSERT_GE(looks, 1u) << c;
    std::set<uint32_t> own;
    for (uint32_t b = 0; b < looks; ++b) {
      ASSERT_NE(item.bindings[b].object, nullptr) << c << " " << b;  // "<name>.png" found as "<name>"
      own.insert(item.bindings[b].handle);
    }
    allTextures += looks;
    for (uint32_t g = 0; g < item.GroupCount(); ++g)
      modes.insert(RootGroup(item.root, g)->record->header.drawMode);
    item.StartEffect(0, 0);
    // An item's first elements come within its first second: when each
    // appears hangs on the set's shared random source, which every element
    // of the set draws from as it is reset.
    uint32_t vertices = 0;
    for (int f = 0; f < kFramesToFirstDraw; ++f) {
      SwapEffectFrame(&item);
      if (f >= kFramesBeforeFirstLook) {
        ResetCommandBuffers(rt);
        item.DrawEffect();
        for (const Record& r : Recorded()) {
          if (r.type == 18) vertices += uint32_t(ctrp_draw::Vertices(r).size());
          // Each item binds its own looks (or nothing, for a blank step).
          if (r.type == 34) {
            const HandleRef bound = ctrp_draw::BoundRecord(r);
            if (bound.handle == 0) continue;
            EXPECT_EQ(own.count(bound.handle), 1u) << c;
            textures.insert(bound.handle);
          }
        }
        if (vertices > 0) break;
      }
      RunEffectPass(&item);
    }
    EXPECT_GT(vertices, 0u) << "item " << c << " drew nothing in its first " << kFramesToFirstDraw
                            << " frames";
  }
  std::vector<uint32_t> expected = {0, 1, 2};
  for (uint32_t k = 0; k < kSparkItemCount; ++k) expected.push_back(kSparkFirstItem + k);
  EXPECT_EQ(effects, expected);
  EXPECT_EQ(modes, (std::set<uint32_t>{0, 1, 2}));
  EXPECT_EQ(textures.size(), allTextures);
}

// The set's own frame: its update, the loader's swap and pass between two
// frames, and its drawing, whose records this frame holds alone.
TEST_F(SampleEffectsTest, AStartedSparkIsDrawnByItsSetThroughTheParticleEffect) {
  auto* loader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
  ASSERT_TRUE(ResourceLoaderInit(loader, kSparkFirstItem + kSparkItemCount, nullptr));
  InstallEffectLoaderSteps();
  // The renderers' game effect, which the set's pass begins too.
  GameEffect* particle = static_cast<GameEffect*>(library->effectRefs[0].object);
  ASSERT_NE(particle, nullptr);

  EffectSetDescriptor d;
  FillEffectSetDescriptor(&d, kBootEffectKind, kBootEffectNumber, kBootEffectSize, kBootEffectFrameGroup,
                          kBootEffectJobGroup, 0);
  ASSERT_EQ(LoadEffectSetIntoSlot(d, kBootEffectSlot), 1u);
  EffectSet* set = GetEffectSlotSet(kBootEffectSlot);
  for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
  ASSERT_EQ(set->itemCount, kSparkFirstItem + kSparkItemCount);
  UpdateEffectSlotsReady(gEffectSlotManager);
  const uint32_t spark = kSparkFirstItem;
  const EffectCommand start{uint8_t(kBootEffectSlot), uint8_t(spark), 0, 1, 0, 1};
  SendEffectStart(&start);
  Matrix4 place;
  MatrixIdentity(&place);
  RunEffectItemInSlot(kBootEffectSlot, spark, place);

  HandleRef quads{0, nullptr};
  FindVertexDeclaration(&quads, library, kCtrpQuadShader);
  uint32_t drawnFrames = 0;
  uint32_t frame = 0;
  for (; frame < 60 && set->active[spark] != 0; ++frame) {
    EffectSetFrameUpdate(set);
    ResourceLoaderLatch(loader);
    ResourceLoaderPass(loader);
    ResetCommandBuffers(rt);
    DrawEffectSet(set);
    const std::vector<Record> records = Recorded();
    ASSERT_GE(records.size(), 3u) << frame;
    // The set binds the quads' declaration and begins the particle pass.
    EXPECT_EQ(records.front().type, 5u);
    EXPECT_EQ(LoadField(records.front().bytes, CmdHandleRefLayout::object).handle, quads.handle);
    ASSERT_EQ(records[1].type, 8u);
    HandleRef begun = LoadField(records[1].bytes, CmdBeginPassByNameLayout::effect);
    EXPECT_EQ(GetGraphicsArrayEntry(&begun), particle);
    EXPECT_STREQ(LoadField(records[1].bytes, CmdBeginPassByNameLayout::technique), kEffectPassNameA);
    EXPECT_EQ(records.back().type, 9u);
    uint32_t vertices = 0;
    for (const Record& r : records)
      if (r.type == 18) vertices += uint32_t(ctrp_draw::Vertices(r).size());
    if (vertices > 0) ++drawnFrames;
  }
  // The burst is drawn for the frames its sparks live, then the set lets
  // it go.
  EXPECT_EQ(set->active[spark], 0);
  EXPECT_LT(frame, 60u);
  EXPECT_GE(drawnFrames, 10u);
  for (uint32_t i = 0; i < set->itemCount; ++i)
    if (i != spark) {
      EXPECT_EQ(set->active[i], 0) << i;
    }

  ReleaseAllEffectSlotsIfAny();
  RemoveEffectLoaderSteps();
  ResourceLoaderDelete(loader, 1);
}

}  // namespace
