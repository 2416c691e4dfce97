// Draw-node holders and the sourced draw object: the holder ends exactly
// the operations that were started (in their order) and deletes only a node
// it made; the draw object rebuilds its source with a scratch block, links
// its two outputs into the node and copies its elements; the TGA file
// holder loads a pack entry as an image and frees the previous one.
#include "match/motion/stage/sourced_draw_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/motion/render_node_ref.h"
#include "match/state/draw_source.h"
#include "match/state/state_data.h"
#include "render/resources/tga_image.h"
#include "render/scene/render_node_b.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/tga_writer.h"

namespace {

// Shared by the noting nodes of each test. The fixture's constructor empties it, and tests empty
// it again just before the step they check, so an expected list holds that step's calls alone.
std::vector<std::string> gCalls;

// A node that notes the operations the holder and the draw object call.
class NotingNode : public RenderNodeB {
 public:
  // The overrides log first and then call RenderNodeB, so the node's real state (configuredA,
  // paramTable, its records) changes as well and can be checked beside the log.
  void Configure(uint32_t a, uint32_t b) override {
    gCalls.push_back("configure");
    RenderNodeB::Configure(a, b);
  }
  void Prepare(int32_t count) override {
    gCalls.push_back("prepare " + std::to_string(count));
    RenderNodeB::Prepare(count);
  }
  void Attach(uint32_t second, uint32_t first) override {
    gCalls.push_back("attach " + std::to_string(second) + " " + std::to_string(first));
    RenderNodeB::Attach(second, first);
  }
  // The table pointer is not logged; the test compares it through paramTable instead.
  void SetParamTable(const uint32_t* table, int32_t count) override {
    gCalls.push_back("table " + std::to_string(count));
    RenderNodeB::SetParamTable(table, count);
  }
  void ReleaseData() override {
    gCalls.push_back("release");
    RenderNodeB::ReleaseData();
  }
};

class NodeHolderTest : public ::testing::Test {
 protected:
  NodeHolderTest() { gCalls.clear(); }
  engine_test::ArenaHeaps heaps_{size_t(16) << 20, 4, 2048};
};

TEST_F(NodeHolderTest, ReleaseEndsWhatWasStartedInItsOrder) {
  // The flags say what was started, ends what the release must call. Read across the rows,
  // pendingC gives "table 0", prepare gives "prepare 0", pendingB gives "attach 0 0" and activate
  // gives "release", in that order.
  struct Case {
    bool activate, prepare, pendingB, pendingC;
    std::vector<std::string> ends;
  };
  const Case cases[] = {
      {true, true, true, true, {"table 0", "prepare 0", "attach 0 0", "release"}},
      {true, false, false, false, {"release"}},
      {false, true, true, false, {"prepare 0", "attach 0 0"}},
      {false, false, false, true, {"table 0"}},
      {false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    NotingNode node;
    NodeHolder holder;
    InitNodeHolder(&holder, &node);
    EXPECT_EQ(holder.ownsNode, 0u);
    if (c.activate) ActivateNodeHolder(&holder, 1000, 2000);
    if (c.prepare) PrepareNodeElements(&holder, 3);
    // Set by hand, without any call on the node, so the release has to go by the holder's flags
    // and not by what the node received.
    holder.pendingB = c.pendingB ? 1 : 0;
    holder.pendingC = c.pendingC ? 1 : 0;
    // Drops the "configure" and "prepare 3" of the start, which are no part of the release.
    gCalls.clear();
    ReleaseNodeHolder(&holder);
    EXPECT_EQ(gCalls, c.ends);
    // A given node is never deleted and a second release ends nothing.
    EXPECT_EQ(holder.node, &node);
    gCalls.clear();
    ReleaseNodeHolder(&holder);
    EXPECT_TRUE(gCalls.empty());
    // The OR is 0 only when each of the four flags is 0, which is why the second release had
    // nothing left to end.
    EXPECT_EQ(holder.activated | holder.elementsPrepared | holder.pendingB | holder.pendingC, 0u);
  }
}

TEST_F(NodeHolderTest, AnOwnedNodeIsDeletedAndAMissingOneOnlySetsTheFlags) {
  NodeHolder holder;
  InitNodeHolder(&holder, nullptr);
  // Given no node, the holder makes its own and marks it as owned.
  ASSERT_NE(holder.node, nullptr);
  EXPECT_EQ(holder.ownsNode, 1u);
  ActivateNodeHolder(&holder, 5, 6);
  EXPECT_EQ(holder.node->configuredA, 5u);
  EXPECT_EQ(holder.activated, 1u);
  ReleaseNodeHolder(&holder);
  EXPECT_EQ(holder.node, nullptr);
  EXPECT_EQ(holder.ownsNode, 1u);  // left as it was
  // No node (as after a failed allocation): the flags only.
  NodeHolder none;
  // InitNodeHolder is left out on purpose, since with a null node it would make one. The ownership
  // flag is set by hand, so the release meets an owner with nothing to delete.
  none.ownsNode = 1;
  ActivateNodeHolder(&none, 1, 2);
  PrepareNodeElements(&none, 4);
  EXPECT_EQ(none.activated, 1u);
  EXPECT_EQ(none.elementsPrepared, 1u);
  ReleaseNodeHolder(&none);
  EXPECT_EQ(none.node, nullptr);
}

// A source with fixed outputs and two 180-byte elements.
int gSourcesAlive = 0;
// Kept for a null check; nothing here reads through it.
uint8_t* gLastScratch = nullptr;
struct FakeSource : DrawSource {
  explicit FakeSource(int32_t ready) : ready(ready) {
    ++gSourcesAlive;
    // The bytes wrap at 256 (byte 36 is 252, byte 37 is 3) and repeat after 256 bytes. The second
    // element starts at byte 180 with 236 where the first starts with 0, so swapped or shifted
    // copies fail the comparison.
    for (size_t i = 0; i < sizeof elements; ++i) elements[i] = uint8_t(i * 7);
  }
  ~FakeSource() override { --gSourcesAlive; }
  // The outputs differ from one another, so a logged value tells its origin: 11 and 22 come back
  // in "attach 22 11", 3 in "table 3" and 2 as the record count.
  uint32_t SourceOpA() override { return 11; }
  int32_t SourceOpB() override { return 3; }
  int32_t SourceOpC() override { return 2; }
  int32_t SourceOpD() override { return ready; }
  uint32_t SourceOpE(int32_t) override { return 22; }
  const uint32_t* SourceOpF(int32_t) override { return table; }
  const uint8_t* SourceOpG(int32_t) override { return elements; }
  // Taken from gReady at creation; changing gReady later affects only sources made after that.
  int32_t ready;
  // Handed out by address, so a node that keeps the pointer depends on this source staying alive.
  uint32_t table[3] = {1, 2, 3};
  uint8_t elements[2 * kDrawSourceElementBytes];
};
int32_t gReady = 1;
// Key 0 stands for a source that cannot be made. Other keys give a heap object, which the draw
// object deletes itself.
DrawSource* MakeFake(void*, uint32_t, uint32_t key, uint8_t* scratch, uint32_t) {
  gLastScratch = scratch;
  return key == 0 ? nullptr : NewHeapObject<FakeSource>(gReady);
}

class SourcedDrawObjectTest : public NodeHolderTest {
 protected:
  SourcedDrawObjectTest() { gDrawSourceFactory = &MakeFake; }
  ~SourcedDrawObjectTest() override {
    // The factory and gReady are globals, so both go back to their starting values for the next
    // test.
    gDrawSourceFactory = nullptr;
    gReady = 1;
  }
};

TEST_F(SourcedDrawObjectTest, ConstructionActivatesAndRebuildReplacesTheSource) {
  NotingNode node;
  SourcedDrawObject* object =
      ConstructSourcedDrawObject(AllocHeapBlock(sizeof(SourcedDrawObject), kAllocObject), 9, 77, 5, &node);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(gCalls, std::vector<std::string>{"configure"});
  EXPECT_EQ(object->NodeRef.activated, 1u);
  EXPECT_EQ(object->WorkSize, state_data::kNodeWorkSize);
  EXPECT_EQ(object->UseAlternate, 9u);
  EXPECT_EQ(object->sourceKey, 77u);
  EXPECT_EQ(object->sourceArg, 5u);
  EXPECT_EQ(object->source, nullptr);
  // The rebuild must leave the thread's current heap as it found it.
  const uint32_t heap = GetThreadHeap();
  object->RebuildSource(1, 2);
  EXPECT_EQ(GetThreadHeap(), heap);
  EXPECT_NE(gLastScratch, nullptr);
  EXPECT_NE(object->source, nullptr);
  EXPECT_EQ(gSourcesAlive, 1);
  object->RebuildSource(1, 2);
  EXPECT_EQ(gSourcesAlive, 1);  // the old one went first
  gCalls.clear();
  object->LinkSourceToNodeA();
  object->LinkSourceToNodeB();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"attach 22 11", "table 3"}));
  // The same address, not equal contents: the node refers to the source's own table.
  EXPECT_EQ(node.paramTable, static_cast<FakeSource*>(object->source)->table);
  object->CopySourceElements();
  ASSERT_EQ(node.RecordCount(), 2);
  // One comparison over 2 * 180 = 360 bytes, so the two records must also lie next to each other
  // in the node.
  EXPECT_EQ(std::memcmp(node.RecordArray(0), static_cast<FakeSource*>(object->source)->elements,
                        2 * kDrawSourceElementBytes),
            0);
  // Deletion deletes the source, then releases the holder.
  gCalls.clear();
  DeleteSourcedDrawObject(object, 1);
  EXPECT_EQ(gSourcesAlive, 0);
  // The copy left prepared elements and the construction an active node, so these two are ended.
  // The two links left nothing pending, hence no "table 0" or "attach 0 0".
  EXPECT_EQ(gCalls, (std::vector<std::string>{"prepare 0", "release"}));
}

TEST_F(SourcedDrawObjectTest, WithoutAReadySourceNothingIsLinkedOrCopied) {
  NotingNode node;
  SourcedDrawObject object(0, 0, 0, &node);  // key 0: the factory makes none
  object.RebuildSource(0, 0);
  EXPECT_EQ(object.source, nullptr);
  gCalls.clear();
  object.LinkSourceToNodeA();
  object.LinkSourceToNodeB();
  object.CopySourceElements();
  // Without a source the links stay silent, but the copy still prepares zero elements and sets its
  // flag.
  EXPECT_EQ(gCalls, std::vector<std::string>{"prepare 0"});
  EXPECT_EQ(object.NodeRef.elementsPrepared, 1u);
  gReady = 0;
  // A key other than 0 makes the factory deliver a source, this time one that reports itself as
  // not ready.
  object.sourceKey = 4;
  object.RebuildSource(0, 0);
  ASSERT_NE(object.source, nullptr);
  gCalls.clear();
  object.CopySourceElements();
  EXPECT_EQ(gCalls, std::vector<std::string>{"prepare 0"});
  EXPECT_EQ(node.RecordCount(), 0);
}

TEST_F(NodeHolderTest, TheTgaHolderLoadsAnEntryAndFreesThePreviousOne) {
  fixtures::TgaSpec first;
  first.width = 2;
  first.height = 1;
  first.imageType = 2;
  first.depth = 32;
  first.descriptor = 0x20;
  // Two pixels of 32 bits take 2 * 1 * 4 = 8 bytes; the second image's single pixel takes 4.
  first.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  fixtures::TgaSpec second = first;
  second.width = 1;
  second.pixels = {9, 9, 9, 9};
  const std::vector<uint8_t> pack =
      fixtures::WritePack({{0, fixtures::PackEntryKind::Zlib, fixtures::WriteTga(first)},
                           {1, fixtures::PackEntryKind::Plain, fixtures::WriteTga(second)},
                           {2, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  PachHandle handle{};
  PachOpen(&handle, pack.data(), uint32_t(pack.size()), 0);
  TgaFileHolder holder;
  LoadTgaFileHolder(&holder, &handle, 0);
  ASSERT_NE(holder.image, nullptr);
  ASSERT_NE(holder.fileBuffer, nullptr);
  // Entry 0 is stored compressed, so this is the size of the unpacked file.
  EXPECT_EQ(holder.fileSize, fixtures::WriteTga(first).size());
  EXPECT_EQ(holder.image->header.width, 2u);
  EXPECT_EQ(holder.image->flipOnAttach, 1u);
  EXPECT_EQ(holder.image->swapPalette, 1u);
  LoadTgaFileHolder(&holder, &handle, 1);
  EXPECT_EQ(holder.image->header.width, 1u);
  EXPECT_EQ(GetTgaPixels(holder.image)[0], 9u);
  // An entry that is no image keeps its bytes with an empty image.
  LoadTgaFileHolder(&holder, &handle, 2);
  EXPECT_EQ(holder.fileSize, 3u);
  ASSERT_NE(holder.image, nullptr);
  EXPECT_EQ(GetTgaPixels(holder.image), nullptr);
  ReleaseHeldBlocks(&holder);
  EXPECT_EQ(holder.image, nullptr);
  EXPECT_EQ(holder.fileBuffer, nullptr);
  // An empty holder is therefore known by its null pointers, not by its size.
  EXPECT_EQ(holder.fileSize, 3u);  // left as it was
  PachRelease(&handle);
  // A sized array: the data freed, the three words cleared.
  SizedArray array{AllocHeapBlock(64, kAllocArray), 4, 5};
  ReleaseSizedArray(&array);
  EXPECT_EQ(array.data, nullptr);
  EXPECT_EQ(array.wordA, 0u);
  EXPECT_EQ(array.wordB, 0u);
  // A second release meets null data and must accept it.
  ReleaseSizedArray(&array);
}

}  // namespace
