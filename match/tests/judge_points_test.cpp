#include <gtest/gtest.h>

#include <cstring>

#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/fighter/actor_motion_state.h"
#include "match/ik/task_ikte.h"
#include "match/task_tags.h"
#include "match/tests/contact_test_support.h"

namespace {

using contact_test::ContactTasks;
using contact_test::GiveContactTasks;
using fighter_test::FighterTest;

class JudgePointsTest : public FighterTest {
 protected:
  JudgePointsTest() {
    CurrentRoundIndex = 0;
    SettledResult::SetRound(0);
    ta_ = GiveContactTasks(&a_, 0);
    tb_ = GiveContactTasks(&b_, 1);
  }
  static bool AllZero(const TaskJdgP* card) {
    for (const JudgeRoundRecord& r : card->rounds) {
      for (int32_t c : r.classCount)
        if (c != 0) return false;
      if (r.roundPoints != 0) return false;
    }
    return true;
  }
  Actor a_, b_;
  ContactTasks ta_{}, tb_{};
};

TEST_F(JudgePointsTest, ANewCardIsEmptyAndFoundByTag) {
  EXPECT_EQ(ta_.card->tag, kTagJdgP);
  EXPECT_EQ(ta_.card->payload, ta_.card);
  EXPECT_EQ(ta_.card->actor, &a_);
  EXPECT_TRUE(AllZero(ta_.card));
  EXPECT_EQ(GetTaskJdgP(a_.auxTaskList), ta_.card);
  EXPECT_EQ(GetTaskJdgP(nullptr), nullptr);
  EXPECT_EQ(GetTaskIKTE(&a_.taskRoot), nullptr);
}

// The hit fighter's action picks the class credited to the opponent.
TEST_F(JudgePointsTest, TheReactionBlockPicksTheClass) {
  struct Case {
    int32_t action;
    int32_t klass;  // 0: nothing
  };
  const Case cases[] = {{2099, 0}, {2100, 1}, {2109, 1}, {2110, 2}, {2119, 2}, {2120, 3},
                        {2125, 3}, {2130, 4}, {2139, 4}, {2140, 0}, {-2110, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ta_.card->ResetJudgeRounds();
    b_.actionId = c.action;
    AwardJudgePoints(&b_, &a_);
    EXPECT_TRUE(AllZero(tb_.card));
    if (c.klass == 0) {
      EXPECT_TRUE(AllZero(ta_.card));
      continue;
    }
    EXPECT_EQ(ta_.card->rounds[0].classCount[c.klass], 1);
    EXPECT_EQ(ta_.card->rounds[0].roundPoints, JudgePointsTable[c.klass]);
  }
}

TEST_F(JudgePointsTest, CreditsAddUpInTheCurrentRoundOnly) {
  b_.actionId = 2131;
  CurrentRoundIndex = 2;
  AwardJudgePoints(&b_, &a_);
  AwardJudgePoints(&b_, &a_);
  EXPECT_EQ(ta_.card->rounds[2].classCount[4], 2);
  EXPECT_EQ(ta_.card->rounds[2].roundPoints, 2 * JudgePointsTable[4]);
  for (uint32_t r = 0; r < kJudgeRoundCount; ++r) {
    if (r == 2) continue;
    EXPECT_EQ(ta_.card->rounds[r].roundPoints, 0) << r;
  }
  EXPECT_TRUE(AllZero(tb_.card));
}

TEST_F(JudgePointsTest, MissingActorsOrCardsCreditNothing) {
  b_.actionId = 2100;
  AwardJudgePoints(nullptr, &a_);
  AwardJudgePoints(&b_, nullptr);
  EXPECT_TRUE(AllZero(ta_.card));
  // Without the hit fighter's card the opponent's stays as it is.
  TaskUnlink(tb_.card);
  AwardJudgePoints(&b_, &a_);
  EXPECT_TRUE(AllZero(ta_.card));
  DestroyTaskJdgP(tb_.card, 1);
}

// A round index outside the card's 32 records credits nothing (instead of
// writing past the card).
TEST_F(JudgePointsTest, RoundIndicesOutsideTheCardAreIgnored) {
  b_.actionId = 2100;
  for (int32_t r : {32, 33, 1000, -1}) {
    CurrentRoundIndex = r;
    AwardJudgePoints(&b_, &a_);
    AddJudgeClassCount(ta_.card, 3, 1);
  }
  EXPECT_TRUE(AllZero(ta_.card));
  CurrentRoundIndex = 31;
  AddJudgeClassCount(ta_.card, 3, 2);
  EXPECT_EQ(ta_.card->rounds[31].classCount[3], 2);
  EXPECT_EQ(ta_.card->rounds[31].roundPoints, 2 * JudgePointsTable[3]);
  AddJudgeClassCount(ta_.card, 5, 1);
  AddJudgeClassCount(ta_.card, -1, 1);
  AddJudgeClassCount(nullptr, 1, 1);
  EXPECT_EQ(ta_.card->rounds[31].roundPoints, 2 * JudgePointsTable[3]);
}

// The bytes just past a card stay as they were whatever the round index.
TEST_F(JudgePointsTest, ACreditNeverReachesPastTheCard) {
  alignas(TaskJdgP) uint8_t storage[sizeof(TaskJdgP) + 64];
  std::memset(storage, 0xA5, sizeof(storage));
  TaskJdgP* card = ConstructTaskJdgP(storage, &a_);
  for (int32_t r : {32, 33, -1}) {
    CurrentRoundIndex = r;
    for (int32_t k = 0; k < int32_t(kJudgeClassCount); ++k) AddJudgeClassCount(card, k, 1);
  }
  for (size_t i = sizeof(TaskJdgP); i < sizeof(storage); ++i) EXPECT_EQ(storage[i], 0xA5) << i;
  EXPECT_TRUE(AllZero(card));
  card->~TaskJdgP();
}

TEST_F(JudgePointsTest, TheTotalSumsRoundsUpToTheRoundByte) {
  for (int32_t r = 0; r < int32_t(kJudgeRoundCount); ++r) ta_.card->rounds[r].roundPoints = r + 1;
  struct Case {
    uint8_t roundByte;
    int32_t total;
  };
  // The sum of 1..n; a round byte past the card sums all 32 records.
  const Case cases[] = {{0, 1}, {1, 3}, {9, 55}, {31, 528}, {32, 528}, {255, 528}};
  for (const Case& c : cases) {
    SettledResult::SetRound(c.roundByte);
    EXPECT_EQ(JudgeScoreTotal(ta_.card), c.total) << int(c.roundByte);
  }
  EXPECT_EQ(JudgeScoreTotal(nullptr), 0);
}

TEST_F(JudgePointsTest, TheDecisionNamesTheHigherTotal) {
  SettledResult::SetRound(1);
  struct Case {
    int32_t points0, points1;
    uint8_t winnerSlot, loserSlot;
    int32_t tieCredits;
  };
  const Case cases[] = {{5, 3, 0, 1, 0}, {3, 5, 1, 0, 0}, {4, 4, 1, 0, 1}, {-2, -7, 0, 1, 0}};
  for (const Case& c : cases) {
    ta_.card->ResetJudgeRounds();
    tb_.card->ResetJudgeRounds();
    ta_.card->rounds[1].roundPoints = c.points0;
    tb_.card->rounds[1].roundPoints = c.points1;
    CurrentRoundIndex = 1;
    DecideWinnerOnPoints();
    EXPECT_EQ(SettledResult::WinnerByte(), c.winnerSlot);
    EXPECT_EQ(SettledResult::LoserByte(), c.loserSlot);
    EXPECT_EQ(tb_.card->rounds[1].classCount[0], c.tieCredits);
    EXPECT_EQ(tb_.card->rounds[1].roundPoints, c.points1 + c.tieCredits * JudgePointsTable[0]);
  }
}

// The round the match control moves to is the statics' round byte, the
// last round that counts: a decision at the end of the second round adds
// up both (round 1 alone would give it to fighter 0).
TEST_F(JudgePointsTest, ADecisionAtTheEndOfTheSecondRoundAddsUpBoth) {
  SetCurrentRoundIndex(0);
  ta_.card->rounds[0].roundPoints = 3;
  tb_.card->rounds[0].roundPoints = 1;
  SetCurrentRoundIndex(1);
  EXPECT_EQ(CurrentRoundIndex, 1);
  EXPECT_EQ(SettledResult::Round(), 1);
  tb_.card->rounds[1].roundPoints = 4;
  DecideWinnerOnPoints();
  EXPECT_EQ(SettledResult::WinnerByte(), 1);
  EXPECT_EQ(SettledResult::LoserByte(), 0);
  // The byte holds 0..255.
  SetCurrentRoundIndex(300);
  EXPECT_EQ(SettledResult::Round(), 255);
  SetCurrentRoundIndex(-1);
  EXPECT_EQ(SettledResult::Round(), 0);
  SetCurrentRoundIndex(0);
}

TEST_F(JudgePointsTest, NoDecisionWithoutBothFightersAndCards) {
  SettledResult::SetWinner(9);
  SettledResult::SetLoser(9);
  SetActorTableEntry(1, nullptr);
  DecideWinnerOnPoints();
  SetActorTableEntry(1, &b_);
  TaskUnlink(ta_.card);
  DecideWinnerOnPoints();
  EXPECT_EQ(SettledResult::WinnerByte(), 9);
  EXPECT_EQ(SettledResult::LoserByte(), 9);
  EXPECT_TRUE(AllZero(tb_.card));
  DestroyTaskJdgP(ta_.card, 1);
}

TEST_F(JudgePointsTest, ResetClearsEveryRoundIncludingClassZero) {
  b_.actionId = 2120;
  for (int32_t r : {0, 5, 31}) {
    CurrentRoundIndex = r;
    AwardJudgePoints(&b_, &a_);
    AddJudgeClassCount(ta_.card, 0, 4);
  }
  ta_.card->ResetJudgeRounds();
  EXPECT_TRUE(AllZero(ta_.card));
}

}  // namespace

namespace {

// A fighter set up for a new match (its motion state reset, which lets
// every task of its lists reset itself) starts with clean cards; the
// opponent's card is its own task and is reset only with its own fighter.
TEST_F(JudgePointsTest, AFighterSetUpForANewMatchStartsWithACleanCard) {
  b_.actionId = 2120;
  a_.actionId = 2110;
  for (int32_t r : {0, 1}) {
    CurrentRoundIndex = r;
    AwardJudgePoints(&b_, &a_);
    AwardJudgePoints(&a_, &b_);
  }
  ASSERT_FALSE(AllZero(ta_.card));
  ASSERT_FALSE(AllZero(tb_.card));
  ResetActorMotionState(&a_.taskRoot);
  EXPECT_EQ(GetTaskJdgP(a_.auxTaskList), ta_.card);
  EXPECT_TRUE(AllZero(ta_.card));
  EXPECT_FALSE(AllZero(tb_.card));
}

}  // namespace
