// The render port the boot installs for the effect module: its registry of
// drawable items is the graphics resource loader's keys, which follow the
// sets that register them; a registered item asked for is swapped and
// passed by the loader's client steps in the next frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/renderer_effect_port.h"
#include "render/effects/tests/effects_test_support.h"
#include "render/resources/resource_loader.h"
#include "title/tests/title_test_support.h"
#include "tools/fixtures/ctrp_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

std::vector<uint8_t> ItemPack() {
  fixtures::CtrpFileSpec definition;
  definition.groups.resize(1);
  definition.groups[0].itemCapacity = 2;
  definition.groups[0].elements = {fixtures::CtrpElement(0, 0, 10, {1, 0, 5})};
  return fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, fixtures::WriteCtrp(definition)},
                              {1, fixtures::PackEntryKind::Plain, {9, 9, 9, 9}}});
}

TEST(RendererEffectPort, TheRegistryFollowsTheSetsItems) {
  SetUpTitleHeapsOnce();
  effects_test::FakeFiles files;
  RendererEffectPort port;
  auto* loader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
  ASSERT_TRUE(ResourceLoaderInit(loader, 8, nullptr));
  InstallEffectLoaderSteps();
  gEffectFileSource = &files;
  gEffectRenderPort = &port;
  CreateEffectSlotManager();
  ASSERT_NE(gEffectSlotManager, nullptr);

  EffectSetDescriptor descriptor;
  FillEffectSetDescriptor(&descriptor, 0, 2, 1, 30, 39, 40);
  char name[64];
  BuildEffectSetFileName(name, sizeof name, descriptor);
  files.preloaded[name] = fixtures::WritePack(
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
  // Both were asked for this frame: the frame step swaps their blocks.
  EXPECT_EQ(set->items[0].gameBlock.load(), 1u);
  ResourceLoaderLatch(loader);
  EXPECT_EQ(set->items[0].gameBlock.load(), 0u);
  EXPECT_EQ(set->items[2].gameBlock.load(), 0u);
  EXPECT_EQ(set->items[1].gameBlock.load(), 1u);

  ReleaseAllEffectSlotsIfAny();  // the set's teardown empties the registry
  EXPECT_EQ(port.FindRegisteredGraphicsItem(first), -1);
  EXPECT_EQ(port.FindRegisteredGraphicsItem(third), -1);

  DestroyBootEffectObjects();
  gEffectFileSource = nullptr;
  gEffectRenderPort = nullptr;
  RemoveEffectLoaderSteps();
  ResourceLoaderDelete(loader, 1);
}

}  // namespace
