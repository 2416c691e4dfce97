// The screens' seams: what the boot connects reaches the real provider,
// the removal takes it out again, and the report names what stays empty.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/foundation/table_a.h"
#include "engine/records/player_record_store.h"
#include "engine/records/state_records.h"
#include "engine/records/unlock_items.h"
#include "engine/storage/storage_manager.h"
#include "match/actor_table.h"
#include "match/actors/actor_runs.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/arena/bout/scene_services.h"
#include "match/light_set_registry.h"
#include "match/scene_load_director.h"
#include "match/tasks/figure_loaders.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/load_repair.h"
#include "screens/services/service_phase_handler.h"
#include "title/boot_seams.h"
#include "title/tests/title_test_support.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/preview_pack_writer.h"

namespace {

class ScreenSeamsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpTitleHeapsOnce(); }
  void TearDown() override { RemoveScreenSeams(); }
};

TEST_F(ScreenSeamsTest, TheBootConnectsEverySeamWithAProviderAndNamesTheRest) {
  InstallScreenSeams();
  std::vector<std::string> empty;
  for (const BootSeam& seam : ScreenSeams()) {
    SCOPED_TRACE(seam.name);
    if (seam.waitsFor == nullptr) {
      EXPECT_TRUE(seam.installed());
    } else {
      EXPECT_FALSE(seam.installed());
      empty.push_back(seam.name);
    }
  }
  EXPECT_TRUE(empty.empty());
  // The boot's report: no flow seam with a provider left empty.
  const BootSeamReport report = ReportBootSeams();
  for (const BootSeam& seam : ScreenSeams()) {
    for (const std::string& name : report.missing) EXPECT_NE(name, seam.name);
  }
  RemoveScreenSeams();
  for (const BootSeam& seam : ScreenSeams()) EXPECT_FALSE(seam.installed()) << seam.name;
}

// The fighters' companion is the preview's light data loader: its data
// reaches the boot-created light-set registry as the special light set,
// which the front end's ring drawing then uses, and the controller counts
// the companion ready; deleting it takes the set away again.
TEST_F(ScreenSeamsTest, TheFightersCompanionLoadsTheLightDataIntoTheSpecialLightSet) {
  CreateLightSetRegistry();
  LightSetRegistry* registry = gLightSetRegistry;
  ASSERT_NE(registry, nullptr);
  InstallScreenSeams();
  const FighterCompanionHooks& hooks = GetFighterCompanionHooks();
  void* companion = hooks.makeCompanion(nullptr, 0);
  ASSERT_NE(companion, nullptr);
  auto* loader = static_cast<ResourceHandle*>(companion);
  EXPECT_STREQ(loader->name.text, "HMCL/LIGX.PAK");
  // The light data arrives as the file layer delivers it.
  fixtures::MotionBankSpec bank;
  bank.motions.push_back({uint16_t(kSpecialLightSetId), 0, 0, 0, true, {}});
  const std::vector<uint8_t> file = fixtures::WriteLigxPack(fixtures::WriteMotionBank(bank));
  void* block = AllocHeapBlock(uint32_t(file.size()), kAllocPlain);
  ASSERT_NE(block, nullptr);
  std::memcpy(block, file.data(), file.size());
  ResourceHandleOnLoaded(block, uint32_t(file.size()), loader);
  EXPECT_EQ(hooks.isCompanionReady(companion), 1);
  // The controller's per-frame step wakes the host, which takes the data.
  hooks.stepCompanion(companion);
  EXPECT_EQ(RegistryFlagCheck(registry), 1u);
  ASSERT_NE(GetLightSetLigx(registry, kSpecialLightSetId), nullptr);
  ASSERT_NE(registry->sourceTable->lists[1], nullptr);
  EXPECT_EQ(registry->sourceTable->lists[1]->items[0].lightId, uint16_t(kSpecialLightSetId));
  hooks.destroyCompanion(companion);
  EXPECT_EQ(RegistryFlagCheck(registry), 0u);
  EXPECT_EQ(GetLightSetLigx(registry, kSpecialLightSetId), nullptr);
  // Without the registry the companion is never ready.
  DestroyLightSetRegistry();
  companion = hooks.makeCompanion(nullptr, 0);
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(hooks.isCompanionReady(companion), 0);
  hooks.destroyCompanion(companion);
}

// The storage code's check of a saved state record is the state module's:
// the checksum counts, and a record shorter than the stored form is refused.
TEST_F(ScreenSeamsTest, TheStorageChecksSavedStateRecordsWithTheStateModule) {
  PlayerStateRecord record;
  InitPlayerStateRecord(record.data());
  ComputePlayerStateRecordChecksum(record.data(), 1);
  PlayerStateRecord changed = record;
  changed.data()[PlayerStateRecordLayout::kDetailEntry] ^= 0x40;
  const auto check = [](const PlayerStateRecord& r, uint32_t size) {
    return GetStorageServices().stateRecordCheck(r.data(), size);
  };
  const uint32_t full = uint32_t(PlayerStateRecordLayout::kSize);

  InstallScreenSeams();
  EXPECT_TRUE(check(record, full));
  EXPECT_FALSE(check(changed, full));
  EXPECT_FALSE(check(record, full - 1));
  EXPECT_FALSE(GetStorageServices().stateRecordCheck(nullptr, full));

  // Removed: the library's own default is the same full check.
  RemoveScreenSeams();
  EXPECT_TRUE(check(record, full));
  EXPECT_FALSE(check(changed, full));
  EXPECT_FALSE(check(record, full - 1));
}

// The TableA walk with the selectability flag lists only the entries the
// record store's unlock rules let the player select.
TEST_F(ScreenSeamsTest, TheTableAWalkAsksTheUnlockRules) {
  CreatePlayerRecordStore();
  std::vector<TableAEntry> entries(3);
  const uint16_t ids[3] = {7, 8, 9};
  for (size_t i = 0; i < entries.size(); ++i) {
    StoreBE16(entries[i].bytes + 0, ids[i]);
    StoreBE16(entries[i].bytes + 94, 1);  // group 1
  }
  entries[1].bytes[102] = 20;  // a requirement entry 8 never meets
  TableA table{uint32_t(entries.size()), entries.data()};
  gTableA = &table;
  const auto selectable = [] {
    std::vector<TableAListItem> items(8);
    TableAList list{items.data(), 0, uint32_t(items.size())};
    ForEachTableAEntry(&list, 100, 1, 1);
    std::vector<uint16_t> listed;
    for (uint32_t i = 0; i < list.count; ++i) listed.push_back(TableAEntryId(*list.items[i].entry));
    return listed;
  };

  InstallScreenSeams();
  EXPECT_EQ(IsTableAEntrySelectable(1, 8), 0);
  EXPECT_EQ(selectable(), (std::vector<uint16_t>{7, 9}));
  RemoveScreenSeams();
  EXPECT_EQ(selectable(), std::vector<uint16_t>{});  // without the rules nothing is selectable

  gTableA = nullptr;
  DestroyPlayerRecordStore();
}

// The service phase handler's scene hooks reach the real neighbours: the
// director's entries are ready once the figure table's loaders have put
// the fighters' figures in use, the sub-object set comes from scene service
// B, the stage object takes its mark, and the fighters' step leaves a table
// alone whose slots hold no actors.
TEST_F(ScreenSeamsTest, ThePhaseHandlersSceneHooksFollowTheirNeighbours) {
  InstallScreenSeams();
  const MatchPreparationHooks& hooks = gMatchPreparationHooks;
  CreateActorSetupTable();
  CreateFigureResourceTable();
  CreateSceneLoadDirector();
  ASSERT_TRUE(ActorSetupTable != nullptr && gFigureResourceTable != nullptr && gSceneLoadDirector != nullptr);
  EXPECT_EQ(hooks.sceneEntriesReady(), 1);  // no slot names a figure
  GetShortParamRecord(ActorSetupTable, 0)->codeWord = 99900;
  hooks.setUpEntriesForMatch();
  EXPECT_EQ(hooks.sceneEntriesReady(), 0);
  // The plain loader's build slot runs its frames (99900 has no pack: the
  // build ends at once, empty).
  for (int frame = 0; frame < 16; ++frame) {
    StepFigureLoaders(gFigureResourceTable);
    gFigureResourceTable->plainLoaders[0].slot.Run();
  }
  EXPECT_EQ(hooks.sceneEntriesReady(), 1);

  EXPECT_EQ(hooks.sceneSubObjectsReady(), 0u);
  hooks.createSceneSubObjects();
  EXPECT_EQ(hooks.sceneSubObjectsReady(), 0u);  // no scene service B
  CreateSceneServices();
  hooks.createSceneSubObjects();
  EXPECT_EQ(hooks.sceneSubObjectsReady(), 1u);
  ASSERT_NE(gSceneSubObjectSet, nullptr);
  EXPECT_EQ(gSceneSubObjectSet->mode, 1);

  StageObject stage;
  gStageObject = &stage;
  hooks.markStageObject();
  EXPECT_EQ(stage.firstWord, 1u);
  gStageObject = nullptr;
  hooks.markStageObject();

  ActorSlotManager manager;
  ConstructActorSlotManager(&manager);
  InitActorSlots(&manager, kActorSlots);
  ActorSlotManager* saved = gActorSlotManager;
  gActorSlotManager = &manager;
  hooks.takeFighterActors();
  EXPECT_EQ(GetActorTableEntry(0), nullptr);
  EXPECT_EQ(manager.slotTableIndex[0], -1);
  gActorSlotManager = saved;
  DestroyActorSlots(&manager);

  DestroySceneServices();
  DestroySceneLoadDirector();
  DestroyFigureResourceTableSingleton();
  DestroyActorSetupTableSingleton();
}

}  // namespace
