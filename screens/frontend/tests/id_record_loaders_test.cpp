// The id record table loader over writer-made packs: records taken, the
// five little-endian fields turned, refused entries (wrong size, oversize,
// wrong format) leave their table entries as they were.
#include "screens/records/id_record_loaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "tools/fixtures/menu_record_writer.h"

namespace {

// Sorts the table indices by whether their id is of kind one, since the loader takes records only
// for those.
class IdRecordLoadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    ASSERT_NE(gPlayerRecordStore, nullptr);
    for (int32_t i = 0; i < kIdRecordTableEntries; ++i) {
      const int32_t id = int32_t(GetIdWordB(uint32_t(i)));
      (IsIdKindOne(id) != 0 ? kindOne_ : others_).push_back(i);
    }
    // The loading test needs one index for the good record and one for each of three refused ones.
    ASSERT_GE(kindOne_.size(), 4u);
  }
  void TearDown() override { DestroyPlayerRecordStore(); }
  // A record filled with one byte value, so that its origin can be recognised after loading,
  // except for bytes 24 and 25, which differ so that a swap shows.
  static std::vector<uint8_t> Record(uint8_t fill) {
    std::vector<uint8_t> r(IdRecordLayout::kSize, fill);
    r[24] = 0x34;  // little-endian 0x1234
    r[25] = 0x12;
    return r;
  }
  static uint16_t IdOf(int32_t index) { return uint16_t(GetIdWordB(uint32_t(index))); }
  // As a member it is constructed before SetUp creates the record store and destroyed after
  // TearDown has removed it.
  engine_test::ArenaHeaps heaps_{4u << 20};
  std::vector<int32_t> kindOne_;
  std::vector<int32_t> others_;
};

TEST_F(IdRecordLoadersTest, RecordsAreTakenAndRefusedEntriesLeftAsTheyWere) {
  const int32_t good = kindOne_[0], shortSize = kindOne_[1], oversize = kindOne_[2],
                wrongFormat = kindOne_[3];
  for (int32_t i : {good, shortSize, oversize, wrongFormat})
    std::memset(GetIdRecordBlockRecord(i), 0xEE, 420);
  // The accepted form: format 1 and size 424, which is 4 bytes more than the 420 of a table entry.
  // Each of the next three entries breaks one condition.
  fixtures::IdRecordEntrySpec a{IdOf(good), 1, 424, Record(0x11)};
  fixtures::IdRecordEntrySpec b{IdOf(shortSize), 1, 420, Record(0x22)};
  std::vector<uint8_t> big = Record(0x33);
  big.resize(kIdRecordStagingBytes, 0x33);  // 4 + 2472 bytes: past the staging room
  fixtures::IdRecordEntrySpec c{IdOf(oversize), 1, 424, big};
  fixtures::IdRecordEntrySpec d{IdOf(wrongFormat), 2, 424, Record(0x44)};
  std::vector<fixtures::IdRecordEntrySpec> entries = {a, b, c, d};
  if (!others_.empty()) entries.push_back({IdOf(others_[0]), 1, 424, Record(0x55)});
  const std::vector<uint8_t> pack = fixtures::WriteIdRecordPack(entries);
  std::vector<uint8_t> otherBefore;
  if (!others_.empty()) {
    const uint8_t* o = GetIdRecordBlockRecord(others_[0]);
    otherBefore.assign(o, o + 420);
  }
  LoadIdRecordTable(pack.data(), uint32_t(pack.size()));
  const uint8_t* taken = GetIdRecordBlockRecord(good);
  // The pack holds the bytes 34 12; reading 0x1234 big-endian shows that the field was turned on
  // its way into the table.
  EXPECT_EQ(LoadBE16(taken + 24), 0x1234);
  EXPECT_EQ(taken[30], 0x11);
  EXPECT_EQ(LoadBE16(taken + 398), 0x1111);
  for (int32_t i : {shortSize, oversize, wrongFormat}) EXPECT_EQ(GetIdRecordBlockRecord(i)[30], 0xEE) << i;
  // An id not of kind one keeps its entry even when the pack has one for it.
  if (!others_.empty()) {
    const uint8_t* o = GetIdRecordBlockRecord(others_[0]);
    EXPECT_EQ(std::vector<uint8_t>(o, o + 420), otherBefore);
  }
}

TEST_F(IdRecordLoadersTest, StoreLoaderHandsThePackToTheStoresLoaders) {
  // Static so that lambdas without captures can reach them. They are zeroed on each run because
  // statics keep their values when the test is repeated in one process.
  static int loads = 0, resets = 0;
  loads = resets = 0;
  gIdRecordStorePort.loadPackIdRecords = [](const PachHandle*) { ++loads; };
  gIdRecordStorePort.resetAndLoadPackIdRecords = [](const PachHandle*) { ++resets; };
  const std::vector<uint8_t> pack = fixtures::WriteIdRecordPack({});
  // The constructor argument picks the hook: 1 only loads, 0 resets first and then loads.
  IdRecordStoreLoader loadOnly(1);
  std::vector<uint8_t> copy = pack;
  loadOnly.OnData(copy.data(), uint32_t(copy.size()));
  IdRecordStoreLoader reset(0);
  reset.OnData(copy.data(), uint32_t(copy.size()));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(resets, 1);
  // Puts the empty port back, so no later test calls these lambdas, and sets up the last call,
  // which must cope with hooks that are not installed.
  gIdRecordStorePort = IdRecordStorePort{};
  reset.OnData(copy.data(), uint32_t(copy.size()));  // no loaders installed: nothing
}

}  // namespace
