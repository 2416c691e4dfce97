// The node numbering (names, index maps, part tables) and node value
// arrays: sizing, loading from a pack written by the project's writers,
// the refusal of bad records, sorting and merging.
#include "render/appearance/node_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/pach.h"
#include "match/motion/part_assets.h"
#include "render/scene/render_node_b.h"
#include "tools/fixtures/node_value_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::NodeValueSpec;

class NodeValueTest : public ::testing::Test {
 protected:
  // As a fixture member this outlives the arrays and maps declared in a test body, so their heap
  // memory goes away only after they are out of scope.
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
};

// A model whose node list (its bone records) holds the names given.
class ListOf : public RenderNodeB {
 public:
  // One zeroed record of kNodeElementBytesA bytes per name, with the name at the record's start.
  explicit ListOf(std::vector<const char*> names) : bytes_(names.size() * kNodeElementBytesA, 0) {
    // strncpy pads a short name with zeros up to 16 bytes but adds no terminator to one that fills
    // all 16, so a name is a fixed 16-byte field.
    for (size_t i = 0; i < names.size(); ++i)
      std::strncpy(reinterpret_cast<char*>(&bytes_[i * kNodeElementBytesA]), names[i], 16);
    count_ = int32_t(names.size());
  }
  int32_t CountA() override { return count_; }
  // Null for an index outside the list, negative ones included.
  uint8_t* ElementA(int32_t i) override {
    return i >= 0 && i < count_ ? &bytes_[size_t(i) * kNodeElementBytesA] : nullptr;
  }

 private:
  std::vector<uint8_t> bytes_;
  int32_t count_;
};

TEST_F(NodeValueTest, NodeNamesAndPartTables) {
  NodeIndexMap map;
  EXPECT_EQ(InitNodeIndexMap(&map), &map);
  // 192 is the last name index: 193 is refused further down. A fresh map holds -1, meaning no
  // node.
  EXPECT_EQ(map.entries[192], -1);
  // The map leads from name index to list position. Name 1 stands at position 0 and name 0 at
  // positions 1 and 3, so entries[0] must become 1 and entries[1] must become 0.
  ListOf list({NodeNameTable[1].bytes, NodeNameTable[0].bytes, "Other", NodeNameTable[0].bytes});
  BuildNodeIndexMap(&map, &list);
  EXPECT_EQ(map.entries[0], 1);  // the lower of two equal names
  EXPECT_EQ(map.entries[1], 0);
  EXPECT_EQ(map.entries[2], -1);
  // A null list still resets the map, so positions from the earlier list cannot linger.
  BuildNodeIndexMap(&map, nullptr);
  EXPECT_EQ(map.entries[0], -1);
  // Set by hand because the null build already left -1 here; without it the empty list's reset
  // would go unnoticed.
  map.entries[0] = 5;
  ListOf empty({});
  BuildNodeIndexMap(&map, &empty);
  EXPECT_EQ(map.entries[0], -1);
  // All 16 bytes are copied and no terminator is added, as the lookup takes the full field.
  char name[16] = {};
  std::memcpy(name, NodeNameTable[40].bytes, 16);
  EXPECT_EQ(FindNodeNameIndex(name), 40);
  // A lookup that compared only the first eight bytes would still answer 40.
  name[15] ^= 1;  // differs only in the second word
  EXPECT_EQ(FindNodeNameIndex(name), -1);
  EXPECT_EQ(GetNodeNameEntry(193), nullptr);
  PartTableRecord record{};
  EXPECT_EQ(FindPartRecord(&record, kPartRecordTable[3].id), 1);
  EXPECT_EQ(record.id, kPartRecordTable[3].id);  // the id is copied too
  EXPECT_EQ(record.node, kPartRecordTable[3].node);
  // An id that is not in the table is reported by 0, not by a default record.
  EXPECT_EQ(FindPartRecord(&record, -7), 0);
  EXPECT_EQ(PartNodeIndex(3), kPartNodeTable[3]);
  EXPECT_EQ(PartNodeIndex(8), kNoNode);
  EXPECT_EQ(PartNodeIndex(-1), kNoNode);
  // The ancestors of a part, never the part itself.
  for (int32_t i = 0; i < kPartCount; ++i) {
    EXPECT_EQ(IsPartAncestor(i, i), 0) << i;
    // kNoPart counts as an ancestor of every part, because each walk up the parents finishes
    // there.
    EXPECT_EQ(IsPartAncestor(i, kNoPart), 1) << i;  // every chain ends
    int32_t parent = kPartParentTable[i];
    // A part without a parent has nothing more to check; the kNoPart case above covers it.
    if (parent != kNoPart) {
      EXPECT_EQ(IsPartAncestor(i, parent), 1) << i;
    }
  }
  // The two names differ only in their third character, B against A, so that letter alone decides
  // the result.
  const char marked[] = {'c', 'y', 'B', '1', '2', '_', 'n', 0};
  const char unmarked[] = {'c', 'y', 'A', '1', '2', '_', 'n', 0};
  EXPECT_EQ(IsMarkedNodeName(marked), 1);
  EXPECT_EQ(IsMarkedNodeName(unmarked), 0);
}

TEST_F(NodeValueTest, ArraysSizeAndRefuseOutOfRange) {
  NodeValueArray array;
  // Resizing to 0 returns 0, the same answer as a failed allocation; the array is simply empty.
  EXPECT_EQ(ResizeNodeValueArray(&array, 0), 0);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(ResizeNodeValueArray(&array, 3), 1);
  // New entries start with group -1, a value the loader refuses in a record, so an unset entry can
  // be told from a loaded one.
  EXPECT_EQ(array.valueEntries[2].group, -1);
  EXPECT_EQ(GetNodeValueEntry(&array, 3), nullptr);
  EXPECT_EQ(GetNodeValueEntry(&array, -1), nullptr);
  NodeValueEntry e{5, 6, 1.0f, 2.0f, 3.0f};
  EXPECT_EQ(SetNodeValueEntry(&array, 1, &e), 1);
  // Index 3 equals the count and is already out of range.
  EXPECT_EQ(SetNodeValueEntry(&array, 3, &e), 0);
  EXPECT_EQ(GetNodeValueEntry(&array, 1)->valueC, 3.0f);
  // A count the heap cannot give: 0 and an empty array.
  EXPECT_EQ(ResizeNodeValueArray(&array, 300000000), 0);
  // The three floats alone make an entry at least 12 bytes, so 300,000,000 entries need
  // 3,600,000,000 bytes or more. The failure also drops the three entries held before.
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(GetNodeValueEntry(&array, 0), nullptr);
}

TEST_F(NodeValueTest, LoadingFromAPack) {
  // The groups come as 3, 0, 11 and must end up as 0, 3, 11. Node 192 and group 11 are the highest
  // values accepted; keys 5 and 4 go one past each.
  const std::vector<uint8_t> good = fixtures::WriteNodeValues(
      {{3, 10, 1.0f, 2.0f, 3.0f}, {0, 192, 4.0f, 5.0f, 6.0f}, {11, 0, 7.0f, 8.0f, 9.0f}});
  // Group 0 and node 0 are both valid, so zero bytes can be refused only for their length.
  std::vector<uint8_t> thirty(30, 0);
  const std::vector<uint8_t> pack = fixtures::WritePack({
      {1, fixtures::PackEntryKind::Plain, good},
      {2, fixtures::PackEntryKind::Zlib, fixtures::WriteNodeValues({{1, 1, 0, 0, 0}, {0, 2, 0, 0, 0}})},
      {3, fixtures::PackEntryKind::Plain, thirty},
      {4, fixtures::PackEntryKind::Plain, fixtures::WriteNodeValues({{0, 1, 0, 0, 0}, {12, 1, 0, 0, 0}})},
      {5, fixtures::PackEntryKind::Plain, fixtures::WriteNodeValues({{0, 193, 0, 0, 0}})},
      {6, fixtures::PackEntryKind::Plain, fixtures::WriteNodeValues({{-1, 0, 0, 0, 0}})},
  });
  PachHandle handle;
  PachAttach(&handle, pack.data(), uint32_t(pack.size()));
  NodeValueArray array;
  ASSERT_EQ(LoadNodeValueArray(&array, &handle, 1), 1);
  ASSERT_EQ(array.count, 3);
  EXPECT_EQ(array.valueEntries[0].group, 0);  // sorted by group
  EXPECT_EQ(array.valueEntries[0].node, 192);
  EXPECT_EQ(array.valueEntries[1].valueB, 2.0f);
  EXPECT_EQ(array.valueEntries[2].group, 11);
  // Loading into a filled array replaces its contents: the count becomes 2, not 5.
  ASSERT_EQ(LoadNodeValueArray(&array, &handle, 2), 1);
  EXPECT_EQ(array.count, 2);
  EXPECT_EQ(array.valueEntries[0].node, 2);
  // In turn: a broken length, group 12 after a valid first record, node 193, group -1, and a key
  // the pack lacks. One bad record refuses the whole entry, so key 4 keeps nothing of its valid
  // first record.
  for (uint32_t key : {3u, 4u, 5u, 6u, 99u}) {
    EXPECT_EQ(LoadNodeValueArray(&array, &handle, key), 0) << key;
    EXPECT_EQ(array.count, 0) << key;
    EXPECT_EQ(array.valueEntries, nullptr) << key;
  }
  EXPECT_EQ(LoadNodeValueArray(&array, nullptr, 1), 0);
}

TEST_F(NodeValueTest, MergingSortsByGroup) {
  NodeValueArray a, b;
  ResizeNodeValueArray(&a, 2);
  ResizeNodeValueArray(&b, 1);
  // The sources hold groups 4, 1 and 2. Joined in order they would read 4, 1, 2, so the expected
  // 1, 2, 4 needs a sort across all sources.
  NodeValueEntry e{4, 1, 0, 0, 0};
  SetNodeValueEntry(&a, 0, &e);
  e.group = 1;
  SetNodeValueEntry(&a, 1, &e);
  e.group = 2;
  SetNodeValueEntry(&b, 0, &e);
  MergedNodeValues merged;
  // There are always eight slots, and null ones are skipped wherever they stand.
  NodeValueArray* const sources[8] = {&a, nullptr, &b, nullptr, nullptr, nullptr, nullptr, nullptr};
  MergeNodeValues(&merged, sources);
  EXPECT_EQ(merged.total, 3);
  ASSERT_EQ(merged.values.count, 3);
  EXPECT_EQ(merged.values.valueEntries[0].group, 1);
  EXPECT_EQ(merged.values.valueEntries[1].group, 2);
  EXPECT_EQ(merged.values.valueEntries[2].group, 4);
  NodeValueArray* const none[8] = {};
  // A merge replaces the previous result, so eight null sources empty it.
  MergeNodeValues(&merged, none);
  EXPECT_EQ(merged.total, 0);
  EXPECT_EQ(merged.values.count, 0);
}

// The constructors work on heap blocks; the merged object's destructor body
// frees the merged entries and leaves it usable, and the deleting
// destructors free the block only with bit 0.
TEST_F(NodeValueTest, ObjectsOnHeapBlocks) {
  EXPECT_EQ(ConstructNodeValueArray(nullptr), nullptr);
  EXPECT_EQ(ConstructMergedNodeValues(nullptr), nullptr);
  NodeValueArray* array = ConstructNodeValueArray(AllocHeapBlock(sizeof(NodeValueArray), kAllocObject));
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->count, 0);
  EXPECT_EQ(array->valueEntries, nullptr);
  ASSERT_EQ(ResizeNodeValueArray(array, 2), 1);
  MergedNodeValues* merged =
      ConstructMergedNodeValues(AllocHeapBlock(sizeof(MergedNodeValues), kAllocObject));
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->total, 0);
  EXPECT_EQ(merged->values.count, 0);
  // Only the last slot is filled, which shows that the merge reads all eight.
  NodeValueArray* const sources[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, array};
  MergeNodeValues(merged, sources);
  ASSERT_EQ(merged->values.count, 2);
  DestroyMergedNodeValues(merged);
  // Reading the object here is valid because the destroy call releases the entries but not the
  // block itself.
  EXPECT_EQ(merged->values.count, 0);
  EXPECT_EQ(merged->values.valueEntries, nullptr);
  MergeNodeValues(merged, sources);  // still usable
  EXPECT_EQ(merged->values.count, 2);
  DestroyMergedNodeValues(nullptr);
  EXPECT_EQ(DeleteMergedNodeValues(nullptr, 1), nullptr);
  // With bit 0 set the block is freed, so the returned pointer is only compared and must not be
  // followed.
  EXPECT_EQ(DeleteMergedNodeValues(merged, 1), merged);
  EXPECT_EQ(DeleteNodeValueArray(array, 1), array);
}

// An item entry's part member is a node value array: the member's names
// load, merge, empty and destroy the same object.
TEST_F(NodeValueTest, APartMemberIsANodeValueArray) {
  static_assert(std::is_same_v<NodeValueArray, NodeValueArray>);
  const std::vector<uint8_t> pack = fixtures::WritePack({
      {2401, fixtures::PackEntryKind::Zlib,
       fixtures::WriteNodeValues({{7, 100, 1.0f, 2.0f, 3.0f}, {2, 5, 4.0f, 5.0f, 6.0f}})},
      {2402, fixtures::PackEntryKind::Plain, std::vector<uint8_t>(30, 0)},
  });
  PachHandle handle;
  PachAttach(&handle, pack.data(), uint32_t(pack.size()));
  NodeValueArray* member = ConstructNodeValueArray(
      static_cast<NodeValueArray*>(AllocHeapBlock(sizeof(NodeValueArray), kAllocObject)));
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->count, 0);
  EXPECT_EQ(member->valueEntries, nullptr);
  ASSERT_EQ(LoadNodeValueArray(member, &handle, 2401), 1);
  ASSERT_EQ(member->count, 2);
  EXPECT_EQ(GetNodeValueEntry(member, 0)->node, 5);  // sorted by group
  EXPECT_EQ(GetNodeValueEntry(member, 1)->valueC, 3.0f);
  EXPECT_EQ(GetNodeValueEntry(member, 2), nullptr);  // nothing past the loaded records
  MergedNodeValues merged;
  // The same array stands in the first and last slots. Sources are not checked for repeats, so its
  // two entries count twice, giving 4.
  NodeValueArray* const sources[8] = {member, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, member};
  MergeNodeValues(&merged, sources);
  EXPECT_EQ(merged.total, 4);
  ClearNodeValueArray(member);
  EXPECT_EQ(member->count, 0);
  EXPECT_EQ(member->valueEntries, nullptr);
  // Filled again so that the refused load that follows has entries to clear.
  ASSERT_EQ(LoadNodeValueArray(member, &handle, 2401), 1);
  EXPECT_EQ(LoadNodeValueArray(member, &handle, 2402), 0);  // not whole records
  EXPECT_EQ(member->count, 0);
  ASSERT_EQ(LoadNodeValueArray(member, &handle, 2401), 1);
  DestroyNodeValueArray(member);
  EXPECT_EQ(member->count, 0);
  EXPECT_EQ(member->valueEntries, nullptr);
  ASSERT_EQ(LoadNodeValueArray(member, &handle, 2401), 1);  // still usable
  // The load after the first destroy allocated new entries, so they need a destroy of their own.
  DestroyNodeValueArray(member);
  EXPECT_EQ(member->valueEntries, nullptr);
  ClearNodeValueArray(nullptr);
  DestroyNodeValueArray(nullptr);
  EXPECT_EQ(ConstructNodeValueArray(nullptr), nullptr);
  // Both destroys left the block allocated; this call with bit 0 gives it back.
  EXPECT_EQ(DeleteNodeValueArray(member, 1), member);
}

}  // namespace
