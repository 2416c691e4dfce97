/*
 * Exercises the loader that expands packed model data kept by a state module's entries and builds
 * render nodes into numbered slots from it. The fixture gives part record 1 of two entries the
 * same packed two-material model and binds slot 1 to the first entry's record. The tests then load
 * the slots alone, run the whole sequence that also passes the built model to the loader's own
 * node, or call the build step directly with input it must refuse.
 */
#include "match/state/node_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "match/state/state_data.h"
#include "match/state/state_module_base.h"
#include "match/state/tests/state_test_support.h"
#include "render/models/model_params.h"
#include "render/scene/render_node_b.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using state_test::MakeItem;

class NodeLoaderTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    items_.assign(kItemRecords11Size, 0);
    // Records beyond the two filled below stay in their initialised state rather than all zero.
    for (size_t k = 0; k < kItemRecordCount; ++k) InitItemRecord(ItemRecordAt(items_.data(), k));
    std::memcpy(ItemRecordAt(items_.data(), 0), MakeItem(1, 101).data(), 100);
    std::memcpy(ItemRecordAt(items_.data(), 1), MakeItem(2, 202).data(), 100);
    source_.sourceId = 5000;
    // This is a raw pointer into the vector, so items_ must not be resized while the module can
    // read it.
    source_.itemArray = items_.data();
    owner_ = NewHeapObject<StateModuleBase>(kSceneModuleGroup, int32_t(LastHeapIndex()), -1,
                                            int32_t(LastHeapIndex()), nullptr, &source_);
    BeginStateLoad(owner_);
    model_ = state_test::ModelWithMaterial(7);
    // The second material, id 8, is why the tests expect two records in a built node.
    model_.materials.push_back(state_test::ModelWithMaterial(8).materials[0]);
    packed_ = fixtures::WritePackedModelData(model_);
    // Both entries get data although the table names only the first one's record, which lets a
    // test see that a load releases the unbound entry's data too.
    for (int32_t e = 0; e < 2; ++e) Give(GetPartRecord(owner_->Entries[e], 1), packed_);
    ClearSlotBindingTable(&table_);
    SetSlotBinding(&table_, 1, GetPartRecord(owner_->Entries[0], 1), nullptr);
  }
  void TearDown() override {
    DeleteStateModuleBase(owner_, 1);
    StateWorld::TearDown();
  }
  // Gives the record its own heap copy, so two records never share a block. The old pointer is
  // overwritten without being freed, so the record must hold no data beforehand.
  static void Give(PartRecord* record, const std::vector<uint8_t>& bytes) {
    record->PackedData = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bytes.size()), kAllocPlain));
    std::memcpy(record->PackedData, bytes.data(), bytes.size());
    record->PackedSize = uint32_t(bytes.size());
  }

  std::vector<uint8_t> items_;
  StateSourceRecord source_;
  StateModuleBase* owner_ = nullptr;
  fixtures::ModelDataSpec model_;
  std::vector<uint8_t> packed_;
  SlotBindingTable table_;
};

TEST_F(NodeLoaderTest, TheLoaderBuildsSlotOneAndTheEntriesLetThePackedDataGo) {
  // A null node makes the loader create and own one; the 0 selects the ordinary load, where 1
  // selects the alternate.
  NodeSlotLoader loader(nullptr, 0);
  ASSERT_NE(loader.NodeRef.node, nullptr);
  EXPECT_EQ(loader.NodeRef.ownsNode, 1u);
  EXPECT_EQ(loader.NodeRef.node->configuredA, state_data::kNodeWorkSize);
  EXPECT_EQ(loader.NodeRef.node->configuredB, state_data::kNodeSecondSize);
  EXPECT_EQ(loader.NodeSlotCount(), kNodeSlots);
  loader.LoadNodeSlots(&table_, owner_);
  RenderNodeB* node = loader.GetNodeSlot(1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->modelData, fixtures::WriteModelData(model_));
  EXPECT_EQ(node->RecordCount(), 2);
  for (int32_t e = 0; e < 2; ++e) EXPECT_EQ(GetPartRecord(owner_->Entries[e], 1)->PackedData, nullptr) << e;
  EXPECT_EQ(loader.GetNodeSlot(-1), nullptr);
  EXPECT_EQ(loader.GetNodeSlot(8), nullptr);
  // Slot 0 is within range but has no binding, unlike -1 and 8, which lie outside the table.
  EXPECT_EQ(loader.GetNodeSlot(0), nullptr);
  // A second load lets the first node go before it builds again; with the
  // packed data gone there is nothing to build.
  loader.LoadNodeSlots(&table_, owner_);
  EXPECT_EQ(loader.GetNodeSlot(1), nullptr);
}

TEST_F(NodeLoaderTest, TheFinishingOperationsHandTheModelToTheLoadersNode) {
  NodeSlotLoader loader(nullptr, 0);
  // With an empty slot 1 the loader's node is left alone.
  loader.CopyModelRecords();
  loader.AttachModelToNode();
  EXPECT_EQ(loader.NodeRef.node->RecordCount(), 0);
  EXPECT_EQ(loader.NodeRef.elementsPrepared, 0u);
  RunNodeLoader(&loader, &table_, owner_);
  RenderNodeB* own = loader.NodeRef.node;
  EXPECT_EQ(own->attachedFirst, model_.firstValue);
  EXPECT_EQ(own->attachedSecond, model_.secondValue);
  EXPECT_EQ(own->paramTable, state_data::kNodeParamTable.data());
  EXPECT_EQ(own->paramCount, 10);
  ASSERT_EQ(own->RecordCount(), 2);
  EXPECT_EQ(loader.NodeRef.elementsPrepared, 1u);
  EXPECT_EQ(std::memcmp(own->RecordArray(0), loader.GetNodeSlot(1)->RecordArray(0),
                        2 * MaterialRecordLayout::kSize),
            0);
  // The second record starts 180 bytes in and carries the id 8 appended in SetUp, stored
  // big-endian.
  EXPECT_EQ(LoadBE32(own->RecordArray(0) + 180 + MaterialRecordLayout::kMaterialId), 8u);
}

TEST_F(NodeLoaderTest, TheAlternateLoaderExpandsButBuildsAndFreesNothing) {
  PartRecord* record = GetPartRecord(owner_->Entries[0], 1);
  // Both fields now name one block, so the alias is cleared at the end, before TearDown deletes
  // the module.
  record->AltPackedData = record->PackedData;
  NodeSlotLoader loader(nullptr, 1);
  RunNodeLoader(&loader, &table_, owner_);
  EXPECT_EQ(loader.GetNodeSlot(1), nullptr);
  EXPECT_NE(record->PackedData, nullptr);
  EXPECT_EQ(loader.NodeRef.node->attachedFirst, 0u);  // no finishing operation
  record->AltPackedData = nullptr;
}

TEST_F(NodeLoaderTest, DataThatDoesNotExpandWithinTheWorkBufferIsRefused) {
  NodeSlotLoader loader(nullptr, 0);
  // The build call is not told this buffer's size; 64 bytes are enough only because every call
  // here is expected to be refused.
  std::vector<uint8_t> work(64);
  // An entry that claims more than the work buffer holds.
  std::vector<uint8_t> big = packed_;
  // The claimed expanded size is a little-endian word at byte 12, set here to one byte over the
  // limit.
  StoreLE32(big.data() + 12, state_data::kNodeWorkSize + 1);
  PartRecord* record = GetPartRecord(owner_->Entries[0], 1);
  std::memcpy(record->PackedData, big.data(), big.size());
  EXPECT_EQ(BuildNodeFromTable(&loader, &table_, 1, work.data(), owner_), nullptr);
  EXPECT_NE(record->PackedData, nullptr);
  // Cut short: malformed.
  record->PackedSize = 20;
  EXPECT_EQ(BuildNodeFromTable(&loader, &table_, 1, work.data(), owner_), nullptr);
  record->PackedSize = 3;
  EXPECT_EQ(BuildNodeFromTable(&loader, &table_, 1, work.data(), owner_), nullptr);
  // No record, no data, a slot outside the table.
  EXPECT_EQ(BuildNodeFromTable(&loader, &table_, 0, work.data(), owner_), nullptr);
  EXPECT_EQ(BuildNodeFromTable(&loader, &table_, 8, work.data(), owner_), nullptr);
  EXPECT_EQ(BuildNodeFromTable(&loader, nullptr, 1, work.data(), owner_), nullptr);
}

TEST_F(NodeLoaderTest, AGivenNodeIsNotTheLoadersToDelete) {
  RenderNodeB* node = AllocRenderNodeB();
  ASSERT_NE(node, nullptr);
  {
    // The inner scope runs the loader's destructor before the node is read again.
    NodeSlotLoader loader(node, 0);
    EXPECT_EQ(loader.NodeRef.ownsNode, 0u);
  }
  EXPECT_EQ(node->configuredA, state_data::kNodeWorkSize);  // still alive
  RenderNodeBDelete(node, 1);
}

}  // namespace
