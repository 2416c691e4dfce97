// The results screen's counting, choices and prizes: the item step, the
// points and levels counted, the choice moves, damaged store values, and
// the prizes drawn, recorded and shown.
#include "screens/ingame/tests/results_screen_fixture.h"
#include "screens/ingame/tests/unattended_cases.h"
#include "screens/ingame_screens/screens_data.h"

namespace {

// A fixed step of 0 selects the accelerating count, which adds the item's own countStep. That step
// grows from 1 to 11 to 111, each time ten times the old one plus one. After 32 steps the shown
// value is 10 * 1 + 11 * 11 + 11 * 111 = 1352, far below the target of 1000000, so clamping cannot
// disturb the increments checked here.
TEST(ResultItemStep, AcceleratesClampsAndArrives) {
  ResultItem item;
  item.countStep = 1;
  item.targetValue = 1000000;
  std::vector<int32_t> increments;
  int32_t last = 0;
  for (int i = 0; i < 33; ++i) {
    // The increment is taken from the change in shownValue and not from countStep, so the test
    // sees what the step really added.
    StepResultItem(&item, 0);
    increments.push_back(item.shownValue - last);
    last = item.shownValue;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(increments[size_t(i)], 1) << i;
  for (int i = 10; i < 21; ++i) EXPECT_EQ(increments[size_t(i)], 11) << i;
  for (int i = 21; i < 32; ++i) EXPECT_EQ(increments[size_t(i)], 111) << i;
  // The text is rewritten along with the number, so the two agree after any step.
  EXPECT_EQ(std::string(item.text), std::to_string(item.shownValue));

  struct Case {
    int32_t start, shown, target, fixed, after;
    uint32_t arrived;
  };
  // The step adds the fixed amount, then holds the result between start and target. 5 + 3 = 8 is
  // cut to 7 and reports arrival; 5 + 1 = 6 under a start of 10 is raised to 10; a shown 9 above
  // the target 5 comes back to 5. INT32_MAX - 1 plus 3 does not fit in 32 bits, so the sum must
  // not wrap before it is compared with the target.
  const Case cases[] = {{0, 5, 7, 3, 7, 1},      {0, 5, 100, 3, 8, 0},
                        {10, 5, 100, 1, 10, 0},  {0, 9, 5, 1, 5, 1},
                        {0, 5, 5, 3, 5, 1},      {0, INT32_MAX - 1, INT32_MAX, 3, INT32_MAX, 1},
                        {-50, -60, 0, 3, -50, 0}};
  for (const Case& c : cases) {
    ResultItem row;
    row.startValue = c.start;
    row.shownValue = c.shown;
    row.targetValue = c.target;
    EXPECT_EQ(StepResultItem(&row, c.fixed), c.arrived) << c.shown << "->" << c.target;
    EXPECT_EQ(row.shownValue, c.after) << c.shown << "->" << c.target;
  }
  // The accelerating step stays within 32 bits.
  ResultItem big;
  // Half of INT32_MAX is 1073741823, so ten times that plus one overflows 32 bits and the step has
  // to stop at INT32_MAX. The frame count stands at the threshold, so this very call accelerates.
  // The shown value reaching INT32_MAX proves that the new step is the one added, as the old one
  // would get only halfway.
  big.countStep = INT32_MAX / 2;
  big.frameCount = kResultsAccelerateAfter;
  big.targetValue = INT32_MAX;
  StepResultItem(&big, 0);
  EXPECT_EQ(big.countStep, INT32_MAX);
  EXPECT_EQ(big.shownValue, INT32_MAX);
}

// Drives screen_ one frame per Update call: Rows sets what there is to count and Press sets what
// the pads report. Both the helpers and the checks go through screen_, so a test that makes
// another screen must point screen_ at it first.
class ResultsCountingTest : public ResultsRefreshTest {
 protected:
  // Rows as the construction fills them, the points, gain and level rows.
  void Rows(int32_t points, int32_t pointsGain, const LevelRow* before, const LevelRow* after,
            const int32_t* gains) {
    ResultsBlock& r = screen_->results;
    r.pointsItem = ResultItem{};
    r.pointsItem.id = kResultsPointsElement;
    // The points row counts on from the balance before the match, while the gain row below starts
    // from zero. With 100 points and a gain of 40, one runs from 100 to 140 and the other from 0
    // to 40. The sum is plain 32-bit addition, so callers keep it in range.
    r.pointsItem.startValue = r.pointsItem.shownValue = points;
    r.pointsItem.targetValue = points + pointsGain;
    r.pointsItem.countStep = 1;
    r.pointsGainItem = ResultItem{};
    r.pointsGainItem.id = kResultsPointsGainElement;
    r.pointsGainItem.targetValue = pointsGain;
    r.pointsGainItem.countStep = 1;
    for (int32_t k = 0; k < kLevelRowCount; ++k) {
      r.levelItems[k] = ResultItem{};
      r.levelItems[k].id = uint32_t(kResultsLevelElement + k);
      // The level rows hold levels, not points: they run from the old level to the new one. The
      // points inside a level are kept apart in levelPointsStart and levelPointsTarget.
      r.levelItems[k].startValue = r.levelItems[k].shownValue = before[k].level;
      r.levelItems[k].targetValue = after[k].level;
      r.levelItems[k].countStep = 1;
      r.levelGainItems[k] = ResultItem{};
      r.levelGainItems[k].id = uint32_t(kResultsLevelGainElement + k);
      r.levelGainItems[k].targetValue = gains[k];
      r.levelGainItems[k].countStep = 1;
      // levelPointsStart doubles as the running value: the counting changes it in place, so it no
      // longer holds the starting points once a row has begun.
      r.levelPointsStart[k] = before[k].points;
      r.levelPointsTarget[k] = after[k].points;
    }
  }
  void Press(int32_t pad, uint32_t mask) {
    // Clearing both pads first means that at most one pad reports a press after this call. A
    // negative pad index therefore gives a frame with no press at all.
    for (ButtonState& p : pads_) p.pressed = 0;
    if (pad >= 0) pads_[pad].pressed = mask;
  }
  // Counts how often a cue stands in the recorded list. The list may already hold cues from
  // earlier, so tests take the count first and compare the difference.
  static size_t CueCount(uint16_t cue) {
    size_t n = 0;
    for (uint16_t c : RecordedFacadeCues()) n += c == cue ? 1 : 0;
    return n;
  }
};

TEST_F(ResultsCountingTest, TheStepsCountPointsThenEachLevelRowThenOpenTheChoice) {
  // Each row is {points, level}. Row 0 gains 2500 on 400 points: 2900 is two levels of 1000 and
  // 900 left over, so level 5 becomes 7. Row 1 is already at level 99 and cannot rise, so its 990
  // points end at 999. Row 4 only gains 3 points within its level.
  const LevelRow before[kLevelRowCount] = {{400, 5}, {990, 99}, {0, 1}, {0, 1}, {0, 1}};
  const LevelRow after[kLevelRowCount] = {{900, 7}, {999, 99}, {0, 1}, {0, 1}, {3, 1}};
  const int32_t gains[kLevelRowCount] = {2500, 30, 0, 0, 3};
  Rows(100, 40, before, after, gains);
  Press(-1, 0);
  const size_t cues = CueCount(kResultsCountingCue);
  // The loop starts at 1 and so makes one update fewer than the wait. The screen must still be
  // waiting then; the next update moves it to the points step and plays the counting cue once.
  for (int i = 1; i < kResultsWaitFrames; ++i) screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepWait);
  screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepPoints);
  EXPECT_EQ(CueCount(kResultsCountingCue), cues + 1);

  // One frame counter runs through the loops below. Its limits make a step that never ends fail
  // the next check instead of hanging the test.
  int frames = 0;
  while (screen_->step == kResultsStepPoints && ++frames < 1000) screen_->Update();
  EXPECT_EQ(screen_->results.pointsGainItem.shownValue, 40);
  EXPECT_EQ(screen_->step, kResultsStepFirstLevel);

  // Row 0: 2,500 gain points on 400 running points cross 1,000 twice.
  int32_t levelsSeen = 0;
  // Counts changes between updates, not the difference in level. A row that jumped from 5 to 7 in
  // one update would end at the right level but give a count of 1, so this also proves that each
  // level is shown in turn.
  int32_t lastLevel = screen_->results.levelItems[0].shownValue;
  while (screen_->step == kResultsStepFirstLevel && ++frames < 5000) {
    screen_->Update();
    if (screen_->results.levelItems[0].shownValue != lastLevel) ++levelsSeen;
    lastLevel = screen_->results.levelItems[0].shownValue;
  }
  EXPECT_EQ(levelsSeen, 2);
  EXPECT_EQ(screen_->results.levelItems[0].shownValue, 7);
  // 400 + 2500 - 2 * 1000 = 900: the running points lose 1000 at each level crossed and finish on
  // the row's target.
  EXPECT_EQ(screen_->results.levelPointsStart[0], 900);
  // Row 1 at level 99: its running points stop at 1,000, its gauge full.
  int32_t highest = 0;
  while (screen_->step == kResultsStepFirstLevel + 1 && ++frames < 5000) {
    screen_->Update();
    // The step is read again because the update itself may move on to the next row. The running
    // points are then sampled only while row 1 is still being counted, so a value written on
    // leaving the step does not enter the maximum.
    if (screen_->step == kResultsStepFirstLevel + 1)
      highest = std::max(highest, screen_->results.levelPointsStart[1]);
  }
  EXPECT_EQ(highest, kLevelPointsPerLevel);
  EXPECT_EQ(screen_->results.levelItems[1].shownValue, 99);
  while (screen_->step < kResultsStepLevelsCounted && ++frames < 5000) screen_->Update();
  // The gain rows of the levels carry a plus sign in their text, unlike the plain numbers of the
  // other rows checked here.
  EXPECT_STREQ(screen_->results.levelGainItems[4].text, "+3");
  // Two more updates separate the counted levels from the choice, one step for each, and only the
  // choice is checked to have the input mode that lets the pads move it.
  screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepCountingDone);
  screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepChoice);
  EXPECT_EQ(screen_->inputMode, 1u);
}

TEST_F(ResultsCountingTest, AConfirmSkipsTheCountingToTheChoiceTwoFramesLater) {
  const LevelRow before[kLevelRowCount] = {{400, 5}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  const LevelRow after[kLevelRowCount] = {{900, 7}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  const int32_t gains[kLevelRowCount] = {2500, 0, 0, 0, 0};
  // The large gain keeps the count far from done, so the final values below can only come from the
  // skip. The points should end at 1000 + 234567 = 235567.
  Rows(1000, 234567, before, after, gains);
  screen_->step = kResultsStepPoints;
  // The press comes from pad 1, which shows that fighter 1 can skip the counting as well as
  // fighter 0.
  Press(1, kPadConfirmMask);
  screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepSkipCounting);
  EXPECT_EQ(screen_->inputMode, 1u);
  // The confirm is released before the next update. Were it still reported when the choice opens,
  // it would accept that choice at once.
  Press(-1, 0);
  screen_->Update();
  char expected[32];
  // The expected text is made by FormatInteger, so the check follows its layout of the digits and
  // does not fix one here.
  FormatInteger(expected, kResultsIntegerTextBytes, 235567, 1, 0);
  EXPECT_STREQ(screen_->results.pointsItem.text, expected);
  EXPECT_EQ(screen_->results.levelItems[0].shownValue, 7);
  EXPECT_STREQ(screen_->results.levelGainItems[0].text, "+2500");
  // The gauge is scaled by the points inside the level, here the final 900, and not by the 2500
  // gained.
  EXPECT_FLOAT_EQ(E(kResultsLevelGaugeElement).animatedScale.x, 900 * kResultsLevelGaugeScale);
  // The skip has written the final values and goes through the wait step once more; two further
  // updates bring the choice.
  EXPECT_EQ(screen_->step, kResultsStepWait);
  screen_->Update();
  screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepChoice);
}

// Presses made as the screens before it close (a confirm pressed on
// through them, the stick pushed on from the fight) are not the results':
// for half a second the pads are not read, so neither skips the counting
// nor moves the choice; a press after that does.
TEST_F(ResultsCountingTest, PressesAsTheScreenOpensAreNotItsOwn) {
  // Rows and Press work with the fixture, so screen_ is moved to the new screen. A fresh screen is
  // needed because its padSettle has not yet run down.
  ResultsScreen* screen = screen_ = BareScreen();
  const LevelRow rows[kLevelRowCount] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  const int32_t gains[kLevelRowCount] = {900, 900, 900, 900, 900};
  // The gains are large enough for the counting to be still running when the pads are first read.
  // Otherwise the confirm at the end would meet the choice and not the skip.
  Rows(0, 600, rows, rows, gains);  // counting for many frames
  const int32_t settle = int32_t(gDisplayTiming.frameRate) / kResultsPadSettleDivisor;
  // The divisor works on whole frames, so a very low frame rate could give 0. The loop below would
  // then make no update and prove nothing.
  ASSERT_GT(settle, 0);
  EXPECT_EQ(screen->padSettle, settle);
  for (int32_t f = 0; f < settle; ++f) {
    // Both pads and both kinds of press take part: frame 0 moves on pad 0, frame 1 confirms on pad
    // 1, frame 2 confirms on pad 0, frame 3 moves on pad 1. None may count, up to and including
    // the last frame of the settle time.
    Press(f % 2, f % 3 == 0 ? kPadNextAltMask : kPadConfirmMask);
    screen->Update();
  }
  EXPECT_EQ(screen->inputMode, 0u);
  EXPECT_EQ(screen->choice, 0);
  Press(0, kPadConfirmMask);
  screen->Update();
  EXPECT_EQ(screen->inputMode, 1u);
  EXPECT_EQ(screen->step, kResultsStepSkipCounting);
}

TEST_F(ResultsCountingTest, TheChoiceMovesWrapsPlaysItsCueAndAccepts) {
  // Enters the choice directly, with the input mode that the counting leaves behind when it opens
  // the choice.
  screen_->step = kResultsStepChoice;
  screen_->inputMode = 1;
  const size_t moves = CueCount(kResultsMoveCue);
  struct Case {
    int32_t pad;
    uint32_t mask;
    int32_t choice;
  };
  // Each case starts from the choice the one before it left, so their order matters. From 0,
  // previous wraps to 2 and then goes to 1; next goes to 2 and wraps to 0. The last case has no
  // press and must leave the choice alone, which is why four cues are expected from five cases.
  const Case cases[] = {{0, kPadPreviousMask, 2},
                        {1, kPadPreviousAltMask, 1},
                        {0, kPadNextMask, 2},
                        {1, kPadNextAltMask, 0},
                        {0, 0, 0}};
  for (const Case& c : cases) {
    Press(c.pad, c.mask);
    screen_->Update();
    EXPECT_EQ(screen_->choice, c.choice) << c.mask;
  }
  EXPECT_EQ(CueCount(kResultsMoveCue), moves + 4);
  // Fighter 0's pad is read first: its move wins over fighter 1's confirm.
  Press(-1, 0);
  pads_[0].pressed = kPadNextMask;
  pads_[1].pressed = kPadConfirmMask;
  screen_->Update();
  // One update handles one action: the move from 0 to 1 is made and the confirm on the other pad
  // is not acted on, so the screen stays shown. The confirm is then given alone and accepts choice
  // 1.
  EXPECT_EQ(screen_->choice, 1);
  EXPECT_EQ(screen_->stage, kResultsStageShown);
  Press(1, kPadConfirmMask);
  screen_->Update();
  EXPECT_EQ(screen_->stage, kResultsStageFadingOut);
  EXPECT_EQ(screen_->pulseHeld, 1u);
  EXPECT_EQ(GetResultsChoice(screen_), 1u);
}

// The choices stand side by side: the d-pad's and the left stick's left and
// right move between them, their up and down do not.
TEST_F(ResultsCountingTest, TheSideBySideChoicesMoveWithLeftAndRight) {
  screen_->step = kResultsStepChoice;
  screen_->inputMode = 1;
  struct Case {
    LogicalInputCode input;
    int32_t choice;
  };
  // The cases run on from each other: right twice gives 1 and 2, left twice gives 1 and 0. The
  // four up and down inputs then have to leave 0 as it is. Staying between 0 and 2 keeps wrapping
  // out of this test.
  const Case cases[] = {{kInputDpadRight, 1},     {kInputLeftStickRight, 2}, {kInputDpadLeft, 1},
                        {kInputLeftStickLeft, 0}, {kInputDpadUp, 0},         {kInputDpadDown, 0},
                        {kInputLeftStickUp, 0},   {kInputLeftStickDown, 0}};
  for (const Case& c : cases) {
    Press(0, InputMask(c.input));
    screen_->Update();
    EXPECT_EQ(screen_->choice, c.choice) << c.input;
  }
}

TEST_F(ResultsCountingTest, ForcedChoiceAndComputerFightersReadOnlyWhatTheyMay) {
  screen_->step = kResultsStepChoice;
  screen_->inputMode = 1;
  // A forced choice blocks the moves but not the confirm, which still closes the screen below.
  screen_->forcedChoice = 1;
  Press(0, kPadNextMask);
  screen_->Update();
  EXPECT_EQ(screen_->choice, 0);
  // A confirm on the pad of a computer-controlled fighter is ignored, while the same press on the
  // other fighter's pad is accepted.
  fighters_[0].computerControlled = 1;
  Press(0, kPadConfirmMask);
  screen_->Update();
  EXPECT_EQ(screen_->stage, kResultsStageShown);
  Press(1, kPadConfirmMask);
  screen_->Update();
  EXPECT_EQ(screen_->stage, kResultsStageFadingOut);
}

// The automatic match: with no pad to read, the choice standing (the first,
// go on) is taken once the screen has been shown for the unattended time;
// with a pad-controlled fighter the screen waits for its press.
TEST_F(ResultsCountingTest, WithoutAPadControlledFighterTheFirstChoiceIsTakenOnceShown) {
  // The time is counted in updates, so the seconds are multiplied by the frame rate.
  const uint32_t shown = uint32_t(screens_data::kUnattendedShownSeconds) * gDisplayTiming.frameRate;
  const LevelRow rows[kLevelRowCount] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  const int32_t gains[kLevelRowCount] = {};
  for (const UnattendedCase& c : kUnattendedCases) {
    SCOPED_TRACE(c.name);
    for (int32_t k = 0; k < 2; ++k) fighters_[k].computerControlled = c.computer[k];
    // One screen serves all the cases, and a case ends with it fading out. The stage, steps, wait,
    // choice and update count are therefore put back to those of a screen just shown; a leftover
    // update count would shorten the next case's time.
    screen_->stage = kResultsStageShown;
    screen_->step = kResultsStepWait;
    screen_->nextStep = kResultsStepPoints;
    screen_->waitFrames = kResultsWaitFrames;
    screen_->inputMode = 0;
    screen_->choice = 0;
    screen_->updates = 0;
    // With no gains the counting ends quickly, so the screen stands at the choice well before the
    // unattended time is up.
    Rows(5, 0, rows, rows, gains);
    Press(-1, 0);
    while (screen_->stage == kResultsStageShown && screen_->updates < 2 * shown) screen_->Update();
    if (c.goesOn) {
      EXPECT_EQ(screen_->stage, kResultsStageFadingOut);
      // The choice is taken on exactly this update, neither earlier nor later. The loop would have
      // gone on to twice the time, so a missed moment shows as a larger count.
      EXPECT_EQ(screen_->updates, shown);
      EXPECT_EQ(GetResultsChoice(screen_), 0u);
      continue;
    }
    EXPECT_EQ(screen_->stage, kResultsStageShown);
    EXPECT_EQ(screen_->step, kResultsStepChoice);
    // The press has to come from a fighter with a pad: fighter 1 if the computer plays fighter 0,
    // otherwise fighter 0.
    Press(c.computer[0] != 0 ? 1 : 0, kPadConfirmMask);
    screen_->Update();
    EXPECT_EQ(screen_->stage, kResultsStageFadingOut);
    EXPECT_EQ(GetResultsChoice(screen_), 0u);
  }
}

TEST_F(ResultsCountingTest, NoCountingCueWithTheNoRewardCode) {
  GetGameStatics()->SetU32(FlowStaticsLayout::kNextSequenceCode, kSequenceNoReward);
  const LevelRow rows[kLevelRowCount] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  const int32_t gains[kLevelRowCount] = {};
  Rows(0, 0, rows, rows, gains);
  Press(-1, 0);
  const size_t cues = CueCount(kResultsCountingCue);
  // The rows have nothing to count, so twenty updates past the wait are enough to reach the
  // choice. The steps are the same as with a reward; only the cue is left out.
  for (int i = 0; i < kResultsWaitFrames + 20; ++i) screen_->Update();
  EXPECT_EQ(screen_->step, kResultsStepChoice);
  EXPECT_EQ(CueCount(kResultsCountingCue), cues);
}

}  // namespace

namespace {

TEST_F(ResultsCountingTest, DamagedStoreValuesCountWithinTheirLimits) {
  // Each row is {points, level} with at least one value outside what play can give: points at both
  // ends of 32 bits, and levels far above and far below the permitted range. The gains are
  // INT32_MAX as well, so a 32-bit sum of points and gain would wrap in the first row.
  const LevelRow rows[kLevelRowCount] = {
      {INT32_MAX, 98}, {INT32_MIN, 5}, {INT32_MAX - 1, 99}, {0, INT32_MAX}, {-1, INT32_MIN}};
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    SetRow(k, rows[k]);
    SetGain(0, k, INT32_MAX);
  }
  SetBalance(INT32_MIN);
  SetStatics(0, INT32_MAX, INT32_MIN);
  ResultsCreditedWord = 0;
  ApplyPointsReward(screen_, &fighters_[0]);
  // INT32_MIN + INT32_MAX = -1 when added in 64 bits, and a balance below zero is stored as 0.
  EXPECT_EQ(Balance(), 0);  // the 64-bit sum is -1
  ApplyLevelGains(screen_, &fighters_[0]);
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    // Whatever level the store held, the level written back lies in the permitted range, even for
    // INT32_MAX and INT32_MIN.
    EXPECT_GE(Row(k).level, kLevelMin) << k;
    EXPECT_LE(Row(k).level, kLevelMax) << k;
  }
  screen_->step = kResultsStepFirstLevel;
  // Fifty frames have to be enough for row 0 despite its huge gain, which works only because the
  // counting step accelerates.
  for (int frame = 0; frame < 50; ++frame) StepResultsSubState(screen_);
  EXPECT_LE(screen_->results.levelPointsStart[0], INT32_MAX);
  EXPECT_EQ(screen_->results.levelItems[0].shownValue, screen_->results.levelItems[0].targetValue);
  FinishResultsCounting(screen_);
  // The points row ends on the corrected balance of 0, while the gain row still shows the whole
  // reward. The two need not add up when the stored balance was damaged.
  EXPECT_EQ(screen_->results.pointsItem.shownValue, 0);
  EXPECT_EQ(screen_->results.pointsGainItem.shownValue, INT32_MAX);
}

}  // namespace

namespace {

// One owned-item entry of the store, copied by Owned from four big-endian 16-bit words into plain
// numbers, so tests can compare it without knowing the layout.
struct ItemEntrySnapshot {
  uint16_t slot;
  uint16_t itemId;
  uint16_t value;
  uint16_t extra;
};

// A won match of the prize draw's code with the rule set's record tables
// (entry key A holds tier records), the item tables, a catalogue, a
// graphics registry of the prize pictures behind the hub's first table, and
// a store whose inventory starts empty.
class ResultsPrizeTest : public ResultsScreenTest {
 protected:
  static constexpr int32_t kKeyA = 1;
  static constexpr uint32_t kRootKind = 3100;  // key B 31
  static constexpr int32_t kTier = 2;

  void SetUp() override {
    ResultsScreenTest::SetUp();
    // The scene elements are reset so that a hidden flag or an attached view left by the base
    // set-up cannot pass for something the prizes did.
    for (Scene2DElement& e : elements_) e = Scene2DElement{};
    ConstructItemInventory(Store());
    // The prize key and the root slot's word pick the rule entry and the tier. Key B is the word
    // divided by kPrizeTierDivisor, here 3100 / 100 = 31.
    StoreBE32(Store() + kPrizeKeyOffset, kKeyA);
    GetRootSlot(ResolveRecordSlot(kPrizeRootSlotEntry))->SetU32(kPrizeTierWordOffset, kRootKind);
    SetStatics(0, 0, 0, kSequencePrizeDraw);
    // A kind id in the range that earns prizes; the test of matches without prizes shows that a
    // negative id or one at the limit draws nothing.
    fighters_[0].kindId = 100;
    ResultsCreditedWord = 0;

    InitSlotCatalogue(&catalogue_);
    AddItem(3, 40, 7001, 2, 0);
    AddItem(3, 41, 7002, 0, 0);
    AddItem(10, 50, 7010, 1, 1);
    AddItem(10, 51, 7011, 4, 0);
    for (int32_t slot : {3, 10}) {
      // The cells keep raw pointers into the vectors, so they are filled only after the last
      // AddItem. Adding an item later could move a vector's storage and leave its cell pointing at
      // freed memory.
      catalogue_.Cells[slot] = {
          uint16_t(items_[slot].size() / CatalogueItemLayout::kSize), 0, 0, 0, 0, items_[slot].data()};
      catalogue_.ExtraCells[slot] = {uint16_t(extras_[slot].size() / CatalogueExtraLayout::kSize), 0,
                                     extras_[slot].data()};
    }
    gSlotCatalogue = &catalogue_;

    counted_[0] = {2, {}, 6100, 0};
    counted_[1] = {3, {}, 6101, 0};
    tables_.countedPrizes = {2, counted_};
    gItemTableObject = &tables_;
    // Entry key A: records 0..kTier; the record of key B ranks kTier.
    ruleBytes_.assign(size_t(kTier + 1) * kRecordTableRecordBytes, 0);
    for (int32_t r = 0; r <= kTier; ++r) {
      uint8_t* rec = ruleBytes_.data() + size_t(r) * kRecordTableRecordBytes;
      StoreBE32(rec, uint32_t(r + 1));
      // Record 0 carries key B, 31, and the others get 1001 and 1002, which no test looks for. A
      // lookup by key B therefore has one possible match.
      StoreBE32(rec + 4, r == 0 ? kRootKind / kPrizeTierDivisor : 1000 + uint32_t(r));
    }
    // Replaces the 1 the loop wrote in record 0 with 3, one more than the tier of 2. The prizes
    // then come from record 2, the one SetChances fills.
    StoreBE32(ruleBytes_.data(), kTier + 1);
    // Entry 0 stays empty and only the entry at kKeyA gets records, so a draw from the wrong entry
    // would give no prizes.
    for (int32_t e = 0; e <= kKeyA; ++e) ruleEntries_[e] = RecordTableEntry{uint32_t(e), 0, nullptr};
    ruleEntries_[kKeyA] = RecordTableEntry{uint32_t(kKeyA), uint32_t(kTier + 1), ruleBytes_.data()};
    rules_.recordTableSet = RecordTableSet{uint32_t(kKeyA + 1), ruleEntries_, 0};
    gSlotDataTables = &rules_;

    InstallRenderItemTable(&items, 0, 16, 0);
    GraphicsResourceAllocArray(&registry_, 8);
    for (const char* name : {"prize_03_2", "prize_11_1", "prize_10_1", "prize_10_4", "prize_counted"}) {
      GraphicsResourceAddNamed(&registry_, 0, name, nullptr, 0, 0, kNoTextureKind);
      // The tests compare a view's picture with Picture(name). If a name were not found, both
      // sides could be null and the comparison would pass without proving anything, so each name
      // is checked here.
      ASSERT_NE(Picture(name), nullptr) << name;
    }
    CreateDisplaySlotHub(0);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    ASSERT_NE(gDisplaySlotHub->slotTable[0], nullptr);
    gDisplaySlotHub->slotTable[0]->resource = &registry_;
  }
  void TearDown() override {
    // The registry is a member of this fixture and is released on its own further down, so it is
    // taken out of the slot table before the hub is destroyed.
    gDisplaySlotHub->slotTable[0]->resource = nullptr;
    DestroyDisplaySlotHub();
    // The screen clears its view references in the scene elements when it goes, so it is destroyed
    // while the elements and the pictures still exist.
    bare_.reset();
    GraphicsResourceRelease(&registry_);
    RemoveRenderItemTable(&items);
    // These globals point into members of the fixture. They are cleared so that the next test does
    // not reach memory that is gone.
    gItemTableObject = nullptr;
    gSlotDataTables = nullptr;
    gSlotCatalogue = nullptr;
    ResetRandomForTests();
    ResultsScreenTest::TearDown();
  }

  void AddItem(int32_t slot, uint16_t id, uint32_t textId, uint8_t variant, uint8_t alternate) {
    std::vector<uint8_t>& items = items_[slot];
    // The item and its extra record are appended together, so the same index finds both. The
    // record pointers are taken after each resize, since resizing may move the storage, and the
    // bytes not set here are zero.
    items.resize(items.size() + CatalogueItemLayout::kSize);
    uint8_t* item = items.data() + items.size() - CatalogueItemLayout::kSize;
    StoreBE16(item + CatalogueItemLayout::kItemId, id);
    StoreBE32(item + CatalogueItemLayout::kNameTextId, textId);
    std::vector<uint8_t>& extras = extras_[slot];
    extras.resize(extras.size() + CatalogueExtraLayout::kSize);
    uint8_t* extra = extras.data() + extras.size() - CatalogueExtraLayout::kSize;
    extra[kPrizeExtraVariantByte] = variant;
    extra[kPrizeExtraAlternateByte] = alternate;
  }
  // The tier record's chances: each {kind, id} with its chance in percent
  // (the kind is the chance's place in the record).
  void SetChances(std::vector<std::pair<PrizePair, uint16_t>> chances) {
    uint8_t* rec = ruleBytes_.data() + size_t(kTier) * kRecordTableRecordBytes;
    // Clears the old chances first, so a call replaces the whole set. Each kind has one four-byte
    // place from byte 48: the id, then the chance. For kind 10 with id 50 the id goes to byte 88
    // and the chance to byte 90, so two prizes of the same kind would overwrite each other.
    std::fill(rec + 48, rec + 48 + 4 * kRuleChanceCount, uint8_t(0));
    for (const auto& [prize, chance] : chances) {
      StoreBE16(rec + 48 + 4 * size_t(prize.kind), uint16_t(prize.id));
      StoreBE16(rec + 50 + 4 * size_t(prize.kind), chance);
    }
  }
  // The prizes the random byte walk draws from its start, then the walk
  // started again for the screen.
  std::vector<PrizePair> Expected() {
    ResetRandomForTests();
    RuleChoicePick picks[kRulePickMax] = {};
    // The draw is made with the same rule set, key and tier the screen should arrive at, so the
    // tests need not fix an order of prizes. It holds only if nothing else uses the random walk
    // between this call and AwardPrizes.
    const int32_t n = PickRuleChoices(&rules_.recordTableSet, kKeyA, kTier, picks);
    ResetRandomForTests();
    std::vector<PrizePair> pairs;
    for (int32_t k = 0; k < n; ++k) pairs.push_back({int16_t(picks[k].entry), int16_t(picks[k].value)});
    return pairs;
  }
  GraphicsObject* Picture(const char* name) {
    // The buffer is zeroed and at most 15 characters are copied, so the query always ends in a
    // zero byte. The longest name used here, prize_counted, has 13.
    char query[16] = {};
    std::strncpy(query, name, 15);
    return GraphicsResourceFindObject(&registry_, query);
  }
  Scene2DElement& E(int32_t n) { return elements_[size_t(n)]; }
  std::vector<ItemEntrySnapshot> Owned() {
    std::vector<ItemEntrySnapshot> owned;
    // Reads the first entries up to the number filled, which relies on the filled entries standing
    // together from index 0.
    for (int32_t i = 0; i < CountFilledEntryPairs(Store()); ++i) {
      const uint8_t* e = GetIdEntry(Store(), i);
      owned.push_back({LoadBE16(e), LoadBE16(e + 2), LoadBE16(e + 4), LoadBE16(e + 6)});
    }
    return owned;
  }
  // Looks through the counted entries for the key and gives the count beside it. A key with no
  // entry gives 0, the same as an entry whose count is 0.
  uint16_t CountOf(uint16_t key) {
    for (int32_t k = 0; k < ItemInventoryLayout::kCountedCount; ++k)
      if (LoadBE16(GetWordEntry(Store(), k)) == key) return LoadBE16(GetWordEntry(Store(), k) + 2);
    return 0;
  }
  void ExpectSlotOff(const ResultsScreen* screen, int32_t k) {
    // A prize slot is three elements at offsets from one id: the view, the label and the row
    // itself. An unused slot has all three hidden, no view attached and its row back at 0.
    const int32_t id = kResultsPrizeElement + k;
    for (int32_t element : {id + kPrizeViewOffset, id + kPrizeLabelOffset, id})
      EXPECT_EQ(E(element).hidden, 1u) << "slot " << k << " element " << element;
    EXPECT_EQ(E(id + kPrizeViewOffset).attachedView, nullptr) << k;
    EXPECT_EQ(screen->results.prizeItems[k].shownValue, 0) << k;
    EXPECT_STREQ(screen->results.prizeItems[k].text, "0") << k;
  }

  static constexpr uint32_t kNoTextureKind = 9;
  SlotCatalogue catalogue_{};
  // These vectors own the bytes that the catalogue cells point to, one vector for each cell.
  std::vector<uint8_t> items_[kSlotCells];
  std::vector<uint8_t> extras_[kSlotCells];
  CountedPrizeEntry counted_[2] = {};
  ItemTableObject tables_;
  std::vector<uint8_t> ruleBytes_;
  RecordTableEntry ruleEntries_[kKeyA + 1] = {};
  SlotDataTables rules_{};
  RendererArray items{};
  GraphicsResource registry_;
};

TEST_F(ResultsPrizeTest, AWonMatchDrawsRecordsAndShowsItsPrizes) {
  // Chances of 100 percent make sure that all three prizes are drawn; only their order depends on
  // the random walk.
  SetChances({{{3, 40}, 100}, {{10, 50}, 100}, {{0, 2}, 100}});
  for (int32_t round = 0; round < 2; ++round) {
    // A fresh inventory and scene for each round.
    ConstructItemInventory(Store());
    // Key 2 starts with 4, so one prize brings it to 5 and the count shown can be told from the
    // number won. The draw below still needs the prize key stored by SetUp, so rebuilding the
    // inventory must leave that word alone.
    AddWordEntryAmount(Store(), {2, 4});
    for (Scene2DElement& e : elements_) e = Scene2DElement{};
    const std::vector<PrizePair> drawn = Expected();
    ASSERT_EQ(drawn.size(), 3u);
    ResultsScreen* screen = BareScreen();
    AwardPrizes(screen, &fighters_[0]);
    const std::vector<ItemEntrySnapshot> owned = Owned();
    // Only the two item prizes enter the owned list; the counted prize raises its own entry
    // instead.
    ASSERT_EQ(owned.size(), 2u) << round;
    // Indexes the owned list separately from the slots, because a counted prize takes a slot but
    // no owned entry. If the counted prize is drawn second, slot 2 matches owned entry 1.
    size_t nextOwned = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t id = kResultsPrizeElement + k;
      const ResultItem& row = screen->results.prizeItems[k];
      EXPECT_EQ(E(id + kPrizeViewOffset).hidden, 0u) << round << " " << k;
      EXPECT_EQ(E(id + kPrizeLabelOffset).hidden, 0u) << round << " " << k;
      EXPECT_EQ(E(id).hidden, 1u) << "the row's own element stays off";
      EXPECT_EQ(E(id + kPrizeViewOffset).attachedView, &screen->views[k]);
      EXPECT_EQ(row.mode, 3u);
      const PrizePair p = drawn[size_t(k)];
      if (p.kind == 3) {
        EXPECT_EQ(E(id + kPrizeLabelOffset).contentId, 7001);
        // The picture's name is built from the two-digit kind and the variant byte: kind 3 with
        // variant 2 gives prize_03_2.
        EXPECT_EQ(screen->views[k].texture.object, Picture("prize_03_2"));
        EXPECT_EQ(row.shownValue, 0);
      } else if (p.kind == 10) {
        EXPECT_EQ(E(id + kPrizeLabelOffset).contentId, 7010);
        // The alternate-kind byte shows kind 11's picture; the store keeps kind 10.
        EXPECT_EQ(screen->views[k].texture.object, Picture("prize_11_1"));
      } else {
        EXPECT_EQ(E(id + kPrizeLabelOffset).contentId, 6100);
        EXPECT_EQ(screen->views[k].texture.object, Picture("prize_counted"));
        // The row shows the total now owned, 4 + 1 = 5, and not the one just won.
        EXPECT_EQ(row.shownValue, 5);
        EXPECT_STREQ(row.text, "5");
        continue;
      }
      ASSERT_LT(nextOwned, owned.size());
      EXPECT_EQ(owned[nextOwned].slot, uint16_t(p.kind)) << round << " " << k;
      EXPECT_EQ(owned[nextOwned].itemId, uint16_t(p.id));
      EXPECT_EQ(owned[nextOwned].value, 0);
      EXPECT_EQ(owned[nextOwned].extra, 0);
      ++nextOwned;
    }
    EXPECT_NE(screen->views[0].texture.object, nullptr);
    EXPECT_EQ(CountOf(2), 5);
  }
}

TEST_F(ResultsPrizeTest, OnePrizeShowsOnlyTheFirstSlot) {
  SetChances({{{10, 51}, 100}});
  ResultsScreen* screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  const int32_t id = kResultsPrizeElement;
  EXPECT_EQ(E(id + kPrizeViewOffset).hidden, 0u);
  EXPECT_EQ(E(id + kPrizeLabelOffset).contentId, 7011);
  // Kind 10 without the alternate-kind byte keeps its own pictures.
  EXPECT_EQ(screen->views[0].texture.object, Picture("prize_10_4"));
  ExpectSlotOff(screen, 1);
  ExpectSlotOff(screen, 2);
  ASSERT_EQ(Owned().size(), 1u);
  EXPECT_EQ(Owned()[0].slot, 10);
  EXPECT_EQ(Owned()[0].itemId, 51);
}

TEST_F(ResultsPrizeTest, MatchesThatEarnNoPrizesDrawAndRecordNothing) {
  struct Case {
    const char* name;
    PrizeMatch match;
    bool rules;
  };
  // Each case changes one thing in a match that would otherwise earn prizes, so each condition is
  // shown to be enough by itself to stop the draw.
  const Case cases[] = {
      {"lost", {1, kSequencePrizeDraw, 100, 0}, true},
      {"other code", {0, kSequenceNoReward, 100, 0}, true},
      {"id too high", {0, kSequencePrizeDraw, kPrizeKindIdLimit, 0}, true},
      {"negative id", {0, kSequencePrizeDraw, -1, 0}, true},
      {"restricted input", {0, kSequencePrizeDraw, 100, 1}, true},
      {"no rule set", {0, kSequencePrizeDraw, 100, 0}, false},
  };
  SetChances({{{3, 40}, 100}, {{0, 2}, 100}});
  for (const Case& c : cases) {
    SetPrizeMatch(c.match);
    gSlotDataTables = c.rules ? &rules_ : nullptr;
    // The elements are made visible before each screen, so finding them hidden afterwards means
    // that this round hid them.
    for (Scene2DElement& e : elements_) e.hidden = 0;
    ResultsScreen* screen = BareScreen();
    AwardPrizes(screen, &fighters_[0]);
    for (int32_t k = 0; k < kResultsPrizeCount; ++k) ExpectSlotOff(screen, k);
    EXPECT_EQ(CountFilledEntryPairs(Store()), 0) << c.name;
    EXPECT_EQ(CountOf(2), 0) << c.name;
  }
  root_->lastPart.onlineSessionWord = 0;
  gSlotDataTables = &rules_;
}

TEST_F(ResultsPrizeTest, AFullOwnedListDropsTheItemButShowsIt) {
  // Adds one entry fewer than the limit, and the list already counts as full there: the prize
  // leaves the number unchanged. Its label is shown all the same.
  for (int32_t i = 0; i + 1 < kPrizeOwnedItemLimit; ++i) ASSERT_GE(AddIdEntry(Store(), 1, 1, 0, 0), 0);
  SetChances({{{3, 40}, 100}});
  ResultsScreen* screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  EXPECT_EQ(CountFilledEntryPairs(Store()), kPrizeOwnedItemLimit - 1);
  EXPECT_EQ(E(kResultsPrizeElement + kPrizeLabelOffset).hidden, 0u);
  EXPECT_EQ(E(kResultsPrizeElement + kPrizeLabelOffset).contentId, 7001);
}

TEST_F(ResultsPrizeTest, CountedPrizesWithoutAnEntryOrRoomAreHandledSafely) {
  // Key 7 has no counted-prize entry: skipped, its slot stays off.
  SetChances({{{0, 7}, 100}});
  ResultsScreen* screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  ExpectSlotOff(screen, 0);
  EXPECT_EQ(CountOf(7), 0);
  // Every counted entry holds another key: nothing is added and the row shows 0.
  for (uint16_t key : {10, 11, 12, 13, 14}) ASSERT_GE(AddWordEntryAmount(Store(), {key, 1}), 0);
  SetChances({{{0, 3}, 100}});
  screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  EXPECT_EQ(E(kResultsPrizeElement + kPrizeLabelOffset).contentId, 6101);
  EXPECT_EQ(screen->results.prizeItems[0].shownValue, 0);
  EXPECT_EQ(CountOf(3), 0);
  // The count shown is that of the key's own entry, wherever it lies.
  ConstructItemInventory(Store());
  for (uint16_t key : {10, 11, 12}) ASSERT_GE(AddWordEntryAmount(Store(), {key, 1}), 0);
  // Key 3 lies in the fourth entry and already has the largest count. The prize must not raise it
  // further, and the row has to read that entry and not the first.
  AddWordEntryAmount(Store(), {3, kCountedItemMax});
  screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  EXPECT_EQ(screen->results.prizeItems[0].shownValue, kCountedItemMax);
  EXPECT_STREQ(screen->results.prizeItems[0].text, std::to_string(kCountedItemMax).c_str());
  // Without the item tables there is no counted-prize table: skipped.
  gItemTableObject = nullptr;
  screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  ExpectSlotOff(screen, 0);
  // The count is still the one from before, so a skipped prize leaves the store as it was.
  EXPECT_EQ(CountOf(3), kCountedItemMax);
  gItemTableObject = &tables_;
}

TEST_F(ResultsPrizeTest, TheTierIsTheRankOfKeyBsRecordAndPicksComeFromThatRecord) {
  // Record 0 (key B) ranks the tier; a chance only in record 0 is not drawn.
  SetChances({{{3, 40}, 100}});
  // Written by hand, because SetChances fills only the record of kTier. Kind 10 with id 50 would
  // be drawn at 100 percent if the picks came from record 0.
  StoreBE16(ruleBytes_.data() + 48 + 4 * 10, 50);
  StoreBE16(ruleBytes_.data() + 50 + 4 * 10, 100);
  ResultsScreen* screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  ASSERT_EQ(Owned().size(), 1u);
  EXPECT_EQ(Owned()[0].slot, 3);
  EXPECT_EQ(Owned()[0].itemId, 40);
  // A key B no record carries gives tier 4: entry key A has no record 4.
  ConstructItemInventory(Store());
  GetRootSlot(ResolveRecordSlot(kPrizeRootSlotEntry))
      ->SetU32(kPrizeTierWordOffset, kRootKind + kPrizeTierDivisor);
  screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  for (int32_t k = 0; k < kResultsPrizeCount; ++k) ExpectSlotOff(screen, k);
  EXPECT_EQ(CountFilledEntryPairs(Store()), 0);
  // A prize key naming no entry of the rule set draws nothing.
  GetRootSlot(ResolveRecordSlot(kPrizeRootSlotEntry))->SetU32(kPrizeTierWordOffset, kRootKind);
  // The rule set has entries 0 and 1, so a prize key of 2 lies just past the end.
  StoreBE32(Store() + kPrizeKeyOffset, kKeyA + 1);
  screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  EXPECT_EQ(CountFilledEntryPairs(Store()), 0);
}

TEST_F(ResultsPrizeTest, AnItemPrizeWithoutACatalogueRecordIsSkipped) {
  struct Case {
    const char* name;
    PrizePair prize;
    bool catalogue;
  };
  // Both prizes are drawn for certain but have no record to name them, so neither the slot nor the
  // store may change.
  const Case cases[] = {
      {"a kind whose cell is empty", {5, 40}, true},
      {"no catalogue", {3, 40}, false},
  };
  for (const Case& c : cases) {
    gSlotCatalogue = c.catalogue ? &catalogue_ : nullptr;
    SetChances({{c.prize, 100}});
    ResultsScreen* screen = BareScreen();
    AwardPrizes(screen, &fighters_[0]);
    ExpectSlotOff(screen, 0);
    EXPECT_EQ(CountFilledEntryPairs(Store()), 0) << c.name;
  }
  gSlotCatalogue = &catalogue_;
}

TEST_F(ResultsPrizeTest, PrizeViewsBindOnlyNamesInsideTheTable) {
  ResultsScreen* screen = BareScreen();
  struct Case {
    const char* name;
    int32_t kind;
    int32_t variant;
    const char* picture;  // null: no picture
  };
  // Kinds of zero and below take the counted picture whatever the variant. Above zero, the kind
  // and the variant must both lie inside the table and the registry must hold the name. Otherwise
  // the view is returned with no picture.
  const Case cases[] = {
      {"item", 3, 2, "prize_03_2"},
      {"counted", 0, 3, "prize_counted"},
      {"negative kind", -4, 9, "prize_counted"},
      {"kind past the table", kPrizeKindCount, 0, nullptr},
      {"variant past the table", 3, kPrizeVariantCount, nullptr},
      {"negative variant", 3, -1, nullptr},
      {"a name the registry lacks", 4, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared before each case, so a picture bound by the case before cannot pass for this one's
    // result.
    screen->views[1].texture = HandleRef{0, nullptr};
    EXPECT_EQ(BindPrizeView(screen, 1, c.kind, c.variant), &screen->views[1]) << c.name;
    EXPECT_EQ(screen->views[1].texture.object, c.picture ? Picture(c.picture) : nullptr) << c.name;
  }
  // The view index runs from 0 to 2. Outside that there is no view to give, even for a kind and
  // variant that have a picture.
  EXPECT_EQ(BindPrizeView(screen, 3, 3, 2), nullptr);
  EXPECT_EQ(BindPrizeView(screen, -1, 3, 2), nullptr);
}

TEST_F(ResultsPrizeTest, TheScreenClearsItsViewReferencesWhenItGoes) {
  SetChances({{{3, 40}, 100}, {{0, 2}, 100}});
  ResultsScreen* screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  EXPECT_NE(E(kResultsPrizeElement + kPrizeViewOffset).attachedView, nullptr);
  EXPECT_NE(E(kResultsPrizeElement + 1 + kPrizeViewOffset).attachedView, nullptr);
  // The views belong to the screen, but the elements live on after it. A reference left in an
  // element would point at a destroyed view, so the screen has to clear them as it goes.
  bare_.reset();
  for (int32_t k = 0; k < kResultsPrizeCount; ++k)
    EXPECT_EQ(E(kResultsPrizeElement + k + kPrizeViewOffset).attachedView, nullptr) << k;
}

}  // namespace
