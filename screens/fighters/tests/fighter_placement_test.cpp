// The fighters' placement and buffer group loaded from their payloads: the
// words the controller keeps (big-endian in its blocks), the points handed
// on, the appearance record search, and refused payloads that keep the
// previous data.
#include "screens/fighters/fighter_placement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/fighters/front_end_fighter_data.h"
#include "tools/fixtures/fighter_placement_writer.h"

namespace {

// FindSideEntry hands its result out as raw words, so a float default can only be checked by its
// bit pattern; memcpy gives the pattern without converting the value.
uint32_t Bits(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

// Copies the two points during the call, since the arrays are only lent to it, and keeps just the
// last pair. The call count shows whether one load hands the points on once or repeatedly.
struct RecordingTarget final : PlacementPointsTarget {
  void SetPointPair(const float (&a)[4], const float (&b)[4]) override {
    ++calls;
    std::memcpy(lastA, a, sizeof lastA);
    std::memcpy(lastB, b, sizeof lastB);
  }
  int calls = 0;
  float lastA[4] = {};
  float lastB[4] = {};
};

class FighterPlacementTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{4u << 20, 3, 1024};
  // The heaps_ member is built with the fixture, before SetUp, so the controller finds its heaps
  // ready.
  void SetUp() override {
    CreateFighterSlotController(3, 1, 0);
    c_ = GetFighterSlotController();
    ASSERT_NE(c_, nullptr);
  }
  // Runs before heaps_ is destroyed, so the controller goes while the heaps it was made on still
  // exist.
  void TearDown() override { DestroyFighterSlotController(); }

  static uint32_t FreeBytes(uint32_t heap) {
    HeapInfo info{};
    GetHeapInfo(heap, &info);
    return info.freeBytes;
  }

  FighterSlotController* c_ = nullptr;
};

// The words differ across both records, so a value read back tells its record and its place: 18
// can only be word 8 of record 1.
fixtures::PlacementSpec TwoRecords() {
  fixtures::PlacementSpec plan;
  plan.pointA = {1.5f, 2.5f, -3.0f};
  plan.pointB = {4.0f, 5.0f, 6.0f};
  plan.further = {0.25f, 0.5f};
  plan.ninthWord = 0x11223344;
  plan.records = {{100, 1, 2, 3, 4, 5, 6, 7, 8}, {201, 11, 12, 13, 14, 15, 16, 17, 18}};
  return plan;
}

TEST_F(FighterPlacementTest, APlacementLoadsItsPointsAndRecordsBigEndian) {
  RecordingTarget target;
  // The target lives on this test's stack, so the pointer is taken back at the end, before
  // TearDown destroys the controller.
  c_->pointsTarget = &target;
  const std::vector<uint8_t> payload = fixtures::WritePlacementPayload(TwoRecords());
  // The head is ten words: two points of 3, the further 2, the ninth word and the count, 40 bytes
  // in all. Each record is nine words, 36 bytes, so two take 72.
  ASSERT_EQ(payload.size(), 40u + 72u);
  EXPECT_EQ(LoadPlacementData(c_, payload.data(), uint32_t(payload.size())), 1);
  EXPECT_EQ(c_->placementLoaded, 1);
  EXPECT_EQ(c_->placement.pointA[1], 2.5f);
  EXPECT_EQ(c_->placement.pointB[2], 6.0f);
  EXPECT_EQ(c_->placement.further[0], 0.25f);
  EXPECT_EQ(c_->placement.ninthWord, 0x11223344u);
  ASSERT_EQ(c_->placement.recordCount, 2);
  ASSERT_NE(c_->placement.records, nullptr);
  // Record 1's first word 201 is kept big-endian: 00 00 00 C9.
  const uint8_t* r1 = c_->placement.records + 36;
  EXPECT_EQ(std::vector<uint8_t>(r1, r1 + 4), (std::vector<uint8_t>{0, 0, 0, 0xC9}));
  // Word 8 of a record lies at byte 4 x 8 = 32.
  EXPECT_EQ(LoadBE32(r1 + 32), 18u);
  // The points went on with w from the game data.
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(target.lastA[0], 1.5f);
  EXPECT_EQ(target.lastA[3], fighter_data::kPointW);
  EXPECT_EQ(target.lastB[1], 5.0f);
  c_->pointsTarget = nullptr;
}

TEST_F(FighterPlacementTest, TheSideSearchPrefersKind201ForPlayerRecords) {
  const std::vector<uint8_t> payload = fixtures::WritePlacementPayload(TwoRecords());
  LoadPlacementData(c_, payload.data(), uint32_t(payload.size()));
  uint32_t out[9];
  // Record 0 is of kind 100 and comes first, yet a player record gets record 1 of kind 201: the
  // kind decides, not the order. Participant 150 on side 1 gets the kind 100 record from the same
  // data.
  c_->sides[0].refA.participantId = 3;  // a player record
  ASSERT_EQ(FindSideEntry(c_, 0, 0, out), 1);
  EXPECT_EQ(out[0], 201u);
  EXPECT_EQ(out[8], 18u);
  c_->sides[1].refA.participantId = 150;
  ASSERT_EQ(FindSideEntry(c_, 1, 0, out), 1);
  EXPECT_EQ(out[0], 100u);
  EXPECT_EQ(out[1], 1u);
  // Only a 201 record: a table record finds nothing and keeps the defaults.
  fixtures::PlacementSpec only;
  only.records = {{201, 1, 1, 1, 1, 1, 1, 1, 1}};
  const std::vector<uint8_t> second = fixtures::WritePlacementPayload(only);
  LoadPlacementData(c_, second.data(), uint32_t(second.size()));
  EXPECT_EQ(FindSideEntry(c_, 1, 0, out), 0);
  // The result array is written even when the search returns 0, so a caller that ignores the
  // result still reads defaults and not the words of the previous search.
  EXPECT_EQ(out[0], 512u);
  EXPECT_EQ(out[5], Bits(fighter_data::kSideEntryScale));
  // Another entry index reads entry 0.
  c_->sides[0].refA.participantId = 2;
  EXPECT_EQ(FindSideEntry(c_, 0, 4, out), 1);
}

TEST_F(FighterPlacementTest, NoRecordsAndATopBitCountLeaveNoRecords) {
  // 0x80000001 is negative as a signed 32-bit number. It is accepted as a placement without
  // records, not refused as a count too large for the payload.
  for (uint32_t count : {0u, 0x80000001u}) {
    SCOPED_TRACE(count);
    fixtures::PlacementSpec plan = TwoRecords();
    plan.records.clear();
    plan.overrideCount = true;
    plan.count = count;
    const std::vector<uint8_t> payload = fixtures::WritePlacementPayload(plan);
    // Cleared for each count, as the flag left at 1 by the first pass would make the check below
    // pass by itself.
    c_->placementLoaded = 0;
    EXPECT_EQ(LoadPlacementData(c_, payload.data(), uint32_t(payload.size())), 1);
    EXPECT_EQ(c_->placement.records, nullptr);
    EXPECT_EQ(c_->placementLoaded, 1);
    uint32_t out[9];
    EXPECT_EQ(FindSideEntry(c_, 0, 0, out), 0);
  }
}

TEST_F(FighterPlacementTest, ReloadingFreesTheFirstRecordsAndKeepsTheIndex) {
  const uint32_t callerHeap = GetThreadHeap();
  const uint32_t before = FreeBytes(1);
  const std::vector<uint8_t> payload = fixtures::WritePlacementPayload(TwoRecords());
  SelectControllerPlacement(c_, 0);
  LoadPlacementData(c_, payload.data(), uint32_t(payload.size()));
  const uint32_t once = FreeBytes(1);
  EXPECT_LT(once, before);
  // Written directly between the two loads, so a load that reset the index would show.
  c_->placementIndex = 2;
  LoadPlacementData(c_, payload.data(), uint32_t(payload.size()));
  // Equal free bytes mean that the second load gave back the first 72 bytes of records; a kept
  // block would leave less free than after one load.
  EXPECT_EQ(FreeBytes(1), once);
  EXPECT_EQ(c_->placementIndex, 2);
  // The loaders allocate on the controller's heap and give the thread's back.
  EXPECT_EQ(GetThreadHeap(), callerHeap);
}

TEST_F(FighterPlacementTest, RefusedPlacementsKeepThePreviousData) {
  const std::vector<uint8_t> good = fixtures::WritePlacementPayload(TwoRecords());
  LoadPlacementData(c_, good.data(), uint32_t(good.size()));
  // The address is compared as well as the contents: a refusal has to be decided before the old
  // block is given up.
  const uint8_t* records = c_->placement.records;
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
  };
  fixtures::PlacementSpec big = TwoRecords();
  big.overrideCount = true;
  // Three records need 108 bytes after the head, but 72 are there.
  big.count = 3;  // one record more than present
  fixtures::PlacementSpec wrap = TwoRecords();
  wrap.overrideCount = true;
  // 36 x 0x71C71C72 is 2^36 + 8, which leaves 8 in 32 bits and would seem to fit in the 72 bytes
  // present. The top bit is clear, so this count does not pass as one without records.
  wrap.count = 0x71C71C72;  // 36 x count wraps in 32 bits to a small number
  // One byte less than the 40 of the head, so the count itself cannot be read whole.
  std::vector<uint8_t> shortHead(good.begin(), good.begin() + 39);
  const Case cases[] = {
      {"count past the payload", fixtures::WritePlacementPayload(big)},
      {"count that wraps", fixtures::WritePlacementPayload(wrap)},
      {"short head", shortHead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadPlacementData(c_, c.payload.data(), uint32_t(c.payload.size())), 0);
    EXPECT_EQ(c_->placement.records, records);
    EXPECT_EQ(c_->placement.recordCount, 2);
    EXPECT_EQ(c_->placement.pointA[0], 1.5f);
  }
  EXPECT_EQ(LoadPlacementData(c_, nullptr, 0), 0);
  EXPECT_EQ(LoadPlacementData(nullptr, good.data(), uint32_t(good.size())), 0);
}

TEST_F(FighterPlacementTest, ABufferGroupLoadsItsThreeLists) {
  fixtures::BufferGroupSpec plan;
  plan.firstWords = {1, 2, 3};
  plan.secondWords = {0x01000000};
  plan.triples = {{7, 8, 9}, {10, 11, 12}};
  const std::vector<uint8_t> payload = fixtures::WriteBufferGroupPayload(plan);
  EXPECT_EQ(LoadBufferGroupData(c_, payload.data(), uint32_t(payload.size())), 1);
  const FighterBufferGroup& g = c_->bufferGroup;
  EXPECT_EQ(g.firstWordCount, 3);
  EXPECT_EQ(g.secondWordCount, 1);
  EXPECT_EQ(g.tripleCount, 2);
  // Offset 8 is the third word, 3. Like the placement records, the lists are kept big-endian.
  EXPECT_EQ(LoadBE32(g.firstWords + 8), 3u);
  EXPECT_EQ(LoadBE32(g.secondWords), 0x01000000u);
  // Triple 1 starts at byte 12 and its last word 8 further on, at 20.
  EXPECT_EQ(LoadBE32(g.triples + 20), 12u);
  EXPECT_EQ(c_->bufferGroupLoaded, 1);
  // All counts 0: still loaded, nothing copied.
  const std::vector<uint8_t> empty = fixtures::WriteBufferGroupPayload({});
  EXPECT_EQ(LoadBufferGroupData(c_, empty.data(), uint32_t(empty.size())), 1);
  EXPECT_EQ(c_->bufferGroup.firstWordCount + c_->bufferGroup.secondWordCount + c_->bufferGroup.tripleCount,
            0);
  // A count of bytes 01 00 00 00 reads as 1.
  const uint8_t one[] = {1, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 0};
  EXPECT_EQ(LoadBufferGroupData(c_, one, sizeof one), 1);
  EXPECT_EQ(c_->bufferGroup.firstWordCount, 1);
  EXPECT_EQ(LoadBE32(c_->bufferGroup.firstWords), 0xDDCCBBAAu);
}

TEST_F(FighterPlacementTest, RefusedBufferGroupsKeepThePreviousData) {
  fixtures::BufferGroupSpec plan;
  plan.firstWords = {5};
  plan.triples = {{1, 2, 3}};
  const std::vector<uint8_t> good = fixtures::WriteBufferGroupPayload(plan);
  LoadBufferGroupData(c_, good.data(), uint32_t(good.size()));
  // Twelve bytes hold two counts and the single first word, so the payload ends where the last
  // count should start.
  std::vector<uint8_t> noCount2(good.begin(), good.begin() + 12);
  // The triple lacks its final byte, so a list that is nearly whole is refused too.
  std::vector<uint8_t> shortList2(good.begin(), good.end() - 1);
  // 4 x 0x40000000 is exactly 2^32, a size of 0 in 32 bits, which would look like an empty list
  // that fits.
  std::vector<uint8_t> hugeLists = good;
  StoreLE32(hugeLists.data(), 0x40000000);  // 4 x firstWordCount wraps in 32 bits
  for (const auto& bad : {noCount2, shortList2, hugeLists}) {
    EXPECT_EQ(LoadBufferGroupData(c_, bad.data(), uint32_t(bad.size())), 0);
    EXPECT_EQ(c_->bufferGroup.firstWordCount, 1);
    EXPECT_EQ(LoadBE32(c_->bufferGroup.firstWords), 5u);
    EXPECT_EQ(c_->bufferGroup.tripleCount, 1);
  }
}

TEST_F(FighterPlacementTest, WordOrderSwapsReverseEachWord) {
  uint8_t block[40];
  for (int i = 0; i < 40; ++i) block[i] = uint8_t(i);
  // The length is given in words, not bytes: nine of the ten words are reversed, and the tenth,
  // bytes 36 to 39, shows that nothing past them is touched.
  SwapWordOrder(block, 9);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 4), (std::vector<uint8_t>{3, 2, 1, 0}));
  EXPECT_EQ(std::vector<uint8_t>(block + 32, block + 40),
            (std::vector<uint8_t>{35, 34, 33, 32, 36, 37, 38, 39}));
  // A second swap undoes the first, so words 0 to 8 return to their start order while word 9 is
  // reversed for the first time.
  SwapWordOrder(block, 10);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(std::vector<uint8_t>(block + 36, block + 40), (std::vector<uint8_t>{39, 38, 37, 36}));
}

}  // namespace
