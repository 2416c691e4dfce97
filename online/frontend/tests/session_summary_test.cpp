// The session summary as the slot-record holder and the departed
// participants make it.
#include "online/frontend/session_summary.h"

#include <gtest/gtest.h>

#include "engine/game_root.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/tests/mode_table_scope.h"

namespace {

class SessionSummaryTest : public ::testing::Test {
 protected:
  SessionSummaryTest() : saved_(gSlotRecordHolder) {
    GetGameStatics()->SetU8(0, 42);
    gSlotRecordHolder = &holder_;
  }
  ~SessionSummaryTest() override {
    gSlotRecordHolder = saved_;
    GetGameStatics()->SetU8(0, 0);
  }
  void Entry(uint32_t i, uint32_t value, uint32_t kind, uint32_t active, uint32_t grandTotal) {
    holder_.summary.entries[i] = SlotSummaryEntry{value, kind, active, grandTotal};
  }
  // The mode the statics select (42) counts the entries to read.
  void Count(uint16_t n) { modes_.SetEntryCount(42, n); }
  ModeTableScope modes_;
  SlotRecordHolder* saved_;
  SlotRecordHolder holder_{};
  SessionSummary summary_;
};

uint32_t SecondUserGone(uint32_t user) { return user == 1 ? 1 : 0; }

TEST_F(SessionSummaryTest, AResetKeepsTheSecondValues) {
  summary_.entries[0] = SummaryEntry{5, 2, 9};
  summary_.entries[1] = SummaryEntry{6, 1, 8};
  summary_.filled = 1;
  ResetSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 0u);
  EXPECT_EQ(summary_.tableCode, 135u);
  EXPECT_EQ(summary_.winnerIndex, -1);
  EXPECT_EQ(summary_.entries[0].entryValue, 0u);
  EXPECT_EQ(summary_.entries[1].entryStatus, 0u);
  EXPECT_EQ(summary_.entries[0].entryPoints, 9u);
  EXPECT_EQ(summary_.entries[1].entryPoints, 8u);
}

TEST_F(SessionSummaryTest, KindsBecomeStatusesAndTheLaterIndexWins) {
  Count(4);  // more than two: two are read
  holder_.summary.statusWord = 2;
  Entry(0, 11, 1, 0, 21);  // kind 1 while the word is 2: status 3, not active
  Entry(1, 12, 2, 1, 22);
  Entry(2, 13, 2, 1, 23);
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 1u);
  EXPECT_EQ(summary_.tableCode, 42u);
  EXPECT_EQ(summary_.holderWord, 2u);
  EXPECT_EQ(summary_.entries[0].entryStatus, 3u);
  EXPECT_EQ(summary_.winnerIndex, -1);
  EXPECT_EQ(summary_.loserIndex, 1);
  EXPECT_EQ(summary_.entries[1].entryValue, 12u);
  EXPECT_EQ(summary_.entries[1].entryPoints, 22u);
  Entry(0, 11, 2, 1, 21);
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.loserIndex, 1);  // both kind 2 and active: the later one
}

TEST_F(SessionSummaryTest, ADepartedParticipantIsKindTwoWithoutItsSecondValue) {
  Count(2);
  Entry(0, 11, 0, 1, 21);
  Entry(1, 12, 1, 1, 22);
  FillSessionSummary(&summary_, &SecondUserGone);
  EXPECT_EQ(summary_.entries[0].entryStatus, 0u);
  EXPECT_EQ(summary_.entries[1].entryStatus, 2u);
  EXPECT_EQ(summary_.entries[1].entryPoints, 0u);
  EXPECT_EQ(summary_.winnerIndex, 1);
}

TEST_F(SessionSummaryTest, WithoutAHolderOnlyTheTableCodeIsRead) {
  gSlotRecordHolder = nullptr;
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 0u);
  EXPECT_EQ(summary_.tableCode, 42u);
  gSlotRecordHolder = &holder_;
  Count(0);
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 1u);
  EXPECT_EQ(summary_.entries[0].entryStatus, 0u);
}

}  // namespace
