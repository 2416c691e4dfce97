// The judging and statistics screens on the writer-made slot-11 scene with
// FlowTest's two fighters: the rows revealed one every 41 frames with one
// rolling number in both cells, the totals, the winner recorded, the marks
// played in their order, presses before and after the countdowns, the
// skip, the fade, the tick cues, and the cases of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/task_list.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "render/display_timing.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/tests/screens_test_support.h"
#include "screens/ingame/tests/unattended_cases.h"
#include "screens/ingame_screens/result/judging_screen.h"
#include "screens/ingame_screens/result/match_stats_screen.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/scene_elements.h"

namespace {

namespace sd = screens_data;
using Statics = sd::ScreensStaticsLayout;

constexpr int32_t kRowA = sd::kRoundCellElementA;
constexpr int32_t kRowB = sd::kRoundCellElementB;
constexpr int32_t kTotal = sd::kJudgingTotalElement;

class ResultScreensTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    layer_ = InstallSlot(sd::kResultLayerSlot);
    ASSERT_NE(layer_, nullptr);
    Undecided();
  }
  // A match no decision has settled, as the arena's reset leaves it.
  static void Undecided() {
    SettledResult::ClearWinner();
    SettledResult::SetLoser(SettledResult::kNoSlotByte);
  }
  void TearDown() override {
    DeleteJudgingScreen(judging_, 1);
    DeleteMatchStatsScreen(stats_, 1);
    GetGameRootPart()->onlineSessionWord = 0;
    SetGlobalContextEntry(nullptr);
    SetCurrentRoundIndex(0);
    ScreensTest::TearDown();
  }
  // A 'JdgP' card on fighter k's second task list with the given points.
  void GiveCard(int32_t k, const std::vector<int32_t>& points) {
    auto* card = NewHeapObject<TaskJdgP>(&fighters_[k]);
    ASSERT_NE(card, nullptr);
    for (size_t j = 0; j < points.size(); ++j) card->rounds[j].roundPoints = points[j];
    TaskAppend(fighters_[k].auxTaskList, card);
  }
  void Rounds(int32_t n) { GetGameStatics()->SetU8(Statics::kRoundCountByte, uint8_t(n)); }
  JudgingScreen* MakeJudging() {
    const ScopedThreadHeap onScreenHeap{uint32_t(ScreenHeapIndex())};
    judging_ = NewHeapObject<JudgingScreen>(int32_t(ScreenHeapIndex()), 0);
    return judging_;
  }
  MatchStatsScreen* MakeStats() {
    const ScopedThreadHeap onScreenHeap{uint32_t(ScreenHeapIndex())};
    stats_ = NewHeapObject<MatchStatsScreen>(int32_t(ScreenHeapIndex()));
    return stats_;
  }
  template <typename Screen>
  void Step(Screen* s, int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) {
      RunFrameGroups();
      s->Update();
      s->Draw();
      ReleasePads();
    }
  }
  // Steps until the screen's phase is reached (at most limit frames).
  template <typename Screen>
  int32_t StepUntilPhase(Screen* s, int32_t phase, int32_t limit = 400) {
    int32_t frames = 0;
    while (s->phase != phase && frames < limit) {
      Step(s);
      ++frames;
    }
    return frames;
  }
  // A screen whose layout never came: it waits for it a while, then
  // reveals its `rows` rows (within `limit` frames) and takes the confirm
  // all the same, and fades out without drawing anything.
  template <typename Screen>
  void ExpectGoesOnWithoutTheLayout(Screen* s, int32_t rows, int32_t limit) {
    const int32_t wait = sd::kResultLayoutWaitSeconds * int32_t(gDisplayTiming.frameRate);
    Step(s, wait);
    EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseReveal);
    EXPECT_EQ(s->revealed, 0);
    EXPECT_LT(StepUntilPhase(s, result_screens::RevealFields::kPhaseConfirm, limit), limit);
    EXPECT_EQ(s->revealed, rows);
    Step(s, 40);
    Press(0);
    Step(s);
    EXPECT_EQ(s->doneFlag, 1);
    Step(s, 30);
    EXPECT_EQ(s->drawEnabled, 0);
    EXPECT_TRUE(view_.alphas.empty());
  }
  bool TintIs(int32_t n, const int32_t (&entry)[4]) const {
    const float* t = Tint(layer_, n);
    for (int c = 0; c < 4; ++c) {
      if (t[c] != float(entry[c]) * kFlowColourScale) return false;
    }
    return true;
  }
  bool TintIs(int32_t n, float r, float g, float b) const {
    const float* t = Tint(layer_, n);
    return t[0] == r && t[1] == g && t[2] == b;
  }
  uint32_t CueCount(uint16_t id) const {
    uint32_t n = 0;
    for (uint16_t c : Cues()) n += c == id ? 1 : 0;
    return n;
  }
  std::vector<int32_t> MarksShown() const {
    std::vector<int32_t> shown;
    for (int32_t e = sd::kMarkFirst; e <= sd::kMarkLast; ++e) {
      if (Shown(layer_, e)) shown.push_back(e);
    }
    return shown;
  }

  Object2D* layer_ = nullptr;
  JudgingScreen* judging_ = nullptr;
  MatchStatsScreen* stats_ = nullptr;
};

TEST_F(ResultScreensTest, JudgingRevealsARowEvery41FramesAtEitherRate) {
  for (uint32_t rate : {60u, 50u}) {
    SCOPED_TRACE(rate);
    gDisplayTiming.frameRate = rate;
    ClearFacadeRecords();
    cues_ = RecordingCueService{};
    DeleteJudgingScreen(judging_, 1);
    judging_ = nullptr;
    for (int32_t k = 0; k < 2; ++k) {
      while (GetTaskJdgP(fighters_[k].auxTaskList) != nullptr) {
        TaskBase* card = GetTaskJdgP(fighters_[k].auxTaskList);
        TaskUnlink(card);
        DeleteHeapObject(card, 1);
      }
    }
    GiveCard(0, {10, 9, 10});
    GiveCard(1, {9, 10, 8});
    Rounds(3);
    SettledResult::SetWinner(7);
    JudgingScreen* s = MakeJudging();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->winner, 0);
    EXPECT_EQ(SettledResult::WinnerByte(), 0);
    EXPECT_EQ(SettledResult::LoserByte(), 1);
    EXPECT_EQ(cues_.queries, std::vector<uint32_t>{0});  // the host's action check, once
    EXPECT_EQ(layer_->nodeTable[sd::kJudgingDrawRecord].hidden, 1u);

    const int32_t tickFrame = int32_t(rate) / 2 - int32_t(rate) / 4;
    for (int32_t frame = 1; frame <= 165; ++frame) {
      Step(s);
      // What the frame's refresh showed: the rows revealed before its step.
      const int32_t shownRows = (frame - 1) / 41;
      for (int32_t i = 0; i < 3; ++i) {
        if (i < shownRows) {
          ASSERT_TRUE(Shown(layer_, kRowA + i) && Shown(layer_, kRowB + i)) << frame;
        } else if (i == shownRows) {
          // The row being revealed: one rolling number on both sides.
          const std::string a = Text(layer_, kRowA + i);
          ASSERT_EQ(a, Text(layer_, kRowB + i)) << frame;
          ASSERT_EQ(a.size(), 4u) << frame;
          ASSERT_GE(std::stoi(a), 1000);
        } else {
          ASSERT_FALSE(Shown(layer_, kRowA + i)) << frame;
          ASSERT_TRUE(Shown(layer_, sd::kRoundLabelElement + i)) << frame;
        }
      }
      ASSERT_EQ(Shown(layer_, kTotal), frame > 164) << frame;
      if (frame == tickFrame - 1) {
        EXPECT_EQ(CueCount(sd::kTickCue), 0u);
      }
      if (frame == tickFrame) {
        EXPECT_EQ(CueCount(sd::kTickCue), 1u);
      }
    }
    EXPECT_EQ(Text(layer_, kRowA + 0), "10");
    EXPECT_EQ(Text(layer_, kRowB + 0), "9");
    EXPECT_EQ(Text(layer_, kRowA + 1), "9");
    EXPECT_EQ(Text(layer_, kRowB + 2), "8");
    EXPECT_EQ(Text(layer_, kTotal), "29");
    EXPECT_EQ(Text(layer_, kTotal + 1), "27");
    EXPECT_EQ(layer_->elementTable[sd::kRoundLabelElement + 1].contentId, sd::kRoundLabelText + 1);
    EXPECT_EQ(layer_->elementTable[sd::kRoundLabelElement + 3].contentId, sd::kEmptyRowText);
    EXPECT_EQ(layer_->elementTable[kRowA + 9].contentId, sd::kEmptyRowText);
    // Round won, round lost; the higher total highlighted.
    EXPECT_TRUE(TintIs(kRowA + 0, sd::kJudgingColours[2]));
    EXPECT_TRUE(TintIs(kRowB + 0, sd::kJudgingColours[3]));
    EXPECT_TRUE(TintIs(kRowA + 1, sd::kJudgingColours[3]));
    EXPECT_TRUE(TintIs(kTotal, sd::kResultFullLevel, sd::kResultHighlightGreen, sd::kResultHighlightBlue));
    EXPECT_TRUE(TintIs(kTotal + 1, sd::kResultDimLevel, sd::kResultDimLevel, sd::kResultDimLevel));
    // A tick per row but the last; each stopped at its row's step.
    EXPECT_EQ(CueCount(sd::kTickCue), 3u);
    EXPECT_EQ(cues_.stops.size(), 3u);
    EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseMarksWait);  // the entry marks run
  }
}

TEST_F(ResultScreensTest, JudgingMarksThenAConfirmAfterTheCountdownFadesOut) {
  SetMarkFrames(5);
  GiveCard(0, {8});
  GiveCard(1, {10});
  Rounds(1);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->winner, 1);
  EXPECT_EQ(SettledResult::WinnerByte(), 1);
  EXPECT_EQ(SettledResult::LoserByte(), 0);
  StepUntilPhase(s, result_screens::RevealFields::kPhaseMarksIn);
  Step(s);  // entry marks: fighter 0 loses (10), fighter 1 wins (13)
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{10, 13}));
  const int32_t waited = StepUntilPhase(s, result_screens::RevealFields::kPhaseConfirm, 50);
  EXPECT_GT(waited, 1);
  EXPECT_LT(waited, 50);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{12, 15}));
  // A press during the confirm countdown is ignored.
  Press(0);
  Step(s);
  EXPECT_EQ(s->doneFlag, 0);
  Step(s, 40);
  EXPECT_EQ(s->doneFlag, 0);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{12, 15}));
  view_.alphas.clear();
  Press(1);
  Step(s);
  EXPECT_EQ(s->doneFlag, 1);
  EXPECT_EQ(s->holdWord, -1);
  EXPECT_EQ(s->closeState, 1);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{11, 14}));
  // The fade runs down; once it has finished nothing is drawn.
  Step(s, 30);
  EXPECT_EQ(s->drawEnabled, 0);
  EXPECT_GT(s->closeState, 2);
  ASSERT_GE(view_.alphas.size(), 3u);
  EXPECT_GT(view_.alphas.front(), view_.alphas.back());
  const size_t drawn = view_.alphas.size();
  Step(s, 3);
  EXPECT_EQ(view_.alphas.size(), drawn);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{11, 14}));  // the last refreshed state stays
}

TEST_F(ResultScreensTest, JudgingFadesInAndAPressAfterTheCountdownSkipsTheReveal) {
  GiveCard(0, {10, 10, 10});
  GiveCard(1, {9, 9, 9});
  Rounds(3);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  Step(s);
  Step(s);
  Step(s, 15);
  ASSERT_GE(view_.alphas.size(), 3u);
  EXPECT_LT(view_.alphas[0], view_.alphas[1]);  // fading in
  // Before the countdown ends a press is ignored.
  Press(0);
  Step(s);
  EXPECT_EQ(s->revealed, 0);
  Step(s, 15);  // frame 33: the countdown of 30 has run out
  EXPECT_EQ(CueCount(sd::kTickCue), 1u);
  Press(1);
  Step(s);
  EXPECT_EQ(s->revealed, 4);
  EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseMarksIn);
  EXPECT_EQ(cues_.stops.size(), 1u);  // the running tick stopped
  Step(s);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(Shown(layer_, kRowA + i));
  EXPECT_TRUE(Shown(layer_, kTotal));
  EXPECT_EQ(Text(layer_, kTotal), "30");
}

TEST_F(ResultScreensTest, JudgingCases) {
  struct Case {
    const char* name;
    std::vector<int32_t> a, b;  // empty: no scorecard
    int32_t rounds;
    uint32_t restriction;
    int32_t localSide;  // -1: no online table
    uint32_t sequence;
    std::vector<int32_t> missing;
    int32_t winner;
    const char* totalA;
    const char* totalB;
    std::vector<int32_t> entryMarks;  // shown in the entry stage
  };
  const std::vector<int32_t> twelve(12, 10);
  std::vector<int32_t> twelveB(12, 9);
  const Case cases[] = {
      {"equal totals", {10, 9}, {9, 10}, 2, 0, -1, 0, {}, 0, "19", "19", {7, 16}},
      {"no rounds", {10}, {9}, 0, 0, -1, 0, {}, 0, "0", "0", {7, 16}},
      {"twelve rounds", twelve, twelveB, 12, 0, -1, 0, {}, 0, "120", "108", {7, 16}},
      {"no scorecards", {}, {}, 3, 0, -1, 0, {}, 0, "0", "0", {7, 16}},
      {"no scorecard for fighter 0", {}, {10}, 1, 0, -1, 0, {}, 1, "0", "10", {10, 13}},
      {"networked, local side 0", {8}, {10}, 1, 1, 0, 0, {}, 1, "8", "10", {10}},
      {"networked, local side 1", {8}, {10}, 1, 1, 1, 0, {}, 1, "8", "10", {13}},
      {"networked, no table", {8}, {10}, 1, 1, -1, 0, {}, 1, "8", "10", {10}},
      {"prize sequence", {8}, {10}, 1, 0, -1, sd::kPrizeSequenceCode, {}, 1, "8", "10", {10}},
      {"missing marks", {10}, {9}, 1, 0, -1, 0, {7, 16}, 0, "10", "9", {7, 16}},
  };
  online_test::InstalledLobby table;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteJudgingScreen(judging_, 1);
    judging_ = nullptr;
    for (int32_t k = 0; k < 2; ++k) {
      while (TaskBase* card = GetTaskJdgP(fighters_[k].auxTaskList)) {
        TaskUnlink(card);
        DeleteHeapObject(card, 1);
      }
    }
    fixtures::FlowSlotSceneSpec plan = fixtures::FlowSlotSceneSpecFor(sd::kResultLayerSlot);
    plan.missingKeyed = c.missing;
    layer_ = InstallSlot(sd::kResultLayerSlot, plan);
    if (!c.a.empty()) GiveCard(0, c.a);
    if (!c.b.empty()) GiveCard(1, c.b);
    Rounds(c.rounds);
    GetGameRootPart()->onlineSessionWord = c.restriction;
    table.lobby.localUserSlot = uint32_t(c.localSide);
    SetGlobalContextEntry(c.localSide >= 0 ? &table.lobby : nullptr);
    GetGameStatics()->SetU32(Statics::kSequenceCode, c.sequence);
    Undecided();
    JudgingScreen* s = MakeJudging();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->winner, c.winner);
    EXPECT_EQ(SettledResult::WinnerByte(), uint8_t(c.winner));
    const int32_t steps = StepUntilPhase(s, result_screens::RevealFields::kPhaseMarksIn, 700);
    EXPECT_EQ(steps, 41 * (c.rounds + 1));
    Step(s);
    EXPECT_EQ(Text(layer_, kTotal), c.totalA);
    EXPECT_EQ(Text(layer_, kTotal + 1), c.totalB);
    EXPECT_EQ(MarksShown(), c.entryMarks);
    // Rows the match did not have show the empty-row text; rows 10 and up
    // are never shown.
    for (int32_t i = 0; i < sd::kJudgingRows; ++i) {
      EXPECT_EQ(layer_->elementTable[sd::kRoundLabelElement + i].contentId,
                i < c.rounds ? sd::kRoundLabelText + i : sd::kEmptyRowText)
          << i;
    }
    if (c.rounds == 2 && c.a[0] == 10) {
      // Equal totals in full colour; a round of equal points in entry 0.
      EXPECT_TRUE(TintIs(kTotal, sd::kResultFullLevel, sd::kResultFullLevel, sd::kResultFullLevel));
      EXPECT_TRUE(TintIs(kTotal + 1, sd::kResultFullLevel, sd::kResultFullLevel, sd::kResultFullLevel));
    }
    if (!c.missing.empty()) {
      // Marks without their animation count as ended: the hold marks next.
      Step(s);
      EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseConfirm);
    }
  }
}

TEST_F(ResultScreensTest, AnEqualRoundIsColouredEvenWhileItRolls) {
  GiveCard(0, {9, 10});
  GiveCard(1, {9, 8});
  Rounds(2);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  Step(s);
  EXPECT_TRUE(TintIs(kRowA, sd::kJudgingColours[0]));
  EXPECT_TRUE(TintIs(kRowB, sd::kJudgingColours[0]));
  EXPECT_EQ(Text(layer_, kRowA), Text(layer_, kRowB));
}

TEST_F(ResultScreensTest, WithoutItsLayoutTheScreenWaitsAndDrawsNothing) {
  DisplaySlotClose(gDisplaySlotHub, sd::kResultLayerSlot);
  GiveCard(0, {10});
  Rounds(1);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  Press(0);
  Step(s, 100);
  EXPECT_EQ(s->revealed, 0);
  EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseReveal);
  EXPECT_TRUE(view_.alphas.empty());
}

// A layout that never comes is missing: after the wait the score is revealed
// and confirmed all the same, and nothing is drawn.
TEST_F(ResultScreensTest, AMissingLayoutIsWaitedForAWhileThenTheScreenGoesOnWithoutIt) {
  DisplaySlotClose(gDisplaySlotHub, sd::kResultLayerSlot);
  GiveCard(0, {10});
  GiveCard(1, {8});
  Rounds(1);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  ExpectGoesOnWithoutTheLayout(s, 2, 600);  // the round and the total
  EXPECT_EQ(s->winner, 0);
}

TEST_F(ResultScreensTest, AMissingLayoutIsWaitedForAWhileThenTheStatisticsGoOnWithoutIt) {
  DisplaySlotClose(gDisplaySlotHub, sd::kResultLayerSlot);
  SettledResult::SetWinner(0);
  MatchStatsScreen* s = MakeStats();
  ASSERT_NE(s, nullptr);
  ExpectGoesOnWithoutTheLayout(s, sd::kStatsRows + 1, 1000);
}

TEST_F(ResultScreensTest, ADeletedScreenLeavesNoTextOfItsOwnInTheLayer) {
  GiveCard(0, {10});
  GiveCard(1, {9});
  Rounds(1);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  Step(s, 3);
  ASSERT_NE(layer_->elementTable[kRowA].content, nullptr);
  DeleteJudgingScreen(judging_, 1);
  judging_ = nullptr;
  EXPECT_EQ(layer_->elementTable[kRowA].content, nullptr);
  EXPECT_EQ(layer_->elementTable[kTotal].content, nullptr);
  EXPECT_EQ(layer_->elementTable[sd::kFighterNameElement].content, nullptr);
}

// The statistics screen: the seven statistics of each fighter from the game
// statics, the winner they name.
void PutStats(int32_t k, const std::vector<int32_t>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    GetGameStatics()->SetS32(Statics::kFighterStats + size_t(k) * Statics::kFighterStatWords * 4 + 4 * i,
                             values[i]);
  }
}

TEST_F(ResultScreensTest, StatisticsRevealSixRowsAndTheSeventhAsTotal) {
  PutStats(0, {5, 3, 7, 0, 12, -4, 91});
  PutStats(1, {2, 3, 9, 1, 12, 6, 77});
  SettledResult::SetWinner(1);
  GetGameStatics()->SetU32(Statics::kSequenceCode, sd::kPrizeSequenceCode);
  MatchStatsScreen* s = MakeStats();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->winner, 1);
  EXPECT_EQ(layer_->nodeTable[sd::kStatsDrawRecord].hidden, 1u);
  EXPECT_EQ(cues_.queries.size(), 0u);  // no action check
  for (int32_t frame = 1; frame <= 41 * 7 + 1; ++frame) {
    Step(s);
    const int32_t shownRows = (frame - 1) / 41;
    for (int32_t i = 0; i < sd::kStatsRows; ++i) {
      const int32_t a = sd::kStatCellElementA + i, b = sd::kStatCellElementB + i;
      if (i == shownRows) {
        ASSERT_EQ(Text(layer_, a), Text(layer_, b)) << frame;
      } else if (i > shownRows) {
        ASSERT_FALSE(Shown(layer_, a)) << frame;
      }
    }
    ASSERT_EQ(Shown(layer_, sd::kStatsTotalElement), frame > 41 * 7) << frame;
  }
  EXPECT_EQ(Text(layer_, sd::kStatCellElementA + 0), "5");
  EXPECT_EQ(Text(layer_, sd::kStatCellElementB + 5), "6");
  EXPECT_EQ(Text(layer_, sd::kStatCellElementA + 5), "-4");
  EXPECT_EQ(Text(layer_, sd::kStatsTotalElement), "91");
  EXPECT_EQ(Text(layer_, sd::kStatsTotalElement + 1), "77");
  // Higher entry 0, lower entry 1, equal full.
  EXPECT_TRUE(TintIs(sd::kStatCellElementA + 0, sd::kStatsColours[0]));
  EXPECT_TRUE(TintIs(sd::kStatCellElementB + 0, sd::kStatsColours[1]));
  EXPECT_TRUE(TintIs(sd::kStatCellElementA + 2, sd::kStatsColours[1]));
  EXPECT_TRUE(
      TintIs(sd::kStatCellElementA + 1, sd::kResultFullLevel, sd::kResultFullLevel, sd::kResultFullLevel));
  // The winner the statics name; sequence 12 hides nothing here.
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{10, 13}));
  EXPECT_EQ(CueCount(sd::kTickCue), 6u);
}

TEST_F(ResultScreensTest, StatisticsWinnerOutsideZeroAndOneIsFighterZero) {
  for (int8_t named : {int8_t(0), int8_t(2), int8_t(-1)}) {
    DeleteMatchStatsScreen(stats_, 1);
    SettledResult::SetWinner(uint8_t(named));
    MatchStatsScreen* s = MakeStats();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->winner, 0) << int(named);
  }
}

// The judges' decision settles the match before the card shows: a level
// score goes to fighter 1, whose card it credits one class-0 point in the
// last round, so the card's totals and its marks name the decision's
// winner; a decided winner is marked whatever the screen's own rule would
// say, and the screen leaves the result as the decision wrote it.
TEST_F(ResultScreensTest, JudgingMarksTheWinnerTheDecisionSettled) {
  SetMarkFrames(2);
  GiveCard(0, {10, 9});
  GiveCard(1, {9, 10});
  Rounds(2);
  SetCurrentRoundIndex(1);  // the last round fought
  DecideWinnerOnPoints();
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->winner, 1);
  StepUntilPhase(s, result_screens::RevealFields::kPhaseMarksIn, 700);
  Step(s);
  EXPECT_EQ(Text(layer_, kTotal), "19");
  EXPECT_EQ(Text(layer_, kTotal + 1), "20");
  EXPECT_EQ(Text(layer_, kRowB + 1), "11");
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{10, 13}));

  DeleteJudgingScreen(judging_, 1);
  SettledResult::SetWinner(0);
  SettledResult::SetLoser(1);
  s = MakeJudging();  // the totals now read 19 to 20
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->winner, 0);
  EXPECT_EQ(SettledResult::WinnerByte(), 0);
  EXPECT_EQ(SettledResult::LoserByte(), 1);
}

// Marks whose animations never end (the layer loops them, or nothing
// advances them) are waited for a bounded time; then the hold marks come
// and the confirm runs as after marks that finished.
TEST_F(ResultScreensTest, JudgingMarksThatNeverFinishAreWaitedForABoundedTime) {
  SetMarkFrames(30000);
  InstallSlot(sd::kResultLayerSlot);
  GiveCard(0, {8});
  GiveCard(1, {10});
  Rounds(1);
  JudgingScreen* s = MakeJudging();
  ASSERT_NE(s, nullptr);
  StepUntilPhase(s, result_screens::RevealFields::kPhaseMarksIn);
  Step(s);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{10, 13}));
  const int32_t wait = sd::kResultMarksWaitSeconds * int32_t(gDisplayTiming.frameRate);
  const int32_t waited = StepUntilPhase(s, result_screens::RevealFields::kPhaseConfirm, 2 * wait);
  EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseConfirm);
  EXPECT_GE(waited, wait - 1);
  EXPECT_LE(waited, wait + 1);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{12, 15}));
  Step(s, 40);
  Press(1);
  Step(s);
  EXPECT_EQ(s->doneFlag, 1);
}

// The automatic match: with no fighter to confirm, the judging screen goes
// on by itself once it has been shown for the unattended time; with a
// pad-controlled fighter it waits for that fighter's press.
TEST_F(ResultScreensTest, JudgingGoesOnByItselfOnlyWhenNoFighterCanConfirm) {
  SetMarkFrames(2);
  Rounds(1);
  const int32_t shown = screens_data::kUnattendedShownSeconds * int32_t(gDisplayTiming.frameRate);
  for (const UnattendedCase& c : kUnattendedCases) {
    SCOPED_TRACE(c.name);
    for (int32_t k = 0; k < 2; ++k) fighters_[k].computerControlled = c.computer[k];
    DeleteJudgingScreen(judging_, 1);
    JudgingScreen* s = MakeJudging();
    ASSERT_NE(s, nullptr);
    int32_t frames = 0;
    while (s->doneFlag == 0 && frames < 2 * shown) {
      Step(s);
      ++frames;
    }
    if (c.goesOn) {
      EXPECT_EQ(s->doneFlag, 1);
      EXPECT_EQ(frames, shown);
      EXPECT_EQ(s->closeState, 1);
      // The winner's side's exit marks, as after a press (equal totals: fighter 0).
      const sd::ResultMarks& marks = sd::kResultMarks[0];
      std::vector<int32_t> exits(std::begin(marks.exit), std::end(marks.exit));
      std::sort(exits.begin(), exits.end());
      EXPECT_EQ(MarksShown(), exits);
      continue;
    }
    EXPECT_EQ(s->doneFlag, 0);
    EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseConfirm);
    Press(c.computer[0] != 0 ? 1 : 0);
    Step(s);
    EXPECT_EQ(s->doneFlag, 1);
  }
}

TEST_F(ResultScreensTest, StatisticsConfirmOnlyByTheLocalPlayerWhenNetworked) {
  SetMarkFrames(2);
  GetGameRootPart()->onlineSessionWord = 1;
  root_->head.words[0] = 1;  // the local player
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 1;
  SetGlobalContextEntry(&table.lobby);
  MatchStatsScreen* s = MakeStats();
  ASSERT_NE(s, nullptr);
  Step(s, 31);
  Press(0);  // fighter 0's player is not the local one
  Step(s);
  EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseReveal);
  Press(1);
  Step(s);
  EXPECT_EQ(s->phase, result_screens::RevealFields::kPhaseMarksIn);
  StepUntilPhase(s, result_screens::RevealFields::kPhaseConfirm, 50);
  EXPECT_EQ(MarksShown(), (std::vector<int32_t>{18}));  // fighter 1's (the loser's) hold mark only
  Step(s, 31);
  Press(0);
  Step(s);
  EXPECT_EQ(s->doneFlag, 0);
  Press(1);
  Step(s);
  EXPECT_EQ(s->doneFlag, 1);
}

}  // namespace
