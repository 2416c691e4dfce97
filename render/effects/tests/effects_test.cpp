#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/text/string_utils.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/tests/effects_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::PackEntryKind;
using fixtures::PackEntrySpec;

// An item entry: a nested pack with definition (key 0) and graphics (key 1).
// A long key frame: the definition's emitter never ends.
std::vector<uint8_t> ItemPack(bool definition, bool graphics, bool longKeyFrame = false) {
  std::vector<PackEntrySpec> e;
  if (definition)
    e.push_back({0, PackEntryKind::Plain, effects_test::PlainDefinition(longKeyFrame ? 0xFFFF : 3)});
  if (graphics) e.push_back({1, PackEntryKind::Zlib, {9, 9, 9, 9}});
  return fixtures::WritePack(e);
}

std::vector<uint8_t> IndexEntry(const std::vector<std::tuple<uint16_t, float, float>>& records,
                                int announced = -1) {
  ByteWriter w;
  w.U8(uint8_t(announced < 0 ? records.size() : announced));
  w.U8(0);
  for (auto [id, a, b] : records) {
    w.LE16(id);
    w.LE16(0);
    w.LEFloat(a);
    w.LEFloat(b);
    w.Zeros(24);
  }
  return w.Take();
}

class EffectsTest : public effects_test::EffectsWorld {
 protected:
  void SetUp() override {
    EffectsWorld::SetUp();
    ASSERT_NE(gEffectSlotManager, nullptr);
  }
  EffectSetDescriptor Descriptor(int32_t number, uint16_t size = 1) {
    EffectSetDescriptor d;
    FillEffectSetDescriptor(&d, 0, number, size, 30, 39, 40);
    return d;
  }
  std::string NameOf(const EffectSetDescriptor& d) {
    char name[64];
    BuildEffectSetFileName(name, sizeof name, d);
    return name;
  }
  // A set of items 0..4 with a definition each (item 3 is missing).
  EffectSet* LoadSample(uint32_t slot) {
    EffectSetDescriptor d = Descriptor(int32_t(slot));
    files.preloaded[NameOf(d)] = fixtures::WritePack({{0, PackEntryKind::Plain, ItemPack(true, true)},
                                                      {1, PackEntryKind::Plain, ItemPack(true, true, true)},
                                                      {2, PackEntryKind::Plain, ItemPack(true, false)},
                                                      {4, PackEntryKind::Plain, ItemPack(false, true)}});
    EXPECT_EQ(LoadEffectSetIntoSlot(d, slot), 1u);
    return GetEffectSlotSet(slot);
  }
};

TEST_F(EffectsTest, FileNames) {
  EffectSetDescriptor d = Descriptor(7);
  char expected[64];
  FormatString(expected, sizeof expected, kEffectFileFx, 7);
  EXPECT_EQ(NameOf(d), expected);
  FormatString(expected, sizeof expected, kEffectFileFxAlt, 7);
  files.known.push_back(expected);
  EXPECT_EQ(NameOf(d), expected);  // the alternative the index knows
  d.kind = 3;
  EXPECT_EQ(NameOf(d), kEffectFileCommon);
  files.mode = kEffectModeSecondCommon;
  EXPECT_EQ(NameOf(d), kEffectFileCommonSecond);
  for (uint32_t kind : {4u, 9u}) {
    d.kind = kind;
    EXPECT_EQ(NameOf(d), "");
  }
  d.kind = 6;
  FormatString(expected, sizeof expected, kEffectFileMenu, 7);
  EXPECT_EQ(NameOf(d), expected);
}

TEST_F(EffectsTest, SlotLoadsAndReadiness) {
  UpdateEffectSlotsReady(gEffectSlotManager);
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 1u);  // no set: ready
  EffectSet* s = LoadSample(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->descriptor.size, 128);
  EXPECT_EQ(LoadEffectSetIntoSlot(Descriptor(1), 3), 0u);  // occupied
  EXPECT_EQ(GetEffectSlotSet(3), s);
  EXPECT_EQ(GetEffectSlotSet(16), nullptr);
  EXPECT_EQ(GetEffectSlotSet(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(LoadEffectSetIntoSlot(Descriptor(1), 16), 0u);
  // A set whose file is still coming keeps the slots not ready.
  EffectSetDescriptor pending = Descriptor(50);
  files.known.push_back(NameOf(pending));
  EXPECT_EQ(LoadEffectSetIntoSlot(pending, 5), 1u);
  EXPECT_EQ(files.requested.size(), 1u);
  UpdateEffectSlotsReady(gEffectSlotManager);
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 0u);
  std::vector<uint8_t> data = fixtures::WritePack({{0, PackEntryKind::Plain, ItemPack(true, true)}});
  EXPECT_EQ(OnEffectSetFileLoaded(GetEffectSlotSet(5), data.data(), uint32_t(data.size())), 0u);
  UpdateEffectSlotsReady(gEffectSlotManager);
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 1u);
  // A file the index does not know: ready and empty at once.
  EXPECT_EQ(LoadEffectSetIntoSlot(Descriptor(77), 6), 1u);
  EXPECT_EQ(GetEffectSlotSet(6)->ready, 1u);
  EXPECT_EQ(GetEffectSlotSet(6)->itemCount, 0u);
  SetEffectSetsJobEnabled(0);
  EXPECT_EQ(s->jobPart.enabled.load(), 0u);
  ReleaseAllEffectSlots(gEffectSlotManager);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(GetEffectSlotSet(i), nullptr);
}

TEST_F(EffectsTest, SizeRounding) {
  struct Case {
    uint16_t size, rounded;
  } cases[] = {{1, 128}, {128, 128}, {129, 256}, {0xFFC1, 0}};
  uint32_t slot = 0;
  for (const Case& c : cases) {
    LoadEffectSetIntoSlot(Descriptor(90, c.size), slot);
    EXPECT_EQ(GetEffectSlotSet(slot)->descriptor.size, c.rounded) << c.size;
    ++slot;
  }
}

TEST_F(EffectsTest, LoadingItemsIndexAndGraphics) {
  EffectSet* s = LoadSample(2);
  EXPECT_EQ(s->ready, 1u);
  EXPECT_EQ(s->itemCount, 5u);            // largest key 4
  EXPECT_EQ(port.registered.size(), 4u);  // position 3 stays empty
  EXPECT_NE(s->items[2].root, nullptr);
  EXPECT_EQ(s->items[2].ready.load(), 1u);
  EXPECT_EQ(s->items[4].root, nullptr);
  // Item 4 has graphics of its own (built) but no definition to bind them to.
  EXPECT_NE(std::find(port.trace.begin(), port.trace.end(), "build 4"), port.trace.end());
  EXPECT_EQ(s->items[4].bindings, nullptr);
  EXPECT_NE(s->items[0].bindings, nullptr);
  for (int i = 0; i < 255; ++i) {
    EXPECT_EQ(s->startC[i], 0x01010101u);
  }

  // With an index entry: N from the key before it; item 4 shares item 1's graphics.
  EffectSetDescriptor d = Descriptor(60);
  port.trace.clear();
  files.preloaded[NameOf(d)] =
      fixtures::WritePack({{0, PackEntryKind::Plain, ItemPack(true, true)},
                           {1, PackEntryKind::Plain, ItemPack(true, true)},
                           {4, PackEntryKind::Plain, ItemPack(true, true)},
                           {5, PackEntryKind::Plain, ItemPack(true, true)},
                           {kEffectSetIndexKey, PackEntryKind::Plain,
                            IndexEntry({{1, 4.0f, 1.0f}, {0, 5.0f, 0.0f}, {1, 900.0f, 1.0f}}, 20)}});
  ASSERT_EQ(LoadEffectSetIntoSlot(d, 9), 1u);
  EffectSet* t = GetEffectSlotSet(9);
  EXPECT_EQ(t->itemCount, 6u);
  EXPECT_EQ(t->graphicsLink[4], 1);
  EXPECT_EQ(t->graphicsLink[5], -1);  // record id 0 changes nothing
  // Item 4 shares item 1's bindings: nothing is built or bound for it.
  EXPECT_EQ(port.trace, (std::vector<std::string>{"build 0", "build 1", "build 5"}));
  EXPECT_NE(t->items[1].bindings, nullptr);
  EXPECT_EQ(t->items[4].bindings, nullptr);

  // A pack with no entries loads nothing and stays not ready.
  EffectSetDescriptor e = Descriptor(61);
  files.preloaded[NameOf(e)] = fixtures::WritePack({});
  LoadEffectSetIntoSlot(e, 10);
  EXPECT_EQ(GetEffectSlotSet(10)->ready, 0u);
}

TEST_F(EffectsTest, CommandsOnItems) {
  EffectSet* s = LoadSample(2);
  int starts = 0, changes = 0;
  static int* pStarts;
  static int* pChanges;
  pStarts = &starts;
  pChanges = &changes;
  // No game code registers listeners; the test puts one in lists 0 and 1.
  gListenerLists->lists[0].storage[0] = {0, [](uint32_t, void*, const void*) { ++*pStarts; }};
  gListenerLists->lists[0].count = 1;
  gListenerLists->lists[1].storage[0] = {0, [](uint32_t, void*, const void*) { ++*pChanges; }};
  gListenerLists->lists[1].count = 1;

  EffectCommand start{2, 1, 5, 0x1234, 77, 0};
  EXPECT_EQ(SendEffectStart(&start), 0u);
  EXPECT_EQ(s->active[1], 1);
  EXPECT_EQ(s->startB[1], 0x34);
  EXPECT_EQ(s->startC[1], 77u);
  EXPECT_EQ(WriteSet(effects_test::FirstGroup(s->items[1])).userWord->load(), 5u);
  EXPECT_EQ(effects_test::GameBlockOf(s->items[1]).command, kEffectCommandStart);
  EXPECT_EQ(effects_test::GameBlockOf(s->items[1]).warmUpSteps, 77u);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(IsEffectItemActive(2, 1), 1u);
  EXPECT_EQ(IsEffectItemActive(2, 7), 0u);  // beyond the count
  EXPECT_EQ(starts + changes, 1);           // code 5 notifies nobody
  EffectCommand query{2, 1, 0, 1, 0, 0};
  EXPECT_EQ(SendEffectCommand(kSlotCommandHasLongKeyFrame, &query), 1u);  // item 1 holds a long key frame
  EXPECT_EQ(SendEffectCommand(9, &query), 0u);
  EXPECT_EQ(SendEffectEndEmission(&query), 0u);
  EXPECT_EQ(effects_test::GameBlockOf(s->items[1]).command, kEffectCommandEndEmission);
  EXPECT_EQ(changes, 1);
  SendEffectCommand(kSlotCommandKeepState, &query);
  EXPECT_EQ(effects_test::GameBlockOf(s->items[1]).keepStateWord, 1u);
  SendEffectCommand(kSlotCommandReleaseState, &query);
  EXPECT_EQ(effects_test::GameBlockOf(s->items[1]).keepStateWord, 0u);

  // Every item: items beyond the count are skipped; one notification.
  EffectCommand all{2, 255, 0, 1, 0, 0};
  SendEffectStart(&all);
  EXPECT_EQ(starts, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s->active[i], 1) << i;
  EffectCommand quiet{2, 0, 0, 1, 0, 1};
  SendEffectStart(&quiet);
  EXPECT_EQ(starts, 2);
  // Every slot: code 6 answers 1 at the first active busy item.
  EffectCommand any{16, 0, 0, 1, 0, 0};
  EXPECT_EQ(SendEffectCommand(kSlotCommandIsRunning, &any), 1u);
  // Empty and invalid slots answer 0 and notify nobody.
  EffectCommand empty{4, 0, 0, 1, 0, 0};
  EXPECT_EQ(SendEffectStart(&empty), 0u);
  EffectCommand invalid{17, 0, 0, 1, 0, 0};
  EXPECT_EQ(SendEffectStart(&invalid), 0u);
  EXPECT_EQ(starts, 2);

  Matrix4 m{};
  m.m[12] = 5.0f;
  RunEffectItemInSlot(0x102, 0x104, m);  // low 8 bits: slot 2, item 4
  // Item 4 has no definition: nothing to place.
  EXPECT_EQ(effects_test::GameBlockOf(s->items[4]).worldMatrix.m[12], 0.0f);
  RunEffectItemInSlot(0x102, 0x100, m);
  EXPECT_EQ(effects_test::GameBlockOf(s->items[0]).worldMatrix.m[12], 5.0f);
  RunEffectItemInSlot(16, 0, m);
}

TEST_F(EffectsTest, FrameUpdateAndDrawing) {
  EffectSet* s = LoadSample(2);
  EffectCommand start{2, 0, 0, 1, 0, 0};
  SendEffectStart(&start);
  EffectSetFrameUpdate(s);
  EXPECT_EQ(s->active[0], 2);
  EXPECT_EQ(s->graphicsReady[0], 1);

  port.trace.clear();
  DrawEffectSet(s);
  EXPECT_EQ(port.trace, (std::vector<std::string>{"5:9", std::string("8:") + kEffectPassNameA, "draw", "9"}));
  EXPECT_EQ(s->active[0], 2);  // still busy

  // The item plays out: its frames pass (the swap at each frame boundary,
  // then the pass) until every item it emitted has ended.
  UpdateEffectSlotsReady(gEffectSlotManager);
  DataFileLoader& item = s->items[0];
  for (int frame = 0; frame < 20 && item.QueryEffectState() != 0; ++frame) {
    SwapEffectFrame(&item);
    RunEffectPass(&item);
  }
  EXPECT_EQ(item.QueryEffectState(), 0u);
  gEffectDrawSettings->drawMode = 1;
  port.trace.clear();
  DrawEffectSet(s);
  EXPECT_EQ(port.trace, (std::vector<std::string>{"5:9", std::string("8:") + kEffectPassNameB,
                                                  "26:" + std::to_string(kEffectConstantsParamStart) + "x1",
                                                  "26:" + std::to_string(kEffectConstantsMatrixStart) + "x4",
                                                  "34:1", "draw", "9"}));
  EXPECT_EQ(s->active[0], 0);  // no longer busy: back to idle

  // The per-thread view state holds what the drawing computed.
  EXPECT_EQ(CurrentEffectView().transform.m[5], 5.0f);
  port.context = false;
  port.trace.clear();
  DrawEffectSet(s);
  EXPECT_TRUE(port.trace.empty());
}

}  // namespace

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/foundation/heap_new.h"

namespace {

TEST_F(EffectsTest, BackgroundLoadThroughTheResourceHandle) {
  EffectSetDescriptor d = Descriptor(51);
  files.known.push_back(NameOf(d));
  ASSERT_EQ(LoadEffectSetIntoSlot(d, 7), 1u);
  EffectSet* s = GetEffectSlotSet(7);
  EXPECT_EQ(s->ready, 0u);
  std::vector<uint8_t> data = fixtures::WritePack(
      {{0, PackEntryKind::Plain, ItemPack(true, true)}, {1, PackEntryKind::Plain, ItemPack(true, false)}});
  auto* buffer = static_cast<uint8_t*>(HeapAllocAligned(uint32_t(data.size()), 64, kAllocPlain));
  std::memcpy(buffer, data.data(), data.size());
  s->ownsLoadedBuffer = 1;  // the delivered buffer is the set's to free
  ResourceHandleOnLoaded(buffer, uint32_t(data.size()), static_cast<ResourceHandle*>(s));
  EXPECT_EQ(s->ready, 1u);
  EXPECT_EQ(s->itemCount, 2u);
  EXPECT_EQ(static_cast<ResourceHandle*>(s)->ready, 1u);
}

}  // namespace

namespace {

TEST_F(EffectsTest, ASecondDeliveryReplacesTheItems) {
  EffectSet* s = LoadSample(4);
  ASSERT_EQ(s->itemCount, 5u);
  std::vector<uint8_t> data = fixtures::WritePack({{0, PackEntryKind::Plain, ItemPack(true, true)}});
  OnEffectSetFileLoaded(s, data.data(), uint32_t(data.size()));
  EXPECT_EQ(s->itemCount, 1u);
  EXPECT_EQ(HeapArrayCount(s->items), 1u);
}

}  // namespace

#include "render/effects/file_layer_effect_source.h"

namespace {

TEST_F(EffectsTest, FileLayerSourceWithoutAnIndexFindsNothing) {
  FileLayerEffectSource source;
  gEffectFileSource = &source;
  EXPECT_FALSE(source.LookupFileByName(NameOf(Descriptor(1)).c_str()));
  ASSERT_EQ(LoadEffectSetIntoSlot(Descriptor(1), 11), 1u);
  EXPECT_EQ(GetEffectSlotSet(11)->ready, 1u);  // not in the index: ready and empty
  EXPECT_EQ(GetEffectSlotSet(11)->itemCount, 0u);
}

}  // namespace
