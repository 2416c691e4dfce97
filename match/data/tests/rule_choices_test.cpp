// The rule set's record-table queries: the rank of a key, the weighted
// picks with the table-driven random bytes, and the five-place choice list
// with the extra key at the selection; every index checked.
#include "match/data/rule_choices.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/random.h"
#include "engine/random_data.h"
#include "engine/records/player_record_store.h"
#include "match/data/entry_list_block.h"

namespace {

// One entry of `count` rule records: record r has rank value `rank0 + r`,
// key 100 + r and the given chances (value 10 + e for pair e).
struct RuleEntryFixture {
  RuleEntryFixture(uint32_t count, int32_t rank0, const std::vector<uint16_t>& chances)
      : bytes(count * kRecordTableRecordBytes) {
    for (uint32_t r = 0; r < count; ++r) {
      uint8_t* rec = bytes.data() + r * kRecordTableRecordBytes;
      StoreBE32(rec, uint32_t(rank0 + int32_t(r)));
      StoreBE32(rec + 4, 100 + r);
      for (size_t e = 0; e < chances.size(); ++e) {
        StoreBE16(rec + 48 + 4 * e, uint16_t(10 + e));
        StoreBE16(rec + 50 + 4 * e, chances[e]);
      }
    }
    entry = RecordTableEntry{7, count, count != 0 ? bytes.data() : nullptr};
    set = RecordTableSet{1, &entry, 1};
  }
  std::vector<uint8_t> bytes;
  RecordTableEntry entry{};
  RecordTableSet set{};
};

TEST(RuleChoicesTest, TheRankOfAKeyIsItsRecordsRankMinusOne) {
  RuleEntryFixture f(3, 1, {});
  EXPECT_EQ(FindRuleRecordRank(&f.set, 0, 100), 0);
  EXPECT_EQ(FindRuleRecordRank(&f.set, 0, 102), 2);
  EXPECT_EQ(FindRuleRecordRank(&f.set, 0, 103), kRuleDefaultRank);
  EXPECT_EQ(FindRuleRecordRank(&f.set, 1, 100), kRuleDefaultRank);  // no such entry
  EXPECT_EQ(FindRuleRecordRank(&f.set, -1, 100), kRuleDefaultRank);
  EXPECT_EQ(FindRuleRecordRank(nullptr, 0, 100), kRuleDefaultRank);
  RuleEntryFixture empty(0, 1, {});
  EXPECT_EQ(FindRuleRecordRank(&empty.set, 0, 100), kRuleDefaultRank);
}

// A key's place among the entry's records and how many the entry holds: the
// first record with the key counts, whatever its rank.
TEST(RuleChoicesTest, ThePlaceOfAKeyIsItsRecordsIndexAmongTheEntrysRecords) {
  RuleEntryFixture f(3, 5, {});
  int32_t records = -1;
  EXPECT_EQ(FindRuleRecordPlace(&f.set, 0, 100, &records), 0);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(FindRuleRecordPlace(&f.set, 0, 102, &records), 2);
  EXPECT_EQ(FindRuleRecordPlace(&f.set, 0, 102, nullptr), 2);
  for (const auto& [entry, key] : {std::pair{0, 103u}, {1, 100u}, {-1, 100u}}) {
    records = -1;
    EXPECT_EQ(FindRuleRecordPlace(&f.set, entry, key, &records), -1);
    EXPECT_EQ(records, 0);
  }
  EXPECT_EQ(FindRuleRecordPlace(nullptr, 0, 100, &records), -1);
}

TEST(RuleChoicesTest, ZeroChancesDrawNothing) {
  ResetRandomForTests();
  RuleEntryFixture f(1, 1, std::vector<uint16_t>(16, 0));
  RuleChoicePick out[kRulePickMax] = {};
  EXPECT_EQ(PickRuleChoices(&f.set, 0, 0, out), 0);
  // The byte walk did not move: the next byte is the table's first.
  EXPECT_EQ(NextRandomByte(), kRandomByteTable[0]);
}

TEST(RuleChoicesTest, AChanceOfOneOrAHundredAgainstTheTablesBytes) {
  // One pair at a time, so each draw takes the next byte of the table.
  for (uint16_t chance : {uint16_t(1), uint16_t(100), uint16_t(50)}) {
    ResetRandomForTests();
    RuleEntryFixture f(1, 1, {chance});
    int32_t passes = 0;
    int32_t expected = 0;
    for (int i = 0; i < 256; ++i) {
      RuleChoicePick out[kRulePickMax] = {};
      const int32_t n = PickRuleChoices(&f.set, 0, 0, out);
      passes += n;
      expected += kRandomByteTable[size_t(i)] % 100 < chance ? 1 : 0;
      if (n == 1) {
        EXPECT_EQ(out[0].value, 10);
      }
    }
    EXPECT_EQ(passes, expected) << chance;
  }
  EXPECT_EQ(kRandomByteTable.size(), 256u);
}

TEST(RuleChoicesTest, SixteenSurePicksAreShuffledAndCutToThree) {
  ResetRandomForTests();
  RuleEntryFixture f(1, 1, std::vector<uint16_t>(16, 100));
  RuleChoicePick out[kRulePickMax] = {};
  EXPECT_EQ(PickRuleChoices(&f.set, 0, 0, out), 3);
  // A model of the shuffle over the same bytes: 16 draws, then 8 swaps.
  std::vector<int> order(16);
  for (int e = 0; e < 16; ++e) order[size_t(e)] = e;
  size_t b = 16;
  for (int s = 0; s < 8; ++s) {
    const int x = kRandomByteTable[b++] % 16;
    const int y = kRandomByteTable[b++] % 16;
    if (x != y) std::swap(order[size_t(x)], order[size_t(y)]);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i].entry, order[size_t(i)]) << i;
    EXPECT_EQ(out[i].value, 10 + order[size_t(i)]) << i;
  }
  EXPECT_EQ(PickRuleChoices(&f.set, 0, 1, out), 0);  // no record 1
}

TEST(RuleChoicesTest, TheExtraKeyTakesTheSelectedPlace) {
  RuleEntryFixture f(4, 1, {});
  EntryListBlock list{};
  // Not the selected group: the extra key first, records 0..3 after it.
  ASSERT_EQ(FillRuleChoiceList(&f.set, &list, 0, 999, 3, 2), 1);
  EXPECT_EQ(list.header, kRuleChoicePlaces);
  EXPECT_EQ(list.values[0], 999);
  EXPECT_EQ(list.records[0], nullptr);
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(list.values[k], 100 + k - 1);
    EXPECT_EQ(list.records[k], f.bytes.data() + size_t(k - 1) * kRecordTableRecordBytes);
  }
  // The selected group with selection 2.
  ASSERT_EQ(FillRuleChoiceList(&f.set, &list, 0, 999, 0, 2), 1);
  const int32_t keys[5] = {100, 101, 999, 102, 103};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(list.values[k], keys[k]) << k;
  EXPECT_EQ(FillRuleChoiceList(&f.set, nullptr, 0, 999, 0, 2), 0);
  EXPECT_EQ(FillRuleChoiceList(&f.set, &list, kRuleCurrentGroup, 999, 0, 2), 0);
}

TEST(RuleChoicesTest, AShortEntryLeavesItsLastPlacesEmpty) {
  RuleEntryFixture f(2, 1, {});
  EntryListBlock list{};
  ASSERT_EQ(FillRuleChoiceList(&f.set, &list, 0, 5, 1, 0), 1);
  EXPECT_EQ(list.values[1], 100);
  EXPECT_EQ(list.values[2], 101);
  EXPECT_EQ(list.records[3], nullptr);
  EXPECT_EQ(list.values[3], 0);
  EXPECT_EQ(list.records[4], nullptr);
}

TEST(RuleChoicesTest, TheDefaultsComeFromTheRecordStore) {
  CreatePlayerRecordStore();
  StoreBE32(GetRecordStoreBase() + 4, 0);  // the current group
  StoreBE32(GetRecordStoreBase() + 8, 3);  // group 0's selection
  RuleEntryFixture f(4, 1, {});
  EntryListBlock list{};
  ASSERT_EQ(FillRuleChoiceList(&f.set, &list, 0, 7, kRuleCurrentGroup, kRuleCurrentPlace), 1);
  EXPECT_EQ(list.values[3], 7);
  EXPECT_EQ(list.values[0], 100);
  DestroyPlayerRecordStore();
}

}  // namespace
