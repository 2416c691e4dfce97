// The rule data's record arrays: pair-key records copied whole from a block,
// wide records read from the entries of a pack of the project's writer and
// turned to big-endian, the index bound, and the heap-0 arrays each load
// replaces.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/slots/game_data_members.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// A little-endian wide record: word w = 0x0100 * w + 0x10 + w's low byte, tail 0x11223344.
std::vector<uint8_t> LittleWideRecord(uint8_t seed) {
  std::vector<uint8_t> r(kWideRecordBytes);
  for (uint32_t w = 0; w < kWideRecordHalfWords; ++w) {
    // With seed 0x10, word 3 is 0x0313, stored as 13 03 at bytes 6 and 7. The high byte carries
    // the word's index, so an unswapped or misplaced word shows.
    r[2 * w] = uint8_t(seed + w);  // low byte first
    r[2 * w + 1] = uint8_t(w);
  }
  const uint8_t tail[] = {0x44, 0x33, 0x22, 0x11};
  std::memcpy(r.data() + kWideRecordTailOffset, tail, 4);
  return r;
}

class RecordArrayTest : public ::testing::Test {
 protected:
  RecordArrayTest() : heaps_(1u << 20, 2, 256) {
    SetThreadHeap(1);  // loads work on heap 0 and give the caller's heap back
    ConstructRecordArray(&pairs_, kPairKeyRecordBytes);
    ConstructRecordArray(&wide_, kWideRecordBytes);
    // Taken after both constructs, so constructing must not take heap 0 memory that destroying
    // hands back, or the destructor's comparison would differ.
    heap0Before_ = engine_test::HeapFreeBytes(0);
  }
  ~RecordArrayTest() override {
    DestroyRecordArray(&pairs_);
    DestroyRecordArray(&wide_);
    EXPECT_EQ(engine_test::HeapFreeBytes(0), heap0Before_);
  }
  void LoadWide(const std::vector<uint8_t>& blob) {
    // Tests pass a temporary blob that dies with the statement and read the records afterwards, so
    // the load has to keep copies, not pointers into the blob.
    LoadWideRecords(&wide_, blob.data(), uint32_t(blob.size()));
  }

  // Declared first so that it is built before the arrays and outlives them.
  engine_test::ArenaHeaps heaps_;
  uint32_t heap0Before_ = 0;
  RecordArray pairs_{};
  RecordArray wide_{};
};

TEST_F(RecordArrayTest, PairKeyLoadCopiesWholeRecordsOnHeapZero) {
  // With 12-byte records, 30 bytes hold two whole ones and leave six over. The fill starts at 1,
  // so a byte the load left zero would fail the comparison below.
  std::vector<uint8_t> block(30);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i + 1);
  const uint32_t heap1Before = engine_test::HeapFreeBytes(1);
  LoadPairKeyRecords(&pairs_, block.data(), uint32_t(block.size()));
  EXPECT_EQ(pairs_.count, 2u);  // the six trailing bytes are left out
  ASSERT_NE(pairs_.records, nullptr);
  EXPECT_EQ(std::memcmp(pairs_.records, block.data(), 2 * kPairKeyRecordBytes), 0);
  EXPECT_LT(engine_test::HeapFreeBytes(0), heap0Before_);
  EXPECT_EQ(engine_test::HeapFreeBytes(1), heap1Before);
  EXPECT_EQ(GetThreadHeap(), 1u);
}

TEST_F(RecordArrayTest, FindPairKeyRecordAnswersTheFirstMatch) {
  // Bytes 0 and 1 of a row are the key pair. Rows 1 and 2 share the key 13,5 and differ in byte 2,
  // so the order of the search matters.
  const uint8_t rules[] = {13, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                           13, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                           13, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(FindPairKeyRecord(&pairs_, 13, 4), nullptr);  // empty
  LoadPairKeyRecords(&pairs_, rules, sizeof rules);
  const struct {
    uint8_t a, b;
    int32_t index;  // -1: none
  } cases[] = {{13, 4, 0}, {13, 5, 1}, {4, 13, -1}, {13, 6, -1}, {0, 0, -1}};
  // Answers are compared by address: 13,5 must give records + 12, the earlier of its two rows.
  // 4,13 finds nothing because the pair is ordered, and 0,0 does not match the zero padding.
  for (const auto& c : cases) {
    const uint8_t* expected = c.index < 0 ? nullptr : pairs_.records + c.index * kPairKeyRecordBytes;
    EXPECT_EQ(FindPairKeyRecord(&pairs_, c.a, c.b), expected) << int(c.a) << "," << int(c.b);
  }
}

TEST_F(RecordArrayTest, WideRecordsComeOneAnEntryInBigEndian) {
  LoadWide(fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, LittleWideRecord(0x10)},
                                {1, fixtures::PackEntryKind::Plain, LittleWideRecord(0x20)},
                                {2, fixtures::PackEntryKind::Plain, LittleWideRecord(0x30)}}));
  ASSERT_EQ(wide_.count, 3u);
  EXPECT_EQ(GetThreadHeap(), 1u);
  for (uint32_t i = 0; i < 3; ++i) {
    const uint8_t* r = GetWideRecord(&wide_, i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, wide_.records + i * kWideRecordBytes);
    for (uint32_t w = 0; w < kWideRecordHalfWords; ++w) {
      EXPECT_EQ(r[2 * w], uint8_t(w));                       // high byte first now
      EXPECT_EQ(r[2 * w + 1], uint8_t(0x10 * (i + 1) + w));  // then the low byte
    }
    // The tail turns as one 32-bit value, from 44 33 22 11 to 11 22 33 44. Swapping it as two
    // 16-bit words would give 33 44 11 22.
    const uint8_t tail[] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(std::memcmp(r + kWideRecordTailOffset, tail, 4), 0);
  }
}

TEST_F(RecordArrayTest, GetWideRecordRefusesIndexesFromTheCountOn) {
  LoadWide(fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, LittleWideRecord(1)},
                                {1, fixtures::PackEntryKind::Plain, LittleWideRecord(2)}}));
  EXPECT_NE(GetWideRecord(&wide_, 1), nullptr);
  EXPECT_EQ(GetWideRecord(&wide_, 2), nullptr);
  EXPECT_EQ(GetWideRecord(&wide_, uint32_t(-1)), nullptr);  // a negative index
  RecordArray empty{};
  ConstructRecordArray(&empty, kWideRecordBytes);
  EXPECT_EQ(GetWideRecord(&empty, 0), nullptr);
}

TEST_F(RecordArrayTest, ABlobWithoutTheMagicIsOneRecord) {
  LoadWide(LittleWideRecord(5));
  ASSERT_EQ(wide_.count, 1u);
  // Word 0 is 0x0005. Its low byte moves to offset 1, so a 5 there also shows that a record
  // without a pack gets converted.
  EXPECT_EQ(GetWideRecord(&wide_, 0)[1], 5);
}

TEST_F(RecordArrayTest, EntriesOfAnotherSizeLeaveTheirRecordZero) {
  std::vector<uint8_t> shortEntry = LittleWideRecord(7);
  shortEntry.resize(68);
  std::vector<uint8_t> longEntry = LittleWideRecord(8);
  // The front of this entry is still a full record. A load that copied what fits would store it,
  // so the zero record expected below shows that the size is checked.
  longEntry.resize(200, 0xEE);
  LoadWide(fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, shortEntry},
                                {1, fixtures::PackEntryKind::Plain, LittleWideRecord(9)},
                                {2, fixtures::PackEntryKind::Plain, longEntry}}));
  // Entries of the wrong size keep their slots, so the good entry stays at index 1 instead of
  // moving down.
  ASSERT_EQ(wide_.count, 3u);
  const std::vector<uint8_t> zero(kWideRecordBytes, 0);
  EXPECT_EQ(std::memcmp(GetWideRecord(&wide_, 0), zero.data(), kWideRecordBytes), 0);
  EXPECT_EQ(GetWideRecord(&wide_, 1)[1], 9);
  EXPECT_EQ(std::memcmp(GetWideRecord(&wide_, 2), zero.data(), kWideRecordBytes), 0);
}

TEST_F(RecordArrayTest, DamagedOrEmptyPacksLeaveTheArrayEmpty) {
  std::vector<uint8_t> pack = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, LittleWideRecord(1)}});
  LoadWide(pack);
  ASSERT_EQ(wide_.count, 1u);
  // Ten bytes still begin with the pack's magic, so the blob is not taken for a single record. The
  // good load before it makes sure there is a count and a pointer to reset.
  std::vector<uint8_t> truncated(pack.begin(), pack.begin() + 10);  // directory past the end
  LoadWide(truncated);
  EXPECT_EQ(wide_.count, 0u);
  EXPECT_EQ(wide_.records, nullptr);
  LoadWide(fixtures::WritePack({}));
  EXPECT_EQ(wide_.count, 0u);
  LoadWideRecords(&wide_, nullptr, 0);
  EXPECT_EQ(wide_.count, 0u);
}

TEST_F(RecordArrayTest, EachLoadFreesTheRecordsBeforeIt) {
  const std::vector<uint8_t> pack =
      fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, LittleWideRecord(1)}});
  LoadWide(pack);
  // Measured after the first load, because the records of one load stay allocated. A load that
  // kept its predecessor's records would lower the figure on each of the three repeats.
  const uint32_t afterOne = engine_test::HeapFreeBytes(0);
  for (int i = 0; i < 3; ++i) LoadWide(pack);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), afterOne);
  const uint8_t rules[24] = {1, 2};
  LoadPairKeyRecords(&pairs_, rules, sizeof rules);
  const uint32_t afterPairs = engine_test::HeapFreeBytes(0);
  LoadPairKeyRecords(&pairs_, rules, sizeof rules);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), afterPairs);
}

TEST(ConvertWideRecordTest, ReversesEachWordAndTheTail) {
  std::vector<uint8_t> r = LittleWideRecord(0x40);
  std::vector<uint8_t> once = r;
  ConvertWideRecord(once.data());
  EXPECT_EQ(once[0], 0x00);
  EXPECT_EQ(once[1], 0x40);
  // Offset 126 is the high byte of word 63, which is 0x3F7F for this seed.
  EXPECT_EQ(once[126], 63);
  EXPECT_EQ(once[kWideRecordTailOffset], 0x11);
  EXPECT_EQ(once[kWideRecordTailOffset + 3], 0x44);
  ConvertWideRecord(once.data());
  EXPECT_EQ(once, r);  // twice gives the record back
}

}  // namespace
