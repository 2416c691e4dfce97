// The online list entries: defaults while an entry holds no data, the
// record's fields once it does, the rating bands, the list item and the
// record operation, the entry arrays, and the summary card block with the
// ratio text it shares with the statistics page.

#include "screens/frontend/online_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "online/front_end_state.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/stats_ratio_text.h"

namespace {

namespace fd = frontend_data;

// Builds a record in which each value can be told apart: entry k holds 100 + k, so a reader that
// answers 105 has read entry 5. The ranking sits exactly on threshold 1, which makes the level 1.
OnlineUserRecord FilledRecord() {
  OnlineUserRecord r{};
  // The defaults go in first, so that the fields not set below hold regular values; called later,
  // this would overwrite the test's own.
  ResetRecordFromDefaults(&r);
  r.id = 77;
  for (int32_t k = 0; k < 14; ++k) r.entries[k] = 100 + k;
  std::strcpy(r.name, "Rival");
  r.answered = 1;
  r.available = 9;
  r.ranking = fd::kOnlineEntryLevelThresholds[1];
  return r;
}

// One getter with the place it reads from and its answer for an entry without data, so the same
// rows serve the fresh and the filled entry.
struct AccessorCase {
  int32_t (*read)(const OnlineEntry*);
  int32_t value;  // the record value it reads (-1: word A, -2: word B)
  int32_t fallback;
};

// Most getters fall back to 0; the mode falls back to 4 and the value to 1. Word A is the record's
// answered field and word B its available field.
const AccessorCase kAccessors[] = {
    {HeldSettingsMode, 0, 4},           {HeldSettingsOption, 1, 0},
    {HeldSettingsKind, 4, 0},           {HeldSettingsValue, 5, 1},
    {HeldSettingsCounter, 6, 0},        {HeldSettingsNumber, 10, 0},
    {GetOnlineEntryTripleFirst, 11, 0}, {GetOnlineEntryTripleSecond, 12, 0},
    {GetOnlineEntryTripleThird, 13, 0}, {GetOnlineEntryWordA, -1, 0},
    {GetOnlineEntryWordB, -2, 0},
};

TEST(OnlineEntryTest, FreshEntryAnswersEveryDefault) {
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  EXPECT_EQ(OnlineEntryHasData(&e), 0);
  for (const AccessorCase& c : kAccessors) EXPECT_EQ(c.read(&e), c.fallback) << c.value;
  EXPECT_STREQ(GetOnlineEntryName(&e), fd::kOnlineEntryDefaultName);
  EXPECT_EQ(GetOnlineEntryRating(&e), fd::kOnlineEntryDefaultRating);
  // Level 4 is the band below the lowest threshold and also the answer when there is no data.
  EXPECT_EQ(GetOnlineEntryLevel(&e), 4);
}

TEST(OnlineEntryTest, EntryWithDataAnswersTheRecord) {
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  const OnlineUserRecord r = FilledRecord();
  SetOnlineEntryRecord(&e, &r);
  EXPECT_EQ(e.valid, 1);
  for (const AccessorCase& c : kAccessors) {
    // Turns a row into the value FilledRecord put there: -1 gives 1, -2 gives 9, and an index such
    // as 4 gives 104.
    const int32_t want = c.value == -1 ? 1 : c.value == -2 ? 9 : 100 + c.value;
    EXPECT_EQ(c.read(&e), want) << c.value;
  }
  EXPECT_STREQ(GetOnlineEntryName(&e), "Rival");
  EXPECT_EQ(GetOnlineEntryRating(&e), fd::kOnlineEntryLevelThresholds[1]);
  EXPECT_EQ(GetOnlineEntryLevel(&e), 1);
}

TEST(OnlineEntryTest, EmptyRecordIdMeansNoDataEvenWhenValid) {
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  OnlineUserRecord r = FilledRecord();
  // Having data takes both the valid flag and a real id. Setting a record raises the flag whatever
  // its id, so the id alone makes the getters fall back here.
  r.id = kNoOnlineRecordId;
  SetOnlineEntryRecord(&e, &r);
  EXPECT_EQ(e.valid, 1);
  EXPECT_EQ(OnlineEntryHasData(&e), 0);
  EXPECT_EQ(HeldSettingsMode(&e), 4);
  EXPECT_EQ(HeldSettingsValue(&e), 1);
  EXPECT_EQ(GetOnlineEntryLevel(&e), 4);
}

TEST(OnlineEntryTest, NoRatingWordGivesDefaultRatingAndLevelFour) {
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  OnlineUserRecord r = FilledRecord();
  r.answered = 0;
  // Above the highest threshold, so this ranking would give level 0 if it counted. With the
  // answered word at 0 it is ignored.
  r.ranking = fd::kOnlineEntryLevelThresholds[0] + 5.0f;
  SetOnlineEntryRecord(&e, &r);
  EXPECT_EQ(GetOnlineEntryRating(&e), fd::kOnlineEntryDefaultRating);
  EXPECT_EQ(GetOnlineEntryLevel(&e), 4);
}

// The level is the index of the first threshold the rating reaches, with the threshold itself
// included: t[0] gives 0, while t[0] - 0.5 misses it and gives 1. Below t[3] the level is 4. A NaN
// fails every comparison and so ends at 4 as well.
TEST(OnlineEntryTest, LevelBandsFollowTheThresholds) {
  const float* t = fd::kOnlineEntryLevelThresholds;
  const struct {
    float rating;
    int32_t level;
  } cases[] = {
      {t[0] + 1.0f, 0}, {t[0], 0},     {t[1], 1},
      {t[0] - 0.5f, 1}, {t[2], 2},     {t[3], 3},
      {t[3] - 0.5f, 4}, {-1000.0f, 4}, {std::numeric_limits<float>::quiet_NaN(), 4},
  };
  for (const auto& c : cases) {
    OnlineEntry e;
    ConstructOnlineEntry(&e);
    OnlineUserRecord r = FilledRecord();
    r.ranking = c.rating;
    SetOnlineEntryRecord(&e, &r);
    EXPECT_EQ(GetOnlineEntryLevel(&e), c.level) << c.rating;
  }
}

TEST(OnlineEntryTest, ResetClearsWordsAndFormatsPairFromDefaults) {
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  const OnlineUserRecord r = FilledRecord();
  SetOnlineEntryRecord(&e, &r);
  // Made nonzero by hand, so that the reset has something to clear.
  e.secondWord = 5;
  ResetOnlineEntry(&e);
  EXPECT_EQ(e.valid, 0);
  EXPECT_EQ(e.secondWord, 0);
  EXPECT_EQ(e.record.id, kNoOnlineRecordId);
  OnlineUserRecord defaults{};
  ResetRecordFromDefaults(&defaults);
  char want[16] = {};
  // The expected text is made from entries 2 and 3 of a default record, so it follows the defaults
  // if they change.
  std::snprintf(want, sizeof want, fd::kOnlineEntryPairFormat, int(defaults.entries[2]),
                int(defaults.entries[3]));
  // The buffer here is larger than the entry's field; cutting it at the field's size makes a
  // longer text compare equal to the stored, shortened one.
  want[fd::kOnlineEntryPairBytes - 1] = '\0';
  EXPECT_STREQ(e.pairText, want);
}

TEST(OnlineEntryTest, CopyToListItemOnlyWithData) {
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  SelectionBlock item{};
  InitSelectionBlock(&item);
  // A marker to show that a refused copy leaves the item as it was.
  item.optionA = 55;
  EXPECT_EQ(CopyOnlineEntryToListItem(&e, &item), 0);
  EXPECT_EQ(item.optionA, 55);
  const OnlineUserRecord r = FilledRecord();
  SetOnlineEntryRecord(&e, &r);
  EXPECT_EQ(CopyOnlineEntryToListItem(&e, &item), 1);
  // The mode does not come from the record: entry 0, which is 100, goes to option A, and entries 1
  // and 5 supply the other two fields.
  EXPECT_EQ(item.mode, 2);
  EXPECT_EQ(item.optionA, 100);
  EXPECT_EQ(item.onlineValueB, 101);
  EXPECT_EQ(item.category, 105);
}

TEST(OnlineEntryTest, RecordOperationStartsWithTheRecordId) {
  FrontEndState state{};
  gFrontEndState = &state;
  OnlineEntry e;
  ConstructOnlineEntry(&e);
  // The entry has no data yet, so the request kind must stay 0 even though a state object is
  // there.
  StartOnlineEntryOperation(&e, 3);
  EXPECT_EQ(state.requestKind, 0);
  const OnlineUserRecord r = FilledRecord();
  SetOnlineEntryRecord(&e, &r);
  StartOnlineEntryOperation(&e, 3);
  EXPECT_EQ(state.requestKind, kRequestKindRecordOp);
  EXPECT_EQ(state.operationRecordId, 77);
  EXPECT_EQ(state.operationArgument, 3);
  EXPECT_STREQ(state.operationRecord.name, "Rival");
  // Serves two ends: the next call meets a null state, and the global no longer points at the
  // local when the test ends.
  gFrontEndState = nullptr;
  StartOnlineEntryOperation(&e, 4);  // no state object: nothing
}

TEST(OnlineEntryTest, ArrayOfThreeIsOneBlockFreedFromItsPrefix) {
  // Declared first, because the array and the single entry below are both allocated from these
  // heaps.
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  OnlineEntry* entries = NewOnlineEntryArray(3);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(HeapArrayCount(entries), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(OnlineEntryHasData(&entries[i]), 0);
  void* block = DeleteOnlineEntryArray(entries, 3);
  // The array's count sits in front of the first entry, so the block that was allocated starts
  // that many bytes before the pointer. The returned address is only compared, not read.
  EXPECT_EQ(block, reinterpret_cast<uint8_t*>(entries) - kArrayCountBytes);

  void* memory = NewObjectBlock(sizeof(OnlineEntry));
  ASSERT_NE(memory, nullptr);
  OnlineEntry* single = new (memory) OnlineEntry();
  ConstructOnlineEntry(single);
  // A count of 1 means an entry without a prefix, so the block returned is the entry's own
  // address.
  EXPECT_EQ(DeleteOnlineEntryArray(single, 1), memory);
}

// The ratio is the scale times a / (a + b): 3 and 1 give 3 / 4 = 0.75. A sum of 0 gets its own
// value instead of a division, while 1 and -2 give 1 / -1, a negative ratio.
TEST(StatsRatioTextTest, RatioCases) {
  const struct {
    int32_t a, b;
    float value;
  } cases[] = {
      {0, 0, fd::kStatsEmptyRatio},
      {3, 1, fd::kStatsRatioScale * 0.75f},
      {1, 0, fd::kStatsRatioScale},
      {1, -2, -fd::kStatsRatioScale},  // a sum of -1 is divided through
  };
  for (const auto& c : cases) {
    char text[fd::kStatsRatioTextBytes];
    // Filled with a letter, so the comparison succeeds only if the function writes its own
    // terminator.
    std::memset(text, 'x', sizeof text);
    FormatRatioText(text, c.a, c.b);
    char want[32] = {};
    std::snprintf(want, sizeof want, fd::kStatsRatioFormat, double(c.value));
    EXPECT_STREQ(text, want) << c.a << "/" << c.b;
  }
}

TEST(SummaryCardBlockTest, ClearNameRatioAndNumber) {
  SummaryCardBlock block;
  // Starts from nonzero bytes, so the empty texts and zero words below must come from the clear.
  std::memset(&block, 0x5A, sizeof block);
  ClearSummaryCardBlock(&block);
  EXPECT_STREQ(block.name, "");
  EXPECT_STREQ(block.numberText, "");
  EXPECT_STREQ(block.ratioText, "");
  EXPECT_EQ(block.iconIndex, 0);
  EXPECT_EQ(block.countA + block.countB + block.countC, 0);

  SetSummaryCardName(&block, "Rival");
  EXPECT_STREQ(block.name, "Rival");
  // A name the 16 bytes cannot hold is refused: the card keeps its name.
  SetSummaryCardName(&block, "AVeryLongPlayerNameIndeed");
  EXPECT_STREQ(block.name, "Rival");

  SetSummaryCardRatio(&block, 3, 1);
  // The card's ratio is compared with the text the shared formatter gives for the same pair, which
  // keeps the card and the statistics page alike.
  char page[fd::kStatsRatioTextBytes];
  FormatRatioText(page, 3, 1);
  EXPECT_STREQ(block.ratioText, page);

  SetCardNumberText(&block, 1234567);
  EXPECT_STREQ(block.numberText, "1,234,567");
}

}  // namespace
