// The figure records: their construction, the two entry arrays, the contact
// spot lists read from packs (written by the project's own spot writer),
// the stale test, and the figure resource table with its release step.
#include "match/actors/figure_resource.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/pach.h"
#include "engine/records/id_records.h"
#include "engine/slots/fighter_figure.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/model_build_slots.h"
#include "match/cue_service.h"
#include "match/match_scene_data.h"
#include "match/state/actor_draw_set.h"
#include "match/tasks/figure_loaders.h"
#include "render/resources/graphics_resource.h"
#include "render/scene/render_node_b.h"
#include "tools/fixtures/match_data_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::ContactSpotSpec;
using fixtures::PackEntryKind;

class FigureResourceTest : public ::testing::Test {
 protected:
  engine_test::FillableHeaps heaps_;
};

// A pack with the spot list at key 80.
std::vector<uint8_t> SpotPack(const std::vector<uint8_t>& list, PackEntryKind kind = PackEntryKind::Plain) {
  return fixtures::WritePack({{80, kind, list}});
}

TEST_F(FigureResourceTest, ConstructionGivesAFreshEmptyRecord) {
  FigureResource record;
  record.unsetWord = 0x5A5A5A5Au;
  record.handlesA[1] = HandleRef{9, &record};
  InitSlotAssetRecord(&record);
  EXPECT_NE(record.figureNode, nullptr);
  EXPECT_NE(record.resource, nullptr);
  EXPECT_EQ(record.nodeEntries, nullptr);
  EXPECT_EQ(record.nodeCount, 0);
  EXPECT_EQ(record.bufferEntries, nullptr);
  EXPECT_EQ(record.bufferCount, 0);
  EXPECT_EQ(record.sourceId, -1);
  EXPECT_EQ(record.scaleValue, scene_data::kFigureScale);
  EXPECT_EQ(record.kindCode, scene_data::kFigureKindCode);
  EXPECT_EQ(record.handle, 0u);
  EXPECT_EQ(record.spotHolder, nullptr);
  EXPECT_EQ(record.handlesA[1].handle, 0u);
  EXPECT_EQ(record.handlesA[1].object, nullptr);
  EXPECT_EQ(record.unsetWord, 0x5A5A5A5Au);  // left as it was
  DestroyFigureResource(&record);
  EXPECT_EQ(record.figureNode, nullptr);
  EXPECT_EQ(record.resource, nullptr);
}

TEST_F(FigureResourceTest, ConstructionWithoutRoomForTheResourceLeavesItNull) {
  heaps_.Exhaust();
  FigureResource record;
  InitSlotAssetRecord(&record);
  EXPECT_EQ(record.figureNode, nullptr);
  EXPECT_EQ(record.resource, nullptr);
  EXPECT_EQ(record.sourceId, -1);
  ClearFigureResource(&record);  // a record without node and resource empties too
  DestroyFigureResource(&record);
}

// Spot lists of several lengths and storage kinds: one spot per whole
// 16-byte record, the remainder ignored (40 bytes: two spots).
TEST_F(FigureResourceTest, SpotListsReadOneSpotPerWholeRecord) {
  const std::vector<ContactSpotSpec> spots = {
      {3, 0, 1.5f, 2.0f, -4.0f}, {33, -1, -0.25f, 0.5f, 8.0f}, {65535, 7, 0.0f, -1.0f, 1e6f}};
  struct Case {
    const char* what;
    size_t spotCount;
    uint32_t trailing;
    PackEntryKind kind;
  };
  const Case cases[] = {
      {"48 bytes", 3, 0, PackEntryKind::Plain},      {"40 bytes", 2, 8, PackEntryKind::Plain},
      {"47 bytes", 2, 15, PackEntryKind::Plain},     {"8 bytes", 0, 8, PackEntryKind::Plain},
      {"zlib, 48 bytes", 3, 0, PackEntryKind::Zlib}, {"bpe, 40 bytes", 2, 8, PackEntryKind::Bpe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ContactSpotSpec> used(spots.begin(), spots.begin() + std::ptrdiff_t(c.spotCount));
    std::vector<uint8_t> blob = SpotPack(fixtures::WriteContactSpots(used, c.trailing), c.kind);
    PachHandle pack;
    PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
    FigureResource record;
    InitSlotAssetRecord(&record);
    ResetEntryListHolder(&record);
    ASSERT_NE(record.spotHolder, nullptr);
    LoadResourceEntries(record.spotHolder, &pack, 80);
    ASSERT_EQ(record.spotHolder->count, c.spotCount);
    for (size_t k = 0; k < c.spotCount; ++k) {
      const ContactSpot& got = record.spotHolder->spots[k];
      EXPECT_EQ(uint16_t(got.boneSlot), used[k].boneSlot);
      EXPECT_EQ(got.spotUsable, used[k].spotUsable);
      EXPECT_EQ(got.spotOffset.x, used[k].x);
      EXPECT_EQ(got.spotOffset.y, used[k].y * scene_data::kSpotScale);
      EXPECT_EQ(got.spotOffset.z, used[k].z * scene_data::kSpotScale);
      EXPECT_EQ(got.spotOffset.w, 1.0f);
    }
    DestroyFigureResource(&record);
  }
}

TEST_F(FigureResourceTest, SpotListsReplaceTheirTableAndHandFailuresBackEmpty) {
  std::vector<uint8_t> blob = SpotPack(fixtures::WriteContactSpots({{1, 0, 1, 2, 3}, {2, 0, 4, 5, 6}}));
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  FigureResource record;
  InitSlotAssetRecord(&record);
  const uint32_t baseline = engine_test::HeapFreeBytes(0);
  ResetEntryListHolder(&record);
  LoadResourceEntries(record.spotHolder, &pack, 80);
  LoadResourceEntries(record.spotHolder, &pack, 80);  // the first table goes
  EXPECT_EQ(record.spotHolder->count, 2u);
  LoadResourceEntries(record.spotHolder, &pack, 81);  // no such entry: empty
  EXPECT_EQ(record.spotHolder->count, 0u);
  EXPECT_EQ(record.spotHolder->spots, nullptr);
  LoadResourceEntries(record.spotHolder, nullptr, 80);
  EXPECT_EQ(record.spotHolder->count, 0u);
  LoadResourceEntries(nullptr, &pack, 80);
  // Twice in a row: one fresh empty box, nothing left over.
  LoadResourceEntries(record.spotHolder, &pack, 80);
  ResetEntryListHolder(&record);
  ResetEntryListHolder(&record);
  ASSERT_NE(record.spotHolder, nullptr);
  EXPECT_EQ(record.spotHolder->spots, nullptr);
  ClearFigureResource(&record);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), baseline);

  // Without room for the table (or the unpacked copy) the holder stays empty.
  ResetEntryListHolder(&record);
  heaps_.Exhaust();
  LoadResourceEntries(record.spotHolder, &pack, 80);
  EXPECT_EQ(record.spotHolder->count, 0u);
  EXPECT_EQ(record.spotHolder->spots, nullptr);
  heaps_.Refill();
  DestroyFigureResource(&record);
}

TEST_F(FigureResourceTest, SpotRecordsComeIntoTheHostsOrder) {
  uint8_t record[16] = {0x01, 0x00, 0x02, 0x00};
  StoreLEFloat(record + 4, 1.25f);
  StoreLEFloat(record + 8, -3.0f);
  StoreLEFloat(record + 12, 1e-3f);
  SwapSpotRecord(record);
  uint16_t a, b;
  float x, y, z;
  std::memcpy(&a, record, 2);
  std::memcpy(&b, record + 2, 2);
  std::memcpy(&x, record + 4, 4);
  std::memcpy(&y, record + 8, 4);
  std::memcpy(&z, record + 12, 4);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(x, 1.25f);
  EXPECT_EQ(y, -3.0f);
  EXPECT_EQ(z, 1e-3f);
  const uint8_t little[4] = {0x00, 0x00, 0x80, 0x3F};  // 1.0f, lowest byte first
  float one = 0.0f;
  ReadLittleEndianFloat(&one, little);
  EXPECT_EQ(one, 1.0f);
}

TEST_F(FigureResourceTest, StaleTestComparesStampsOfLoadedRecords) {
  FigureResource record;
  record.sourceId = 1234;
  struct Case {
    uint32_t handle;
    bool hasEntry;
    uint32_t stamp;
    int32_t stale;
  };
  const Case cases[] = {
      {0, false, 0, 0},
      {0, true, scene_data::kEmptyStamp, 0},  // an empty entry never asks for a refresh
      {5, true, scene_data::kEmptyStamp, 0},
      {0, true, 1234, 1},  // a record without resources always does
      {0, true, 77, 1},
      {5, true, 1234, 0},
      {5, true, 1235, 1},
  };
  for (const Case& c : cases) {
    record.handle = c.handle;
    EXPECT_EQ(IsSlotRecordStale(&record, c.hasEntry ? &c.stamp : nullptr), c.stale)
        << "handle " << c.handle << " stamp " << c.stamp;
  }
}

// A node that logs its releases and deletions, in order.
std::vector<std::string> gNodeLog;
class LoggingNode : public RenderNodeB {
 public:
  explicit LoggingNode(int id) : id_(id) {}
  ~LoggingNode() override { gNodeLog.push_back("delete " + std::to_string(id_)); }
  void ResetNode() override {
    gNodeLog.push_back("release " + std::to_string(id_));
    RenderNodeB::ResetNode();
  }

 private:
  int id_;
};

TEST_F(FigureResourceTest, RenderNodeEntriesAreBuiltAndDestroyedLastToFirst) {
  FigureResource record;
  InitSlotAssetRecord(&record);
  const uint32_t baseline = engine_test::HeapFreeBytes(0);
  BuildResourceEntries(&record, 3);
  ASSERT_NE(record.nodeEntries, nullptr);
  EXPECT_EQ(record.nodeCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(record.nodeEntries[i].renderNode, nullptr);
    EXPECT_EQ(record.nodeEntries[i].nodeTag, 0);
  }
  // Replace the nodes by logging ones to see the order of destruction.
  for (int i = 0; i < 3; ++i) {
    RenderNodeBDelete(record.nodeEntries[i].renderNode, 1);
    record.nodeEntries[i].renderNode = NewHeapObject<LoggingNode>(i);
  }
  gNodeLog.clear();
  BuildResourceEntries(&record, 0);  // the old array goes first
  EXPECT_EQ(gNodeLog, (std::vector<std::string>{"release 2", "delete 2", "release 1", "delete 1", "release 0",
                                                "delete 0"}));
  EXPECT_NE(record.nodeEntries, nullptr);  // an array holding the count alone
  EXPECT_EQ(record.nodeCount, 0);
  ClearRenderNodeEntries(&record);
  EXPECT_EQ(record.nodeEntries, nullptr);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), baseline);

  // Without room the record keeps no entries and says so with its count.
  heaps_.Exhaust();
  BuildResourceEntries(&record, 4);
  EXPECT_EQ(record.nodeEntries, nullptr);
  EXPECT_EQ(record.nodeCount, 0);
  heaps_.Refill();
  DestroyFigureResource(&record);
}

TEST_F(FigureResourceTest, RenderNodeEntriesAreReAimed) {
  FigureResource record;
  InitSlotAssetRecord(&record);
  BuildResourceEntries(&record, 2);
  SetRenderNodeEntry(&record.nodeEntries[1], 11, 12, 0x12345);
  EXPECT_EQ(record.nodeEntries[1].nodeTag, 0x2345);
  EXPECT_EQ(record.nodeEntries[1].renderNode->setupA, 11u);
  EXPECT_EQ(record.nodeEntries[1].renderNode->setupB, 12u);
  RenderNodeEntry empty;
  SetRenderNodeEntry(&empty, 1, 2, 3);  // no node: nothing to aim
  EXPECT_EQ(empty.nodeTag, 0);
  DestroyRenderNodeEntry(&record.nodeEntries[0]);
  EXPECT_EQ(record.nodeEntries[0].renderNode, nullptr);
  DestroyFigureResource(&record);
}

TEST_F(FigureResourceTest, BufferEntriesHoldCopiesAndPackEntries) {
  FigureResource record;
  InitSlotAssetRecord(&record);
  const uint32_t baseline = engine_test::HeapFreeBytes(0);
  RebuildResourceEntries(&record, 3);
  ASSERT_NE(record.bufferEntries, nullptr);
  EXPECT_EQ(record.bufferCount, 3);
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  CopyHeldBlock(&record.bufferEntries[0], bytes, 5, 7, 8);
  ASSERT_NE(record.bufferEntries[0].bufferBlock, nullptr);
  EXPECT_EQ(std::memcmp(record.bufferEntries[0].bufferBlock, bytes, 5), 0);
  EXPECT_EQ(record.bufferEntries[0].bufferKey, 5u);
  EXPECT_EQ(record.bufferEntries[0].bufferFieldA, 7);
  EXPECT_EQ(record.bufferEntries[0].bufferFieldB, 8);
  CopyHeldBlock(&record.bufferEntries[1], bytes, 0, 1, 2);  // size 0: tags only
  EXPECT_EQ(record.bufferEntries[1].bufferBlock, nullptr);
  EXPECT_EQ(record.bufferEntries[1].bufferKey, 0u);
  EXPECT_EQ(record.bufferEntries[1].bufferFieldB, 2);

  const std::vector<uint8_t> payload = fixtures::MatchDataTable(300, 9);
  std::vector<uint8_t> blob = fixtures::WritePack({{21, PackEntryKind::Zlib, payload}});
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  LoadHeldBlockFromPack(&record.bufferEntries[2], &pack, 4, 21);
  ASSERT_NE(record.bufferEntries[2].bufferBlock, nullptr);
  EXPECT_EQ(record.bufferEntries[2].bufferKey, 300u);
  EXPECT_EQ(std::memcmp(record.bufferEntries[2].bufferBlock, payload.data(), 300), 0);
  EXPECT_EQ(record.bufferEntries[2].bufferFieldA, 4);
  EXPECT_EQ(record.bufferEntries[2].bufferFieldB, 21);
  LoadHeldBlockFromPack(&record.bufferEntries[2], &pack, 4, 22);  // missing: the old block goes
  EXPECT_EQ(record.bufferEntries[2].bufferBlock, nullptr);
  EXPECT_EQ(record.bufferEntries[2].bufferKey, 0u);
  LoadHeldBlockFromPack(&record.bufferEntries[2], &pack, 4, 21);

  // A second build frees the first array with every entry's block.
  RebuildResourceEntries(&record, 1);
  EXPECT_EQ(record.bufferCount, 1);
  ClearHeldBlocks(&record);
  EXPECT_EQ(record.bufferEntries, nullptr);
  EXPECT_EQ(record.bufferCount, 0);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), baseline);

  heaps_.Exhaust();
  RebuildResourceEntries(&record, 2);
  EXPECT_EQ(record.bufferEntries, nullptr);
  EXPECT_EQ(record.bufferCount, 0);
  heaps_.Refill();
  DestroyFigureResource(&record);
}

TEST_F(FigureResourceTest, ClearingEmptiesTheRecordButKeepsItsNodeAndResource) {
  FigureResource record;
  InitSlotAssetRecord(&record);
  RenderNodeB* node = record.figureNode;
  GraphicsResource* resource = record.resource;
  node->SetupNode(1, 2);
  node->baseWord = 7;
  record.handle = 3;
  record.sourceId = 40;
  record.auxWord = 5;
  ClearFigureResource(&record);  // nothing in the arrays or the holder
  EXPECT_EQ(record.figureNode, node);
  EXPECT_EQ(node->baseWord, 0u);  // the node was reset (its release)
  EXPECT_EQ(record.resource, resource);
  EXPECT_EQ(record.sourceId, -1);
  EXPECT_EQ(record.handle, 0u);
  EXPECT_EQ(record.spotHolder, nullptr);
  EXPECT_EQ(record.auxWord, 0u);
  DestroyFigureResource(&record);
}

// A node data file of one bone named `bone` and `batches` boxes of
// triangles (what a part's node takes).
std::vector<uint8_t> PartNode(const char* bone, int32_t batches) {
  fixtures::ModelNodeDataSpec part;
  part.bones = {{bone, {0.0f, -90.0f, 0.0f}, {0, 0, 0}, -1}};
  for (int32_t b = 0; b < batches; ++b) part.batches.push_back(fixtures::SimpleModelBatch(3, "skin"));
  return fixtures::WriteModelDataFile(part);
}

// A parts pack becomes the record's render-node entries, one a pack entry
// in key order, each node loaded from its entry (also a packed one) and
// tagged with its key; an entry that is no node file leaves its node
// empty, and a pack that is not whole (cut, or without entries) leaves the
// record without entries, also when it had some before.
TEST_F(FigureResourceTest, APartsPackBecomesTheRecordsRenderNodeEntries) {
  const std::vector<uint8_t> whole = fixtures::WritePack({{1, PackEntryKind::Plain, PartNode("Hips", 2)},
                                                          {10000, PackEntryKind::Zlib, PartNode("Spine", 1)},
                                                          {10001, PackEntryKind::Plain, {1, 2, 3, 4}}});
  FigureResource record;
  InitSlotAssetRecord(&record);
  ASSERT_EQ(TakeFigureParts(&record, whole.data(), uint32_t(whole.size())), 3);
  ASSERT_NE(record.nodeEntries, nullptr);
  ASSERT_EQ(record.nodeCount, 3);
  const struct {
    uint16_t tag;
    int32_t bones;
    const char* bone;
  } expected[] = {{1, 1, "Hips"}, {10000, 1, "Spine"}, {10001, 0, nullptr}};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RenderNodeEntry& e = record.nodeEntries[i];
    EXPECT_EQ(e.nodeTag, expected[i].tag);
    ASSERT_NE(e.renderNode, nullptr);
    EXPECT_EQ(e.renderNode->data != nullptr, expected[i].bones > 0);
    EXPECT_EQ(e.renderNode->CountA(), expected[i].bones);
    if (expected[i].bone != nullptr) {
      EXPECT_STREQ(reinterpret_cast<const char*>(e.renderNode->ElementA(0)), expected[i].bone);
    }
  }

  std::vector<uint8_t> cut = whole;
  cut.resize(cut.size() - 8);
  const std::vector<uint8_t> empty = fixtures::WritePack({});
  for (const std::vector<uint8_t>* pack : std::initializer_list<const std::vector<uint8_t>*>{&cut, &empty}) {
    ASSERT_EQ(TakeFigureParts(&record, whole.data(), uint32_t(whole.size())), 3);
    EXPECT_EQ(TakeFigureParts(&record, pack->data(), uint32_t(pack->size())), 0);
    EXPECT_EQ(record.nodeEntries, nullptr);
    EXPECT_EQ(record.nodeCount, 0);
  }
  EXPECT_EQ(TakeFigureParts(&record, nullptr, 0), 0);
  EXPECT_EQ(TakeFigureParts(nullptr, whole.data(), uint32_t(whole.size())), 0);
  DestroyFigureResource(&record);
}

class FigureTableTest : public FigureResourceTest {
 protected:
  void SetUp() override {
    InitFigureResourceTable(&table_);
    SizeFigureResourceTable(&table_, scene_data::kFigureResourceCount);
    gCueService = &cue_;
    ReleaseModelToken();
  }
  void TearDown() override {
    gCueService = nullptr;
    ReleaseFigureArrays(&table_);
    ReleaseModelToken();
  }
  // The loader steps of some frames, the plain loaders' build slots run
  // between them as their frame handlers are (without the resource layer a
  // plain load's pack is not found: its build ends at once, empty).
  void StepFrames(int frames = 16) {
    for (int frame = 0; frame < frames; ++frame) {
      StepFigureLoaders(&table_);
      for (int32_t i = 0; i < table_.entryCount; ++i) table_.plainLoaders[i].slot.Run();
    }
  }
  FigureResourceTable table_;
  CueStateService cue_;
};

TEST_F(FigureTableTest, SizingMakesConstructedRecordsAndPlainLoaders) {
  EXPECT_EQ(table_.entryCount, scene_data::kFigureResourceCount);
  for (int32_t i = 0; i < table_.entryCount; ++i) {
    EXPECT_EQ(table_.resources[i].sourceId, -1);
    EXPECT_NE(table_.resources[i].figureNode, nullptr);
    EXPECT_EQ(table_.loaderKinds[i], 1u);
    EXPECT_EQ(table_.releaseRequests[i], 0u);
    EXPECT_EQ(table_.scanNotesA[i].index, -1);
  }
  EXPECT_EQ(GetRecord96Entry(&table_, 3), &table_.resources[3]);
  EXPECT_EQ(GetRecord96Entry(&table_, table_.entryCount), nullptr);
  EXPECT_EQ(GetRecord96Entry(&table_, -1), nullptr);
  table_.resources[11].handle = 99;
  EXPECT_EQ(GetMatchRecordWord(&table_, 11), 99u);
  EXPECT_EQ(GetMatchRecordWord(&table_, 12), 0u);
  ReleaseFigureArrays(&table_);
  EXPECT_EQ(table_.resources, nullptr);
  EXPECT_EQ(table_.plainLoaders, nullptr);
  EXPECT_EQ(table_.loaderKinds, nullptr);
  EXPECT_EQ(table_.entryCount, 0);
  ReleaseFigureArrays(&table_);  // nothing left to free
}

TEST_F(FigureTableTest, LoadingPicksTheLoaderAndReleasesAnotherFigure) {
  const int32_t category = 345;  // category 3
  const int32_t plain = 99999;   // hundreds beyond every id record
  ASSERT_NE(CheckIdByHundreds(uint32_t(category)), 0);
  ASSERT_EQ(CheckIdByHundreds(uint32_t(plain)), 0);
  LoadFigure(&table_, 2, &plain, 5, 6);
  EXPECT_EQ(table_.loaderKinds[2], 1u);
  EXPECT_EQ(table_.plainLoaders[2].started, 1u);
  EXPECT_EQ(table_.plainLoaders[2].extraB, 6u);
  EXPECT_EQ(table_.resources[2].sourceId, -1);
  EXPECT_EQ(table_.releaseRequests[2], 0u);  // nothing was loaded yet

  // The loaded entry: the same id changes nothing, another id asks for the
  // release of the old one and sets the cue state once.
  table_.resources[2].handle = 1;
  table_.resources[2].sourceId = plain;
  LoadFigure(&table_, 2, &plain, 5, 6);
  EXPECT_EQ(table_.plainLoaders[2].started, 1u);
  EXPECT_EQ(cue_.code, 0);
  LoadFigure(&table_, 2, &category, 0, 0);
  EXPECT_EQ(table_.releaseRequests[2], 1u);
  EXPECT_EQ(uint32_t(cue_.code), scene_data::kCueFigureReleased);
  EXPECT_EQ(table_.categoryLoaders[2].started, 1u);
  EXPECT_EQ(table_.categoryLoaders[2].record, &table_.resources[2]);
  EXPECT_EQ(table_.loaderKinds[2], 0u);

  LoadFigure(&table_, 12, &plain, 0, 0);  // outside the table
  LoadFigure(&table_, -1, &plain, 0, 0);
  LoadFigure(&table_, 3, nullptr, 0, 0);
}

TEST_F(FigureTableTest, ReleasesAreServedOnceByTheFrameStep) {
  // Nothing loaded: only the final cue state.
  RequestAllFigureReleases(&table_);
  EXPECT_EQ(uint32_t(cue_.code), scene_data::kCueAllFiguresReleased);
  for (uint32_t r : table_.releaseRequests) EXPECT_EQ(r, 0u);

  table_.resources[0].handle = 1;
  table_.resources[0].sourceId = 10;
  table_.resources[0].attachment = NewHeapObject<ActorDrawSet>();
  table_.resources[4].handle = 2;
  ResetEntryListHolder(&table_.resources[4]);
  cue_.code = 0;
  RequestFigureRelease(&table_, 1);  // not loaded
  EXPECT_EQ(cue_.code, 0);
  RequestAllFigureReleases(&table_);
  EXPECT_EQ(table_.releaseRequests[0], 1u);
  EXPECT_EQ(table_.releaseRequests[4], 1u);
  EXPECT_EQ(table_.releaseRequests[1], 0u);
  EXPECT_EQ(uint32_t(cue_.code), scene_data::kCueAllFiguresReleased);

  ReleaseMatchRecordAttachments(&table_);
  for (uint32_t r : table_.releaseRequests) EXPECT_EQ(r, 0u);
  EXPECT_EQ(table_.resources[0].attachment, nullptr);
  EXPECT_EQ(table_.resources[0].handle, 0u);
  EXPECT_EQ(table_.resources[0].sourceId, -1);
  EXPECT_EQ(table_.resources[4].spotHolder, nullptr);
  // The second run finds nothing to do.
  table_.resources[0].handle = 8;
  ReleaseMatchRecordAttachments(&table_);
  EXPECT_EQ(table_.resources[0].handle, 8u);
  ReleaseMatchRecordAttachments(nullptr);
}

// A started category load ends at the frame step after it, a plain load
// once its build slot is done: the record then holds the id the
// requester's record holds and is in use, so the director's slots become
// ready. A load behind a pending release waits for the release step to
// empty the record first.
TEST_F(FigureTableTest, AStartedLoadEndsAtALaterLoaderStep) {
  int32_t plain = 99999;  // hundreds beyond every id record
  const int32_t category = 345;
  LoadFigure(&table_, 1, &plain, 0, 0);
  LoadFigure(&table_, 2, &category, 0, 0);
  EXPECT_EQ(table_.resources[1].handle, 0u);
  EXPECT_EQ(table_.plainLoaders[1].pending, 1u);
  // The id is read where the requester keeps it.
  plain = 99998;
  StepFigureLoaders(&table_);
  EXPECT_EQ(table_.resources[2].handle, kFigureLoadedHandle);
  EXPECT_EQ(table_.resources[1].handle, 0u);  // its build has only started
  EXPECT_EQ(table_.plainLoaders[1].slot.state, uint32_t(ModelBuildSlotB::kAwaitToken));
  EXPECT_EQ(table_.plainLoaders[1].request.id, 99998u);
  StepFrames();
  EXPECT_EQ(table_.plainLoaders[1].slot.state, uint32_t(ModelBuildSlotB::kDone));
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(table_.resources[1].handle, kFigureLoadedHandle);
  EXPECT_EQ(table_.resources[1].sourceId, 99998);
  EXPECT_EQ(table_.plainLoaders[1].pending, 0u);
  EXPECT_EQ(table_.resources[2].handle, kFigureLoadedHandle);
  EXPECT_EQ(table_.resources[2].sourceId, category);
  EXPECT_EQ(table_.resources[3].handle, 0u);  // nothing was started there
  // A second step finds nothing pending: a record emptied since stays so.
  ClearFigureResource(&table_.resources[1]);
  StepFrames();
  EXPECT_EQ(table_.resources[1].handle, 0u);

  // Another id into the loaded entry 2: the release comes first, then the load.
  const int32_t other = 99997;
  LoadFigure(&table_, 2, &other, 0, 0);
  ASSERT_EQ(table_.releaseRequests[2], 1u);
  StepFigureLoaders(&table_);
  EXPECT_EQ(table_.resources[2].handle, kFigureLoadedHandle);  // the old figure, until released
  EXPECT_EQ(table_.plainLoaders[2].pending, 1u);
  ReleaseMatchRecordAttachments(&table_);
  EXPECT_EQ(table_.resources[2].handle, 0u);
  StepFrames();
  EXPECT_EQ(table_.resources[2].handle, kFigureLoadedHandle);
  EXPECT_EQ(table_.resources[2].sourceId, other);
  StepFigureLoaders(nullptr);
}

// A new plain load while the entry's build waits for the model token (held
// by another build): the waiting build is withdrawn and the new id's build
// runs once the token is free; the record ends with the new id only.
TEST_F(FigureTableTest, ANewPlainLoadWithdrawsTheWaitingBuild) {
  const int32_t first = 99999;
  const int32_t second = 99998;
  ASSERT_EQ(TryAcquireModelToken(), 1);  // another build holds it
  LoadFigure(&table_, 1, &first, 0, 0);
  StepFrames(3);
  EXPECT_EQ(table_.plainLoaders[1].slot.state, uint32_t(ModelBuildSlotB::kAwaitToken));
  LoadFigure(&table_, 1, &second, 0, 0);
  EXPECT_EQ(table_.plainLoaders[1].slot.state, uint32_t(ModelBuildSlotB::kIdle));
  EXPECT_EQ(table_.plainLoaders[1].started, 2u);
  ReleaseModelToken();
  StepFrames();
  EXPECT_EQ(table_.resources[1].handle, kFigureLoadedHandle);
  EXPECT_EQ(table_.resources[1].sourceId, second);
  EXPECT_EQ(table_.plainLoaders[1].request.id, uint32_t(second));
  EXPECT_EQ(IsFigureLoadPending(&table_, 1), 0);
}

// A finished load of a created fighter (a category id, drawn through its
// parts) gives its record the created fighters' parts read at boot; a
// finished plain load leaves its record without parts.
TEST_F(FigureTableTest, AFinishedCategoryLoadGivesTheRecordTheCreatedFightersParts) {
  const std::vector<uint8_t> parts = fixtures::WritePack(
      {{1, PackEntryKind::Plain, PartNode("Hips", 1)}, {10000, PackEntryKind::Plain, PartNode("Hips", 1)}});
  LoadFighterParts(parts.data(), uint32_t(parts.size()));
  const int32_t plain = 99999;  // hundreds beyond every id record
  const int32_t category = 345;
  LoadFigure(&table_, 1, &plain, 0, 0);
  LoadFigure(&table_, 2, &category, 0, 0);
  StepFrames();
  EXPECT_EQ(table_.resources[1].nodeCount, 0);
  EXPECT_EQ(table_.resources[1].nodeEntries, nullptr);
  ASSERT_EQ(table_.resources[2].nodeCount, 2);
  EXPECT_EQ(table_.resources[2].nodeEntries[0].nodeTag, 1u);
  EXPECT_EQ(table_.resources[2].nodeEntries[1].nodeTag, 10000u);
  EXPECT_EQ(table_.resources[2].handle, kFigureLoadedHandle);
  // Without the parts file a created fighter's record has no parts.
  ReleaseFighterParts();
  ClearFigureResource(&table_.resources[2]);
  LoadFigure(&table_, 2, &category, 0, 0);
  StepFigureLoaders(&table_);
  EXPECT_EQ(table_.resources[2].nodeCount, 0);
  EXPECT_EQ(table_.resources[2].handle, kFigureLoadedHandle);
}

TEST_F(FigureTableTest, ATableWithoutItsArraysRefusesItsEntries) {
  ReleaseFigureArrays(&table_);
  heaps_.Exhaust();
  SizeFigureResourceTable(&table_, 12);
  heaps_.Refill();
  EXPECT_EQ(table_.resources, nullptr);
  const int32_t id = 5;
  LoadFigure(&table_, 0, &id, 0, 0);
  RequestAllFigureReleases(&table_);
  ReleaseMatchRecordAttachments(&table_);
  EXPECT_EQ(GetRecord96Entry(&table_, 0), nullptr);
  EXPECT_EQ(GetMatchRecordWord(&table_, 0), 0u);
}

}  // namespace
