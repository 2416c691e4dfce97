#include "engine/records/unlock_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/tests/catalogue_test_support.h"

namespace {

constexpr int kSlot = 3;

// A slot catalogue and item table with items 40, 41, 42 in slot 3, and a
// TableA with base entries 7, 8, 9 in group 1.
class UnlockItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    records_test::StartFreshRecordStore();
    catalogue_ =
        std::make_unique<catalogue_test::InstalledCatalogue>(std::vector<fixtures::CatalogueCellSpec>{
            catalogue_test::Cell(0, kSlot, {{40, 0}, {41, 0}, {42, 0}})});

    records_.assign(3, SlotItemRecord{});
    SlotCell* cell = SlotCellAddress(&tables_.itemTable, 0, kSlot);
    cell->count = 3;
    cell->records = records_.data();
    gSlotDataTables = &tables_;

    entries_.assign(4, TableAEntry{});
    const uint16_t ids[4] = {7, 8, 9, 9};
    for (size_t i = 0; i < entries_.size(); ++i) {
      StoreBE16(entries_[i].bytes + 0, ids[i]);
      StoreBE16(entries_[i].bytes + 94, 1);
    }
    entries_[3].bytes[2] = 1;  // a variant of 9, not a base entry
    tableA_ = TableA{uint32_t(entries_.size()), entries_.data()};
    gTableA = &tableA_;
  }
  void TearDown() override {
    catalogue_.reset();
    gSlotDataTables = nullptr;
    gTableA = nullptr;
    DestroyPlayerRecordStore();
  }
  static uint8_t ItemFlags(int slot, int index) {
    return GetRecordStoreStatics()[RecordStaticsLayout::kItemFlags + size_t(slot - 1) * 200 + size_t(index)];
  }
  static uint8_t TableAFlags(int group, int index) {
    return GetRecordStoreStatics()[RecordStaticsLayout::kTableAFlags + size_t(group - 1) * 100 +
                                   size_t(index)];
  }
  static void SetProgress(int kind, int32_t value) {
    size_t entry = RecordStoreBaseLayout::kProgressFirstEntry + size_t(kind);
    StoreBE32(GetRecordStoreBase() + RecordStoreBaseLayout::kIdEntries + entry * 8, uint32_t(value));
  }

  std::unique_ptr<catalogue_test::InstalledCatalogue> catalogue_;
  std::vector<SlotItemRecord> records_;
  SlotDataTables tables_;
  std::vector<TableAEntry> entries_;
  TableA tableA_{};
};

TEST_F(UnlockItemsTest, ItemFlagsLiveAtTheirCatalogueIndex) {
  SetItemFlagBits(kSlot, 41, 1);
  EXPECT_EQ(ItemFlags(kSlot, 1), 1);
  EXPECT_EQ(TestItemFlag(kSlot, 41, 1), 1);
  EXPECT_EQ(TestItemFlag(kSlot, 41, 2), 0);
  for (int slot : {0, 11}) {  // slots outside 1..10 resolve to nothing
    SetItemFlagBits(slot, 41, 1);
    EXPECT_EQ(TestItemFlag(slot, 41, 1), 0);
  }
}

TEST_F(UnlockItemsTest, AlwaysAvailableItemsNeverTakeBits) {
  records_[2].alwaysAvailable = 1;
  EXPECT_EQ(TestItemFlag(kSlot, 42, 0x80), 1);
  SetItemFlagBits(kSlot, 42, 1);
  EXPECT_EQ(ItemFlags(kSlot, 2), 0);
}

TEST_F(UnlockItemsTest, Requirements) {
  // Kind 0 byte 17 can never be met.
  records_[0].extraBytes[0] = 17;
  EXPECT_EQ(ItemRequirementsMet(kSlot, 40), 0);
  // All zero: met for any progress count (a negative count still fails a
  // kind, which compares signed).
  SetProgress(3, 0);
  EXPECT_EQ(ItemRequirementsMet(kSlot, 41), 1);
  EXPECT_EQ(ItemHasNoRequirements(kSlot, 41), 1);
  // A byte of 1 counts as absent, yet fails while the progress is below it.
  records_[1].extraBytes[3] = 1;
  EXPECT_EQ(ItemHasNoRequirements(kSlot, 41), 1);
  EXPECT_EQ(ItemRequirementsMet(kSlot, 41), 0);
  SetProgress(3, 1);
  EXPECT_EQ(ItemRequirementsMet(kSlot, 41), 1);
  // Kind 0 bytes 1..16 test a condition word for zero.
  records_[2].extraBytes[0] = 4;
  StoreBE32(GetRecordStoreBase() + RecordStoreBaseLayout::kConditionWords + 4 * 3, 9);
  EXPECT_EQ(ItemBaseRequirementMet(kSlot, 42), 0);
  StoreBE32(GetRecordStoreBase() + RecordStoreBaseLayout::kConditionWords + 4 * 3, 0);
  EXPECT_EQ(ItemBaseRequirementMet(kSlot, 42), 1);
  EXPECT_EQ(ItemRequirementAbsent(6, kSlot, 42), 0);
}

TEST_F(UnlockItemsTest, TableAFlagsByGroupPosition) {
  EXPECT_EQ(TableAGroupRow(3), -1);
  SetTableAFlagBits(1, 9, 1);
  EXPECT_EQ(TableAFlags(1, 2), 1);
  EXPECT_EQ(TestTableAFlag(1, 9, 1), 1);
  SetTableAFlagBits(3, 9, 1);  // group 3 has no row
  EXPECT_EQ(TestTableAFlag(3, 9, 1), 0);
  entries_[0].bytes[113] = 1;
  EXPECT_EQ(IsTableAEntryAlwaysAvailable(2, 7), 1);  // the group is not consulted
  EXPECT_EQ(TestTableAFlag(1, 7, 0x40), 1);
}

TEST_F(UnlockItemsTest, SelectabilityFilterGatesTheTableAWalk) {
  entries_[1].bytes[102] = 20;  // entry 8 can never be selected
  InstallTableASelectability();
  std::vector<TableAListItem> items(10);
  TableAList list{items.data(), 0, uint32_t(items.size())};
  ForEachTableAEntry(&list, 100, 1, 1);
  ASSERT_EQ(list.count, 2u);
  EXPECT_EQ(TableAEntryId(*list.items[0].entry), 7);
  EXPECT_EQ(TableAEntryId(*list.items[1].entry), 9);
  gIsCategoryItemAvailable = nullptr;
}

// Downloaded content's records as the hub would answer them: (kind, id,
// available).
struct FakeContentRecord {
  uint32_t kind, id;
  bool available;
};
std::vector<FakeContentRecord> gFakeContent;

uint32_t FakeAnswer(uint32_t kind, uint32_t id, bool needAvailable) {
  for (const FakeContentRecord& r : gFakeContent)
    if (r.kind == kind && r.id == id) return !needAvailable || r.available ? 1 : 0;
  return 0;
}
const ContentRecordQuestions kFakeQuestions{
    [](uint32_t id) { return FakeAnswer(1, id, true); }, [](uint32_t id) { return FakeAnswer(3, id, true); },
    [](uint32_t id) { return FakeAnswer(3, id, false); }, [](uint32_t id) { return FakeAnswer(5, id, true); },
    [](uint32_t id) { return FakeAnswer(5, id, false); }};

class ContentUnlockTest : public UnlockItemsTest {
 protected:
  void SetUp() override {
    UnlockItemsTest::SetUp();
    InstallContentRecordQuestions(kFakeQuestions);
  }
  void TearDown() override {
    RemoveContentRecordQuestions();
    gFakeContent.clear();
    UnlockItemsTest::TearDown();
  }
};

TEST_F(ContentUnlockTest, EachSlotAsksItsOwnKind) {
  struct Case {
    FakeContentRecord record;
    int32_t slot;
    int32_t expected;
  };
  const Case cases[] = {
      {{1, 41, true}, 1, kContentItemOffered},
      {{1, 41, false}, 1, kContentItemUnlisted},  // kind 1: available only
      {{3, 41, true}, 3, kContentItemOffered},
      {{3, 41, false}, 3, kContentItemWithheld},
      {{5, 41, true}, 5, kContentItemOffered},
      {{5, 41, false}, 5, kContentItemWithheld},
      {{3, 41, true}, 1, kContentItemUnlisted},
      {{3, 41, true}, 5, kContentItemUnlisted},  // another kind's
      {{2, 41, true}, 2, kContentItemUnlisted},
      {{7, 41, true}, 7, kContentItemUnlisted},  // kinds not asked
      {{3, 40, true}, 3, kContentItemUnlisted},  // another item
  };
  for (const Case& c : cases) {
    gFakeContent = {c.record};
    EXPECT_EQ(ContentItemOfferOf(c.slot, 41), c.expected)
        << "record kind " << c.record.kind << " available " << c.record.available << ", slot " << c.slot;
  }
  // Ids that are not 16-bit name no content item.
  gFakeContent = {{3, 0x10029, true}};
  EXPECT_EQ(ContentItemOfferOf(kSlot, 0x10029), kContentItemUnlisted);
  EXPECT_EQ(ContentItemOfferOf(kSlot, -1), kContentItemUnlisted);
}

TEST_F(ContentUnlockTest, AnOfferedItemIsUnlockedAndAWithheldOneLockedWhateverItsFlags) {
  // 41 offered; 42 listed only, though its flags say unlocked and its
  // requirements are met; 40 not listed.
  gFakeContent = {{3, 41, true}, {3, 42, false}};
  SetItemFlagBits(kSlot, 40, 1);
  EXPECT_EQ(ItemFlags(kSlot, 0), 1);
  RemoveContentRecordQuestions();
  SetItemFlagBits(kSlot, 42, 1);
  InstallContentRecordQuestions(kFakeQuestions);

  EXPECT_EQ(IsItemAlwaysAvailable(kSlot, 41), 1);
  EXPECT_EQ(TestItemFlag(kSlot, 41, 0x80), 1);
  EXPECT_EQ(IsItemSelectable(kSlot, 41), 1);
  SetItemFlagBits(kSlot, 41, 1);
  EXPECT_EQ(ItemFlags(kSlot, 1), 0);

  EXPECT_EQ(IsItemAlwaysAvailable(kSlot, 42), 0);
  EXPECT_EQ(TestItemFlag(kSlot, 42, 1), 0);
  EXPECT_EQ(IsItemSelectable(kSlot, 42), 0);
  SetItemFlagBits(kSlot, 42, 2);
  EXPECT_EQ(ItemFlags(kSlot, 2), 1);  // left alone

  EXPECT_EQ(TestItemFlag(kSlot, 40, 1), 1);  // its own flags
  EXPECT_EQ(IsItemAlwaysAvailable(kSlot, 40), 0);

  // Without the hub's answers the stored flags decide again.
  RemoveContentRecordQuestions();
  EXPECT_EQ(TestItemFlag(kSlot, 41, 1), 0);
  EXPECT_EQ(TestItemFlag(kSlot, 42, 1), 1);
}

TEST_F(ContentUnlockTest, AnOfferedItemTheSlotDoesNotHoldUnlocksNothing) {
  // Slot 5 holds no items here; slot 3 does not hold 99 (whose flag byte
  // would be its first item's).
  gFakeContent = {{5, 41, true}, {3, 99, true}};
  for (const auto& [slot, id] : {std::pair{5, 41}, std::pair{kSlot, 99}}) {
    EXPECT_EQ(ContentItemOfferOf(slot, id), kContentItemOffered) << slot;
    EXPECT_EQ(IsItemAlwaysAvailable(slot, id), 0) << slot;
    EXPECT_EQ(TestItemFlag(slot, id, 1), 0) << slot;
  }
  EXPECT_EQ(IsItemSelectable(5, 41), 0);
}

}  // namespace
