// The render port the boot installs for the effect module: its registry of
// drawable items follows the sets that register them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "render/effects/effect_ports.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/renderer_effect_port.h"
#include "title/tests/title_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

class PreloadedFiles final : public EffectFileSource {
 public:
  std::map<std::string, std::vector<uint8_t>> files;
  bool LookupFileByName(const char* name) override { return files.count(name) != 0; }
  bool FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) override {
    auto at = files.find(name);
    if (at == files.end()) return false;
    *data = at->second.data();
    *size = uint32_t(at->second.size());
    return true;
  }
  void ReleasePreloadedFile(const char*) override {}
  void RequestLoad(EffectSet*, const char*) override {}
  uint32_t GameMode() override { return 0; }
};

std::vector<uint8_t> ItemPack() {
  return fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Plain, {1, 2, 3}}, {1, fixtures::PackEntryKind::Plain, {9, 9, 9, 9}}});
}

TEST(RendererEffectPort, TheRegistryFollowsTheSetsItems) {
  SetUpTitleHeapsOnce();
  PreloadedFiles files;
  RendererEffectPort port;
  gEffectFileSource = &files;
  gEffectRenderPort = &port;
  CreateEffectSlotManager();
  ASSERT_NE(gEffectSlotManager, nullptr);

  EffectSetDescriptor descriptor;
  FillEffectSetDescriptor(&descriptor, 0, 2, 1, 30, 39, 40);
  char name[64];
  BuildEffectSetFileName(name, sizeof name, descriptor);
  files.files[name] = fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Plain, ItemPack()}, {2, fixtures::PackEntryKind::Plain, ItemPack()}});
  ASSERT_EQ(LoadEffectSetIntoSlot(descriptor, 0), 1u);
  EffectSet* set = GetEffectSlotSet(0);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->itemCount, 3u);
  const void* first = &set->items[0];
  const void* third = &set->items[2];
  EXPECT_TRUE(port.IsGraphicsItemRegistered(first));
  EXPECT_TRUE(port.IsGraphicsItemRegistered(third));
  EXPECT_FALSE(port.IsGraphicsItemRegistered(&set->items[1]));  // no entry for it
  EXPECT_FALSE(port.HasRenderContext());                        // this thread draws nothing

  ReleaseAllEffectSlotsIfAny();  // the set's teardown empties the registry
  EXPECT_EQ(port.FindRegisteredGraphicsItem(first), -1);
  EXPECT_EQ(port.FindRegisteredGraphicsItem(third), -1);

  DestroyBootEffectObjects();
  gEffectFileSource = nullptr;
  gEffectRenderPort = nullptr;
}

}  // namespace
