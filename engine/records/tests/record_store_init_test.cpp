/*
 * Runs the record store's initialisers on a newly created store and checks, block by block, the
 * bytes they leave. The fixture creates the store before each test and destroys it afterwards; the
 * blocks are reached through global getters. Several tests first fill a block with a pattern, so
 * that a value already present in a new store cannot pass for one the initialisers wrote. The same
 * patterns show which bytes must be left alone. The last test runs without the fixture and needs
 * the store to be absent.
 */
#include "engine/records/record_store_init.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/blob.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/records_data.h"
#include "engine/records/state_records.h"

namespace {

class RecordStoreInitTest : public ::testing::Test {
 protected:
  void SetUp() override { CreatePlayerRecordStore(); }
  void TearDown() override { DestroyPlayerRecordStore(); }
};

TEST_F(RecordStoreInitTest, InventoryListsAreFreeAndItsWordsStayZero) {
  uint8_t* inv = GetRecordStoreBase();
  RunRecordStoreInitialisers();
  // The second entry would expose a wrong stride and the last one a loop that ends early.
  for (int32_t i : {0, 1, RecordStoreInitLayout::kItemEntryCount - 1}) {
    const uint8_t* e =
        inv + RecordStoreInitLayout::kItemEntries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
    EXPECT_EQ(LoadBE16(e + 0), 0xFFFF);
    EXPECT_EQ(LoadBE16(e + 2), 0xFFFF);
    EXPECT_EQ(LoadBE32(e + 4), 0u);
  }
  for (int32_t k = 0; k < RecordStoreInitLayout::kCountedEntryCount; ++k) {
    // Read as one big-endian word, this is a free key (0xFFFF) followed by a count of 0.
    EXPECT_EQ(LoadBE32(inv + RecordStoreInitLayout::kCountedEntries +
                       size_t(k) * RecordStoreInitLayout::kSmallEntrySize),
              0xFFFF0000u);
  }
  for (int32_t k : {0, RecordStoreInitLayout::kPairEntryCount - 1}) {
    // In these entries both 16-bit halves carry the free mark, unlike the counted entries, whose
    // second half is zero.
    EXPECT_EQ(LoadBE32(inv + RecordStoreInitLayout::kPairEntries +
                       size_t(k) * RecordStoreInitLayout::kSmallEntrySize),
              0xFFFFFFFFu);
  }
  for (size_t off = 0; off < RecordStoreInitLayout::kItemEntries; ++off) ASSERT_EQ(inv[off], 0) << off;
  // The meter pairs after the lists stay zero: the progress values read there.
  const size_t listsEnd = RecordStoreInitLayout::kPairEntries +
                          RecordStoreInitLayout::kPairEntryCount * RecordStoreInitLayout::kSmallEntrySize;
  for (size_t off = listsEnd; off < RecordStoreBaseLayout::kSize; ++off) ASSERT_EQ(inv[off], 0) << off;
}

TEST_F(RecordStoreInitTest, PlayerRecordsAreResetWithFreeSlotEntries) {
  // Dirtying the last record proves that the reset reaches the end of the array and really clears
  // old contents.
  uint8_t* record = GetPlayerRecord(records_data::kPlayerRecordCount - 1);
  std::memset(record, 0x5A, PlayerRecordLayout::kSize);
  RunRecordStoreInitialisers();
  for (int32_t n = 0; n < records_data::kPlayerRecordCount; ++n) {
    const uint8_t* r = GetPlayerRecord(n);
    EXPECT_EQ(IsPlayerRecordActive(n), 0);
    EXPECT_EQ(r[0], 0);
    for (size_t s = 0; s < PlayerRecordLayout::kSlotEntryCount; ++s) {
      const uint8_t* e = r + PlayerRecordLayout::kSlotEntries + s * PlayerRecordLayout::kSlotEntrySize;
      // The 16-bit words at 0 and 4 must be free and the one at 6 zero; the word at 2 is not
      // checked.
      EXPECT_EQ(LoadBE16(e + 0), 0xFFFF);
      EXPECT_EQ(LoadBE16(e + 4), 0xFFFF);
      EXPECT_EQ(LoadBE16(e + 6), 0);
    }
  }
}

TEST_F(RecordStoreInitTest, StaticsGetTheRememberedPairAndFreeObtainedPairs) {
  uint8_t* statics = GetRecordStoreStatics();
  // The 7 is a marker in a word the initialisers do not own; it is read again near the end of the
  // test.
  StoreBE32(statics + RecordStaticsLayout::kChangedWord, 7);
  std::memset(statics + RecordStoreInitLayout::kRememberedPair, 0x33,
              RecordStoreInitLayout::kRememberedPairSize);
  RunRecordStoreInitialisers();
  const uint8_t* pair = statics + RecordStoreInitLayout::kRememberedPair;
  EXPECT_EQ(LoadBE16(pair + 0), RecordStoreInitLayout::kRememberedIdA);
  EXPECT_EQ(LoadBE32(pair + 4), 0u);
  EXPECT_EQ(LoadBE32(pair + 8), 0xFFFFFFFFu);
  EXPECT_EQ(LoadBE16(pair + RecordStoreInitLayout::kRememberedEntrySize),
            RecordStoreInitLayout::kRememberedIdB);
  EXPECT_EQ(LoadBE32(pair + RecordStoreInitLayout::kRememberedEntrySize + 8), 0xFFFFFFFFu);
  // The selection's two flag words start at 1; its other words and flag bytes at 0.
  EXPECT_EQ(LoadBE32(pair + RecordSelectionLayout::kSelectionFlagA), 1u);
  EXPECT_EQ(LoadBE32(pair + RecordSelectionLayout::kSelectionFlagB), 1u);
  for (size_t off = 2 * RecordStoreInitLayout::kRememberedEntrySize;
       off < RecordStoreInitLayout::kRememberedPairSize; ++off) {
    // The two flag words lie side by side just before word C and hold 1, as checked above, so the
    // zero check skips them.
    if (off >= RecordSelectionLayout::kSelectionFlagA && off < RecordSelectionLayout::kSelectionWordC)
      continue;
    ASSERT_EQ(pair[off], 0) << off;
  }
  for (int32_t i = 0; i < RecordStoreInitLayout::kObtainedItemCount; ++i) {
    ASSERT_EQ(LoadBE32(statics + RecordStoreInitLayout::kObtainedItems +
                       size_t(i) * RecordStoreInitLayout::kSmallEntrySize),
              0xFFFFFFFFu)
        << i;
  }
  // Fields of other owners are left as they were.
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 7u);
  const size_t tail = RecordStoreInitLayout::kObtainedItems +
                      RecordStoreInitLayout::kObtainedItemCount * RecordStoreInitLayout::kSmallEntrySize;
  // These bytes are not filled beforehand, so the check relies on a new store having zeros here.
  // It also needs the default settings, which the same run writes, to lie below this point.
  for (size_t off = tail; off < RecordStaticsLayout::kSize; ++off) EXPECT_EQ(statics[off], 0);
}

// A new store's statics hold the game's default options (and their compact
// form) before any pack or saved game is read: the records byte is set, so
// changed records are saved.
TEST_F(RecordStoreInitTest, StaticsStartWithTheDefaultOptions) {
  uint8_t* statics = GetRecordStoreStatics();
  // Clearing the settings first means a match can come only from the initialisers, not from the
  // store's creation.
  std::memset(statics + RecordStaticsLayout::kDefaultSettings, 0, MatchSettingsLayout::kSize);
  RunRecordStoreInitialisers();
  uint8_t expected[MatchSettingsLayout::kSize];
  // The expected bytes come from the same functions, so this pins the argument 1 and the place of
  // the result, not the individual option values.
  FillDefaultRecord(expected, 1);
  EXPECT_EQ(std::memcmp(statics + RecordStaticsLayout::kDefaultSettings, expected, sizeof expected), 0);
  uint8_t compact[CompactSettingsLayout::kSize];
  MakeCompactSettings(compact, expected);
  EXPECT_EQ(std::memcmp(statics + RecordStaticsLayout::kCompactDefaults, compact, sizeof compact), 0);
}

TEST_F(RecordStoreInitTest, ElementInitialiserWritesOneFreePair) {
  // The element has room for two pairs, so a second free pair written by mistake would show in
  // bytes 4 to 7.
  uint8_t element[8] = {};
  ObtainedItemElementInit(element);
  EXPECT_EQ(LoadBE32(element), 0xFFFFFFFFu);
  EXPECT_EQ(LoadBE32(element + 4), 0u);
}

TEST_F(RecordStoreInitTest, ColourSetsAreResetAndKeepTheirTrailingBytes) {
  using C = ColourSetLayout;
  uint8_t* sets = GetColourSets();
  // The twelve bytes after the fifth word are not part of the reset state.
  std::memset(sets, 0xAB, C::kCount * C::kSize);
  RunRecordStoreInitialisers();
  for (int32_t i = 0; i < C::kCount; ++i) {
    const uint8_t* set = sets + size_t(i) * C::kSize;
    for (size_t w = 0; w < C::kColourWordCount; ++w)
      EXPECT_EQ(LoadBE32(set + C::kColourWords + 4 * w), C::kResetColour) << i;
    EXPECT_EQ(LoadBE32(set + C::kWord), 0u) << i;
    // The check starts right after the fifth word, so a reset that cleared each set over its full
    // size would fail here.
    for (size_t b = C::kWord + 4; b < C::kSize; ++b) EXPECT_EQ(set[b], 0xAB) << i << " " << b;
  }
}

TEST_F(RecordStoreInitTest, StateRecordsGetTheirStartValues) {
  using S = PlayerStateRecordLayout;
  uint8_t* records = GetPlayerStateRecords();
  std::memset(records, 0x5C, S::kCount * S::kSize);
  RunRecordStoreInitialisers();
  // Each is a stored item set at its start values (state_records_test.cpp
  // pins those bytes).
  PlayerStateRecord fresh;
  // The records in the store were filled with 0x5C, so any byte that initialisation skipped would
  // still hold that value when compared with this one.
  InitPlayerStateRecord(fresh.data());
  for (int32_t n = 0; n < S::kCount; ++n) {
    const uint8_t* r = records + size_t(n) * S::kSize;
    // The header is checked against the layout's own constants because the comparison below only
    // sets the initialiser against itself.
    for (size_t w = 0; w < S::kHeaderWordCount; ++w) EXPECT_EQ(LoadBE32(r + 4 * w), S::kHeaderStart[w]) << n;
    EXPECT_EQ(std::memcmp(r, fresh.data(), S::kSize), 0) << n;
  }
}

TEST_F(RecordStoreInitTest, ElementBlockHoldsFreeSlotItemsFirstToLast) {
  using E = RecordElementBlockLayout;
  uint8_t* block = GetRecordElementBlock();
  // With 0x11 everywhere, the zero second word of each element must have been written; it cannot
  // be left over from a new store.
  std::memset(block, 0x11, E::kSize);
  RunRecordStoreInitialisers();
  for (int32_t i = 0; i < E::kElementCount; ++i) {
    const uint8_t* e = block + size_t(i) * E::kElementSize;
    ASSERT_EQ(LoadBE32(e), 0xFFFFFFFFu) << i;
    ASSERT_EQ(LoadBE32(e + 4), 0u) << i;
  }
}

TEST(RecordStoreInitWithoutStore, DoesNothing) {
  // The assertion stops the test if a store is still present, since the calls below would then
  // change it instead of meeting none.
  ASSERT_EQ(GetRecordStoreBase(), nullptr);
  RunRecordStoreInitialisers();
  ConstructPlayerRecordArray();
  ConstructItemInventory(nullptr);
  ClearRecordSelection(nullptr);
  ResetColourSets(nullptr);
  InitPlayerStateRecord(nullptr);
  // The initialisers must not create a store as a side effect.
  EXPECT_EQ(GetRecordStoreBase(), nullptr);
}

}  // namespace
