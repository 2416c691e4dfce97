/*
 * Builds table packs in memory, loads them with ReloadTableA, and checks the copies, lists,
 * positions and labels read from the global table. EntrySpec describes an entry, TableABytes lays
 * the entries out big-endian and TableAPack wraps them in a pack; the fixture loads six of them
 * before each test. Queries fill the fixture's list, whose count a test sets back to 0 before it
 * asks again. The table and the two hook pointers are global, so TearDown clears them.
 */
#include "engine/foundation/table_a.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/foundation_data.h"
#include "engine/foundation/tests/foundation_test_heaps.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// The order matters, because the tests fill it with brace lists. {12, 0, 0, 1, 8, 103, 9, 2} is id
// 12 in category 1 with lookup key 8, name text 103, extra word 9 and list kind 2; fields left out
// at the end are 0.
struct EntrySpec {
  uint16_t id;
  uint8_t a, b;
  uint16_t category;
  uint16_t lookupKey = 0;
  uint16_t name = 0;
  uint16_t extra = 0;
  uint8_t listKind = 0;
  uint8_t labelFlag = 0;
};

// A negative `announced` writes the true number of entries. Any other value goes into the count
// word as it is, so a test can claim more entries than the bytes hold.
std::vector<uint8_t> TableABytes(const std::vector<EntrySpec>& recipes, int32_t announced = -1) {
  ByteWriter w;
  w.BE32(announced < 0 ? uint32_t(recipes.size()) : uint32_t(announced));
  for (const EntrySpec& s : recipes) {
    uint8_t e[kTableAEntrySize] = {};
    StoreBE16(e + 0, s.id);
    e[2] = s.a;
    e[3] = s.b;
    e[83] = s.labelFlag;
    StoreBE16(e + 94, s.category);
    StoreBE16(e + 96, s.lookupKey);
    StoreBE16(e + 98, s.name);
    StoreBE16(e + 100, s.extra);
    e[112] = s.listKind;
    e[50] = uint8_t(s.id);  // a byte carried unchanged
    w.Bytes(e, sizeof e);
  }
  return w.Take();
}

std::vector<uint8_t> TableAPack(const std::vector<EntrySpec>& recipes, int32_t announced = -1,
                                uint16_t key = 0) {
  return fixtures::WritePack({{key, fixtures::PackEntryKind::Plain, TableABytes(recipes, announced)}});
}

// Answers each id with a text made from it, such as "T104" for 104, so the tests can predict a
// label without a text pack.
class Texts : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t id) override {
    texts_.push_back("T" + std::to_string(id));
    return texts_.back().c_str();
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }

 private:
  // A label can join two texts, so the first pointer must survive the second lookup. A growing
  // vector could move its strings, and short ones carry their characters with them.
  std::deque<std::string> texts_;  // stable addresses
};

class TableATest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTableA();
    // Id 10 occurs three times, with a and b of 0/0, 1/0 and 1/2, so the copies can be told apart
    // by key. Category 1 has ids 10, 12 and 13, and category 2 has only 11.
    std::vector<uint8_t> pack = TableAPack({
        {10, 0, 0, 1, 5, 100, 7},
        {10, 1, 0, 1, 6},
        {11, 0, 0, 2, 0, 0, 0, 1},
        {12, 0, 0, 1, 8, 103, 9, 2},
        {13, 0, 0, 1, 0, 104, 0, 0, 1},
        {10, 1, 2, 1},
    });
    ReloadTableA(pack.data(), uint32_t(pack.size()));
    items.resize(8);
    list = {items.data(), 0, uint32_t(items.size())};
  }
  void TearDown() override {
    DestroyTableA();
    gIsCategoryItemAvailable = nullptr;
    gIsFlaggedAction27xx = nullptr;
  }
  std::vector<uint16_t> Ids() {
    std::vector<uint16_t> ids;
    for (uint32_t i = 0; i < list.count; ++i) ids.push_back(TableAEntryId(*list.items[i].entry));
    return ids;
  }
  FoundationTestHeaps heaps;
  std::vector<TableAListItem> items;
  TableAList list;
};

TEST_F(TableATest, CopiesByKey) {
  ASSERT_EQ(gTableA->count, 6u);
  TableAEntry e{};
  // Two entries have id 10 and a = 1. The first in table order is copied, the one with b = 0 and
  // lookup key 6.
  EXPECT_EQ(CopyTableAEntryIdA(10, 1, &e), 1);
  EXPECT_EQ(TableAEntryKeyB(e), 0);
  EXPECT_EQ(TableAEntryLookupKey(e), 6);
  EXPECT_EQ(CopyTableAEntryIdAB(10, 2, 0, &e), 0);
  EXPECT_EQ(CopyTableAEntryIdAB(10, 1, 2, &e), 1);
  EXPECT_EQ(e.bytes[50], 10);
}

TEST_F(TableATest, CategoryLists) {
  // The third argument is the category and the last one the filter. Category 1 has three entries
  // with id 10, but only the one with a = 0 is listed.
  EXPECT_EQ(ForEachTableAEntry(&list, 0, 1, 0), 3);
  EXPECT_EQ(Ids(), (std::vector<uint16_t>{10, 12, 13}));
  EXPECT_EQ(list.items[0].nameTextId, 100u);
  EXPECT_EQ(list.items[0].extraWord, 7u);
  list.count = 0;
  // Filter 2 leaves out entry 12, whose list kind is 2.
  EXPECT_EQ(ForEachTableAEntry(&list, 0, 1, 2), 2);
  EXPECT_EQ(Ids(), (std::vector<uint16_t>{10, 13}));
  list.count = 0;
  EXPECT_EQ(ForEachTableAEntry(&list, 0, 2, 0), 0);
  // The availability filter.
  gIsCategoryItemAvailable = [](int32_t, int32_t id) -> uint32_t { return id == 12; };
  // Filter 1 asks the hook, which accepts only id 12, so 10 and 13 drop out.
  EXPECT_EQ(ForEachTableAEntry(&list, 0, 1, 1), 1);
  EXPECT_EQ(Ids(), (std::vector<uint16_t>{12}));
  // A full list drops what does not fit.
  TableAListItem one[1];
  TableAList small{one, 0, 1};
  // Three entries match, but the result counts only the one that was stored.
  EXPECT_EQ(ForEachTableAEntry(&small, 0, 1, 0), 1);
}

TEST_F(TableATest, ByIdAndPositions) {
  const uint16_t ids[] = {12, 99, 10};
  // The list follows the order of the ids asked for, not the table's. The unknown id 99 is
  // skipped, and 10 is listed once although three entries have it.
  EXPECT_EQ(CollectTableAEntriesById(&list, ids, 3), 2);
  EXPECT_EQ(Ids(), (std::vector<uint16_t>{12, 10}));
  // The entry with id 10 and a = 1 stands before 13 in category 1 but is not counted: 10, 12 and
  // 13 have positions 0, 1 and 2.
  EXPECT_EQ(TableAIndexInCategory(1, 13), 2);
  EXPECT_EQ(TableAIndexInCategory(1, 11), -1);
  EXPECT_EQ(TableAIndexInCategory(2, 11), 0);
  EXPECT_EQ(FindTableAIdByLookupKey(1, 5), 10);
  // Key 6 is only on the entry with a = 1, which this lookup passes over; 0 means that nothing was
  // found.
  EXPECT_EQ(FindTableAIdByLookupKey(1, 6), 0);
}

TEST_F(TableATest, Labels) {
  Texts texts;
  CreateTextTable();
  gTextTable->registry = &texts;
  ForEachTableAEntry(&list, 0, 1, 0);
  char label[64];
  RecordDisplayUpdate(&list.items[2], label, sizeof label);  // entry 13
  char expected[64];
  // The expected label uses the table's own format, so the test pins down which texts are joined
  // and in what order, not the wording between them.
  FormatString(expected, sizeof expected, kTableAAppendFormat,
               ("T" + std::to_string(kTableALabelFlagTextId)).c_str(), "T104");
  EXPECT_STREQ(label, expected);
  // Entry 10 has no label flag, so the text in front of its name comes from this hook alone.
  gIsFlaggedAction27xx = [](int32_t id) -> uint32_t { return id == 10; };
  RecordDisplayUpdate(&list.items[0], label, sizeof label);
  FormatString(expected, sizeof expected, kTableAAppendFormat,
               ("T" + std::to_string(kTableAFlaggedActionTextId)).c_str(), "T100");
  EXPECT_STREQ(label, expected);
  RecordDisplayUpdate(nullptr, label, sizeof label);
  // The text table points at the local `texts`, so it has to go before that object does.
  DestroyTextTable();
}

TEST_F(TableATest, MalformedAndMissingData) {
  // A count past the bytes keeps the whole entries present.
  std::vector<uint8_t> pack = TableAPack({{20, 0, 0, 3}, {21, 0, 0, 3}}, 1000);
  ReloadTableA(pack.data(), uint32_t(pack.size()));
  EXPECT_EQ(gTableA->count, 2u);
  // A pack without entries changes nothing; neither does a first entry too
  // short for the count.
  std::vector<uint8_t> empty = fixtures::WritePack({});
  ReloadTableA(empty.data(), uint32_t(empty.size()));
  EXPECT_EQ(gTableA->count, 2u);
  std::vector<uint8_t> other = fixtures::WritePack({{5, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  ReloadTableA(other.data(), uint32_t(other.size()));
  EXPECT_EQ(gTableA->count, 2u);
  std::vector<uint8_t> shortEntry = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {1}}});
  ReloadTableA(shortEntry.data(), uint32_t(shortEntry.size()));
  EXPECT_EQ(gTableA->count, 2u);
  DestroyTableA();
  TableAEntry e;
  // With no table the lookups report "not found" in their usual way, 0 here and -1 below.
  EXPECT_EQ(CopyTableAEntryIdA(20, 0, &e), 0);
  EXPECT_EQ(TableAIndexInCategory(3, 20), -1);
  ReloadTableA(pack.data(), uint32_t(pack.size()));
}

TEST_F(TableATest, TheTableIsThePacksFirstEntryWhateverItsKey) {
  // One entry, keyed 5: it is entry index 0, so it is the table.
  std::vector<uint8_t> pack = TableAPack({{30, 0, 0, 4}, {31, 0, 0, 4}, {32, 0, 0, 4}}, -1, 5);
  ReloadTableA(pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(gTableA->count, 3u);
  EXPECT_EQ(TableAIndexInCategory(4, 32), 2);
  // With two entries the first one is read, not a later one.
  std::vector<uint8_t> two =
      fixtures::WritePack({{2, fixtures::PackEntryKind::Plain, TableABytes({{41, 0, 0, 5}, {42, 0, 0, 5}})},
                           {7, fixtures::PackEntryKind::Plain, TableABytes({{40, 0, 0, 5}})}});
  ReloadTableA(two.data(), uint32_t(two.size()));
  // The entry with key 2 holds two table entries and the one with key 7 holds one, so the count
  // shows which was read.
  ASSERT_EQ(gTableA->count, 2u);
  EXPECT_EQ(TableAIndexInCategory(5, 42), 1);
}

TEST_F(TableATest, TheTemporaryEntryComesFromTheTopOfTheHeap) {
  // A fresh table on heap 0; the load leaves no hole where the extracted
  // entry was, because that entry was taken from the top end of the heap.
  // (Free space only grows apart by the entries' own block header; a hole
  // left by the temporary would be at least its count and four entries.)
  DestroyTableA();
  SetThreadHeap(0);
  CreateTableA();
  // Free bytes outside the largest free block: 0 while the free space is in one piece, more once a
  // hole splits it.
  auto gap = [] {
    HeapInfo info{};
    GetHeapInfo(0, &info);
    return info.freeBytes - info.largestFreeBytes;
  };
  uint32_t before = gap();
  std::vector<uint8_t> pack = TableAPack({{50, 0, 0, 6}, {51, 0, 0, 6}, {52, 0, 0, 6}, {53, 0, 0, 6}});
  ReloadTableA(pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(gTableA->count, 4u);
  EXPECT_LT(gap() - before, 4 + 4 * kTableAEntrySize);
  // The load must put this thread setting back, or later allocations would also come from the top.
  EXPECT_EQ(GetThreadAllocFromTop(), 0u);
}

}  // namespace
