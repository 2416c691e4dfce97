// The scene release's records and the foundation command table reach the
// loaded effect sets as effect commands once the boot's seams are in.
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/foundation_commands.h"
#include "match/arena/bout/arena_objects.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/tests/effects_test_support.h"
#include "title/boot_seams.h"
#include "title/tests/title_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// On the title's heaps, which the binary's other tests share: test heaps of
// its own would be withdrawn under them.
class EffectCommandSeamsTest : public effects_test::EffectsServices {
 protected:
  void SetUp() override {
    SetUpTitleHeapsOnce();
    EffectsServices::SetUp();
    InstallArenaSeams();
    InstallMatchSeams();
  }
  void TearDown() override {
    RemoveMatchSeams();
    RemoveArenaSeams();
    EffectsServices::TearDown();
  }
  static uint32_t CommandOf(uint32_t slot, uint32_t item) {
    return effects_test::GameBlockOf(GetEffectSlotSet(slot)->items[item]).command;
  }
  // Set `slot` with `count` items, each of its own definition.
  EffectSet* LoadSet(uint32_t slot, uint16_t count) {
    std::vector<fixtures::PackEntrySpec> items;
    for (uint16_t k = 0; k < count; ++k) {
      const std::vector<uint8_t> definition = effects_test::PlainDefinition(3 + slot * 4 + k);
      items.push_back({k, fixtures::PackEntryKind::Plain,
                       fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, definition}})});
    }
    EffectSetDescriptor d;
    FillEffectSetDescriptor(&d, 0, int32_t(slot), 0, 30, 39, -1);
    char name[64];
    BuildEffectSetFileName(name, sizeof name, d);
    files.preloaded[name] = fixtures::WritePack(items);
    LoadEffectSetIntoSlot(d, slot);
    return GetEffectSlotSet(slot);
  }
  // Two sets (slots 1 and 3), every item started.
  void StartTwoSets() {
    ASSERT_NE(LoadSet(1, 2), nullptr);
    ASSERT_NE(LoadSet(3, 1), nullptr);
    const EffectCommand start{kEffectEverySlot, kEffectEveryItem, 0, 1, 0, 1};
    SendEffectStart(&start);
    ASSERT_EQ(CommandOf(1, 1), kEffectCommandStart);
  }
};

// What slot 1's first item was told by the time each state-change
// notification came.
std::vector<uint32_t>* gSeen = nullptr;
void NoteStateChange(uint32_t, void*, const void*) {
  gSeen->push_back(effects_test::GameBlockOf(GetEffectSlotSet(1)->items[0]).command);
}

TEST_F(EffectCommandSeamsTest, TheSceneReleaseStopsThenResetsEveryEffectOfEverySlot) {
  StartTwoSets();
  std::vector<uint32_t> seen;
  gSeen = &seen;
  gListenerLists->lists[1].storage[0] = {0, &NoteStateChange};
  gListenerLists->lists[1].count = 1;
  EXPECT_EQ(ReleaseSceneObjects(), 1);
  gListenerLists->lists[1].count = 0;
  gSeen = nullptr;
  EXPECT_EQ(seen, (std::vector<uint32_t>{kEffectCommandStop, kEffectCommandReset}));
  for (auto [slot, item] : {std::pair{1u, 0u}, {1u, 1u}, {3u, 0u}})
    EXPECT_EQ(CommandOf(slot, item), kEffectCommandReset) << slot << " " << item;
}

// The arena scene's reset sends {every slot, item 16}: every slot means
// every item of it; a record naming one slot reaches that slot's item only.
TEST_F(EffectCommandSeamsTest, TheFoundationCommandSevenStopsTheEffectsItNames) {
  StartTwoSets();
  const FoundationCommandRecord one{1, 1, {0, 1, 0, 0}};
  SendFoundationStopCommand(&one);
  EXPECT_EQ(CommandOf(1, 1), kEffectCommandStop);
  EXPECT_EQ(CommandOf(1, 0), kEffectCommandStart);
  EXPECT_EQ(CommandOf(3, 0), kEffectCommandStart);
  const FoundationCommandRecord reset{kEffectEverySlot, 16, {0, 1, 0, 0}};
  SendFoundationStopCommand(&reset);
  EXPECT_EQ(CommandOf(1, 0), kEffectCommandStop);
  EXPECT_EQ(CommandOf(3, 0), kEffectCommandStop);
}

TEST_F(EffectCommandSeamsTest, WithoutTheBootsSeamsTheCommandsGoNowhere) {
  StartTwoSets();
  RemoveMatchSeams();
  RemoveArenaSeams();
  const FoundationCommandRecord reset{kEffectEverySlot, 16, {0, 1, 0, 0}};
  SendFoundationStopCommand(&reset);
  EXPECT_EQ(ReleaseSceneObjects(), 1);
  EXPECT_EQ(CommandOf(1, 0), kEffectCommandStart);
  EXPECT_EQ(CommandOf(3, 0), kEffectCommandStart);
}

}  // namespace
