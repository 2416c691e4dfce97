/*
 * Drives RecordLocator against two fakes that log what they are asked. FakeBlocks plays the
 * registry that holds loaded blocks and answers record lookups, FakeLoader the file side that is
 * asked for packs by name. The locator keeps block keys in its slots; selecting, parsing and
 * releasing change them, and the lookups read them. gRecordLocator and gRecordVariantIndex are
 * shared by the tests, so a locator has to be gone and the variant back at 0 before the next test
 * starts.
 */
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
  uint32_t AllItemsReady() override { return ready; }
  // Entry i of any pack carries entryKeys[i] and is registered as 100 + i.
  int32_t AddPackEntry(const uint8_t*, uint32_t, int32_t index, uint32_t heap, uint16_t* entryKey) override {
    // An index past the keys answers no block, which is how a pack that claims too many entries
    // comes to its end. The heap is logged after this check, so heaps.size() counts the entries
    // added.
    if (index >= static_cast<int32_t>(entryKeys.size())) return kNoRecordBlock;
    heaps.push_back(heap);
    *entryKey = entryKeys[static_cast<size_t>(index)];
    return 100 + index;
  }

  std::map<std::pair<int32_t, uint32_t>, std::string> records;
  std::map<int32_t, uint8_t> kinds;
  std::vector<int32_t> finds, scans, unloaded;
  std::vector<uint16_t> entryKeys;
  std::vector<uint32_t> heaps;
  uint32_t ready = 1;
};

class FakeLoader : public RecordPackLoader {
 public:
  // Logs the name and parses nothing, so the slots stay empty after a selection unless a test
  // fills them.
  void Load(RecordLocator*, const char* fileName) override { names.push_back(fileName); }
  uint32_t Loaded() override { return loaded; }
  std::vector<std::string> names;
  uint32_t loaded = 0;
};

class RecordLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locator_.registry = &blocks_;
    // Slots 0 and 2 stay empty, which gives the lookups gaps to step over. Record 500 lies in both
    // blocks and 600 in the second alone, so the order of the search can be seen.
    locator_.slots[1] = 11;
    locator_.slots[3] = 13;
    blocks_.records[{11, 500}] = "first";
    blocks_.records[{13, 500}] = "second";
    blocks_.records[{13, 600}] = "only third";
    blocks_.kinds[11] = 4;
    blocks_.kinds[13] = 7;
  }
  FakeBlocks blocks_;
  // Declared after blocks_, so it is destroyed first, while the registry it points to still
  // exists.
  RecordLocator locator_{3, "a record set name longer than sixteen", 4, 99};
};

TEST(RecordLocatorConstruction, StoresItsArgumentsAndBecomesTheLocator) {
  {
    RecordLocator locator(3, "a record set name longer than sixteen", 4, 99);
    EXPECT_EQ(gRecordLocator, &locator);
    EXPECT_EQ(locator.itemHeap, 3u);
    EXPECT_EQ(locator.spareWord, 99u);
    EXPECT_EQ(locator.slotCount, 4);
    // The stored name is cut to its first 16 characters.
    EXPECT_STREQ(locator.setName, "a record set nam");
    EXPECT_EQ(locator.setIndex, -1);
    EXPECT_EQ(locator.variant, kRecordLocatorStartVariant);
    ASSERT_NE(locator.slots, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(locator.slots[i], kNoRecordBlock);
  }
  // The inner scope has ended, and the destructor has cleared the global.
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
  // The search stops at the first hit: block 13 holds 500 too but is not asked.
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
  // Filled with other bytes first, so the check proves that the miss itself writes the default
  // text.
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
  // Two lookups, one scan each: a miss in block 11 does not go on to block 13, unlike in
  // FindRecord.
  EXPECT_EQ(blocks_.scans, (std::vector<int32_t>{11, 11}));
}

TEST_F(RecordLocatorTest, ReleasingUnloadsEveryOccupiedSlot) {
  // Set by hand so that the reset to -1 can be seen.
  locator_.setIndex = 50;
  locator_.ReleaseRecordSets();
  EXPECT_EQ(blocks_.unloaded, (std::vector<int32_t>{11, 13}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(locator_.slots[i], kNoRecordBlock);
  EXPECT_EQ(locator_.setIndex, -1);
  EXPECT_EQ(locator_.FindRecord(500), nullptr);
}

TEST(RecordLocatorSelection, LoadsEachSetAndVariantOnce) {
  FakeBlocks blocks;
  FakeLoader loader;
  RecordLocator locator(3, "Rec", 4, 0);
  locator.registry = &blocks;
  locator.loader = &loader;
  gRecordVariantIndex = 0;
  locator.SelectRecordSet(50, -1);
  EXPECT_EQ(locator.setIndex, 50);
  EXPECT_EQ(locator.variant, 0u);
  EXPECT_EQ(locator.selectedHeap, 3u);  // -1 takes the item heap
  // A key put in by hand reveals a reload: it survives a skipped selection and is unloaded by a
  // real one.
  locator.slots[0] = 7;
  locator.SelectRecordSet(50, 9);  // already selected: nothing happens
  EXPECT_EQ(locator.slots[0], 7);
  gRecordVariantIndex = 2;
  locator.SelectRecordSet(50, 9);  // a new variant reloads the set
  EXPECT_EQ(blocks.unloaded, (std::vector<int32_t>{7}));
  EXPECT_EQ(locator.selectedHeap, 9u);
  locator.SelectRecordSet(56, -1);
  // Puts the global back for later tests. Set 56 was selected before this line, so its logged name
  // still ends in 2.
  gRecordVariantIndex = 0;
  // The set name is the pack's directory.
  EXPECT_EQ(loader.names, (std::vector<std::string>{"Rec/T50_0", "Rec/T50_2", "Rec/T56_2"}));
}

TEST(RecordLocatorSelection, ANameThatDoesNotFitLoadsNothing) {
  FakeLoader loader;
  RecordLocator locator(0, "a record set name longer than sixteen", 2, 0);
  locator.loader = &loader;
  locator.SelectRecordSet(50, -1);
  EXPECT_TRUE(loader.names.empty());
  // The set counts as selected although no file was asked for.
  EXPECT_EQ(locator.setIndex, 50);
}

std::vector<uint8_t> PackHeader(uint32_t count) {
  // The magic comes first, then the count with its low byte in front: 900 is 0x384 and gives the
  // bytes 84 03 00 00.
  return {
      'P', 'A', 'C', 'H', uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
}

TEST(RecordLocatorParsing, EntriesFillTheSlotsTheirKeysName) {
  FakeBlocks blocks;
  RecordLocator locator(5, "Rec", 4, 0);
  locator.registry = &blocks;
  // Keys: slot 1, slot 3 (upper bits ignored), slot 9 (no such slot), slot 1 again.
  blocks.entryKeys = {0x0001, 0x0003, 0x0009, 0x0001};
  std::vector<uint8_t> pack = PackHeader(4);
  // Entries 0 to 3 register as blocks 100 to 103. Entry 0 takes slot 1 and entry 1 takes slot 3.
  // Entry 2 finds no slot, so 102 is unloaded. Entry 3 takes slot 1 over, which unloads 100.
  EXPECT_EQ(locator.ParseRecordPack(pack.data(), uint32_t(pack.size())), 0u);
  EXPECT_EQ(locator.slots[0], kNoRecordBlock);
  EXPECT_EQ(locator.slots[1], 103);
  EXPECT_EQ(locator.slots[2], kNoRecordBlock);
  EXPECT_EQ(locator.slots[3], 101);
  // The entry without a slot and the replaced first block are unloaded.
  EXPECT_EQ(blocks.unloaded, (std::vector<int32_t>{102, 100}));
  EXPECT_EQ(blocks.heaps, (std::vector<uint32_t>(4, 5u)));
}

TEST(RecordLocatorParsing, CountsAndShortPacks) {
  struct Case {
    std::vector<uint8_t> data;
    size_t added;
  } cases[] = {
      {{1, 2, 3}, 1},             // no magic: one entry
      {PackHeader(0), 0},         // an empty pack
      {PackHeader(900), 2},       // claims more entries than the registry finds
      {{'P', 'A', 'C', 'H'}, 0},  // no count: reads as 0
  };
  for (const Case& c : cases) {
    FakeBlocks blocks;
    blocks.entryKeys = {0, 1};
    RecordLocator locator(0, "Rec", 2, 0);
    locator.registry = &blocks;
    locator.ParseRecordPack(c.data.data(), uint32_t(c.data.size()));
    // The pack that claims 900 entries stops at index 2, where the fake has no key left.
    EXPECT_EQ(blocks.heaps.size(), c.added);
  }
  // Without a registry or slots nothing is parsed.
  RecordLocator bare(0, "Rec", 0, 0);
  std::vector<uint8_t> pack = PackHeader(1);
  EXPECT_EQ(bare.ParseRecordPack(pack.data(), uint32_t(pack.size())), 0u);
}

TEST(RecordLocatorReady, NeedsTheParsedPackAndEveryItem) {
  EXPECT_EQ(IsRecordLocatorReady(), 0u);  // no locator
  FakeBlocks blocks;
  FakeLoader loader;
  RecordLocator locator(0, "Rec", 2, 0);
  locator.registry = &blocks;
  EXPECT_EQ(IsRecordLocatorReady(), 0u);  // no file side
  locator.loader = &loader;
  EXPECT_EQ(IsRecordLocatorReady(), 0u);
  loader.loaded = 1;
  EXPECT_EQ(IsRecordLocatorReady(), 1u);
  // Readiness is worked out anew on each call, so it can be lost again after it was reached.
  blocks.ready = 0;
  EXPECT_EQ(IsRecordLocatorReady(), 0u);
}

}  // namespace
