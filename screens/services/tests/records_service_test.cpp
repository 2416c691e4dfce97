#include "screens/services/records_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_init.h"
#include "engine/records/records_data.h"
#include "engine/records/root_parts.h"
#include "engine/slots/slot_data_tables.h"
#include "match/state/game_state_data.h"
#include "render/views/display_mode_object.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_run_object.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// The record host's slots as the hook writes them (above 100 ignored).
uint32_t gPercent[4];
int gManagerResets = 0;
void FakeSetPercent(uint32_t slot, uint32_t value) {
  if (slot < 4 && value <= 100) gPercent[slot] = value;
}
void FakeManagerReset(uint32_t) { ++gManagerResets; }

class RecordsServiceTest : public ::testing::Test {
 protected:
  RecordsServiceTest() : heaps_(16u << 20, 1, 2048) { engine_test::CreateBootEventDispatcher(); }
  ~RecordsServiceTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    CreatePlayerRecordStore();
    ASSERT_NE(GetRecordStoreStatics(), nullptr);
    gManagerResets = 0;
    for (uint32_t& p : gPercent) p = 7;
  }
  void TearDown() override {
    DestroySystemServiceRunObjectSingleton();
    SetRecordsServiceHooks(RecordsServiceHooks{});
    gSlotDataTables = nullptr;
    DestroyPlayerRecordStore();
  }
  // Everything the rebuild rewrites, dirtied.
  static void Dirty() {
    std::memset(GetRecordStoreBase() + kIdTableSlotWords, 0x33, kIdTableTail + 44 - kIdTableSlotWords);
    uint8_t* statics = GetRecordStoreStatics();
    std::memset(statics + RecordStoreInitLayout::kRememberedPair, 0x33,
                RecordStoreInitLayout::kRememberedPairSize);
    std::memset(statics + kPairTableBlock, 0x33, kPairTablePairs + kPairTablePairCount * 4);
    for (int32_t i = 0; i < records_data::kPlayerRecordCount; ++i) std::memset(GetPlayerRecord(i), 0x33, 64);
  }
  static const uint32_t kConfig[2];
  engine_test::ArenaHeaps heaps_;
};
const uint32_t RecordsServiceTest::kConfig[2] = {0, 0};

TEST_F(RecordsServiceTest, OneServiceIsTheInstanceUntilItsFirstFrame) {
  EXPECT_EQ(IsRecordsServiceAbsent(), 1u);
  SetThreadHeap(0);
  CreateRecordsService(kConfig);
  ASSERT_NE(RecordsServiceInstance, nullptr);
  EXPECT_EQ(gSystemServiceRunObject, RecordsServiceInstance);
  EXPECT_EQ(IsRecordsServiceAbsent(), 0u);
  EXPECT_EQ(GetThreadHeap(), 0u);  // the caller's heap restored
  EXPECT_EQ(RecordsServiceInstance->group, 0);
  PumpEvents(gEventDispatcher);  // no file request pending: the rebuild, then it goes
  EXPECT_EQ(RecordsServiceInstance, nullptr);
  EXPECT_EQ(IsRecordsServiceAbsent(), 1u);
}

// The rebuild: the id tables, the record selection, the player records and
// the statics' pair table at their reset values; the pair table's block
// head (the content key stamp) is left alone.
TEST_F(RecordsServiceTest, TheRebuildResetsTheRecordsAndTheIdTables) {
  CreateRecordsService(kConfig);
  ASSERT_NE(RecordsServiceInstance, nullptr);
  Dirty();
  uint8_t* statics = GetRecordStoreStatics();
  StoreBE32(statics + kPairTableBlock, 0x12345678);
  RecordsServiceInstance->Run();
  EXPECT_EQ(RecordsServiceInstance, nullptr);

  const uint8_t* base = GetRecordStoreBase();
  for (int32_t i = 0; i < kIdTableSlotWordCount; ++i)
    EXPECT_EQ(LoadBE32(base + kIdTableSlotWords + size_t(i) * 4), kIdTableSlotWordReset);
  for (size_t i = 0; i < kIdTableReservedBytes; ++i) EXPECT_EQ(base[kIdTableReserved + i], 0);
  EXPECT_EQ(LoadBE32(base + kIdTableTotal), 0u);
  const uint8_t* entry999 =
      base + RecordStoreInitLayout::kItemEntries + 999 * RecordStoreInitLayout::kItemEntrySize;
  EXPECT_EQ(LoadBE16(entry999), 0xFFFF);
  EXPECT_EQ(LoadBE16(entry999 + 4), 0);
  EXPECT_EQ(LoadBE16(base + RecordStoreInitLayout::kCountedEntries), 0xFFFF);
  EXPECT_EQ(LoadBE16(base + RecordStoreInitLayout::kPairEntries + 99 * 4 + 2), 0xFFFF);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(LoadBE32(base + kIdTableTail + i * 4), kIdTableTailWords[i]) << i;

  const uint8_t* selection = statics + RecordStoreInitLayout::kRememberedPair;
  EXPECT_EQ(LoadBE16(selection), RecordSelectionLayout::kDefaultIdA);
  EXPECT_EQ(GetSelectionFlag(selection, 127), 0);
  EXPECT_EQ(LoadBE32(statics + kPairTableBlock), 0x12345678u);
  EXPECT_EQ(LoadBE16(statics + kPairTableBlock + kPairTablePairs), 0xFFFF);
  EXPECT_EQ(LoadBE16(statics + kPairTableBlock + kPairTablePairs + 999 * 4 + 2), 0xFFFF);
  // A reset record no longer holds the dirt.
  uint8_t dirt[64];
  std::memset(dirt, 0x33, sizeof dirt);
  for (int32_t i = 0; i < records_data::kPlayerRecordCount; ++i)
    EXPECT_NE(std::memcmp(GetPlayerRecord(i), dirt, sizeof dirt), 0) << i;
}

// The construction resets the game manager's globals; the record host's
// four percentage slots come from settings bytes 49, 47, 51 and 51, and a
// value above 100 (or negative) leaves its slot as it was.
TEST_F(RecordsServiceTest, ThePercentageSettingsReachTheRecordHost) {
  RecordsServiceHooks hooks;
  hooks.resetManagerGlobals = &FakeManagerReset;
  hooks.setPercentSlot = &FakeSetPercent;
  SetRecordsServiceHooks(hooks);
  CreateRecordsService(kConfig);
  EXPECT_EQ(gManagerResets, 1);
  ASSERT_NE(RecordsServiceInstance, nullptr);
  uint8_t* settings = GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings;
  settings[49] = 80;
  settings[47] = 101;   // above 100: kept
  settings[51] = 0xF0;  // negative: kept
  RecordsServiceInstance->Run();
  EXPECT_EQ(gPercent[0], 80u);
  EXPECT_EQ(gPercent[1], 7u);
  EXPECT_EQ(gPercent[2], 7u);
  EXPECT_EQ(gPercent[3], 7u);
  settings[51] = 55;
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(gPercent[2], 55u);
  EXPECT_EQ(gPercent[3], 55u);
}

// The settings record's display level sets the renderer's parameter and
// marks it changed; a level outside the table leaves it alone.
TEST_F(RecordsServiceTest, TheDisplayLevelReachesTheRenderersParameter) {
  const DisplayLevelObject saved = gDisplayLevelObject;
  uint8_t* settings = GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings;
  for (uint8_t level = 0; level < std::size(kRendererParamLevels); ++level) {
    gDisplayLevelObject = DisplayLevelObject{};
    settings[kDisplayLevelSettingByte] = level;
    CreateRecordsService(kConfig);
    RecordsServiceInstance->Run();
    EXPECT_EQ(gDisplayLevelObject.value, kRendererParamLevels[level]) << int(level);
    EXPECT_EQ(gDisplayLevelObject.changed, 1u) << int(level);
  }
  gDisplayLevelObject = DisplayLevelObject{7.0f, 0};
  settings[kDisplayLevelSettingByte] = uint8_t(std::size(kRendererParamLevels));
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(gDisplayLevelObject.value, 7.0f);
  EXPECT_EQ(gDisplayLevelObject.changed, 0u);
  gDisplayLevelObject = saved;
}

// Deleted before its frame (the shutdown): nothing is rebuilt.
TEST_F(RecordsServiceTest, AServiceDeletedBeforeItsFrameRebuildsNothing) {
  CreateRecordsService(kConfig);
  ASSERT_NE(RecordsServiceInstance, nullptr);
  Dirty();
  DestroySystemServiceRunObjectSingleton();
  EXPECT_EQ(RecordsServiceInstance, nullptr);
  EXPECT_EQ(LoadBE32(GetRecordStoreBase() + kIdTableTotal), 0x33333333u);
}

// The game data's lists into the rebuilt id tables.
struct GameData {
  std::vector<uint32_t> a, b, c;
  int32_t total = 0;
  GameStateDataList listA, listB, listC;
  GameStateTotalHolder holder;
  GameStateDataObject object;
  GameData(std::vector<uint32_t> a0, std::vector<uint32_t> b0, std::vector<uint32_t> c0, int32_t t)
      : a(std::move(a0)), b(std::move(b0)), c(std::move(c0)), total(t) {
    listA = {int32_t(a.size() / 2), a.data()};
    listB = {int32_t(b.size() / 2), b.data()};
    listC = {int32_t(c.size() / 2), c.data()};
    holder.array = &total;
    object = {&listA, &listB, &listC, &holder};
  }
};
const GameStateDataObject* gFakeGameData = nullptr;

uint16_t CountedKey(const uint8_t* base, int32_t k) {
  return LoadBE16(base + RecordStoreInitLayout::kCountedEntries +
                  size_t(k) * RecordStoreInitLayout::kSmallEntrySize);
}
uint16_t CountedCount(const uint8_t* base, int32_t k) {
  return LoadBE16(base + RecordStoreInitLayout::kCountedEntries +
                  size_t(k) * RecordStoreInitLayout::kSmallEntrySize + 2);
}
const uint8_t* PairAt(const uint8_t* base, int32_t k) {
  return base + RecordStoreInitLayout::kPairEntries + size_t(k) * RecordStoreInitLayout::kSmallEntrySize;
}

TEST_F(RecordsServiceTest, TheGameDatasListsFillTheRebuiltIdTables) {
  RecordsServiceHooks hooks;
  hooks.gameStateData = [] { return gFakeGameData; };
  SetRecordsServiceHooks(hooks);
  // List A: two id entries (their words' low halves); list B: key 7 twice
  // (6,000 + 5,000 stay at 9,999), key 0 adds to key 0's entry, key 8 with
  // 12,000, then keys 9, 10 and a fifth other key, 11, which finds no entry;
  // list C: a pair, the same again, another.
  GameData data({0x10005, 0x20006, 3, 4}, {7, 6000, 0, 12, 7, 5000, 8, 12000, 9, 1, 10, 2, 11, 3},
                {1, 2, 1, 2, 3, 4}, 1000000000);
  gFakeGameData = &data.object;
  CreateRecordsService(kConfig);
  Dirty();
  RecordsServiceInstance->Run();
  const uint8_t* base = GetRecordStoreBase();
  const uint8_t* e0 = base + RecordStoreInitLayout::kItemEntries;
  const uint8_t* e1 = e0 + RecordStoreInitLayout::kItemEntrySize;
  EXPECT_EQ(LoadBE16(e0), 5u);
  EXPECT_EQ(LoadBE16(e0 + 2), 6u);
  EXPECT_EQ(LoadBE32(e0 + 4), 0u);
  EXPECT_EQ(LoadBE16(e1), 3u);
  EXPECT_EQ(LoadBE16(e1 + 2), 4u);
  EXPECT_EQ(LoadBE16(e1 + RecordStoreInitLayout::kItemEntrySize), 0xFFFFu);
  const uint16_t keys[5] = {0, 7, 8, 9, 10};
  const uint16_t counts[5] = {12, 9999, 9999, 1, 2};
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(CountedKey(base, k), keys[k]) << k;
    EXPECT_EQ(CountedCount(base, k), counts[k]) << k;
  }
  EXPECT_EQ(LoadBE16(PairAt(base, 0)), 1u);
  EXPECT_EQ(LoadBE16(PairAt(base, 0) + 2), 2u);
  EXPECT_EQ(LoadBE16(PairAt(base, 1)), 3u);
  EXPECT_EQ(LoadBE16(PairAt(base, 1) + 2), 4u);
  EXPECT_EQ(LoadBE16(PairAt(base, 2)), 0xFFFFu);
  EXPECT_EQ(LoadBE32(base + kIdTableTotal), uint32_t(kIdTableTotalMax));
  // A negative total is 0; lists without items add nothing but key 0.
  GameData empty({}, {}, {}, -5);
  gFakeGameData = &empty.object;
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(LoadBE32(base + kIdTableTotal), 0u);
  EXPECT_EQ(CountedKey(base, 0), 0u);
  EXPECT_EQ(CountedKey(base, 1), 0xFFFFu);
  EXPECT_EQ(LoadBE16(e0), 0xFFFFu);
  // Without the game data the tables stay at their reset values.
  gFakeGameData = nullptr;
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(CountedKey(base, 0), 0xFFFFu);
  AddGameStateEntries(nullptr, &data.object);
  AddGameStateEntries(GetRecordStoreBase(), nullptr);
  EXPECT_EQ(CountedKey(base, 0), 0xFFFFu);
}

// With the game data the rebuild also gives each table record the items of
// the catalogue's template filed under its id, as the new-game set-up does.
TEST_F(RecordsServiceTest, TheRebuildGivesTheTableRecordsTheirTemplatesItems) {
  constexpr int32_t kTableId = 150;
  ASSERT_NE(GetTableSlotItems(kTableId), nullptr);
  const SlotPresetMember members[] = {{301, 3, 0}, {702, 7, 0}};
  SlotPreset presets[] = {{uint32_t(kTableId), 2, members}};
  SlotDataTable<SlotPreset> list{0, 1, presets};
  auto tables = std::make_unique<SlotDataTables>();
  tables->presets = &list;
  gSlotDataTables = tables.get();
  RecordsServiceHooks hooks;
  hooks.gameStateData = [] { return gFakeGameData; };
  SetRecordsServiceHooks(hooks);
  GameData data({}, {}, {}, 0);
  gFakeGameData = &data.object;
  uint8_t* items = GetTableSlotItems(kTableId);
  StoreBE16(items + 8 * 5 + 2, 0x1234);  // an old item the templates do not name
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(LoadBE16(items + 8 * 3), 3u);
  EXPECT_EQ(LoadBE16(items + 8 * 3 + 2), 301u);
  EXPECT_EQ(LoadBE16(items + 8 * 3 + 4), 0u);
  EXPECT_EQ(LoadBE16(items + 8 * 7 + 2), 702u);
  EXPECT_EQ(LoadBE16(items + 8 * 5), 0xFFFFu);
  EXPECT_EQ(LoadBE16(items + 8 * 5 + 2), 0xFFFFu);
  // The service's construction sets the store up again, the table records'
  // items free; without the game data, or without the catalogue, nothing
  // fills them.
  gFakeGameData = nullptr;
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(LoadBE16(items + 8 * 3 + 2), 0xFFFFu);
  gSlotDataTables = nullptr;
  gFakeGameData = &data.object;
  CreateRecordsService(kConfig);
  RecordsServiceInstance->Run();
  EXPECT_EQ(LoadBE16(items + 8 * 3 + 2), 0xFFFFu);
  gFakeGameData = nullptr;
}

// The construction clears the head's loaded-confirmed word.
TEST_F(RecordsServiceTest, TheConstructionClearsTheLoadedConfirmedWord) {
  GameRoot root{};
  InitGameRootHead(&root.head);
  root.head.words[RootHeadWord::kLoadedConfirmed] = 1;
  root.head.words[RootHeadWord::kLoadedData] = 1;
  gGameRoot = &root;
  CreateRecordsService(kConfig);
  EXPECT_EQ(root.head.words[RootHeadWord::kLoadedConfirmed], 0u);
  EXPECT_EQ(root.head.words[RootHeadWord::kLoadedData], 1u);
  DestroySystemServiceRunObjectSingleton();
  gGameRoot = nullptr;
}

// The construction starts the mode's one-part bundle; without a file
// service nothing is queued, so the first frame still rebuilds and the
// bundle goes with the service. A delivered pack binds the part.
TEST_F(RecordsServiceTest, TheModeResourceIsABundleOfOnePartThatGoesWithTheService) {
  CreateRecordsService(kConfig);
  ASSERT_NE(RecordsServiceInstance, nullptr);
  PartBundle* bundle = RecordsServiceInstance->modeResource;
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->partCount, 1);
  EXPECT_STREQ(bundle->name.text, kRecordsModeResourceName);
  std::vector<uint8_t> pack = fixtures::WritePack(
      {{kRecordsModePartKey, fixtures::PackEntryKind::Plain, std::vector<uint8_t>(24, 5)}});
  ResourceHandleOnLoaded(pack.data(), uint32_t(pack.size()), bundle);
  EXPECT_EQ(RecordsModePartSize(), 24u);
  EXPECT_EQ(PartBundleLoaded(bundle), 1u);
  PumpEvents(gEventDispatcher);
  EXPECT_EQ(RecordsServiceInstance, nullptr);  // deleted with its bundle (the leak check sees it)
}

}  // namespace
