// The 2D asset bank over packs made by the asset bank writer, and the
// nine-part frame built from layout records.
#include "ui/text/asset_2d_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/pach.h"
#include "engine/files/resource_handle.h"
#include "render/resources/graphics_object.h"
#include "render/views/material.h"
#include "tools/fixtures/asset_bank_writer.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/nine_part_frame.h"
#include "ui/text/text_data.h"

namespace {

using fixtures::AssetBankDataSpec;
using fixtures::AssetBankTextureSetSpec;
using fixtures::PackEntryKind;

constexpr uint32_t kLoadHeap = 1;
constexpr uint32_t kPageHeap = 2;

std::vector<uint8_t> Page(uint8_t fill) { return fixtures::FontPageTexture(4, 4, fill); }

// Each test gets its own heaps and render-item table, so the live items and free bytes it reads
// are its own doing. TearDown runs before the members are destroyed, so the table is removed while
// the heaps still exist.
class Asset2DBankTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallRenderItemTable(&items, 0, 64, 0); }
  void TearDown() override { RemoveRenderItemTable(&items); }
  void Open(std::vector<uint8_t> bytes) {
    // Kept in the fixture so that the memory given to PachOpen outlives this call; tests load from
    // the same pack several times.
    packBytes = std::move(bytes);
    PachOpen(&pack, packBytes.data(), uint32_t(packBytes.size()), 0);
  }
  // Entries of the render-item array in use.
  uint32_t LiveItems() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < items.EntryCount(); ++i)
      if (items.begin[i].object) ++n;
    return n;
  }

  // Declared first, so the heaps are built before the other members and destroyed after them.
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 3, 1024};
  RendererArray items{};
  std::vector<uint8_t> packBytes;
  PachHandle pack{};
  const uint32_t tag = 0xABCD;
};

TEST_F(Asset2DBankTest, TextureSetsAndDataEntriesAreFoundByKey) {
  // Keys are given in descending order, 7 before 3 and 10050 before 10003, so the ascending order
  // expected below is not simply the order of this list. One entry of each kind is compressed, so
  // the lookups also cover unpacked contents.
  Open(fixtures::WriteAsset2DBankPack(
      {{7, {{0, Page(1)}}}, {3, {{0, Page(2)}, {1, Page(3)}}, PackEntryKind::Zlib}},
      {{10050, {5, 6, 7}}, {10003, {1, 2}, PackEntryKind::Bpe}}));
  Asset2DBank bank(&tag, kLoadHeap, int32_t(kPageHeap));
  EXPECT_EQ(bank.tag, tag);
  EXPECT_EQ(bank.tagCopyA, tag);
  EXPECT_EQ(bank.tagCopyB, tag);
  EXPECT_EQ(bank.readIndex, 0u);
  Asset2DBankLoad(&bank, &pack);
  ASSERT_EQ(bank.textureSets.Count(), 2u);
  EXPECT_EQ(bank.textureSets.begin[0].key, 3);  // ascending keys
  EXPECT_EQ(bank.textureSets.begin[1].key, 7);
  ASSERT_EQ(bank.dataEntries.Count(), 2u);
  EXPECT_EQ(bank.dataEntries.begin[0].key, 10003);
  EXPECT_EQ(bank.dataEntries.begin[1].key, 10050);
  // Starts at a wrong value so that the 2 has to come from the lookup; the miss on key 90 must
  // then write 0.
  uint32_t count = 9;
  HandleRef* pages = Asset2DBankFindTextures(&bank, 3, &count);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(count, 2u);
  EXPECT_NE(GetRendererArrayEntry(&pages[0]), nullptr);
  EXPECT_NE(GetRendererArrayEntry(&pages[1]), nullptr);
  EXPECT_EQ(Asset2DBankFindTextures(&bank, 90, &count), nullptr);
  EXPECT_EQ(count, 0u);
  PachHandle* data = Asset2DBankFindData(&bank, 10003);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->blobSize, 2u);
  EXPECT_EQ(data->blob[1], 2);
  EXPECT_EQ(Asset2DBankFindData(&bank, 10004), nullptr);
  // The records and resources lie on the load heap; the nested packs are gone.
  EXPECT_EQ(HeapIndexOfBlock(bank.textureSets.begin), kLoadHeap);
  EXPECT_EQ(HeapIndexOfBlock(bank.textureSets.begin[0].resource), kLoadHeap);
  EXPECT_EQ(bank.textureSets.begin[0].resource->pagePack, nullptr);
}

TEST_F(Asset2DBankTest, PageKeysTheNestedPackLacksHaveEmptyHandles) {
  // The page array is indexed by key, not by position: keys 0, 1 and 4 need five slots, the
  // highest key plus one, and slots 2 and 3 stay empty. Code that walks the array has to expect
  // such holes.
  Open(fixtures::WriteAsset2DBankPack({{0, {{0, Page(1)}, {1, Page(2)}, {4, Page(3)}}}}, {}));
  Asset2DBank bank(&tag, kLoadHeap, int32_t(kPageHeap));
  Asset2DBankLoad(&bank, &pack);
  uint32_t count = 0;
  HandleRef* pages = Asset2DBankFindTextures(&bank, 0, &count);
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(count, 5u);
  for (uint32_t key : {0u, 1u, 4u}) EXPECT_NE(GetRendererArrayEntry(&pages[key]), nullptr) << key;
  for (uint32_t key : {2u, 3u}) {
    EXPECT_EQ(pages[key].handle, 0u) << key;
    EXPECT_EQ(GetRendererArrayEntry(&pages[key]), nullptr) << key;
  }
  // Page 4 is the third page of the pack.
  const auto* item = static_cast<GraphicsObject*>(GetRendererArrayEntry(&pages[4]));
  EXPECT_EQ(item->index, 2);
}

TEST_F(Asset2DBankTest, LoadingAgainReleasesTheFirstLoadAndDestructionEverything) {
  Open(fixtures::WriteAsset2DBankPack({{1, {{0, Page(1)}, {1, Page(2)}}}, {2, {{0, Page(3)}}}},
                                      {{10001, {9, 9, 9}}}));
  // Read before the bank exists, because the load heap must be back at exactly this figure once
  // the bank is deleted.
  const uint32_t loadFree = engine_test::HeapFreeBytes(kLoadHeap),
                 pageFree = engine_test::HeapFreeBytes(kPageHeap);
  auto* bank = NewHeapObject<Asset2DBank>(&tag, kLoadHeap, int32_t(kPageHeap));
  ASSERT_NE(bank, nullptr);
  Asset2DBankLoad(bank, &pack);
  // Two pages of set 1 and one of set 2.
  EXPECT_EQ(LiveItems(), 3u);
  EXPECT_EQ(engine_test::HeapFreeBytes(kPageHeap), pageFree);  // the nested packs were temporaries
  const uint32_t afterFirst = engine_test::HeapFreeBytes(kLoadHeap);
  Asset2DBankLoad(bank, &pack);
  // Loading a filled bank replaces its contents. If the first load were not released, there would
  // be 6 live items here and less free room on the load heap.
  EXPECT_EQ(LiveItems(), 3u);
  EXPECT_EQ(engine_test::HeapFreeBytes(kLoadHeap), afterFirst);
  Asset2DBankClear(bank);
  EXPECT_EQ(LiveItems(), 0u);
  EXPECT_EQ(bank->textureSets.Count(), 0u);
  EXPECT_EQ(bank->dataEntries.Count(), 0u);
  // Loaded once more so that the delete meets a full bank and the destructor itself has to release
  // the items.
  Asset2DBankLoad(bank, &pack);
  Asset2DBankDelete(bank, 1);
  EXPECT_EQ(LiveItems(), 0u);
  EXPECT_EQ(engine_test::HeapFreeBytes(kLoadHeap), loadFree);
}

// Global because the instances no longer exist when the test looks at the order in which they
// went.
std::vector<int> gInstancesDestroyed;
class Instance : public Asset2DInstance {
 public:
  ~Instance() override { gInstancesDestroyed.push_back(id); }
  int id = 0;
};

// Attaching hands the array over to the texture set: the test never deletes it, and clearing the
// bank destroys the elements last to first, so ids 0, 1, 2 are recorded as 2, 1, 0.
TEST_F(Asset2DBankTest, AttachedInstancesGoWithTheirTextureSet) {
  gInstancesDestroyed.clear();
  Open(fixtures::WriteAsset2DBankPack({{5, {{0, Page(1)}}}}, {}));
  Asset2DBank bank(&tag, kLoadHeap, -1);  // pages from the last heap
  Asset2DBankLoad(&bank, &pack);
  ASSERT_EQ(bank.textureSets.Count(), 1u);
  Instance* instances;
  {
    ScopedThreadHeap heap(kLoadHeap);
    instances = HeapNewArray<Instance>(3);
  }
  for (int i = 0; i < 3; ++i) instances[i].id = i;
  Asset2DBankAttachInstances(&bank.textureSets.begin[0], instances);
  Asset2DBankClear(&bank);
  EXPECT_EQ(gInstancesDestroyed, (std::vector<int>{2, 1, 0}));
  // An empty array is only freed.
  Asset2DBankLoad(&bank, &pack);
  {
    ScopedThreadHeap heap(kLoadHeap);
    Asset2DBankAttachInstances(&bank.textureSets.begin[0], HeapNewArray<Instance>(0));
  }
  // Still holds 2, 1, 0 from the first part, which would fail the check below.
  gInstancesDestroyed.clear();
  Asset2DBankClear(&bank);
  EXPECT_TRUE(gInstancesDestroyed.empty());
}

TEST_F(Asset2DBankTest, DamagedOrMissingAssetsLoadWhatTheyCan) {
  struct Case {
    const char* name;
    std::vector<uint8_t> pack;
    uint32_t sets;
    uint32_t pages;  // of the first set (a set without pages keeps one empty handle)
  };
  // An entry that yields no nested pack still makes a texture set with a single page slot, so
  // three of the five rows expect 1 and 1. Without any texture entry there is no set at all.
  const Case cases[] = {
      {"empty pack", fixtures::WritePack({}), 0, 0},
      {"a texture set that is no pack", fixtures::WritePack({{4, PackEntryKind::Plain, Page(1)}}), 1, 1},
      {"a damaged compressed set",
       fixtures::WriteRawPack({{4, {'Z', 'L', 'I', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}}}), 1, 1},
      {"a pack of only data", fixtures::WriteAsset2DBankPack({}, {{10099, {1}}}), 0, 0},
      {"a blob without the magic is one entry, texture set 0", {1, 2, 3, 4}, 1, 1},
  };
  // Taken once, outside the loop, so every case is held to the same figure and a leak cannot hide
  // in a new starting value.
  const uint32_t before = engine_test::HeapFreeBytes(kLoadHeap);
  for (const Case& c : cases) {
    Open(c.pack);
    {
      // The inner block ends the bank's life before the free bytes are compared.
      Asset2DBank bank(&tag, kLoadHeap, int32_t(kPageHeap));
      Asset2DBankLoad(&bank, &pack);
      EXPECT_EQ(bank.textureSets.Count(), c.sets) << c.name;
      // Rows without a set have no first element to take a key from.
      if (c.sets) {
        uint32_t count = 0;
        Asset2DBankFindTextures(&bank, bank.textureSets.begin[0].key, &count);
        EXPECT_EQ(count, c.pages) << c.name;
      }
    }
    EXPECT_EQ(engine_test::HeapFreeBytes(kLoadHeap), before) << c.name;
  }
}

TEST_F(Asset2DBankTest, WithoutRoomTheRecordsHoldNothing) {
  Open(fixtures::WriteAsset2DBankPack({{1, {{0, Page(1)}}}, {2, {{0, Page(2)}}}}, {{10001, {1, 2}}}));
  Asset2DBank bank(&tag, kLoadHeap, int32_t(kPageHeap));
  // Fill the load heap.
  std::vector<void*> blocks;
  {
    // Large blocks first, then small ones to use up the gaps that are too short for 1024 bytes.
    ScopedThreadHeap heap(kLoadHeap);
    while (void* b = AllocHeapBlock(1024, kAllocPlain)) blocks.push_back(b);
    while (void* b = AllocHeapBlock(16, kAllocPlain)) blocks.push_back(b);
  }
  // The load reports no failure itself; it shows only in the lookups, which answer null, and in
  // the absence of live items.
  Asset2DBankLoad(&bank, &pack);
  EXPECT_EQ(Asset2DBankFindTextures(&bank, 1), nullptr);
  EXPECT_EQ(Asset2DBankFindData(&bank, 10001), nullptr);
  EXPECT_EQ(LiveItems(), 0u);
  // Cleared while the heap is still full, so clearing has to cope with what a failed load leaves
  // behind.
  Asset2DBankClear(&bank);
  for (void* b : blocks) HeapFree(b, kAllocPlain);
  // With room again the same bank loads.
  Asset2DBankLoad(&bank, &pack);
  EXPECT_NE(Asset2DBankFindTextures(&bank, 2), nullptr);
}

// ----- nine-part frame -----

FrameLayoutRecord Layout(std::vector<int32_t> textures) {
  FrameLayoutRecord r{};
  for (uint32_t j = 0; j < kFrameParts; ++j) {
    // Every part gets its own size, so a value taken from the wrong part shows: part 3 is 13 by
    // 23. The caller must pass nine texture indices, as the vector is read without a bounds check.
    r.widths[j] = 10.0f + float(j);
    r.heights[j] = 20.0f + float(j);
    r.textureIndices[j] = textures[j];
  }
  return r;
}

// Adds what the frame constructor reads: the colour record and three registered pages.
class NinePartFrameTest : public Asset2DBankTest {
 protected:
  void SetUp() override {
    // The base goes first because the pages are registered in the render-item table it installs.
    Asset2DBankTest::SetUp();
    // Record 0 of the resource table: the border (and centre) colour.
    for (int k = 0; k < 4; ++k) StoreLE32(records[0].bytes + 4 * k, uint32_t(100 + k));
    // Must be set before a frame is built, since the constructor takes its colours from record 0.
    // The components are 100 to 103, so each can be told apart.
    SetResourceTable(records, 1);
    for (int i = 0; i < 3; ++i) {
      GraphicsObject* object = NewHeapObject<GraphicsObject>();
      object->textureWidth = object->imageWidth = 16;
      object->textureHeight = object->imageHeight = 16;
      RegisterRenderItem(&pages[i], object);
    }
  }
  void TearDown() override {
    // The pages go while the render-item table is still installed; the base removes it last.
    for (HandleRef& page : pages) DestroyRenderItemRef(&page);
    SetResourceTable(nullptr, 0);
    Asset2DBankTest::TearDown();
  }
  ResourceRecord records[1] = {};
  HandleRef pages[3];
};

TEST_F(NinePartFrameTest, LayoutRecordsAreReadBigEndianAndWhole) {
  // Two whole records of 108 bytes and 5 bytes over make 221, and 221 / 108 gives the 2 records
  // expected. The second record stays zero.
  std::vector<uint8_t> bytes(kFrameLayoutRecordBytes * 2 + 5, 0);
  for (uint32_t j = 0; j < kFrameParts; ++j) {
    StoreBEFloat(bytes.data() + 4 * j, 1.5f + float(j));
    StoreBEFloat(bytes.data() + 4 * (9 + j), 2.5f);
    // The indices run from -2 to 6, so the two special negative values also pass through the
    // unsigned big-endian word and back.
    StoreBE32(bytes.data() + 4 * (18 + j), uint32_t(int32_t(j) - 2));
  }
  FrameLayoutRecord out[4];
  EXPECT_EQ(ReadFrameLayoutTable(bytes.data(), uint32_t(bytes.size()), out, 4), 2u);
  EXPECT_EQ(out[0].widths[3], 4.5f);
  EXPECT_EQ(out[0].heights[8], 2.5f);
  EXPECT_EQ(out[0].textureIndices[0], kFramePartPlain);
  EXPECT_EQ(out[0].textureIndices[1], kFramePartNone);
  EXPECT_EQ(out[0].textureIndices[8], 6);
  // Here the capacity, not the size, sets the count; in the next check 107 bytes are one short of
  // a record and give 0.
  EXPECT_EQ(ReadFrameLayoutTable(bytes.data(), uint32_t(bytes.size()), out, 1), 1u);
  EXPECT_EQ(ReadFrameLayoutTable(bytes.data(), kFrameLayoutRecordBytes - 1, out, 4), 0u);
  EXPECT_EQ(ReadFrameLayoutTable(nullptr, 100, out, 4), 0u);
}

TEST_F(NinePartFrameTest, PartsFollowTheirTextureIndicesWithinThePagesGiven) {
  const FrameLayoutRecord layouts[] = {
      Layout({0, 1, 2, -2, -1, 3, 53, -7, 0}),
  };
  // With three pages given, index 3 is the first one out of range and 53 is far beyond it; -1
  // means no part, and -7 is a negative value without a meaning. All four leave the part null.
  // Part 8 shares page 0 with part 0.
  NinePartFrame frame(0, pages, 3, layouts, 1);
  EXPECT_EQ(frame.layoutIndex, 0);
  EXPECT_EQ(frame.frameOpacity, text_data::frame_data::kDefaultFrameOpacity);
  EXPECT_EQ(frame.borderColour[3], 103);
  EXPECT_EQ(frame.centreColour[0], 100);
  const bool present[kFrameParts] = {true, true, true, true, false, false, false, false, true};
  for (uint32_t j = 0; j < kFrameParts; ++j) EXPECT_EQ(frame.parts[j] != nullptr, present[j]) << j;
  // The plain part takes its size; the textured ones their page.
  EXPECT_EQ(frame.parts[3]->size.x, 13.0f);
  EXPECT_EQ(frame.parts[3]->size.y, 23.0f);
  EXPECT_EQ(static_cast<TexturedMaterial*>(frame.parts[2])->texture.handle, pages[2].handle);
  EXPECT_EQ(frame.partWidths[8], 18.0f);
  // An index beyond the layouts, or no page array: no part from a page.
  NinePartFrame beyond(1, pages, 3, layouts, 1);
  for (AlignedView* part : beyond.parts) EXPECT_EQ(part, nullptr);
  NinePartFrame noPages(0, nullptr, 0, layouts, 1);
  EXPECT_EQ(noPages.parts[0], nullptr);
  // A plain part needs no page, so it is made even without a page array.
  EXPECT_NE(noPages.parts[3], nullptr);
  NinePartFrameLayout(&beyond);  // nothing to lay out
}

TEST_F(NinePartFrameTest, TheLayoutStretchesTheMiddleAndPlacesEachCellWithItsOwnSize) {
  using namespace text_data::frame_data;
  // Only the centre is plain; the eight others share page 0, so all nine parts exist and the
  // layout skips none.
  const FrameLayoutRecord layouts[] = {Layout({0, 0, 0, 0, -2, 0, 0, 0, 0})};
  for (int32_t mirror : {0, 1}) {
    NinePartFrame frame(0, pages, 3, layouts, 1);
    frame.width = 100;
    frame.height = 80;
    frame.position[0] = 300;
    frame.position[1] = 200;
    frame.position[2] = 5;
    frame.rotation[1] = 0.25f;
    frame.mirrorFlag = mirror;
    frame.centreColour[3] = 255;
    frame.borderColour[3] = 255;
    frame.centreColour[0] = 7;
    NinePartFrameLayout(&frame);
    // Part 0 is 10 by 20 and sets the border for the whole frame, also when mirroring puts part 2
    // in the top left cell.
    const float cw = 100 - 10 * kBorderFactor, ch = 80 - 20 * kBorderFactor;
    // Cell 0 shows part 0, or part 2 when mirrored, placed with its own width.
    const uint32_t shown = mirror ? 2 : 0;
    const AlignedView* corner = frame.parts[shown];
    // The corner's own width counts here: 10 for part 0, but 12 for part 2 in the mirrored frame.
    // The expression follows the layout's order of operations, which lets the floats be compared
    // exactly.
    EXPECT_EQ(corner->position.x, 300 - (frame.partWidths[shown] + cw) * kHalf) << mirror;
    EXPECT_EQ(corner->position.y, 200 - (frame.partHeights[shown] + ch) * kHalf) << mirror;
    EXPECT_EQ(corner->position.z, 5.0f);
    EXPECT_EQ(corner->scale.x, kUnit);
    // Mirroring replaces the frame's y rotation instead of adding to it, so the 0.25 is lost.
    EXPECT_EQ(corner->rotation.y, mirror ? kMirrorRotation : 0.25f);
    // The top edge stretches across, the centre both ways.
    EXPECT_EQ(frame.parts[1]->scale.x, cw / frame.partWidths[1]);
    EXPECT_EQ(frame.parts[1]->scale.y, kUnit);
    EXPECT_EQ(frame.parts[4]->scale.x, cw / frame.partWidths[4]);
    EXPECT_EQ(frame.parts[4]->scale.y, ch / frame.partHeights[4]);
    EXPECT_EQ(frame.parts[4]->position.x, 300.0f);
    // Only the centre cell (part 4, mirrored or not) takes the centre colour.
    EXPECT_EQ(frame.parts[4]->colour[0], 7);
    EXPECT_EQ(frame.parts[shown]->colour[0], 100);
    // Opacity: the colour's times frame opacity x opacity factor.
    EXPECT_EQ(frame.parts[0]->colour[3], int32_t(255.0f * (256.0f * kOpacityFactor)));
  }
}

TEST_F(NinePartFrameTest, AnchorsAndASmallFrame) {
  using namespace text_data::frame_data;
  // Only the centre part exists, as its position shows the anchored centre directly.
  const FrameLayoutRecord layouts[] = {Layout({-1, -1, -1, -1, -2, -1, -1, -1, -1})};
  struct Case {
    int32_t anchor;
    float dx, dy;  // of the centre, in halves of the size
  };
  // Mode 9 is unknown and acts like 0: the position is then the centre itself.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, -1, 1}, {3, 1, -1}, {4, -1, -1}, {9, 0, 0}};
  for (const Case& c : cases) {
    NinePartFrame frame(0, pages, 3, layouts, 1);
    frame.width = 60;
    frame.height = 70;
    frame.scaleX = 2;
    frame.anchorMode = c.anchor;
    NinePartFrameLayout(&frame);
    // The position stays at its default, so the result is the anchor's offset alone. The width
    // counts after scaling, 60 x 2 = 120, while the height keeps its 70.
    EXPECT_EQ(frame.parts[4]->position.x, c.dx * 120 * kHalf) << c.anchor;
    EXPECT_EQ(frame.parts[4]->position.y, c.dy * 70 * kHalf) << c.anchor;
  }
  // A frame smaller than its borders: the centre is the default, not less.
  NinePartFrame small(0, pages, 3, layouts, 1);
  // Less than part 0 alone, which is 10 wide and 20 high, so without the lower limit the centre's
  // size and scale would be negative.
  small.width = 5;
  small.height = 5;
  NinePartFrameLayout(&small);
  EXPECT_EQ(small.parts[4]->scale.x, kDefault / small.partWidths[4]);
  EXPECT_EQ(small.parts[4]->scale.y, kDefault / small.partHeights[4]);
}

}  // namespace
