/*
 * Checks which banks a text table asks for an id, in what order, and what it answers on a miss.
 * The fixture creates the global table on test heaps, attaches a fake registry and gives the six
 * slots distinct registry keys, so the fake's record of asked keys shows the route a look-up took.
 * The remaining tests, outside the fixture, use a table with no registry attached.
 */
#include "engine/text/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/tests/text_test_heaps.h"
#include "engine/text/text_table_data.h"

namespace {

// Banks by key, each a map from id to text; records every look-up.
class FakeBanks : public RecordBlockRegistry {
 public:
  std::map<std::pair<int32_t, uint32_t>, std::string> texts;
  std::map<std::pair<int32_t, uint32_t>, std::u16string> texts16;
  std::map<std::pair<int32_t, uint32_t>, uint8_t> attributes;
  // Registry keys in call order, hits and misses alike. The three look-ups share this list, so a
  // test clears it just before the call whose route it compares.
  std::vector<int32_t> asked;

  const char* FindByKey(int32_t key, uint32_t id) override {
    asked.push_back(key);
    auto it = texts.find({key, id});
    // The pointer leads into the map's own string, so it holds only while that entry is neither
    // changed nor erased.
    return it == texts.end() ? nullptr : it->second.c_str();
  }
  const uint16_t* FindByKey16(int32_t key, uint32_t id) override {
    asked.push_back(key);
    auto it = texts16.find({key, id});
    return it == texts16.end() ? nullptr : reinterpret_cast<const uint16_t*>(it->second.c_str());
  }
  uint8_t ScanByKey(int32_t key, uint32_t id) override {
    asked.push_back(key);
    auto it = attributes.find({key, id});
    return it == attributes.end() ? kNoTextAttribute : it->second;
  }
};

class TextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTextTable();
    ASSERT_NE(gTextTable, nullptr);
    gTextTable->registry = &banks;
    // Bank keys 0..5 are the registry keys 100..105.
    for (int i = 0; i < 6; ++i) gTextTable->slots[i] = 100 + i;
  }
  void TearDown() override { DestroyTextTable(); }
  // Both members are built before SetUp and destroyed after TearDown, so the table's heap and
  // registry outlive the table.
  TextTestHeaps heaps;
  FakeBanks banks;
};

TEST_F(TextTableTest, CreationAndDestruction) {
  EXPECT_EQ(gTextTable->itemHeap, kTextTableHeapIndex);
  EXPECT_EQ(gTextTable->spareWord, kTextTableKeptNumber);
  EXPECT_EQ(gTextTable->slotCount, static_cast<int32_t>(kTextTableBankKeyCount));
  DestroyTextTable();
  EXPECT_EQ(gTextTable, nullptr);
  DestroyTextTable();  // nothing to do
  // A new table starts with its slots unset, whatever SetUp wrote into the previous one. It also
  // leaves a table for TearDown to destroy.
  CreateTextTable();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gTextTable->slots[i], kNoTextBank);
}

TEST_F(TextTableTest, RoutingByRange) {
  // The ids sit on both sides of each range limit: below 20000 slots 3, 4, 5 are asked, from 20000
  // slot 0, from 25000 slot 2, from 30000 slot 1. Only GetText goes on to slot 0 for a low id,
  // hence the extra 100 for 19999.
  struct Case {
    uint32_t id;
    std::vector<int32_t> getText;  // keys GetText asks, in order, on a miss
    std::vector<int32_t> find;
  } cases[] = {
      {19999, {103, 104, 105, 100}, {103, 104, 105}},
      {20000, {100}, {100}},
      {24999, {100}, {100}},
      {25000, {102}, {102}},
      {29999, {102}, {102}},
      {30000, {101}, {101}},
      {0xFFFFFFFFu, {101}, {101}},
  };
  for (const Case& c : cases) {
    banks.asked.clear();
    gTextTable->GetText(c.id);
    EXPECT_EQ(banks.asked, c.getText) << c.id;
    banks.asked.clear();
    EXPECT_EQ(gTextTable->FindTextEntry(c.id), nullptr);
    EXPECT_EQ(banks.asked, c.find) << c.id;
  }
}

TEST_F(TextTableTest, PairLookupsRouteByRangeAndMissToTheDefaultPair) {
  const uint32_t ids[] = {19999, 20000, 25000, 30000};
  const std::vector<int32_t> asked[] = {{103, 104, 105, 100}, {100}, {102}, {101}};
  for (size_t i = 0; i < 4; ++i) {
    banks.asked.clear();
    // Spoils the shared record first, so the 32 expected below proves that a miss writes the
    // default again instead of merely returning the address.
    DefaultPairRecord[0] = 7;
    EXPECT_EQ(gTextTable->PairById(ids[i]), DefaultPairRecord) << ids[i];
    EXPECT_EQ(DefaultPairRecord[0], 32) << ids[i];
    EXPECT_EQ(DefaultPairRecord[1], 0) << ids[i];
    EXPECT_EQ(banks.asked, asked[i]) << ids[i];
  }
  // 26000 falls in the range of slot 2, hence registry key 102. Id 12 is low and is found under
  // 100 only after 103, 104 and 105 have missed.
  banks.texts[{102, 26000}] = "pair";
  banks.texts[{100, 12}] = "low pair";
  EXPECT_STREQ(static_cast<const char*>(gTextTable->PairOrDefault(26000)), "pair");
  EXPECT_STREQ(static_cast<const char*>(gTextTable->PairOrDefault(12)), "low pair");
}

TEST_F(TextTableTest, LowIdsSkipUnsetKeysAndTryKeyZeroLast) {
  gTextTable->slots[3] = kNoTextBank;
  gTextTable->slots[4] = kNoTextBank;
  banks.texts[{100, 7}] = "zero";
  banks.texts[{105, 8}] = "five";
  banks.asked.clear();
  EXPECT_STREQ(gTextTable->GetText(7), "zero");
  // Slots 3 and 4 are unset and cause no registry call, which leaves 105 and then 100.
  EXPECT_EQ(banks.asked, (std::vector<int32_t>{105, 100}));
  EXPECT_EQ(gTextTable->FindTextEntry(7), nullptr);
  EXPECT_STREQ(gTextTable->FindTextEntry(8), "five");
}

TEST_F(TextTableTest, FirstBankWins) {
  // Both banks hold id 5; 103 comes before 100 in the order for low ids, so its text is the
  // answer.
  banks.texts[{103, 5}] = "three";
  banks.texts[{100, 5}] = "zero";
  EXPECT_STREQ(gTextTable->GetText(5), "three");
}

TEST_F(TextTableTest, MissAnswersTheSameFallbackBuffer) {
  const char* a = gTextTable->GetText(12345);
  const char* b = gTextTable->GetText(30001);
  // Compares addresses, not contents: misses from two different ranges share one buffer.
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a, kTextFallbackText);
  const uint16_t* w = gTextTable->GetText16(12345);
  EXPECT_EQ(w[0], 0x0020);
  EXPECT_EQ(w[1], 0);
  banks.texts16[{101, 30001}] = u"hi";
  EXPECT_EQ(gTextTable->GetText16(30001)[0], u'h');
}

TEST_F(TextTableTest, HasText) {
  // The text is only in the bank of slot 0, which alone does not make a low id count as present;
  // one of slots 3..5 must be set before the search gets that far.
  banks.texts[{100, 19999}] = "zero only";
  gTextTable->slots[3] = gTextTable->slots[4] = gTextTable->slots[5] = kNoTextBank;
  EXPECT_EQ(gTextTable->HasText(19999), 0u);  // no key among 3..5 is set
  gTextTable->slots[5] = 105;
  EXPECT_EQ(gTextTable->HasText(19999), 1u);  // key 0 is asked after key 5
  // 25001 depends on slot 2 alone, so unsetting it is enough for a 0.
  gTextTable->slots[2] = kNoTextBank;
  EXPECT_EQ(gTextTable->HasText(25001), 0u);
  banks.asked.clear();
  EXPECT_EQ(gTextTable->HasText(30000), 1u);  // the bank is set; no look-up
  EXPECT_TRUE(banks.asked.empty());
}

TEST_F(TextTableTest, ScanTextAttribute) {
  banks.attributes[{104, 10}] = 7;
  banks.attributes[{100, 11}] = 9;
  // Slot 3 has no attribute for id 10, so the scan moves on to slot 4, registry key 104, and finds
  // 7.
  EXPECT_EQ(gTextTable->ScanTextAttribute(10), 7);
  EXPECT_EQ(gTextTable->ScanTextAttribute(11), kNoTextAttribute);  // key 0 is not scanned
  banks.attributes[{102, 25005}] = 3;
  EXPECT_EQ(gTextTable->ScanTextAttribute(25005), 3);
}

TEST(TextTableAbsent, LookupsWithoutRegistry) {
  TextTestHeaps heaps;
  CreateTextTable();
  // With no registry set, each look-up gives its ordinary miss answer: the fallback text, null or
  // kNoTextAttribute.
  EXPECT_STREQ(gTextTable->GetText(1), kTextFallbackText);
  EXPECT_EQ(gTextTable->FindTextEntry(1), nullptr);
  EXPECT_EQ(gTextTable->ScanTextAttribute(1), kNoTextAttribute);
  DestroyTextTable();
}

// The text table is the record locator while it exists.
TEST(TextTableAbsent, TheTableIsTheRecordLocator) {
  TextTestHeaps heaps;
  CreateTextTable();
  ASSERT_EQ(gRecordLocator, static_cast<RecordLocator*>(gTextTable));
  EXPECT_STREQ(gRecordLocator->TextById(1), kTextFallbackText);
  EXPECT_EQ(gRecordLocator->ServesId(1), gTextTable->HasText(1));
  // Must run before heaps goes out of scope, since the table lives there; it also clears the
  // locator pointer.
  DestroyTextTable();
  EXPECT_EQ(gRecordLocator, nullptr);
}

}  // namespace
