#include "engine/records/unlock_notices.h"

#include <gtest/gtest.h>

#include "engine/records/tests/records_test_heaps.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/text/text_table.h"
#include "engine/core/thread_heap.h"
#include "flow/service_request.h"
#include "match/game_state_list.h"
#include "tools/fixtures/records_writer.h"

namespace {

constexpr int kSlot = 2;
constexpr int kItemCount = 12;  // item ids 100..111 in slot 2
constexpr int kGroupEntries = 10;
constexpr size_t kReqBytes = 102;
constexpr size_t kAlwaysByte = 113;

// Every text is "T<id>".
class NamedTexts : public TextBankRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t id) override {
    auto it = texts_.try_emplace(id, "T" + std::to_string(id)).first;
    return it->second.c_str();
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }

 private:
  std::map<uint32_t, std::string> texts_;
};

class UnlockNoticesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { records_test::EnsureHeaps(); }
  void SetUp() override {
    SetThreadHeap(0);
    CreatePlayerRecordStore();
    ResetCatalogueListing();
    std::memset(UnlockNoticeText, 0, sizeof UnlockNoticeText);

    catalogueEntries_.clear();
    for (int k = 0; k < kItemCount; ++k)
      catalogueEntries_.push_back({uint16_t(100 + k), 0, uint32_t(20000 + k)});
    catalogue_ = SlotCatalogue{};
    catalogue_.lists[kSlot].count = uint16_t(catalogueEntries_.size());
    catalogue_.lists[kSlot].entries = catalogueEntries_.data();
    gSlotCatalogue = &catalogue_;
    // Every item needs progress 5 of kind 1 unless a test says otherwise.
    items_.assign(kItemCount, SlotItemRecord{});
    for (SlotItemRecord& r : items_) r.extraBytes[1] = 5;
    SlotCell* cell = SlotCellAddress(&tables_.itemTable, 0, kSlot);
    cell->count = kItemCount;
    cell->records = items_.data();
    gSlotDataTables = &tables_;

    // Group 1: ids 1..10, group 2: ids 201..210, all needing progress 5.
    entries_.assign(2 * kGroupEntries, TableAEntry{});
    for (int i = 0; i < 2 * kGroupEntries; ++i) {
      bool second = i >= kGroupEntries;
      StoreBE16(entries_[i].bytes + 0, uint16_t(second ? 201 + i - kGroupEntries : 1 + i));
      StoreBE16(entries_[i].bytes + 94, second ? 2 : 1);
      entries_[i].bytes[kReqBytes + 1] = 5;
    }
    tableA_ = TableA{uint32_t(entries_.size()), entries_.data()};
    gTableA = &tableA_;

    texts_.registry = &names_;
    for (int i = 0; i < 6; ++i) texts_.bankKeys[i] = i;
    InitServiceRequest(&request_);
  }
  void TearDown() override {
    for (SlotCell& c : tables_.itemTable.cells) c.records = nullptr;
    gSlotCatalogue = nullptr;
    gSlotDataTables = nullptr;
    gTableA = nullptr;
    ResetCatalogueListing();
    DestroyUnlockStore();
    DestroyPlayerRecordStore();
  }

  static uint8_t ItemFlags(int index) {
    return GetRecordStoreStatics()[RecordStaticsLayout::kItemFlags + size_t(kSlot - 1) * 200 + size_t(index)];
  }
  static uint8_t TableAFlags(int group, int index) {
    return GetRecordStoreStatics()[RecordStaticsLayout::kTableAFlags + size_t(group - 1) * 100 +
                                   size_t(index)];
  }
  static void SetProgress(int32_t value) {
    size_t entry = RecordStoreBaseLayout::kProgressFirstEntry + 1;
    StoreBE32(GetRecordStoreBase() + RecordStoreBaseLayout::kIdEntries + entry * 8, uint32_t(value));
  }
  static uint32_t ChangedWord() {
    return LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord);
  }
  static int TextsWritten() {
    int n = 0;
    for (const char* text : UnlockNoticeList) n += text[0] != 0;
    return n;
  }
  void NoRequirements(int index) { items_[size_t(index)].extraBytes[1] = 0; }

  SlotCatalogue catalogue_{};
  std::vector<SlotCatalogueEntry> catalogueEntries_;
  std::vector<SlotItemRecord> items_;
  SlotDataTables tables_;
  std::vector<TableAEntry> entries_;
  TableA tableA_{};
  NamedTexts names_;
  TextTable texts_{0, "test", 6, 0};
  ServiceRequest request_{};
};

TEST_F(UnlockNoticesTest, ItemWithoutRequirementsIsUnlockedFromTheStartAndNeverAnnounced) {
  NoRequirements(3);
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(3), 7);
  EXPECT_EQ(ItemFlags(4), 0);
  EXPECT_EQ(ChangedWord(), 1u);
  EXPECT_EQ(CollectItemUnlockNotice(&request_), 0);
  EXPECT_EQ(ItemFlags(3), 7);
}

TEST_F(UnlockNoticesTest, MetRequirementUnlocksThenTheNoticeAnnounces) {
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(0), 0);
  SetProgress(5);
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(0), 1);
  EXPECT_EQ(TableAFlags(1, 0), 1);
  EXPECT_EQ(TableAFlags(2, 9), 1);
  ASSERT_EQ(CollectItemUnlockNotice(&request_), 1);
  EXPECT_EQ(ItemFlags(0), 3);
  EXPECT_EQ(request_.kind, kUnlockNoticeKind);
  EXPECT_EQ(request_.textId, kItemUnlockNoticeTextId);
  EXPECT_EQ(request_.waitMode, 1);
  EXPECT_EQ(request_.argTexts, UnlockNoticeList);
  EXPECT_EQ(request_.displayTime, kServiceDefaultDisplayTime);
  EXPECT_NE(std::string(UnlockNoticeText[0]).find("T20000"), std::string::npos);
}

TEST_F(UnlockNoticesTest, TenItemsGiveNoticesOfSevenAndThree) {
  for (int k = 10; k < kItemCount; ++k) items_[size_t(k)].extraBytes[1] = 9;  // two stay locked
  SetProgress(5);
  RefreshRecordStore();
  ASSERT_EQ(CollectItemUnlockNotice(&request_), 1);
  EXPECT_EQ(TextsWritten(), 7);
  EXPECT_EQ(ItemFlags(6), 3);
  EXPECT_EQ(ItemFlags(7), 1);
  ServiceRequest second;
  InitServiceRequest(&second);
  ASSERT_EQ(CollectItemUnlockNotice(&second), 1);
  EXPECT_EQ(TextsWritten(), 3);
  EXPECT_NE(std::string(UnlockNoticeText[2]).find("T20009"), std::string::npos);
  EXPECT_EQ(ItemFlags(10), 0);
  EXPECT_EQ(CollectItemUnlockNotice(&second), 0);
}

TEST_F(UnlockNoticesTest, NothingToAnnounceStillFillsTheRequest) {
  std::strcpy(UnlockNoticeText[0], "old");
  request_.textId = 1;
  EXPECT_EQ(CollectItemUnlockNotice(&request_), 0);
  EXPECT_EQ(request_.kind, kUnlockNoticeKind);
  EXPECT_EQ(request_.textId, kItemUnlockNoticeTextId);
  EXPECT_EQ(request_.waitMode, 1);
  EXPECT_EQ(request_.argTexts, UnlockNoticeList);
  EXPECT_EQ(TextsWritten(), 0);
  ServiceRequest tableA;
  InitServiceRequest(&tableA);
  EXPECT_EQ(CollectTableAUnlockNotice(&tableA), 0);
  EXPECT_EQ(tableA.textId, kTableAUnlockNoticeTextId);
}

TEST_F(UnlockNoticesTest, AlwaysAvailableItemsAndEntriesAreLeftAlone) {
  items_[0].extraByte48 = 1;
  NoRequirements(0);
  entries_[0].bytes[kAlwaysByte] = 1;
  entries_[0].bytes[kReqBytes + 1] = 0;
  SetProgress(5);
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(0), 0);
  EXPECT_EQ(TableAFlags(1, 0), 0);
  EXPECT_EQ(ItemFlags(1), 1);
  ASSERT_EQ(CollectItemUnlockNotice(&request_), 1);
  EXPECT_EQ(ItemFlags(0), 0);
  EXPECT_EQ(std::string(UnlockNoticeText[0]).find("T20000"), std::string::npos);
  ASSERT_EQ(CollectTableAUnlockNotice(&request_), 1);
  EXPECT_EQ(TableAFlags(1, 0), 0);
  EXPECT_EQ(TableAFlags(1, 1), 3);
}

TEST_F(UnlockNoticesTest, TableANoticeWalksGroupTwoOnlyAfterGroupOne) {
  SetProgress(5);
  RefreshRecordStore();
  ASSERT_EQ(CollectTableAUnlockNotice(&request_), 1);
  EXPECT_EQ(TextsWritten(), 7);
  EXPECT_EQ(TableAFlags(1, 6), 3);
  EXPECT_EQ(TableAFlags(1, 7), 1);
  EXPECT_EQ(TableAFlags(2, 0), 1);
  ASSERT_EQ(CollectTableAUnlockNotice(&request_), 1);  // 1: 8..10, 2: 201..204
  EXPECT_EQ(TableAFlags(1, 9), 3);
  EXPECT_EQ(TableAFlags(2, 3), 3);
  EXPECT_EQ(TableAFlags(2, 4), 1);
  ASSERT_EQ(CollectTableAUnlockNotice(&request_), 1);
  EXPECT_EQ(TextsWritten(), 6);
  EXPECT_EQ(CollectTableAUnlockNotice(&request_), 0);
}

TEST_F(UnlockNoticesTest, TableAWalksRestoreTheThreadsHeapSettings) {
  uint32_t heapBefore = GetThreadHeap();
  uint32_t topBefore = GetThreadAllocFromTop();
  SetProgress(5);
  RefreshRecordStore();
  CollectTableAUnlockNotice(&request_);
  EXPECT_EQ(GetThreadHeap(), heapBefore);
  EXPECT_EQ(GetThreadAllocFromTop(), topBefore);
}

TEST_F(UnlockNoticesTest, IdNoticesAnnounceOneIdAtATime) {
  std::vector<fixtures::UnlockIdSpec> ids(10);
  ids[2].messageId = 0xFFFE;   // read as -2
  ids[4].defaultFlags = 0x08;  // always set: counts as announced
  ids[6].messageId = 77;
  ASSERT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
  ASSERT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable({}))));
  SetIdFlagBits(6, 1);
  SetIdFlagBits(2, 1);
  GameRoot root{};
  root.head.words[0] = 3;
  GameRoot* saved = gGameRoot;
  gGameRoot = &root;

  ASSERT_EQ(NextIdUnlockNotice(&request_), 1);
  EXPECT_EQ(request_.textId, -2);
  EXPECT_EQ(request_.userIndex, 3);
  EXPECT_EQ(request_.kind, kUnlockNoticeKind);
  EXPECT_EQ(request_.waitMode, 1);
  EXPECT_EQ(request_.argTexts, nullptr);
  EXPECT_EQ(TestIdFlag(2, 2), 1);
  ASSERT_EQ(NextIdUnlockNotice(&request_), 1);
  EXPECT_EQ(request_.textId, 77);
  ServiceRequest untouched;
  InitServiceRequest(&untouched);
  EXPECT_EQ(NextIdUnlockNotice(&untouched), 0);
  EXPECT_EQ(untouched.kind, 0);
  EXPECT_EQ(untouched.textId, kServiceNoText);
  gGameRoot = saved;
}

}  // namespace
