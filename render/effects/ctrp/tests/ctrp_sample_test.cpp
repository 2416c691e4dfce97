// The sample game data's common effect set, through the game's own path:
// the disc index written by the sample generator, the file layer's effect
// source looking the set's name up and requesting it, the set's items
// loaded as effect data loaders with their textures bound; started, passed
// and drawn, each of its three draw modes reaches the command buffer with
// its own texture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "render/effects/ctrp/tests/ctrp_draw_support.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/file_layer_effect_source.h"
#include "render/effects/renderer_effect_port.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using ctrp_draw::Record;

class SampleEffectsTest : public ctrp_draw::DrawWorld {
 protected:
  void SetUp() override {
    DrawWorld::SetUp();
    root = fs::temp_directory_path() / ("gorvane_sample_effects_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::string error;
    ASSERT_TRUE(sample_data::WriteFilesSample(root, error)) << error;
    zorn::HostRoots roots;
    roots.gameData = root;
    zorn::xapi::SetRoots(roots);
    FileSystemInit(nullptr, nullptr);
    DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
    gEffectRenderPort = &port;
    gEffectFileSource = &files;
    CreateEffectSlotManager();
  }
  void TearDown() override {
    ReleaseAllEffectSlotsIfAny();
    DestroyBootEffectObjects();
    gEffectRenderPort = nullptr;
    gEffectFileSource = nullptr;
    FileSystemShutdown();
    zorn::xapi::SetRoots(zorn::HostRoots{});
    fs::remove_all(root);
    DrawWorld::TearDown();
  }

  fs::path root;
  RendererEffectPort port;
  FileLayerEffectSource files;
};

TEST_F(SampleEffectsTest, CommonSetLoadsFromTheDiscAndEveryDrawModeDraws) {
  EffectSetDescriptor d;
  FillEffectSetDescriptor(&d, 3, 0, 0, 30, 39, 0);
  char name[64];
  BuildEffectSetFileName(name, sizeof name, d);
  ASSERT_EQ(LookupFileByName(name, nullptr), 1) << name;
  ASSERT_EQ(LoadEffectSetIntoSlot(d, 0), 1u);
  EffectSet* set = GetEffectSlotSet(0);
  ASSERT_NE(set, nullptr);
  for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
  ASSERT_EQ(set->itemCount, 3u);
  UpdateEffectSlotsReady(gEffectSlotManager);

  std::set<uint32_t> modes;
  std::set<uint32_t> textures;
  for (uint32_t c = 0; c < set->itemCount; ++c) {
    EffectSetItem& item = set->items[c];
    ASSERT_NE(item.root, nullptr) << c;
    ASSERT_NE(item.bindings, nullptr) << c;
    ASSERT_NE(item.bindings[0].object, nullptr) << c;  // "<name>.png" found as "<name>"
    modes.insert(RootGroup(item.root, 0)->record->header.drawMode);
    item.StartEffect(0, 0);
    for (int f = 0; f < 6; ++f) {
      SwapEffectFrame(&item);
      RunEffectPass(&item);
    }
    SwapEffectFrame(&item);
    ResetCommandBuffers(rt);
    item.DrawEffect();
    uint32_t vertices = 0;
    for (const Record& r : Recorded()) {
      if (r.type == 18) vertices += uint32_t(ctrp_draw::Vertices(r).size());
      if (r.type == 34) {
        const HandleRef bound = ctrp_draw::BoundRecord(r);
        EXPECT_EQ(bound.handle, item.bindings[0].handle) << c;
        textures.insert(bound.handle);
      }
    }
    EXPECT_GT(vertices, 0u) << "item " << c << " drew nothing";
  }
  EXPECT_EQ(modes, (std::set<uint32_t>{0, 1, 2}));
  EXPECT_EQ(textures.size(), 3u);
}

}  // namespace
