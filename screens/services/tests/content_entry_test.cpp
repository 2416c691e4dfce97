/*
 * Tests content entries on their own, in the list that holds them, and condensed into the record
 * table. The helpers settle ownership: an entry the list accepts is freed by the list, and a
 * refused one goes to loose_. The table is built from the list's entry array, so entries have to
 * be added first.
 */
#include "screens/services/tasks/content_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "screens/services/tasks/content_record_table.h"
#include "tools/fixtures/system_service_writer.h"

namespace {

struct ItemSource {
  uint16_t typeCode;
  uint32_t recordId;
  uint32_t recordSubId;
  uint32_t availability;
};

class ContentEntryTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so everything is freed while heaps_ still
  // exists.
  ~ContentEntryTest() override {
    ResetContentRecordTable(&table_);
    ClearEntryList(&list_);
    for (ContentEntry* e : loose_) DestroyContentEntry(e);
  }
  // An entry parsed from a writer-made catalog.
  ContentEntry* MakeEntry(uint8_t orderKey, uint16_t version, const std::vector<ItemSource>& items = {},
                          uint8_t level = 1) {
    fixtures::CatalogSpec plan;
    plan.orderKey = orderKey;
    plan.version = version;
    plan.level = level;
    for (const ItemSource& s : items) {
      fixtures::CatalogItemSpec item;
      item.secondId = s.typeCode;
      item.recordId = s.recordId;
      item.recordSubId = s.recordSubId;
      plan.items.push_back(item);
    }
    const std::vector<uint8_t> image = fixtures::WriteContentCatalog(plan);
    ContentEntry* entry = ContentEntryInit(AllocHeapBlock(sizeof(ContentEntry), kAllocObject));
    // Order key 0 is expected to fail the parse; the entry is still returned and has to be freed.
    EXPECT_EQ(ContentEntryParse(entry, image.data(), static_cast<int32_t>(image.size()), "pack"),
              orderKey != 0);
    // The availability is set after the parse because the items given to the writer above carry
    // none; the null check covers a parse that left no array.
    for (size_t i = 0; i < items.size(); ++i)
      if (entry->catalog.items != nullptr) entry->catalog.items[i].availability = items[i].availability;
    return entry;
  }
  // Adds it; an entry the list refuses is kept for the fixture to free.
  uint32_t Add(ContentEntry* entry) {
    const uint32_t added = AddContentEntry(&list_, entry, nullptr);
    if (added == 0) loose_.push_back(entry);
    return added;
  }

  engine_test::FillableHeaps heaps_;
  ContentEntryList list_;
  ContentRecordTable table_;
  std::vector<ContentEntry*> loose_;
};

TEST_F(ContentEntryTest, AParsedEntryNeedsANonZeroOrderKey) {
  ContentEntry* entry = MakeEntry(0, 1);
  // Never offered to the list, so the test hands it to loose_ itself.
  loose_.push_back(entry);
  ContentEntry* named = MakeEntry(4, 9);
  loose_.push_back(named);
  EXPECT_STREQ(named->catalog.name, "pack");
  EXPECT_EQ(ContentEntryOrderKey(named), 4);
  EXPECT_EQ(ContentEntryVersion(named), 9u);
  EXPECT_EQ(ContentEntryIsActive(named), 0u);
  EXPECT_EQ(named->manager, nullptr);
  ContentEntryReleaseData(named);
  EXPECT_EQ(ContentEntryRecordCount(named), 0u);
}

TEST_F(ContentEntryTest, ANewerVersionTakesTheSlotOfItsKey) {
  ContentEntry* first = MakeEntry(5, 1);
  ContentEntry* old = MakeEntry(3, 1);
  ContentEntry* newer = MakeEntry(3, 2);
  EXPECT_EQ(Add(first), 1u);
  EXPECT_EQ(Add(old), 1u);
  // Key 3 sits in slot 1; version 2 replaces version 1 there and the count stays 2. The pointer
  // old must not be used from here on.
  EXPECT_EQ(Add(newer), 1u);  // the old one is freed
  EXPECT_EQ(list_.count, 2u);
  EXPECT_EQ(list_.entries[0], first);
  EXPECT_EQ(list_.entries[1], newer);
  EXPECT_EQ(FindEntryByKey(&list_, 3), newer);
  EXPECT_EQ(FindEntryByKey(&list_, 8), nullptr);
  EXPECT_EQ(Add(MakeEntry(3, 2)), 0u);  // same version
  EXPECT_EQ(Add(MakeEntry(3, 1)), 0u);  // older
  EXPECT_EQ(list_.count, 2u);
  EXPECT_EQ(list_.entries[1], newer);
}

TEST_F(ContentEntryTest, TheListHoldsThirtyTwoEntries) {
  for (uint8_t key = 1; key <= kMaxContentEntries; ++key) EXPECT_EQ(Add(MakeEntry(key, 1)), 1u);
  // Key 200 is not in the list yet, so the refusal comes from the full list and not from a version
  // check.
  EXPECT_EQ(Add(MakeEntry(200, 1)), 0u);
  EXPECT_EQ(list_.count, kMaxContentEntries);
  ClearEntryList(&list_);
  EXPECT_EQ(list_.count, 0u);
  EXPECT_EQ(list_.entries[0], nullptr);
}

TEST_F(ContentEntryTest, TheRecordTableCondensesTheCatalogs) {
  // The last number of an item is its availability: 0 makes its record available, 1 leaves it only
  // listed, as id 30 shows. Id 12 starts with 1 and becomes available through the 0 in the second
  // catalog.
  ContentEntry* a =
      MakeEntry(1, 1, {{3, 12, 0, 1}, {9, 1, 0, 0}, {18, 1, 0, 0}, {7, 4, 2, 0}, {15, 30, 0, 1}});
  ContentEntry* b = MakeEntry(2, 1, {{13, 12, 0, 0}, {1, 40, 0, 0}});
  Add(a);
  Add(b);
  BuildContentRecordTable(&table_, list_.entries);
  // Seven items (5 + 2) set the capacity. Types 9 and 18 leave no record, and type 13 with id 12
  // joins the record of type 3 with id 12, so 7 - 2 - 1 = 4 remain.
  ASSERT_EQ(table_.count, 4);
  EXPECT_EQ(table_.capacity, 7u);
  const ContentRecord* r = FindContentRecord(&table_, {3, 12, 0});
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->state, kContentRecordAvailable);  // raised by the second catalog
  const ContentRecord* seven = FindContentRecord(&table_, {7, 4, 2});
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->state, kContentRecordAvailable);
  EXPECT_EQ(FindContentRecord(&table_, {7, 4, 0}), nullptr);  // sub-id 0 does not find it
  EXPECT_EQ(RecordTableListedSlotAAvailable(&table_, 12), 1u);
  EXPECT_EQ(RecordTableListedSlotBListed(&table_, 30), 1u);
  EXPECT_EQ(RecordTableListedSlotBAvailable(&table_, 30), 0u);  // listed, not available
  EXPECT_EQ(RecordTableReadySlotAvailable(&table_, 40), 1u);
  EXPECT_EQ(RecordTableListedSlotAListed(&table_, 99), 0u);
  ResetContentRecordTable(&table_);
  EXPECT_EQ(table_.records, nullptr);
  EXPECT_EQ(RecordTableReadySlotAvailable(&table_, 40), 0u);
}

TEST_F(ContentEntryTest, AnEmptyEntryArrayOrAFullHeapLeavesTheTableEmpty) {
  InitEntryList(&list_);
  BuildContentRecordTable(&table_, list_.entries);
  EXPECT_EQ(table_.records, nullptr);
  EXPECT_EQ(table_.capacity, 0u);
  EXPECT_EQ(table_.count, 0);
  Add(MakeEntry(1, 1, {{3, 12, 0, 0}}));
  // The entry is made before the heap is exhausted, because it needs memory too; only the table's
  // own allocation is meant to fail.
  heaps_.Exhaust();
  BuildContentRecordTable(&table_, list_.entries);
  heaps_.Refill();
  EXPECT_EQ(table_.records, nullptr);
  EXPECT_EQ(table_.capacity, 0u);
  EXPECT_EQ(RecordTableListedSlotAListed(&table_, 12), 0u);
}

}  // namespace
