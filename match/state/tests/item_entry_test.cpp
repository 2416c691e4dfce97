/*
 * Takes item entries through requesting, loading, moving and releasing their assets.
 * SetItemEntryPhase picks a pack number from the item record and puts the pack's name on the
 * module's loader; DeliverPack then hands over bytes made by the fixture writers, and the tests
 * inspect the part records or components the delivery filled. A request therefore has to come
 * before each delivery. The entry works on the caller's item record in place, so a change to that
 * record between the two steps affects the outcome. Flags for requested and loaded phases are kept
 * apart from the buffers and are checked separately.
 */
#include "match/state/item_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/files/pach.h"
#include "match/state/actor_model_params.h"
#include "match/state/state_data.h"
#include "match/state/state_module_base.h"
#include "match/state/tests/state_test_support.h"
#include "render/appearance/appearance_data.h"
#include "render/appearance/appearance_snapshot.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/node_value_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/palette_image_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

using state_test::DeliverPack;
using state_test::MakeItem;

// Makes a repeatable pattern that wraps modulo 256: with seed 7, byte 83 is 7 + 249 = 256, stored
// as 0.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + 3 * i);
  return v;
}

// The member holds exactly these records, in this order, in host values.
void ExpectMemberRecords(const NodeValueArray& member, const std::vector<fixtures::NodeValueSpec>& expected) {
  // A failed ASSERT leaves this helper but not the test that called it; here it keeps the loop
  // from reading a null or short array. The floats are compared exactly because they should pass
  // through the pack with no arithmetic done on them.
  ASSERT_EQ(member.count, int32_t(expected.size()));
  ASSERT_NE(member.valueEntries, nullptr);
  for (size_t i = 0; i < expected.size(); ++i) {
    const NodeValueEntry& e = member.valueEntries[i];
    EXPECT_EQ(e.group, expected[i].group) << i;
    EXPECT_EQ(e.node, expected[i].node) << i;
    EXPECT_EQ(e.valueA, expected[i].a) << i;
    EXPECT_EQ(e.valueB, expected[i].b) << i;
    EXPECT_EQ(e.valueC, expected[i].c) << i;
  }
}

// Gives each test a module with a pack loader and one entry for an item of category 3, id 301 and
// phase 0 pack 31.
class ItemEntryTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    // The base world has to stand before anything is allocated from its heaps, and it goes down
    // last for the same reason.
    StateWorld::SetUp();
    module_ = NewHeapObject<StateModuleBase>(kSceneModuleGroup, int32_t(LastHeapIndex()), -1,
                                             int32_t(LastHeapIndex()), nullptr, nullptr);
    ASSERT_NE(module_, nullptr);
    CreateModuleObjects(module_);
    ASSERT_NE(module_->PackLoader, nullptr);
    item_ = MakeItem(3, 301, 31, 0xFFFF, 0xFFFF);
    // The last argument 1 asks for the catalogue copies as well; with 0 the entry is built without
    // them.
    entry_ = NewItemEntry(0, module_, item_.data(), 1);
    ASSERT_NE(entry_, nullptr);
  }
  void TearDown() override {
    // The entry goes before the module whose loader and heap it uses. The check is needed because
    // googletest still runs TearDown after a failed ASSERT in SetUp, when no entry may exist yet.
    if (entry_) DeleteItemEntry(entry_, 1);
    DeleteStateModuleBase(module_, 1);
    StateWorld::TearDown();
  }
  const char* LoaderName() const { return module_->PackLoader->name.text; }

  StateModuleBase* module_ = nullptr;
  // The entry's descriptor points at these bytes. Setting a field here changes what the next
  // request sees, and calls that replace the entry's item write into it.
  ItemRecord item_;
  ItemEntry* entry_ = nullptr;
};

TEST_F(ItemEntryTest, ANewEntryHoldsNothing) {
  EXPECT_EQ(entry_->Phase, kNoPhase);
  for (int32_t p = 0; p < kItemEntryPhases; ++p) {
    EXPECT_EQ(IsPhaseRequested(entry_, p), 0u);
    EXPECT_EQ(IsPhaseLoaded(entry_, p), 0u);
  }
  EXPECT_EQ(entry_->LinkIndex, -1);
  EXPECT_EQ(HasPackedData(entry_), 0);
  EXPECT_NE(entry_->CatalogueItemCopy, nullptr);
  ItemEntry* plain = NewItemEntry(1, module_, item_.data(), 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->CatalogueItemCopy, nullptr);
  DeleteItemEntry(plain, 1);  // frees no copies
  // Indexes just outside the tables are answered, not followed: phase 6 reads as not loaded, and
  // part 8 and components 7 and -1 give null.
  EXPECT_EQ(IsPhaseLoaded(entry_, 6), 0u);
  EXPECT_EQ(GetPartRecord(entry_, 8), nullptr);
  EXPECT_EQ(GetVariantRecord(entry_, 7), nullptr);
  EXPECT_EQ(GetVariantRecord(entry_, -1), nullptr);
  // The entry is an appearance record: its item record is the descriptor,
  // its variant records the components.
  EXPECT_EQ(static_cast<const void*>(entry_->descriptor), item_.data());
  // The same bytes read through the appearance descriptor: its mode is the item's category and its
  // first field the item id.
  EXPECT_EQ(entry_->descriptor->Mode(), 3);
  EXPECT_EQ(entry_->descriptor->FirstField(), 301);
  EXPECT_EQ(GetVariantRecord(entry_, 6), GetComponentEntry(entry_, 6));
  EXPECT_EQ(GetComponentEntry(entry_, 6), &entry_->components[6]);
}

TEST_F(ItemEntryTest, RequestsNameTheirPackAndAnswerWhetherOneWasStarted) {
  char expected[16];
  // Phase 0: pack 31 of category 3.
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  EXPECT_EQ(entry_->Phase, 0u);
  EXPECT_EQ(IsPhaseRequested(entry_, 0), 1u);
  FormatItemPackName(expected, sizeof expected, state_data::kPackNameFormatA, 3, 31);
  EXPECT_STREQ(LoaderName(), expected);
  EXPECT_LT(std::strlen(expected), state_data::kPackNameSize);
  // Phase 1: alternative 0 is none, alternative 1 is taken.
  item_.SetU16(ItemRecordLayout::kPhase1Pack + 2, 77);
  ASSERT_EQ(SetItemEntryPhase(entry_, 1, 0), 1u);
  FormatItemPackName(expected, sizeof expected, state_data::kPackNameFormatB, 3, 77);
  EXPECT_STREQ(LoaderName(), expected);
  // Phase 4 with variant 2: sub-item 2's id.
  item_.SetU16(ItemRecordLayout::kSubIds + 4, 555);
  ASSERT_EQ(SetItemEntryPhase(entry_, 4, 2), 1u);
  EXPECT_EQ(entry_->Phase, 4u);
  EXPECT_EQ(entry_->Variant, 2u);
  FormatItemPackName(expected, sizeof expected, state_data::kPackNameFormatC, 3, 555);
  EXPECT_STREQ(LoaderName(), expected);
  // Nothing to load: no pack number, no item, or a phase outside 0..5.
  EXPECT_EQ(SetItemEntryPhase(entry_, 3, 1), 0u);
  EXPECT_EQ(IsPhaseRequested(entry_, 3), 0u);
  item_.SetU16(ItemRecordLayout::kPhase0Pack, 0xFFFF);
  EXPECT_EQ(SetItemEntryPhase(entry_, 0, 0), 0u);
  // Phase 0 was requested successfully earlier in this test, so a refused request must also take
  // back the old flag, not merely avoid setting it.
  EXPECT_EQ(IsPhaseRequested(entry_, 0), 0u);
  item_.SetU16(ItemRecordLayout::kPhase0Pack, 31);
  // Pack number 31 is back in place, so the refusal that follows comes from category 0, which
  // means the record holds no item.
  item_.SetU8(ItemRecordLayout::kCategory, 0);
  EXPECT_EQ(SetItemEntryPhase(entry_, 0, 0), 0u);
  EXPECT_EQ(SetItemEntryPhase(entry_, 6, 0), 0u);
  EXPECT_EQ(SetItemEntryPhase(entry_, -1, 0), 0u);
}

TEST_F(ItemEntryTest, PhaseZeroLoadsPartsOnTheModuleHeap) {
  fixtures::ItemPartSpec part1;
  part1.k = 1;
  part1.model = state_test::ModelWithMaterial(4);
  part1.unpacked = Bytes(500, 7);
  part1.member =
      fixtures::WriteNodeValues({{5, 12, 1.0f, 2.0f, 3.0f}, {2, 40, 4.0f, 5.0f, 6.0f}});  // 40 bytes
  fixtures::ItemPartSpec part3;  // no 2003: 2303 and 2403 are not looked at
  // Part 3 carries unpacked data and a member but no model. The model entry decides whether a part
  // is loaded, so its whole part record must stay empty.
  part3.k = 3;
  part3.unpacked = Bytes(20, 9);
  part3.member = fixtures::WriteNodeValues({{0, 1, 7.0f, 8.0f, 9.0f}});
  const std::vector<uint8_t> pack = fixtures::WriteItemPartPack({part1, part3});
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  // The delivery has to allocate on the module's heap whatever heap the delivering thread has
  // selected, then restore that selection. Heap 2 is chosen to make both visible.
  SetThreadHeap(2);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, pack));
  EXPECT_EQ(GetThreadHeap(), 2u);  // the delivering thread's heap is given back
  SetThreadHeap(0);
  EXPECT_EQ(IsPhaseLoaded(entry_, 0), 1u);
  // The loader must be free again after a delivery, as every phase of the entry goes through this
  // one loader.
  EXPECT_FALSE(IsNotifyingHandleBusy(module_->PackLoader));
  const PartRecord& p1 = entry_->PartRecords[1];
  const std::vector<uint8_t> packed = fixtures::WritePackedModelData(*part1.model);
  // The size is asserted before the comparison so that memcmp cannot read past a shorter block.
  // The model data is held in its packed form, byte for byte.
  ASSERT_EQ(p1.PackedSize, packed.size());
  EXPECT_EQ(std::memcmp(p1.PackedData, packed.data(), packed.size()), 0);
  EXPECT_EQ(HeapIndexOfBlock(p1.PackedData), uint32_t(module_->ModuleHeap));
  ASSERT_NE(p1.UnpackedData, nullptr);
  EXPECT_EQ(std::memcmp(p1.UnpackedData, part1.unpacked->data(), 500), 0);
  // The member's records, sorted by group, on the module heap too.
  ExpectMemberRecords(p1.Member, {{2, 40, 4.0f, 5.0f, 6.0f}, {5, 12, 1.0f, 2.0f, 3.0f}});
  EXPECT_EQ(HeapIndexOfBlock(p1.Member.valueEntries), uint32_t(module_->ModuleHeap));
  EXPECT_EQ(entry_->PartRecords[3].PackedData, nullptr);
  EXPECT_EQ(entry_->PartRecords[3].UnpackedData, nullptr);
  EXPECT_EQ(entry_->PartRecords[3].Member.valueEntries, nullptr);
  EXPECT_EQ(entry_->PartRecords[3].Member.count, 0);
  EXPECT_EQ(HasPackedData(entry_), 1);
  // A second request of phase 0 releases what the phase held first.
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  // The old buffers go at the moment of the request, not when the new pack arrives. Between the
  // two, the part is empty, and pointers taken from it earlier are dead.
  EXPECT_EQ(entry_->PartRecords[1].PackedData, nullptr);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, pack));
  EXPECT_NE(entry_->PartRecords[1].PackedData, nullptr);
}

TEST_F(ItemEntryTest, AMemberEntryOfBadRecordsLeavesTheMemberEmptyAndThePartLoaded) {
  struct Case {
    const char* what;
    std::vector<uint8_t> member;
  };
  std::vector<uint8_t> longer = fixtures::WriteNodeValues({{0, 1, 0, 0, 0}});
  // One record of 20 bytes plus 10 more makes 30, one and a half records. The leading whole record
  // is valid, yet it must not be kept.
  longer.resize(longer.size() + 10, 0x5A);
  // Groups run from 0 to 11 and nodes from 0 to 192. In the third case the first record is good
  // and the second has group 12: one bad record empties the whole member instead of being skipped.
  const Case cases[] = {
      {"not whole records", Bytes(30, 4)},
      {"a part of a record over", longer},
      {"group past 11", fixtures::WriteNodeValues({{0, 1, 0, 0, 0}, {12, 1, 0, 0, 0}})},
      {"node past 192", fixtures::WriteNodeValues({{0, 193, 0, 0, 0}})},
      {"negative group", fixtures::WriteNodeValues({{-1, 0, 0, 0, 0}})},
  };
  for (const Case& c : cases) {
    fixtures::ItemPartSpec part;
    part.k = 5;
    part.model = state_test::ModelWithMaterial(2);
    part.unpacked = Bytes(24, 3);
    part.member = c.member;
    // The same entry serves each case; the new request releases what the previous case loaded, so
    // the checks below see this case's results alone.
    ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u) << c.what;
    ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemPartPack({part}))) << c.what;
    const PartRecord& p = entry_->PartRecords[5];
    // Rejecting the member must not cost the part its other data or the phase its loaded flag.
    EXPECT_EQ(IsPhaseLoaded(entry_, 0), 1u) << c.what;
    EXPECT_NE(p.PackedData, nullptr) << c.what;
    EXPECT_NE(p.UnpackedData, nullptr) << c.what;
    EXPECT_EQ(p.Member.count, 0) << c.what;
    EXPECT_EQ(p.Member.valueEntries, nullptr) << c.what;
  }
}

TEST_F(ItemEntryTest, PhaseOneNeedsKey1000ForARecordAndGivesItItsWords) {
  item_.SetU16(ItemRecordLayout::kPhase1Pack, 40);
  fixtures::ItemBaseAssetSpec rec2;
  rec2.k = 2;
  rec2.holders[0] = Bytes(16, 1);  // no image: held without an image the skin reads
  const std::vector<uint32_t> palette(256, 0xFF102030u);
  // 6 by 4 pixels need 24 index bytes, all set to palette index 7.
  rec2.holders[2] = fixtures::WriteColourMappedImage(6, 4, std::vector<uint8_t>(24, 7), palette);
  fixtures::ItemBaseAssetSpec rec4;  // 1104 without 1004: nothing
  rec4.k = 4;
  rec4.holders[1] = Bytes(8, 3);
  ASSERT_EQ(SetItemEntryPhase(entry_, 1, 0), 1u);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemBaseAssetPack({rec2, rec4})));
  const SkinComponentEntry& v2 = entry_->components[2];
  ASSERT_NE(v2.baseImage, nullptr);
  // The holder keeps the entry's size even when its bytes are no image, so a non-null holder does
  // not mean there is something to draw; GetHeldImage is the call that tells.
  EXPECT_EQ(v2.baseImage->fileSize, 16u);
  EXPECT_EQ(GetHeldImage(v2.baseImage), nullptr);
  EXPECT_EQ(v2.detailImage, nullptr);
  ASSERT_NE(v2.thirdImage, nullptr);
  EXPECT_EQ(v2.thirdImage->fileSize, uint32_t(rec2.holders[2]->size()));
  // The image is the TGA image over the entry's bytes.
  TgaImage* third = GetHeldImage(v2.thirdImage);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->header.width, 6u);
  // Index 23 is the last of the 24 pixels, so reading 7 there shows that the image data is reached
  // at the right offset and to its end. The palette colour 0xFF102030 has 0x10 as its second byte
  // when alpha comes first.
  EXPECT_EQ(LockTgaPixels(third)[23], 7);
  EXPECT_EQ(LockTgaPalette(third)[1], 0x10);  // alpha, red, green, blue
  // For a holder with an image the two counts give its width and height, 6 and 4. A holder without
  // an image, or no holder at all, gives 0.
  EXPECT_EQ(HeldObjectCountA(v2.thirdImage), 6u);
  EXPECT_EQ(HeldObjectCountB(v2.thirdImage), 4u);
  EXPECT_EQ(HeldObjectCountA(v2.baseImage), 0u);
  EXPECT_EQ(HeldObjectCountB(nullptr), 0u);
  // The words are colour preset 2: size, position, texture index, spare.
  const uint16_t words[8] = {v2.width,        v2.height,       v2.x,           v2.y, v2.textureIndex,
                             v2.halfwords[0], v2.halfwords[1], v2.halfwords[2]};
  // The component's own index picks the preset, and the eight words are copied in the order
  // gathered above.
  for (int w = 0; w < 8; ++w) EXPECT_EQ(words[w], kSkinColourPresets[2][size_t(w)]);
  const SkinComponentEntry& v4 = entry_->components[4];
  EXPECT_EQ(v4.detailImage, nullptr);
  // Without the base entry the component is skipped entirely: neither its second image nor its
  // preset words are written, so the width stays 0.
  EXPECT_EQ(v4.width, 0);
}

TEST_F(ItemEntryTest, VariantPhaseFillsItsHolderAndTheVariantReturnsToZero) {
  item_.SetU16(ItemRecordLayout::kSubIds + 4, 555);
  ASSERT_EQ(SetItemEntryPhase(entry_, 4, 2), 1u);
  ASSERT_TRUE(DeliverPack(module_->PackLoader,
                          fixtures::WriteItemVariantPack({{0, Bytes(12, 1)}, {6, Bytes(12, 6)}})));
  EXPECT_NE(entry_->components[0].layerImages[2], nullptr);
  EXPECT_NE(entry_->components[6].layerImages[2], nullptr);
  EXPECT_EQ(entry_->components[0].layerImages[0], nullptr);
  // The delivery uses the variant to choose the layer and then sets it back to 0, so code running
  // afterwards cannot learn from this field which variant was loaded.
  EXPECT_EQ(entry_->Variant, 0u);
  EXPECT_EQ(IsPhaseLoaded(entry_, 4), 1u);
  ReleaseVariantAssets(entry_);
  EXPECT_EQ(entry_->components[0].layerImages[2], nullptr);
}

TEST_F(ItemEntryTest, AnUnreadablePackLoadsNothingAndStillCounts) {
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, {}));
  // Loaded means that the delivery is finished, not that data arrived. An empty pack sets the flag
  // too, so a caller that needs model data has to ask HasPackedData as well.
  EXPECT_EQ(IsPhaseLoaded(entry_, 0), 1u);
  EXPECT_EQ(HasPackedData(entry_), 0);
  // Bytes that are no pack load nothing either.
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, Bytes(64, 0x50)));
  EXPECT_EQ(IsPhaseLoaded(entry_, 0), 1u);
  EXPECT_EQ(HasPackedData(entry_), 0);
}

TEST_F(ItemEntryTest, ADeliveryForAnItemChangedSinceItsRequestIsDropped) {
  fixtures::ItemPartSpec part;
  part.k = 0;
  part.model = state_test::ModelWithMaterial(1);
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  ItemRecord other = MakeItem(5, 501, 51);
  // Replacing the item between request and delivery overwrites item_ itself, as the id 501 at the
  // end shows. The arriving pack belongs to item 301 and must not fill the entry that now stands
  // for 501.
  SetItemEntryRecord(entry_, other.data());
  // The loader still accepts the delivery and reports success; it is the entry that discards the
  // contents, leaving phase 0 not loaded.
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemPartPack({part})));
  EXPECT_EQ(IsPhaseLoaded(entry_, 0), 0u);
  EXPECT_EQ(HasPackedData(entry_), 0);
  EXPECT_EQ(item_.U16(ItemRecordLayout::kItemId), 501);
}

// Moving an entry takes two calls in this order: the assignment hands the buffers to the
// destination, and the reset makes the source forget them. Afterwards one entry owns each block,
// so deleting both entries frees nothing twice.
TEST_F(ItemEntryTest, AssignmentMovesTheBuffersAndTheSourceGivesThemUp) {
  fixtures::ItemPartSpec part;
  part.k = 2;
  part.model = state_test::ModelWithMaterial(1);
  const std::vector<fixtures::NodeValueSpec> records = {{1, 7, 0.5f, 1.5f, 2.5f}, {4, 3, -1.0f, 0.25f, 9.0f}};
  part.member = fixtures::WriteNodeValues(records);
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemPartPack({part})));
  entry_->LinkIndex = 4020000;
  ItemRecord destItem = MakeItem(1, 101);
  ItemEntry* dest = NewItemEntry(1, module_, destItem.data(), 1);
  ASSERT_NE(dest, nullptr);
  // Phase and variant get values that differ from the source's 0, which lets the checks below tell
  // a copied field from one left alone: phase becomes 0, variant stays 1.
  dest->Phase = 3;
  dest->Variant = 1;
  const uint8_t* packed = entry_->PartRecords[2].PackedData;
  const NodeValueEntry* member = entry_->PartRecords[2].Member.valueEntries;
  AssignItemEntry(dest, entry_);
  ResetItemEntry(entry_, 0);
  // Equal addresses show that the buffers changed hands without being copied. Reading the records
  // after the source's reset shows that the reset did not free them.
  EXPECT_EQ(dest->PartRecords[2].PackedData, packed);
  EXPECT_EQ(dest->PartRecords[2].Member.valueEntries, member);
  ExpectMemberRecords(dest->PartRecords[2].Member, records);  // still valid
  EXPECT_EQ(entry_->PartRecords[2].PackedData, nullptr);
  EXPECT_EQ(entry_->PartRecords[2].Member.valueEntries, nullptr);
  EXPECT_EQ(entry_->PartRecords[2].Member.count, 0);
  EXPECT_EQ(dest->LinkIndex, 4020000);
  EXPECT_EQ(dest->Phase, 0u);
  EXPECT_EQ(dest->Variant, 1u);  // not copied
  EXPECT_EQ(dest->Index, 1u);
  EXPECT_EQ(IsPhaseLoaded(dest, 0), 1u);
  // The assignment writes the source's item into the destination's own record, so destItem changes
  // from 101 to 301.
  EXPECT_EQ(destItem.U16(ItemRecordLayout::kItemId), 301);
  // The reset keeps the source's phase and variant.
  EXPECT_EQ(entry_->Phase, 0u);
  EXPECT_EQ(entry_->LinkIndex, -1);
  // Deleted by hand because TearDown knows just entry_; this must happen while the module still
  // exists.
  DeleteItemEntry(dest, 1);
}

TEST_F(ItemEntryTest, ReleasingByModeAndKeep) {
  fixtures::ItemPartSpec part;
  part.k = 0;
  part.model = state_test::ModelWithMaterial(1);
  part.unpacked = Bytes(10, 1);
  ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemPartPack({part})));
  // Three calls that release nothing: mode 2, a keep value of 1, and part 9, which is outside the
  // table.
  ReleaseEntrySlot(entry_, 0, 2);
  ReleaseAllPackedData(entry_, 1);
  ReleaseEntrySlot(entry_, 9, 0);
  EXPECT_NE(entry_->PartRecords[0].PackedData, nullptr);
  // The unpacked buffer can be dropped on its own while the packed data stays; the slot release
  // with mode 0 then frees the packed data and zeroes its size.
  ReleaseEntryBuffer(entry_, 0);
  EXPECT_EQ(entry_->PartRecords[0].UnpackedData, nullptr);
  EXPECT_NE(entry_->PartRecords[0].PackedData, nullptr);
  ReleaseEntrySlot(entry_, 0, 0);
  EXPECT_EQ(entry_->PartRecords[0].PackedData, nullptr);
  EXPECT_EQ(entry_->PartRecords[0].PackedSize, 0u);
  ClearAllPhaseFlags(entry_);
  EXPECT_EQ(IsPhaseLoaded(entry_, 0), 0u);
  // Catalogue copies.
  uint8_t item[60];
  for (int i = 0; i < 60; ++i) item[i] = uint8_t(i);
  SetCatalogueItemCopy(entry_, item);
  EXPECT_EQ(GetCatalogueItemCopy(entry_)[59], 59);
  SetCatalogueExtraCopy(entry_, nullptr);  // nothing to copy
}

// The sample data's placeholder fighters: the item entry of each fighter's
// item asks for the pack the disc index holds under that name, and the
// pack loads every part with its packed model data, whose material is the
// category's material of that part.
TEST_F(ItemEntryTest, TheSampleFightersPartPacksLoadIntoTheirItemEntries) {
  for (uint32_t f = 0; f < std::size(sample_data::kSampleFighterPacks); ++f) {
    SCOPED_TRACE(f);
    // Category and pack number are all a phase 0 request needs from the record, so the other
    // fields keep the fixture's values. One entry is reused for each fighter, every request
    // emptying the parts of the one before.
    item_.SetU8(ItemRecordLayout::kCategory, uint8_t(sample_data::kSampleFighterCategory));
    item_.SetU16(ItemRecordLayout::kPhase0Pack, uint16_t(sample_data::kSampleFighterPacks[f]));
    ASSERT_EQ(SetItemEntryPhase(entry_, 0, 0), 1u);
    EXPECT_EQ(std::string(LoaderName()), sample_data::SampleFighterPackName(f));
    ASSERT_TRUE(DeliverPack(module_->PackLoader, sample_data::SampleFighterPartPack(f)));
    EXPECT_EQ(IsPhaseLoaded(entry_, 0), 1u);
    EXPECT_EQ(HasPackedData(entry_), 1);
    for (uint32_t k = 0; k < sample_data::kSampleFighterParts; ++k) {
      const fixtures::ModelDataSpec model = sample_data::SampleFighterPartModel(f, k);
      // Asserted first because the next check reads materials[0].
      ASSERT_EQ(model.materials.size(), 1u);
      EXPECT_EQ(model.materials[0].materialId, LookupMaterialId(sample_data::kSampleFighterCategory, k)) << k;
      const PartRecord& p = entry_->PartRecords[k];
      const std::vector<uint8_t> packed = fixtures::WritePackedModelData(model);
      ASSERT_EQ(p.PackedSize, packed.size()) << k;
      EXPECT_EQ(std::memcmp(p.PackedData, packed.data(), packed.size()), 0) << k;
    }
  }
}

}  // namespace
