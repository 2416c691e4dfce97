// An effect set's teardown (graphics loads cancelled for all 255 record
// positions, records destroyed last to first, their block freed), the
// instance flag of commands 3 and 4, and a set loaded from a preloaded file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/file_service/preloaded_files.h"
#include "engine/foundation/heap_new.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/file_layer_effect_source.h"
#include "render/effects/renderer_effect_port.h"
#include "render/effects/tests/effects_test_support.h"
#include "render/resources/resource_loader.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::PackEntryKind;

uintptr_t Position(uintptr_t records, uint32_t i) { return records + i * sizeof(DataFileLoader); }

class EffectSetTeardownTest : public effects_test::EffectsWorld {
 protected:
  // A set in slot `slot` whose file the index does not know: no records.
  EffectSet* EmptySet(uint32_t slot) {
    EffectSetDescriptor d;
    FillEffectSetDescriptor(&d, 0, int32_t(900 + slot), 0, 30, 39, 0);
    EXPECT_EQ(LoadEffectSetIntoSlot(d, slot), 1u);
    return GetEffectSlotSet(slot);
  }
  void ExpectAllPositionsCancelled(uintptr_t records) {
    ASSERT_EQ(port.cancelled.size(), kEffectSetMaxItems);
    for (uint32_t i = 0; i < kEffectSetMaxItems; ++i) EXPECT_EQ(port.cancelled[i], Position(records, i)) << i;
  }
};

TEST_F(EffectSetTeardownTest, WithoutRecordsEveryPositionFromZeroIsCancelled) {
  EffectSet* set = EmptySet(0);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->items, nullptr);
  ReleaseAllEffectSlots(gEffectSlotManager);
  ExpectAllPositionsCancelled(0);
  EXPECT_TRUE(port.unregistered.empty());  // no record destructor runs
  EXPECT_EQ(GetEffectSlotSet(0), nullptr);
}

TEST_F(EffectSetTeardownTest, AnEmptyRecordArrayIsFreedWithoutDestructors) {
  const uint32_t before = engine_test::HeapFreeBytes(0);
  EffectSet* set = EmptySet(1);
  set->items = HeapNewArray<DataFileLoader>(0);
  ASSERT_NE(set->items, nullptr);
  const auto records = reinterpret_cast<uintptr_t>(set->items);
  ReleaseAllEffectSlots(gEffectSlotManager);
  ExpectAllPositionsCancelled(records);
  EXPECT_TRUE(port.unregistered.empty());
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);  // the set and its array block are both back
}

TEST_F(EffectSetTeardownTest, RecordsAreDestroyedLastToFirstAfterTheCancels) {
  const uint32_t before = engine_test::HeapFreeBytes(0);
  EffectSet* set = effects_test::LoadPlainItemSet(files, 2, 3);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->itemCount, 3u);
  const auto records = reinterpret_cast<uintptr_t>(set->items);
  const std::vector<const void*> expected = {&set->items[2], &set->items[1], &set->items[0]};
  ReleaseAllEffectSlots(gEffectSlotManager);
  ExpectAllPositionsCancelled(records);
  EXPECT_EQ(port.unregistered, expected);
  EXPECT_EQ(port.teardownOrder, std::string(kEffectSetMaxItems, 'c') + "uuu");
  EXPECT_TRUE(port.registered.empty());
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);
}

TEST_F(EffectSetTeardownTest, TheLoaderDropsOnlyEntriesAtRecordPositions) {
  RendererEffectPort renderPort;
  gEffectRenderPort = &renderPort;
  auto* loader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(ResourceLoaderInit(loader, 8, nullptr));

  EffectSet* set = effects_test::LoadPlainItemSet(files, 3, 3);
  ASSERT_NE(set, nullptr);
  const auto records = reinterpret_cast<uintptr_t>(set->items);
  const uintptr_t unrelated = reinterpret_cast<uintptr_t>(&renderPort);
  struct Case {
    uintptr_t key;
    bool kept;
  } cases[] = {
      {Position(records, 1), false},    // a record
      {Position(records, 200), false},  // past the count, inside a full array
      {Position(records, 255), true},   // one past a full array
      {records + 8, true},              // inside a record, not its address
      {unrelated, true},
  };
  for (const Case& c : cases) ASSERT_EQ(ResourceLoaderAdd(loader, c.key), 1u);
  EXPECT_TRUE(renderPort.IsGraphicsItemRegistered(&set->items[0]));

  ReleaseAllEffectSlots(gEffectSlotManager);
  for (const Case& c : cases)
    EXPECT_EQ(ResourceLoaderFindSlot(loader, c.key) >= 0, c.kept) << c.key - records;
  EXPECT_EQ(renderPort.FindRegisteredGraphicsItem(reinterpret_cast<const void*>(records)), -1);

  // A pending entry is removed once; address 0 names no entry.
  const uintptr_t key = Position(records, 255);
  CancelGraphicsLoad(loader, key);
  EXPECT_EQ(ResourceLoaderFindSlot(loader, key), -1);
  const int32_t freeSlot = ResourceLoaderFindSlot(loader, 0);
  CancelGraphicsLoad(loader, 0);
  EXPECT_EQ(ResourceLoaderFindSlot(loader, 0), freeSlot);
  CancelGraphicsLoad(nullptr, key);  // no loader: nothing happens

  ResourceLoaderDelete(loader, 1);
  gEffectRenderPort = &port;
}

TEST_F(EffectSetTeardownTest, TheKeepStateWordGoesToTheCurrentGameBlock) {
  EffectSet* set = effects_test::LoadPlainItemSet(files, 4, 3);
  ASSERT_NE(set, nullptr);
  auto words = [&](uint32_t item) {
    return std::vector<uint32_t>{set->items[item].blocks[0].keepStateWord,
                                 set->items[item].blocks[1].keepStateWord};
  };
  SetEffectItemStageFlag(set, 3, 1);  // the id equals the count: nothing
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(words(i), (std::vector<uint32_t>{0, 0})) << i;

  // The game block is block 1 after construction, block 0 after a swap.
  SetEffectItemStageFlag(set, 2, 1);
  EXPECT_EQ(words(2), (std::vector<uint32_t>{0, 1}));
  SwapEffectFrame(&set->items[2]);
  SetEffectItemStageFlag(set, 2, 0x12345678);
  EXPECT_EQ(words(2), (std::vector<uint32_t>{0x12345678, 1}));

  // The commands act on the current game block too.
  SwapEffectFrame(&set->items[1]);
  EffectCommand clear{4, 0, 0, 1, 0, 0};
  SendEffectCommand(kSlotCommandReleaseState, &clear);
  EffectCommand set1{4, 1, 0, 1, 0, 0};
  SendEffectCommand(kSlotCommandKeepState, &set1);
  SendEffectStart(&set1);
  EXPECT_EQ(words(1), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(set->items[1].blocks[0].command, kEffectCommandStart);
  EXPECT_EQ(set->items[1].blocks[1].command, kEffectCommandNone);
  SetEffectItemStageFlag(nullptr, 0, 1);
}

// The file layer's source, with an index that knows every name and a
// background load that only records the request.
class IndexedFileLayerSource final : public FileLayerEffectSource {
 public:
  bool LookupFileByName(const char*) override { return true; }
  void RequestLoad(EffectSet*, const char* name) override { requested.push_back(name); }
  std::vector<std::string> requested;
};

TEST_F(EffectSetTeardownTest, APreloadedFileIsLoadedAtOnceAndItsEntryDeleted) {
  IndexedFileLayerSource source;
  gEffectFileSource = &source;
  EffectSetDescriptor d;
  FillEffectSetDescriptor(&d, 0, 12, 0, 30, 39, 0);
  char name[64];
  BuildEffectSetFileName(name, sizeof name, d);
  std::vector<uint8_t> item =
      fixtures::WritePack({{0, PackEntryKind::Plain, effects_test::PlainDefinition()}});
  std::vector<uint8_t> pack =
      fixtures::WritePack({{0, PackEntryKind::Plain, item}, {1, PackEntryKind::Plain, item}});

  const uint32_t before = engine_test::HeapFreeBytes(0);
  auto* data = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(pack.size()), kAllocPlain));
  ASSERT_NE(data, nullptr);
  std::memcpy(data, pack.data(), pack.size());
  ASSERT_NE(RegisterPreloadedFile(name, data, uint32_t(pack.size())), nullptr);

  ASSERT_EQ(LoadEffectSetIntoSlot(d, 5), 1u);
  EffectSet* set = GetEffectSlotSet(5);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->ready, 1u);
  EXPECT_EQ(set->itemCount, 2u);
  EXPECT_NE(set->items[1].root, nullptr);
  EXPECT_TRUE(source.requested.empty());
  EXPECT_EQ(FindPreloadedFile(name), nullptr);  // deleted once loaded
  EXPECT_EQ(PreloadedFileReady(name), 0u);

  // Another name takes the background road.
  FillEffectSetDescriptor(&d, 0, 13, 0, 30, 39, 0);
  ASSERT_EQ(LoadEffectSetIntoSlot(d, 6), 1u);
  EXPECT_EQ(GetEffectSlotSet(6)->ready, 0u);
  EXPECT_EQ(source.requested.size(), 1u);

  ReleaseAllEffectSlots(gEffectSlotManager);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);  // the entry and its data went with it
  gEffectFileSource = &files;
  DeleteAllPreloadedFiles();
}

}  // namespace
