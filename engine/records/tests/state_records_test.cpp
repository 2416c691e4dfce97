/*
 * Pins the stored byte layout of item records, the ten-item table and the player state record that
 * holds one extra item and that table. Offsets and expected bytes are largely written out as
 * numbers, so a changed layout constant fails here instead of moving both sides of a comparison.
 * The checksum tests follow the order that callers need: initialise, edit, store the sum, then
 * check. The last tests follow a profile into the expanded table and back, and show which bytes
 * have no place there.
 */
#include "engine/records/state_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/blob.h"

namespace {

// An initialised item record, byte by byte as it is stored.
constexpr std::array<uint8_t, 100> kFreshItemRecord = {
    0xFF, 0xFF, 0x00, 0x00, 0x00,
    0xFF, 0xFF, 0x00, 0x00, 0x00,  //  0: id, category, bytes 3/4, levels A/B
    0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01,  // 10: words 10-14, byte 16, levels C/D, load flag
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x00, 0x00, 0xFF, 0x00,  // 20: marks, colours 0 and 1
    0x00, 0x00, 0xFF, 0x00, 0x00,
    0x00, 0xFF, 0x00, 0x00, 0x00,  // 30: colours 1-3
    0xFF, 0x00, 0x00, 0x00, 0xFF,
    0x00, 0x00, 0x00, 0xFF, 0x00,  // 40: colour E, sub-colours 0-1
    0x00, 0x00, 0xFF, 0x00, 0x00,
    0x00, 0xFF, 0x00, 0x00, 0x00,  // 50: sub-colours 2-3
    0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00,  // 60: slot block
    0x00, 0x00, 0xFF, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00,  // 70: catalogue id 0xFFFF at 72
    0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00,  // 80
    0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00,  // 90
};
// Byte sum of the record above: 2 x 255 (id) + 2 x 255 (levels) + 1 + 4 x 255
// (marks) + 9 x 255 (colour leads) + 2 x 255 (catalogue id).
constexpr uint32_t kFreshItemSum = 4846;
// Header 33, 1, 2, (checksum left out), 2, then eleven fresh records.
constexpr uint32_t kFreshRecordSum = 33 + 1 + 2 + 2 + 11 * kFreshItemSum;

TEST(StateRecords, ItemRecordInitialisesToItsStoredDefaults) {
  ItemRecord record;
  // Filling with a value that is not a default makes a byte the initialiser skips show up.
  record.Fill(0, ItemRecordLayout::kSize, 0x5A);
  InitItemRecord(record.data());
  EXPECT_EQ(record.bytes, kFreshItemRecord);
  // Adding up the real bytes ties the hand-worked constant to the record; the table and state
  // record checksums below are built on it.
  uint32_t sum = 0;
  for (uint8_t b : record.bytes) sum += b;
  EXPECT_EQ(sum, kFreshItemSum);
  // The thunk and the in-place constructor do the same.
  ItemRecord second;
  // A different fill from the first record's, so the result cannot depend on the earlier contents.
  second.Fill(0, ItemRecordLayout::kSize, 0x11);
  InitItemRecordThunk(second.data());
  EXPECT_EQ(second.bytes, kFreshItemRecord);
  ItemRecord third;
  // The in-place form returns the address it was given.
  EXPECT_EQ(ClearStateRecord(third.data()), third.data());
  EXPECT_EQ(third.bytes, kFreshItemRecord);
  // A null record is accepted and ignored; the test only has to get past this call.
  InitItemRecord(nullptr);
}

TEST(StateRecords, FieldsAreBigEndianAtTheirOffsets) {
  ItemRecord record;
  InitItemRecord(record.data());
  record.SetU16(ItemRecordLayout::kItemId, 0x1234);
  // The second halfword of this field is at byte 78, so the field itself starts at 76.
  record.SetU16(ItemRecordLayout::kPhase1Pack + 2, 0xABCD);
  EXPECT_EQ(record.bytes[0], 0x12);
  EXPECT_EQ(record.bytes[1], 0x34);
  EXPECT_EQ(record.bytes[78], 0xAB);
  EXPECT_EQ(record.bytes[79], 0xCD);
}

TEST(StateRecords, TableClearsAndInitialisesItsTenRecords) {
  // The nonzero fill proves that the parts around the items are really cleared.
  std::vector<uint8_t> table(StateItemTableLayout::kSize, 0x77);
  EXPECT_EQ(ConstructStateItemTable(table.data()), table.data());
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k)
    EXPECT_EQ(
        std::memcmp(table.data() + StateItemTableLayout::kItems + 100 * k, kFreshItemRecord.data(), 100), 0)
        << k;
  // The 552 bytes ahead of the items must be zero, and so must the tail after them, or the
  // checksum below would not come from the items alone.
  for (size_t off = 0; off < StateItemTableLayout::kItems; ++off) ASSERT_EQ(table[off], 0) << off;
  for (size_t off = StateItemTableLayout::kFlag; off < StateItemTableLayout::kSize; ++off)
    ASSERT_EQ(table[off], 0) << off;
  // The table sum is a plain sum of bytes: ten fresh items of 4846 give 48460, and the zero bytes
  // add nothing.
  EXPECT_EQ(StateItemTableChecksum(table.data()), 10 * kFreshItemSum);
  // The checksum word itself is not summed.
  StoreBE32(table.data() + StateItemTableLayout::kChecksum, 0xFFFFFFFF);
  // Were the checksum word counted, its four 0xFF bytes would raise the sum by 1020.
  EXPECT_EQ(StateItemTableChecksum(table.data()), 10 * kFreshItemSum);
}

// The number is cut to 16 bits, and the copies hold the number plus 1000, cut the same way. For
// 65000 the copies are 66000 - 65536 = 464; for 70000 the number is 4464 and the copies are 5464.
TEST(StateRecords, TableNumberAndItsTwoOffsetCopiesWrapAt16Bits) {
  struct Case {
    uint32_t n;
    uint16_t number, copies;
  };
  for (const Case& c :
       {Case{0, 0, 1000}, Case{7, 7, 1007}, Case{65000, 65000, 464}, Case{70000, 4464, 5464}}) {
    std::vector<uint8_t> table(StateItemTableLayout::kSize, 0);
    SetStateItemTableNumber(table.data(), c.n);
    EXPECT_EQ(LoadBE16(table.data() + 28), c.number) << c.n;
    EXPECT_EQ(LoadBE16(table.data() + 398), c.copies) << c.n;
    EXPECT_EQ(LoadBE16(table.data() + 400), c.copies) << c.n;
  }
}

TEST(StateRecords, FreshStoredSetHasItsHeaderAndFailsTheCheckUntilItsSumIsStored) {
  PlayerStateRecord record;
  record.Fill(0, PlayerStateRecordLayout::kSize, 0xEE);
  InitPlayerStateRecord(record.data());
  // Five big-endian words: 33, 1, 2, the checksum still at zero, and 2.
  const uint8_t header[20] = {0, 0, 0, 33, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2};
  EXPECT_EQ(std::memcmp(record.data(), header, sizeof(header)), 0);
  EXPECT_EQ(std::memcmp(record.data() + 20, kFreshItemRecord.data(), 100), 0);
  EXPECT_EQ(record.U32(1744), 0u);
  // With a second argument of 0 the sum is only returned. It is 38 for the header plus 11 x 4846
  // for the items, 53344 in all.
  EXPECT_EQ(ComputePlayerStateRecordChecksum(record.data(), 0), kFreshRecordSum);
  EXPECT_EQ(record.U32(1744), 0u);  // not stored
  // The stored word is still 0 while the bytes add up to 53344, so a freshly initialised record
  // does not pass until its sum is stored.
  EXPECT_EQ(CheckPlayerStateRecord(record.data()), 0);

  // With a second argument of 1 the same sum is also written to three places: the header word at
  // 12, the table's last word at 1740 and the record's last word at 1744. None of the three may be
  // part of the sum, or storing it would make it out of date at once.
  EXPECT_EQ(ComputePlayerStateRecordChecksum(record.data(), 1), kFreshRecordSum);
  EXPECT_EQ(record.U32(12), kFreshRecordSum);
  EXPECT_EQ(record.U32(1740), kFreshRecordSum);
  EXPECT_EQ(record.U32(1744), kFreshRecordSum);
  EXPECT_EQ(CheckPlayerStateRecord(record.data()), 1);
  // Storing the checksum does not change it.
  EXPECT_EQ(ComputePlayerStateRecordChecksum(record.data(), 0), kFreshRecordSum);
}

TEST(StateRecords, CheckSeesEveryByteButTheTwoCheckedCopies) {
  PlayerStateRecord base;
  InitPlayerStateRecord(base.data());
  ComputePlayerStateRecordChecksum(base.data(), 1);
  struct Case {
    size_t offset;
    int32_t expected;
  };
  // Offsets are taken at the edges of each part: the table runs from 120 to 1743, and its last
  // word is the second checksum copy.
  const Case cases[] = {
      {0, 0},    {4, 0},   {8, 0},     // header words
      {16, 0},   {20, 0},  {119, 0},   // mode word, extra record
      {120, 0},  {700, 0}, {1739, 0},  // table
      {1747, 0},                       // the compared checksum
      {12, 1},   {15, 1},  {1740, 1},  // the first and second copies are not compared
      {1743, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from the intact record, so one flipped bit cannot hide another.
    PlayerStateRecord record = base;
    // Flipping the lowest bit changes the byte by exactly one, so the byte sum has to differ if
    // that byte is counted.
    record.bytes[c.offset] ^= 0x01;
    EXPECT_EQ(CheckPlayerStateRecord(record.data()), c.expected) << c.offset;
  }
  // A missing record counts as a failed check.
  EXPECT_EQ(CheckPlayerStateRecord(nullptr), 0);
}

TEST(StateRecords, StoredSetRoundTripsThroughItsBytes) {
  PlayerStateRecord record;
  InitPlayerStateRecord(record.data());
  // Every edit has to come before the sum is stored; a later one would make the check fail.
  record.SetU32(16, 5);
  uint8_t* table = record.data() + PlayerStateRecordLayout::kExpandedRecord;
  SetStateItemTableNumber(table, 12);
  // 300 bytes into the items is the fourth record, index 3.
  ItemRecordRef(table + StateItemTableLayout::kItems + 300).SetU16(ItemRecordLayout::kItemId, 0x0102);
  ComputePlayerStateRecordChecksum(record.data(), 1);
  // Saved and read back as bytes, it still checks.
  std::vector<uint8_t> saved(record.bytes.begin(), record.bytes.end());
  PlayerStateRecord loaded;
  std::memcpy(loaded.data(), saved.data(), saved.size());
  EXPECT_EQ(loaded.bytes, record.bytes);
  EXPECT_EQ(CheckPlayerStateRecord(loaded.data()), 1);
  // The literal place is 120 for the table, 552 for its items and 300 for the record, which is
  // byte 972 of the saved set.
  EXPECT_EQ(LoadBE16(saved.data() + 120 + 552 + 300), 0x0102);
}

TEST(StateRecords, ElevenRecordArraysTakeTheTableThenTheChosenRecord) {
  PlayerStateRecord record;
  InitPlayerStateRecord(record.data());
  // Ids 500 to 509 mark the table's items and 77 marks the extra one, so the order in the array
  // can be read from the ids alone.
  for (size_t k = 0; k < 10; ++k)
    ItemRecordRef(record.data() + 120 + 552 + 100 * k).SetU16(ItemRecordLayout::kItemId, uint16_t(500 + k));
  ItemRecordRef(record.data() + 20).SetU16(ItemRecordLayout::kItemId, 77);
  std::vector<uint8_t> array(kItemRecords11Size, 0);
  // The eleventh record is read from 20 + 100 x k; k = 0 gives the extra item at 20.
  CopyPlayerStateRecordItems(array.data(), record.data(), 0);
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(LoadBE16(array.data() + 100 * k), 500 + k);
  EXPECT_EQ(LoadBE16(array.data() + 1000), 77);
  // k = 3 takes the 100 bytes at 320: inside the table's profile part.
  record.bytes[320] = 0x12;
  record.bytes[321] = 0x34;
  // The index is not limited to real items: 20 + 300 = 320 lies 200 bytes into the table, ahead of
  // its items at 552, and those bytes are copied as they are.
  CopyPlayerStateRecordItems(array.data(), record.data(), 3);
  EXPECT_EQ(std::memcmp(array.data() + 1000, record.data() + 320, 100), 0);
  // A k whose record would run past the stored set takes the extra item.
  CopyPlayerStateRecordItems(array.data(), record.data(), 17);
  // For k = 17 the record would start at 1720 and end at 1820, past the 1748 bytes of the stored
  // set.
  EXPECT_EQ(LoadBE16(array.data() + 1000), 77);

  std::vector<uint8_t> ten(1000), extra(100);
  for (size_t i = 0; i < ten.size(); ++i) ten[i] = uint8_t(i);
  extra.assign(100, 0x42);
  // The same array built from separate pointers: ten records in one run, then the eleventh from
  // its own source.
  CopyElevenItemRecords(array.data(), ten.data(), extra.data());
  EXPECT_EQ(std::memcmp(array.data(), ten.data(), 1000), 0);
  EXPECT_EQ(std::memcmp(array.data() + 1000, extra.data(), 100), 0);
}

}  // namespace

namespace {

// The profile's tail lands 984 bytes further on in the table, since the items lie between the two
// parts: 568 goes to 1552 and 636 to 1620.
TEST(StateRecords, ProfileCopyTakesItsFivePartsAndLeavesTheItems) {
  std::vector<uint8_t> profile(StateItemTableLayout::kProfileSize);
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = uint8_t(i * 7 + 1);
  std::vector<uint8_t> table(StateItemTableLayout::kSize, 0xEE);
  CopyProfileIntoTable(profile.data(), table.data());
  for (size_t i = 0; i < 552; ++i) ASSERT_EQ(table[i], profile[i]) << i;
  // The marker bytes must survive, because a profile carries no item records and the copy must not
  // clear those already in the table.
  for (size_t i = 552; i < 1552; ++i) ASSERT_EQ(table[i], 0xEE) << i;
  EXPECT_EQ(table[1552], profile[568]);
  for (size_t i = 0; i < 67; ++i) ASSERT_EQ(table[1553 + i], profile[569 + i]) << i;
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(table[1620 + i], profile[636 + i]);

  std::vector<uint8_t> copy(StateItemTableLayout::kSize, 0);
  CopyParticipantRecord(copy.data(), table.data());
  EXPECT_EQ(copy, table);
  PlayerStateRecord a, b;
  InitPlayerStateRecord(a.data());
  // A fresh record holds 0xFF at this byte, so a destination that merely had the defaults would
  // not compare equal.
  a.bytes[1000] = 9;
  CopyPlayerStateRecord(b.data(), a.data());
  EXPECT_EQ(a.bytes, b.bytes);
}

TEST(StateRecords, ARecordThroughItsExpandedFormKeepsItsSlotWordsAndSlots) {
  // A 752-byte player record and a 1,624-byte expanded record; byte places
  // written out: 0..551 both, 568 <-> 1,552, 569..635 <-> 1,553..1,619, the
  // word at 636 <-> 1,620.
  std::vector<uint8_t> record(752), expanded(1624, 0xEE), back(752, 0);
  for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(i * 7 + 3);
  CopyProfileIntoTable(record.data(), expanded.data());
  // The return copy starts from a zeroed record, so a byte it does not write reads as zero below.
  CopyRecordFromExpanded(back.data(), expanded.data());
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 552),
            std::vector<uint8_t>(record.begin(), record.begin() + 552));
  // Bytes 552 to 567 have no place in the expanded form; the copy back leaves whatever the
  // destination held there.
  EXPECT_EQ(std::vector<uint8_t>(back.begin() + 552, back.begin() + 568), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(std::vector<uint8_t>(back.begin() + 568, back.begin() + 640),
            std::vector<uint8_t>(record.begin() + 568, record.begin() + 640));
  // The last 112 bytes are not carried either, so the round trip alone does not restore a whole
  // 752-byte record.
  EXPECT_EQ(std::vector<uint8_t>(back.begin() + 640, back.end()), std::vector<uint8_t>(112, 0));
  // The expanded record's detail entries are left as they were.
  EXPECT_EQ(std::vector<uint8_t>(expanded.begin() + 552, expanded.begin() + 1552),
            std::vector<uint8_t>(1000, 0xEE));
  EXPECT_EQ(expanded[1552], record[568]);
  // This word lands on the table's last word, the one a state record uses for its second checksum
  // copy, so a profile copied into such a record replaces that copy.
  EXPECT_EQ(LoadBE32(expanded.data() + 1620), LoadBE32(record.data() + 636));
}

}  // namespace
