// The scheduler side's record arrays: a peer record array at 15 of 16 grows
// to 32 before the append and keeps every record; a growth by nothing
// allocates nothing; enumeration entries are copied whole; an id set from
// bytes at an odd address takes them in order.
#include "online/services/record_arrays.h"

#include <gtest/gtest.h>

#include "online/tests/online_test_support.h"

namespace {

class RecordArraysTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

TEST_F(RecordArraysTest, APeerRecordArrayGrowsBeforeItsLastSlot) {
  PeerRecordArray array{2, nullptr, 0, 0, 16};
  for (uint64_t i = 0; i < 15; ++i) {
    PeerIdRecord r;
    r.id = Id64(i + 1);
    r.value8.bytes[0] = uint8_t(i);
    r.address.address.block[7] = uint8_t(i);
    ASSERT_EQ(PeerRecordArrayAppend(&array, r), 1u);
  }
  EXPECT_EQ(array.capacity, 16u);
  PeerIdRecord last;
  last.id = Id64(16);
  ASSERT_EQ(PeerRecordArrayAppend(&array, last), 1u);
  EXPECT_EQ(array.capacity, 32u);
  EXPECT_EQ(array.count, 16u);
  for (uint32_t i = 0; i < 15; ++i) {
    EXPECT_EQ(array.data[i].id.value, i + 1);
    EXPECT_EQ(array.data[i].value8.bytes[0], i);
    EXPECT_EQ(array.data[i].address.address.block[7], i);
  }
  PeerRecordArrayRelease(&array);
  PeerRecordArray none{2, nullptr, 0, 0, 0};
  EXPECT_EQ(PeerRecordArrayGrow(&none, 0), 0u);
  EXPECT_EQ(none.data, nullptr);
}

TEST_F(RecordArraysTest, EnumerationEntriesAndPointersAreKeptWhole) {
  uint8_t raw[kEnumEntryBytes];
  for (uint32_t i = 0; i < kEnumEntryBytes; ++i) raw[i] = uint8_t(i * 3);
  EnumEntryRecord record(2);
  EXPECT_EQ(EnumEntryRecordSet(&record, raw), 1u);
  EnumEntryArray array{2, nullptr, 0, 0, 16};
  ASSERT_EQ(EnumEntryRecordAppend(&array, record), 1u);
  EXPECT_EQ(array.data[0].tag, 2u);
  EXPECT_EQ(array.data[0].entry[207], uint8_t(207 * 3));
  EnumEntryArrayRelease(&array);
  WordArray words{2, nullptr, 0, 0, 16};
  const uint32_t word = 0x01020304u;
  ASSERT_EQ(PtrArrayAppend(&words, &word), 1u);
  EXPECT_EQ(words.count, 1u);
  EXPECT_EQ(words.data[0], word);
  EXPECT_EQ(PtrArrayAppend(&words, nullptr), 0u);
  PtrVectorFree(&words);
}

TEST_F(RecordArraysTest, AnIdTakesItsBytesInOrderFromAnyAddress) {
  const uint8_t bytes[9] = {0xFF, 0x00, 0x09, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04};
  Id64 id;
  Id64SetBytes(&id, bytes + 1);
  EXPECT_EQ(id.value, 0x0009000001020304ull);
}

}  // namespace
