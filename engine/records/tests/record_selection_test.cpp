/*
 * Pins the byte image of the record selection: two 12-byte entries, a few 32-bit words, then 128
 * flag bytes. Most tests fill a local array with 0x5A, run one of the resets and look for the
 * bytes that changed and those that did not. The resets differ in reach: the conditional one
 * rewrites the two entries, the plain one also writes some of the words, and the full clear covers
 * both flag words and the flag bytes. The last test uses the selection inside the store's statics
 * instead.
 */
#include "engine/records/record_selection.h"

#include <gtest/gtest.h>

#include <array>

#include "base/blob.h"
#include "engine/records/player_record_store.h"

namespace {

using Selection = std::array<uint8_t, RecordSelectionLayout::kSize>;

// A selection whose every byte is set, with the given ids in its entries.
Selection Filled(uint16_t idA, uint16_t idB) {
  Selection s;
  s.fill(0x5A);
  StoreBE16(s.data() + 0, idA);
  StoreBE16(s.data() + 12, idB);
  return s;
}

void ExpectDefaultEntries(const Selection& s) {
  // Each default entry is a 16-bit id (100 or 101), six zero bytes and a 32-bit -1, all
  // big-endian.
  const uint8_t entries[24] = {0, 100, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                               0, 101, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  for (size_t i = 0; i < sizeof(entries); ++i) EXPECT_EQ(s[i], entries[i]) << i;
}

TEST(RecordSelection, ResetIfUsedResetsBothEntriesWhenEitherHoldsTheId) {
  // The selection is built anew on each pass because a reset replaces both ids; 7 matches the
  // first entry and 9 the second.
  for (uint16_t used : {uint16_t(7), uint16_t(9)}) {
    Selection s = Filled(7, 9);
    ResetSelectionIfUsed(s.data(), used);
    ExpectDefaultEntries(s);
    // Everything behind the two entries must survive, including the words that
    // ResetRecordSelection would overwrite.
    for (size_t i = 24; i < RecordSelectionLayout::kSize; ++i) ASSERT_EQ(s[i], 0x5A) << i;
  }
  Selection s = Filled(7, 9);
  const Selection before = s;
  ResetSelectionIfUsed(s.data(), 8);
  EXPECT_EQ(s, before);
  // The 16-bit id is compared: 65,543 is 7.
  ResetSelectionIfUsed(s.data(), 65543);
  ExpectDefaultEntries(s);
  // Id 100 on a reset selection resets it again, with no visible change.
  const Selection reset = s;
  ResetSelectionIfUsed(s.data(), 100);
  EXPECT_EQ(s, reset);
}

TEST(RecordSelection, ResetKeepsFlagBAndTheFlagBytes) {
  Selection s = Filled(1, 2);
  // Flag 5 gets a value unlike the fill, so reading 3 there and 0x5A at flag 6 also proves the
  // indexing.
  s[RecordSelectionLayout::kRecordFlags + 5] = 3;
  ResetRecordSelection(s.data());
  ExpectDefaultEntries(s);
  EXPECT_EQ(LoadBE32(s.data() + RecordSelectionLayout::kSelectionFlagA), 1u);
  EXPECT_EQ(LoadBE32(s.data() + RecordSelectionLayout::kSelectionFlagB), 0x5A5A5A5Au);
  EXPECT_EQ(LoadBE32(s.data() + RecordSelectionLayout::kSelectionWordC), 0u);
  EXPECT_EQ(LoadBE32(s.data() + RecordSelectionLayout::kSelectionWordD), 0u);
  EXPECT_EQ(GetSelectionFlag(s.data(), 5), 3);
  EXPECT_EQ(GetSelectionFlag(s.data(), 6), 0x5A);
}

TEST(RecordSelection, FullClearSetsBothFlagsAndEmptiesTheFlagBytes) {
  Selection s = Filled(1, 2);
  ClearRecordSelection(s.data());
  ExpectDefaultEntries(s);
  EXPECT_EQ(LoadBE32(s.data() + RecordSelectionLayout::kSelectionFlagA), 1u);
  EXPECT_EQ(LoadBE32(s.data() + RecordSelectionLayout::kSelectionFlagB), 1u);
  for (int32_t i = 0; i < 128; ++i) ASSERT_EQ(GetSelectionFlag(s.data(), i), 0) << i;
  s[RecordSelectionLayout::kRecordFlags + 127] = 9;
  EXPECT_EQ(GetSelectionFlag(s.data(), 127), 9);
  ClearSelectionFlags(s.data());
  EXPECT_EQ(GetSelectionFlag(s.data(), 127), 0);
  // Outside the 128 flags there is no flag byte.
  EXPECT_EQ(GetSelectionFlag(s.data(), -1), 0);
  EXPECT_EQ(GetSelectionFlag(s.data(), 128), 0);
}

TEST(RecordSelection, IsTheStaticsMemberAtItsOffset) {
  // This needs no store to exist at the start, so a test that left one behind would make it fail.
  EXPECT_EQ(GetRecordSelection(), nullptr);
  InitRecordSelection();  // no store: nothing
  CreatePlayerRecordStore();
  uint8_t* statics = GetRecordStoreStatics();
  ASSERT_NE(statics, nullptr);
  EXPECT_EQ(GetRecordSelection(), statics + 3348);
  InitRecordSelection();
  EXPECT_EQ(LoadBE16(statics + 3348), 100);
  // The second entry starts 12 bytes after the first: 3348 + 12 = 3360.
  EXPECT_EQ(LoadBE16(statics + 3360), 101);
  EXPECT_EQ(LoadBE32(statics + 3348 + 28), 1u);
  DestroyPlayerRecordStore();
}

}  // namespace
