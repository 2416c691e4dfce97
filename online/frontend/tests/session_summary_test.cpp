// The session summary as the slot-record holder and the departed
// participants make it.
#include "online/frontend/session_summary.h"

#include <gtest/gtest.h>

#include "engine/game_root.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/tests/mode_table_scope.h"

namespace {

// Each test runs with its own holder installed in the global gSlotRecordHolder and with statics
// byte 0 selecting mode 42. The destructor puts the previous holder pointer back, so no later test
// can reach the destroyed holder_, and sets the byte to 0 rather than to its earlier value.
class SessionSummaryTest : public ::testing::Test {
 protected:
  // The initialiser copies the global before the body overwrites it; taken any later, saved_ would
  // hold the fixture's own holder.
  SessionSummaryTest() : saved_(gSlotRecordHolder) {
    GetGameStatics()->SetU8(0, 42);
    gSlotRecordHolder = &holder_;
  }
  ~SessionSummaryTest() override {
    gSlotRecordHolder = saved_;
    GetGameStatics()->SetU8(0, 0);
  }
  // In the filled summary, value comes out as entryValue and grandTotal as entryPoints, while
  // active helps decide the winner and loser indices.
  void Entry(uint32_t i, uint32_t value, SlotSummaryKind kind, uint32_t active, uint32_t grandTotal) {
    holder_.summary.entries[i] = SlotSummaryEntry{value, kind, active, grandTotal};
  }
  // The mode the statics select (42) counts the entries to read.
  void Count(uint16_t n) { modes_.SetEntryCount(42, n); }
  ModeTableScope modes_;
  SlotRecordHolder* saved_;
  SlotRecordHolder holder_{};
  SessionSummary summary_;
};

// Departure callback that returns nonzero for user 1 alone, so entry 1 counts as departed and
// entry 0 as present.
uint32_t SecondUserGone(uint32_t user) { return user == 1 ? 1 : 0; }

TEST_F(SessionSummaryTest, AResetKeepsTheSecondValues) {
  // The points 9 and 8 differ so that a reset that swapped or cleared them would show.
  summary_.entries[0] = SummaryEntry{5, SessionStanding::kLost, 9};
  summary_.entries[1] = SummaryEntry{6, SessionStanding::kWon, 8};
  summary_.filled = 1;
  ResetSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 0u);
  EXPECT_EQ(summary_.tableCode, 135u);
  EXPECT_EQ(summary_.winnerIndex, -1);
  EXPECT_EQ(summary_.entries[0].entryValue, 0u);
  EXPECT_EQ(summary_.entries[1].entryStatus, SessionStanding::kNone);
  EXPECT_EQ(summary_.entries[0].entryPoints, 9u);
  EXPECT_EQ(summary_.entries[1].entryPoints, 8u);
}

TEST_F(SessionSummaryTest, KindsBecomeStatusesAndTheLaterIndexWins) {
  Count(4);  // more than two: two are read
  holder_.summary.statusWord = RoundEnd::kEarlyFinish;
  Entry(0, 11, SlotSummaryKind::kWinner, 0, 21);  // won early, not active
  Entry(1, 12, SlotSummaryKind::kLoser, 1, 22);
  // An active loser past the limit: were it read, loserIndex would become 2 instead of 1.
  Entry(2, 13, SlotSummaryKind::kLoser, 1, 23);
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 1u);
  EXPECT_EQ(summary_.tableCode, 42u);
  EXPECT_EQ(summary_.holderWord, RoundEnd::kEarlyFinish);
  EXPECT_EQ(summary_.entries[0].entryStatus, SessionStanding::kWonEarly);
  // Entry 0 has a winning status but is not active, so it does not become the winner index.
  EXPECT_EQ(summary_.winnerIndex, -1);
  EXPECT_EQ(summary_.loserIndex, 1);
  EXPECT_EQ(summary_.entries[1].entryValue, 12u);
  EXPECT_EQ(summary_.entries[1].entryPoints, 22u);
  // Refills the same summary without a reset, now with entry 0 also an active loser.
  Entry(0, 11, SlotSummaryKind::kLoser, 1, 21);
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.loserIndex, 1);  // both losers and active: the later one
}

TEST_F(SessionSummaryTest, ADepartedParticipantIsKindTwoWithoutItsSecondValue) {
  Count(2);
  Entry(0, 11, SlotSummaryKind::kNone, 1, 21);
  Entry(1, 12, SlotSummaryKind::kWinner, 1, 22);
  FillSessionSummary(&summary_, &SecondUserGone);
  EXPECT_EQ(summary_.entries[0].entryStatus, SessionStanding::kNone);
  // The holder says winner with 22 points, but the departure turns the standing into a loss and
  // the 22 is not carried over.
  EXPECT_EQ(summary_.entries[1].entryStatus, SessionStanding::kLost);
  EXPECT_EQ(summary_.entries[1].entryPoints, 0u);
  // The index still names entry 1, so it does not follow the rewritten standing.
  EXPECT_EQ(summary_.winnerIndex, 1);
}

TEST_F(SessionSummaryTest, WithoutAHolderOnlyTheTableCodeIsRead) {
  gSlotRecordHolder = nullptr;
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 0u);
  EXPECT_EQ(summary_.tableCode, 42u);
  gSlotRecordHolder = &holder_;
  // With a holder present, zero entries still count as a completed fill.
  Count(0);
  FillSessionSummary(&summary_);
  EXPECT_EQ(summary_.filled, 1u);
  EXPECT_EQ(summary_.entries[0].entryStatus, SessionStanding::kNone);
}

// The holder's kinds and the match's end to the standings the session's
// statistics count: only a winner's standing depends on how the match ended,
// and a kind the holder does not name keeps what the entry held.
TEST(SessionStandingTest, KindsAndEndsToStandings) {
  // A held value other than kNone lets the first row prove that kNone is actively returned, not
  // merely kept.
  constexpr SessionStanding kHeld = SessionStanding::kLost;
  const struct {
    SlotSummaryKind kind;
    RoundEnd how;
    SessionStanding standing;
  } cases[] = {
      {SlotSummaryKind::kNone, RoundEnd::kEarlyFinish, SessionStanding::kNone},
      {SlotSummaryKind::kWinner, RoundEnd::kCounted, SessionStanding::kWon},
      {SlotSummaryKind::kWinner, RoundEnd::kEarlyFinish, SessionStanding::kWonEarly},
      {SlotSummaryKind::kWinner, RoundEnd::kDecision, SessionStanding::kWon},
      {SlotSummaryKind::kWinner, RoundEnd::kDeparture, SessionStanding::kWon},
      {SlotSummaryKind::kLoser, RoundEnd::kEarlyFinish, SessionStanding::kLost},
      {SlotSummaryKind::kLoser, RoundEnd::kDecision, SessionStanding::kLost},
      {static_cast<SlotSummaryKind>(3), RoundEnd::kCounted, kHeld},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed kind and end code
  // identify the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(StandingOfKind(c.kind, c.how, kHeld), c.standing)
        << uint32_t(c.kind) << " " << RoundEndCode(c.how);
}

}  // namespace
