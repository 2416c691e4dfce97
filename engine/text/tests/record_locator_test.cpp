#include "engine/text/record_locator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/text_table_data.h"

namespace {

// Blocks by registry key; records by id. Records every find and unload.
class FakeBlocks : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t key, uint32_t id) override {
    finds.push_back(key);
    auto it = records.find({key, id});
    return it == records.end() ? nullptr : it->second.c_str();
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t key, uint32_t id) override {
    scans.push_back(key);
    return records.count({key, id}) != 0 ? kinds[key] : kNoRecordKind;
  }
  void InvokeByKey(int32_t key) override { unloaded.push_back(key); }

  std::map<std::pair<int32_t, uint32_t>, std::string> records;
  std::map<int32_t, uint8_t> kinds;
  std::vector<int32_t> finds, scans, unloaded;
};

class RecordLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locator_.registry = &blocks_;
    locator_.slots[1] = 11;
    locator_.slots[3] = 13;
    blocks_.records[{11, 500}] = "first";
    blocks_.records[{13, 500}] = "second";
    blocks_.records[{13, 600}] = "only third";
    blocks_.kinds[11] = 4;
    blocks_.kinds[13] = 7;
  }
  FakeBlocks blocks_;
  RecordLocator locator_{3, "a record set name longer than sixteen", 4, 99};
};

TEST(RecordLocatorConstruction, StoresItsArgumentsAndBecomesTheLocator) {
  {
    RecordLocator locator(3, "a record set name longer than sixteen", 4, 99);
    EXPECT_EQ(gRecordLocator, &locator);
    EXPECT_EQ(locator.itemHeap, 3u);
    EXPECT_EQ(locator.spareWord, 99u);
    EXPECT_EQ(locator.slotCount, 4);
    EXPECT_STREQ(locator.setName, "a record set nam");
    EXPECT_EQ(locator.setIndex, -1);
    EXPECT_EQ(locator.variant, kRecordLocatorStartVariant);
    ASSERT_NE(locator.slots, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(locator.slots[i], kNoRecordBlock);
  }
  EXPECT_EQ(gRecordLocator, nullptr);
}

TEST(RecordLocatorConstruction, NoSlotsForACountOfZeroOrLess) {
  for (int32_t count : {0, -5}) {
    RecordLocator locator(0, "set", count, 0);
    EXPECT_EQ(locator.slots, nullptr);
    EXPECT_EQ(locator.FindRecord(1), nullptr);
    EXPECT_EQ(locator.KindByteById(1), kNoRecordKind);
    locator.ReleaseRecordSets();
    EXPECT_EQ(locator.setIndex, -1);
  }
}

TEST_F(RecordLocatorTest, LookupsWalkTheOccupiedSlotsInOrder) {
  EXPECT_STREQ(locator_.FindRecord(500), "first");
  EXPECT_EQ(blocks_.finds, (std::vector<int32_t>{11}));
  blocks_.finds.clear();
  EXPECT_STREQ(locator_.TextById(600), "only third");
  EXPECT_EQ(blocks_.finds, (std::vector<int32_t>{11, 13}));
  EXPECT_EQ(locator_.HasRecord(600), 1u);
  EXPECT_EQ(locator_.HasRecord(700), 0u);
  EXPECT_STREQ(static_cast<const char*>(locator_.PairById(500)), "first");
}

TEST_F(RecordLocatorTest, MissesAnswerTheDefaults) {
  EXPECT_EQ(locator_.FindRecord(700), nullptr);
  std::memset(DefaultTextBuffer, 'x', sizeof(DefaultTextBuffer));
  EXPECT_EQ(locator_.TextOrDefault(700), DefaultTextBuffer);
  EXPECT_STREQ(DefaultTextBuffer, kTextFallbackText);
  DefaultPairRecord[0] = DefaultPairRecord[1] = 7;
  EXPECT_EQ(locator_.PairOrDefault(700), DefaultPairRecord);
  EXPECT_EQ(DefaultPairRecord[0], 32);
  EXPECT_EQ(DefaultPairRecord[1], 0);
  // Without a registry every lookup misses.
  locator_.registry = nullptr;
  EXPECT_EQ(locator_.TextById(500), DefaultTextBuffer);
  EXPECT_EQ(locator_.KindByteById(500), kNoRecordKind);
}

TEST_F(RecordLocatorTest, TheKindByteComesFromTheFirstOccupiedSlotAlone) {
  EXPECT_EQ(locator_.KindByteById(500), 4);
  EXPECT_EQ(locator_.KindByteById(600), kNoRecordKind);  // only the third block holds it
  EXPECT_EQ(blocks_.scans, (std::vector<int32_t>{11, 11}));
}

TEST_F(RecordLocatorTest, ReleasingUnloadsEveryOccupiedSlot) {
  locator_.setIndex = 50;
  locator_.ReleaseRecordSets();
  EXPECT_EQ(blocks_.unloaded, (std::vector<int32_t>{11, 13}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(locator_.slots[i], kNoRecordBlock);
  EXPECT_EQ(locator_.setIndex, -1);
  EXPECT_EQ(locator_.FindRecord(500), nullptr);
}

}  // namespace
