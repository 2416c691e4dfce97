/*
 * Takes items, TableA entries and ids from locked to announced and checks the stored flag bytes
 * and the notice fields at each stage. Progress of kind 1 is the lever: a test raises it,
 * RefreshRecordStore sets bit 1 on whatever is now met, and a Collect call adds bit 2 to what it
 * announces. Notices leave through the writer hook, which here appends their fields to gWritten,
 * while their argument texts stay in the shared UnlockNoticeText buffers. The order matters,
 * because a Collect call finds nothing new until a refresh has set bit 1.
 */
#include "engine/records/unlock_notices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/tests/catalogue_test_support.h"
#include "engine/text/text_table.h"
#include "tools/fixtures/records_writer.h"

namespace {

constexpr int kNoticeSlot = 2;
constexpr int kItemCount = 12;  // item ids 100..111 in slot 2
constexpr int kGroupEntries = 10;
// Offsets into a TableAEntry. The requirement byte of kind k sits at 102 + k, so kind 1 is byte
// 103. Both values have to agree with the offsets unlock_items.cpp reads.
constexpr size_t kReqBytes = 102;
constexpr size_t kAlwaysByte = 113;

// Every text is "T<id>".
class NamedTexts : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t id) override {
    // Each string is built once and kept in a map node, so the pointer handed out stays valid
    // while later ids are added.
    auto it = texts_.try_emplace(id, "T" + std::to_string(id)).first;
    return it->second.c_str();
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }

 private:
  std::map<uint32_t, std::string> texts_;
};

// The front end's writer, in the test: every notice written, with the
// request it was written into.
struct WrittenNotice {
  ServiceRequest* request;
  UnlockNoticeFields fields;
};
std::vector<WrittenNotice> gWritten;
// Copies the fields but not the texts argTexts points to. A later notice overwrites those buffers,
// so text checks describe the latest notice only.
void RecordNotice(ServiceRequest* request, const UnlockNoticeFields& fields) {
  gWritten.push_back({request, fields});
}

// Every item and entry starts with a single requirement, progress 5 of kind 1, so SetProgress(5)
// followed by a refresh unlocks all of them at once. Tests that need something else change items_
// or entries_ before that refresh.
class UnlockNoticesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { records_test::EnsureHeaps(); }
  void SetUp() override {
    SetThreadHeap(0);
    CreatePlayerRecordStore();
    gWritten.clear();
    SetUnlockNoticeWriter(&RecordNotice);
    // The text buffers are global and outlive a test; leftovers would be counted by TextsWritten.
    std::memset(UnlockNoticeText, 0, sizeof UnlockNoticeText);

    // Item 100 + k carries text id 20000 + k, so item 100 shows up in a notice as "T20000" and
    // item 109 as "T20009".
    std::vector<std::pair<uint16_t, uint32_t>> items;
    for (int k = 0; k < kItemCount; ++k) items.push_back({uint16_t(100 + k), uint32_t(20000 + k)});
    catalogue_ = std::make_unique<catalogue_test::InstalledCatalogue>(
        std::vector<fixtures::CatalogueCellSpec>{catalogue_test::Cell(0, kNoticeSlot, items)});
    // Every item needs progress 5 of kind 1 unless a test says otherwise.
    items_.assign(kItemCount, SlotItemRecord{});
    for (SlotItemRecord& r : items_) r.extraBytes[1] = 5;
    // The cell points straight into items_. A test's edits to a record are seen at once, but the
    // vector must not grow after this point or the pointer dangles.
    SlotCell* cell = SlotCellAddress(&tables_.itemTable, 0, kNoticeSlot);
    cell->count = kItemCount;
    cell->records = items_.data();
    gSlotDataTables = &tables_;

    // Group 1: ids 1..10, group 2: ids 201..210, all needing progress 5.
    entries_.assign(2 * kGroupEntries, TableAEntry{});
    // The first ten entries form group 1 and the rest group 2: i = 9 gives id 10 in group 1, i =
    // 10 gives id 201 in group 2.
    for (int i = 0; i < 2 * kGroupEntries; ++i) {
      bool second = i >= kGroupEntries;
      StoreBE16(entries_[i].bytes + 0, uint16_t(second ? 201 + i - kGroupEntries : 1 + i));
      StoreBE16(entries_[i].bytes + 94, second ? 2 : 1);
      entries_[i].bytes[kReqBytes + 1] = 5;
    }
    tableA_ = TableA{uint32_t(entries_.size()), entries_.data()};
    gTableA = &tableA_;

    texts_.registry = &names_;
    for (int i = 0; i < 6; ++i) texts_.slots[i] = i;
  }
  void TearDown() override {
    // The records belong to items_, so the cells give up their pointers before the tables are
    // destroyed.
    for (SlotCell& c : tables_.itemTable.cells) c.records = nullptr;
    catalogue_.reset();
    gSlotDataTables = nullptr;
    gTableA = nullptr;
    SetUnlockNoticeWriter(nullptr);
    DestroyUnlockStore();
    DestroyPlayerRecordStore();
  }

  // Reads the stored byte directly, not through TestItemFlag, which answers 1 for an
  // always-available item whatever is stored. Slot 2 is row 1, so index 3 lies 203 bytes past
  // kItemFlags.
  static uint8_t ItemFlags(int index) {
    return GetRecordStoreStatics()[RecordStaticsLayout::kItemFlags + size_t(kNoticeSlot - 1) * 200 +
                                   size_t(index)];
  }
  // Group 2 is row 1 with 100 bytes per row, so its index 9 (id 210) lies 109 bytes past
  // kTableAFlags.
  static uint8_t TableAFlags(int group, int index) {
    return GetRecordStoreStatics()[RecordStaticsLayout::kTableAFlags + size_t(group - 1) * 100 +
                                   size_t(index)];
  }
  // Writes the big-endian value word of kind 1's entry; entries are 8 bytes apart. Flags do not
  // follow until RefreshRecordStore runs.
  static void SetProgress(int32_t value) {
    size_t entry = RecordStoreBaseLayout::kProgressFirstEntry + 1;
    StoreBE32(GetRecordStoreBase() + RecordStoreBaseLayout::kIdEntries + entry * 8, uint32_t(value));
  }
  static uint32_t ChangedWord() {
    return LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord);
  }
  // Counts the non-empty texts, which is the number of names in the latest notice as long as each
  // notice blanks the ones it does not use.
  static int TextsWritten() {
    int n = 0;
    for (const char* text : UnlockNoticeList) n += text[0] != 0;
    return n;
  }
  // Byte 1 is the only non-zero requirement the fixture gives an item, so zeroing it leaves none.
  void NoRequirements(int index) { items_[size_t(index)].extraBytes[1] = 0; }
  // The store never reads a request: any address names one.
  ServiceRequest* Request(int n) { return reinterpret_cast<ServiceRequest*>(&requestTokens_[n]); }
  // The last notice written; the test fails when none was.
  static const UnlockNoticeFields& Written() {
    // EXPECT_FALSE records the failure but does not stop the test, so there has to be something to
    // return; being static, kNone outlives the call and back() is not reached on an empty vector.
    static const UnlockNoticeFields kNone{};
    EXPECT_FALSE(gWritten.empty());
    return gWritten.empty() ? kNone : gWritten.back().fields;
  }

  std::unique_ptr<catalogue_test::InstalledCatalogue> catalogue_;
  std::vector<SlotItemRecord> items_;
  SlotDataTables tables_;
  std::vector<TableAEntry> entries_;
  TableA tableA_{};
  NamedTexts names_;
  TextTable texts_{0, "test", 6, 0};
  int requestTokens_[2] = {};
};

// Flag value 7 already contains bit 1 (unlocked) and bit 2 (announced), so the notice has nothing
// to report for item 3. Its neighbour still needs progress 5 and stays at 0.
TEST_F(UnlockNoticesTest, ItemWithoutRequirementsIsUnlockedFromTheStartAndNeverAnnounced) {
  NoRequirements(3);
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(3), 7);
  EXPECT_EQ(ItemFlags(4), 0);
  EXPECT_EQ(ChangedWord(), 1u);
  EXPECT_EQ(CollectItemUnlockNotice(Request(0)), 0);
  EXPECT_EQ(ItemFlags(3), 7);
}

// Follows one flag byte through 0, then 1 after the refresh, then 3 once the notice has named the
// item. TableA entries are unlocked by the same refresh, in both groups.
TEST_F(UnlockNoticesTest, MetRequirementUnlocksThenTheNoticeAnnounces) {
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(0), 0);
  SetProgress(5);
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(0), 1);
  EXPECT_EQ(TableAFlags(1, 0), 1);
  EXPECT_EQ(TableAFlags(2, 9), 1);
  ASSERT_EQ(CollectItemUnlockNotice(Request(0)), 1);
  EXPECT_EQ(ItemFlags(0), 3);
  ASSERT_EQ(gWritten.size(), 1u);
  EXPECT_EQ(gWritten[0].request, Request(0));
  EXPECT_EQ(Written().kind, kUnlockNoticeKind);
  EXPECT_EQ(Written().textId, kItemUnlockNoticeTextId);
  EXPECT_EQ(Written().waitMode, 1);
  EXPECT_EQ(Written().userIndex, kUnlockNoticeAnyUser);  // no game root
  EXPECT_EQ(Written().argTexts, UnlockNoticeList);
  // Searches for the name inside the text, so the test does not depend on what else the text
  // holds.
  EXPECT_NE(std::string(UnlockNoticeText[0]).find("T20000"), std::string::npos);
}

TEST_F(UnlockNoticesTest, TenItemsGiveNoticesOfSevenAndThree) {
  // Items 110 and 111 now need 9, which progress 5 does not reach; the other ten unlock.
  for (int k = 10; k < kItemCount; ++k) items_[size_t(k)].extraBytes[1] = 9;  // two stay locked
  SetProgress(5);
  RefreshRecordStore();
  ASSERT_EQ(CollectItemUnlockNotice(Request(0)), 1);
  EXPECT_EQ(TextsWritten(), 7);
  // Index 6 is the seventh and last item of the first notice, so it has both bits; index 7 is
  // unlocked but still waiting for the next one.
  EXPECT_EQ(ItemFlags(6), 3);
  EXPECT_EQ(ItemFlags(7), 1);
  ASSERT_EQ(CollectItemUnlockNotice(Request(1)), 1);
  EXPECT_EQ(gWritten.back().request, Request(1));
  // The second notice holds indexes 7, 8 and 9. A count of 3 also shows that the four texts left
  // from the first notice were blanked, and item 109 is the third name.
  EXPECT_EQ(TextsWritten(), 3);
  EXPECT_NE(std::string(UnlockNoticeText[2]).find("T20009"), std::string::npos);
  EXPECT_EQ(ItemFlags(10), 0);
  EXPECT_EQ(CollectItemUnlockNotice(Request(1)), 0);
}

TEST_F(UnlockNoticesTest, NothingToAnnounceStillFillsTheRequest) {
  // A stale text, to show that a notice with nothing to announce still blanks the buffers.
  std::strcpy(UnlockNoticeText[0], "old");
  EXPECT_EQ(CollectItemUnlockNotice(Request(0)), 0);
  ASSERT_EQ(gWritten.size(), 1u);
  EXPECT_EQ(Written().kind, kUnlockNoticeKind);
  EXPECT_EQ(Written().textId, kItemUnlockNoticeTextId);
  EXPECT_EQ(Written().waitMode, 1);
  EXPECT_EQ(Written().argTexts, UnlockNoticeList);
  EXPECT_EQ(TextsWritten(), 0);
  EXPECT_EQ(CollectTableAUnlockNotice(Request(1)), 0);
  ASSERT_EQ(gWritten.size(), 2u);
  EXPECT_EQ(gWritten[1].request, Request(1));
  EXPECT_EQ(Written().textId, kTableAUnlockNoticeTextId);
  EXPECT_EQ(Written().argTexts, UnlockNoticeList);
}

TEST_F(UnlockNoticesTest, AlwaysAvailableItemsAndEntriesAreLeftAlone) {
  items_[0].alwaysAvailable = 1;
  // With no requirements left, a refresh would give this item 7, as it does to any ordinary one;
  // the byte staying 0 is therefore due to the always-available mark alone. Entry 0 of group 1 is
  // set up the same way.
  NoRequirements(0);
  entries_[0].bytes[kAlwaysByte] = 1;
  entries_[0].bytes[kReqBytes + 1] = 0;
  SetProgress(5);
  RefreshRecordStore();
  EXPECT_EQ(ItemFlags(0), 0);
  EXPECT_EQ(TableAFlags(1, 0), 0);
  EXPECT_EQ(ItemFlags(1), 1);
  ASSERT_EQ(CollectItemUnlockNotice(Request(0)), 1);
  EXPECT_EQ(ItemFlags(0), 0);
  EXPECT_EQ(std::string(UnlockNoticeText[0]).find("T20000"), std::string::npos);
  ASSERT_EQ(CollectTableAUnlockNotice(Request(0)), 1);
  EXPECT_EQ(TableAFlags(1, 0), 0);
  EXPECT_EQ(TableAFlags(1, 1), 3);
}

// Twenty unlocked entries come out as notices of 7, 7 and 6. The first takes ids 1 to 7, the
// second crosses the group boundary, and the third takes 205 to 210, after which the answer is 0.
TEST_F(UnlockNoticesTest, TableANoticeWalksGroupTwoOnlyAfterGroupOne) {
  SetProgress(5);
  RefreshRecordStore();
  ASSERT_EQ(CollectTableAUnlockNotice(Request(0)), 1);
  EXPECT_EQ(TextsWritten(), 7);
  EXPECT_EQ(TableAFlags(1, 6), 3);
  EXPECT_EQ(TableAFlags(1, 7), 1);
  EXPECT_EQ(TableAFlags(2, 0), 1);
  ASSERT_EQ(CollectTableAUnlockNotice(Request(0)), 1);  // 1: 8..10, 2: 201..204
  EXPECT_EQ(TableAFlags(1, 9), 3);
  EXPECT_EQ(TableAFlags(2, 3), 3);
  EXPECT_EQ(TableAFlags(2, 4), 1);
  ASSERT_EQ(CollectTableAUnlockNotice(Request(0)), 1);
  EXPECT_EQ(TextsWritten(), 6);
  EXPECT_EQ(CollectTableAUnlockNotice(Request(0)), 0);
}

// Both thread settings are read before the refresh, so the comparison covers the refresh as well
// as the notice.
TEST_F(UnlockNoticesTest, TableAWalksRestoreTheThreadsHeapSettings) {
  uint32_t heapBefore = GetThreadHeap();
  uint32_t topBefore = GetThreadAllocFromTop();
  SetProgress(5);
  RefreshRecordStore();
  CollectTableAUnlockNotice(Request(0));
  EXPECT_EQ(GetThreadHeap(), heapBefore);
  EXPECT_EQ(GetThreadAllocFromTop(), topBefore);
}

TEST_F(UnlockNoticesTest, IdNoticesAnnounceOneIdAtATime) {
  std::vector<fixtures::UnlockIdSpec> ids(10);
  // 0xFFFE is 65534 unsigned; as a signed 16-bit value it is 65534 - 65536 = -2, which the notice
  // must pass on as its text id.
  ids[2].messageId = 0xFFFE;   // read as -2
  ids[4].defaultFlags = 0x08;  // always set: counts as announced
  ids[6].messageId = 77;
  ASSERT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
  ASSERT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable({}))));
  // Id 6 is flagged before id 2, yet id 2 is announced first: the order follows the ids, not the
  // calls that set them.
  SetIdFlagBits(6, 1);
  SetIdFlagBits(2, 1);
  GameRoot root{};
  // This word is what comes back as the notice's userIndex, in place of the any-user value used
  // when there is no game root.
  root.head.words[0] = 3;
  GameRoot* saved = gGameRoot;
  gGameRoot = &root;

  ASSERT_EQ(NextIdUnlockNotice(Request(0)), 1);
  EXPECT_EQ(Written().textId, -2);
  EXPECT_EQ(Written().userIndex, 3);
  EXPECT_EQ(Written().kind, kUnlockNoticeKind);
  EXPECT_EQ(Written().waitMode, 1);
  EXPECT_EQ(Written().argTexts, nullptr);  // an id notice leaves the argument texts as they are
  EXPECT_EQ(TestIdFlag(2, 2), 1);
  ASSERT_EQ(NextIdUnlockNotice(Request(0)), 1);
  EXPECT_EQ(Written().textId, 77);
  // Nothing left to announce: the request is not written.
  EXPECT_EQ(NextIdUnlockNotice(Request(1)), 0);
  // Still two entries, one for id 2 and one for id 6: unlike the item and TableA notices, an empty
  // id notice does not reach the writer.
  EXPECT_EQ(gWritten.size(), 2u);
  gGameRoot = saved;
}

TEST_F(UnlockNoticesTest, ItemNoticeListsEachSlotsCellOfRowZero) {
  SetProgress(5);
  RefreshRecordStore();
  ASSERT_EQ(CollectItemUnlockNotice(Request(0)), 1);
  // Seven of slot 2's items fill the notice (slot 1 lists nothing before
  // it): the catalogue's listing is then row 0's cell of slot 2, mode 0, tag 0.
  const CatalogueListing& listing = gSlotCatalogue->Listing;
  EXPECT_EQ(listing.Row, 0u);
  EXPECT_EQ(listing.Slot, uint32_t(kNoticeSlot));
  EXPECT_EQ(listing.Mode, 0u);
  EXPECT_EQ(listing.Tag, 0u);
  // The listing keeps all twelve items of the cell although the notice had room for only seven.
  EXPECT_EQ(listing.ListCount, uint32_t(kItemCount));
}

// Without the front end's writer there is no request to fill: nothing is
// announced and the notice texts stay as they are.
TEST_F(UnlockNoticesTest, WithoutTheWriterNothingIsAnnounced) {
  std::vector<fixtures::UnlockIdSpec> ids(4);
  ASSERT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
  ASSERT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable({}))));
  // Gives the id notice something to announce, as progress 5 does for items and entries, so each 0
  // below comes from the missing writer and not from an empty store.
  SetIdFlagBits(1, 1);
  SetProgress(5);
  RefreshRecordStore();
  std::strcpy(UnlockNoticeText[0], "old");
  SetUnlockNoticeWriter(nullptr);
  EXPECT_EQ(NextIdUnlockNotice(Request(0)), 0);
  EXPECT_EQ(CollectItemUnlockNotice(Request(0)), 0);
  EXPECT_EQ(CollectTableAUnlockNotice(Request(0)), 0);
  EXPECT_TRUE(gWritten.empty());
  EXPECT_EQ(gSlotCatalogue->Listing.Row, kCatalogueNoListingRow);  // nothing was listed
  EXPECT_EQ(TestIdFlag(1, 2), 0);
  EXPECT_EQ(ItemFlags(0), 1);
  EXPECT_EQ(TableAFlags(1, 0), 1);
  EXPECT_STREQ(UnlockNoticeText[0], "old");
}

// Without a catalogue no item is listed: the item notice still fills the
// request, announces nothing and answers 0.
TEST_F(UnlockNoticesTest, WithoutTheCatalogueNoItemIsAnnounced) {
  SetProgress(5);
  RefreshRecordStore();
  // The refresh has to come before the catalogue goes, since an item's flag position is looked up
  // in it. Reading the byte back needs only the record store.
  ASSERT_EQ(ItemFlags(0), 1);
  DestroySlotCatalogueSingleton();
  EXPECT_EQ(CollectItemUnlockNotice(Request(0)), 0);
  ASSERT_EQ(gWritten.size(), 1u);
  EXPECT_EQ(Written().textId, kItemUnlockNoticeTextId);
  EXPECT_EQ(ItemFlags(0), 1);
  EXPECT_EQ(TextsWritten(), 0);
}

}  // namespace
