// The results screen's construction from the statics and a record store:
// the points reward, the level gains with their rows and gauges, the stat
// rows with their bands, the credit once per match and the skips.
#include "screens/ingame/tests/results_screen_fixture.h"
#include "screens/scene_elements.h"

namespace {

TEST_F(ResultsScreenTest, AWinCreditsTheRewardAndFillsThePointRows) {
  SetBalance(999999800);
  SetStatics(0, 500, 20);
  SwitchToResultsScreen(flow_);
  const ResultsScreen* screen = flow_->resultsScreen;
  ASSERT_NE(screen, nullptr);
  // The store has the final balance as soon as the screen exists. The points item still shows the
  // old one and holds the new one as its target.
  EXPECT_EQ(Balance(), kPointsBalanceMax);
  const ResultItem& points = screen->results.pointsItem;
  EXPECT_EQ(points.id, uint32_t(kResultsPointsElement));
  EXPECT_EQ(points.mode, 0u);
  EXPECT_EQ(points.startValue, 999999800);
  EXPECT_EQ(points.shownValue, 999999800);
  EXPECT_EQ(points.targetValue, kPointsBalanceMax);
  EXPECT_EQ(points.countStep, 1);
  EXPECT_STREQ(points.text, "999999800");
  const ResultItem& gain = screen->results.pointsGainItem;
  EXPECT_EQ(gain.id, uint32_t(kResultsPointsGainElement));
  EXPECT_EQ(gain.targetValue, 500);  // the gain shows what was earned, not what fitted
  EXPECT_EQ(gain.startValue, 0);
  EXPECT_STREQ(gain.text, "0");
  EXPECT_EQ(screen->waitFrames, kResultsWaitFrames);
  EXPECT_EQ(screen->cueHandle, 0xFFFFu);
}

// A win by departure credits, with no results screen: the statics' win
// reward onto the clamped balance and the winner slot's five progress words
// onto the store's counters (the other slot's are not taken); a slot
// without a result record adds only the points.
TEST_F(ResultsScreenTest, AWinByDepartureCreditsTheWinnersPointsAndProgress) {
  SetBalance(999999800);
  SetStatics(0, 500, 20);
  SetRow(2, {990, 98});
  // Slot 1 gains 100 to 500 and slot 0 gains 7 in each row, so a credit taken from the wrong slot
  // would show as 7.
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    SetGain(1, k, 100 * (k + 1));
    SetGain(0, k, 7);
  }
  // The argument names the winning slot. The statics' winner is 0 here, yet slot 1's gains and the
  // win reward are paid.
  const DepartureCredit credit = CreditWinByDeparture(1);
  EXPECT_EQ(credit.points, 500);
  EXPECT_EQ(credit.balance, kPointsBalanceMax);
  EXPECT_EQ(Balance(), kPointsBalanceMax);
  for (int32_t k = 0; k < kLevelRowCount; ++k) EXPECT_EQ(credit.progress[k], 100 * (k + 1)) << k;
  EXPECT_EQ(Row(0).points, 100);
  EXPECT_EQ(Row(0).level, 1);
  // 990 + 300 passes a thousand: the row's level rises to the top and fills.
  EXPECT_EQ(Row(2).level, kLevelMax);
  EXPECT_EQ(Row(4).points, 500);

  // Slot 2 has no gains to give: 10 + 500 is paid, without any reset since the first call, and row
  // 0 keeps its 100.
  SetBalance(10);
  const DepartureCredit none = CreditWinByDeparture(2);
  EXPECT_EQ(none.balance, 510);
  EXPECT_EQ(Row(0).points, 100);
}

TEST_F(ResultsScreenTest, RewardsByOutcomeAndSequenceCode) {
  struct Case {
    const char* name;
    uint32_t winner;
    uint32_t sequence;
    int32_t before;
    int32_t loss;
    int32_t after;
    int32_t delta;
  };
  // A loss reward may be negative. 100 - 500 stops the balance at 0, while the gain item still
  // targets the full -500. With code 13 even the winner's balance stays at 100 and the gain is 0.
  const Case cases[] = {
      {"win", 0, 0, 100, -7, 600, 500},
      {"loss", 1, 0, 100, 40, 140, 40},
      {"loss below zero", 1, 0, 100, -500, 0, -500},
      {"loss of the most negative", 1, 0, 5, std::numeric_limits<int32_t>::min(), 0,
       std::numeric_limits<int32_t>::min()},
      {"no reward with code 13", 0, kSequenceNoReward, 100, 40, 100, 0},
  };
  for (const Case& c : cases) {
    SetBalance(c.before);
    SetStatics(c.winner, 500, c.loss, c.sequence);
    // Cleared for each case: the mark left by the previous screen would keep this one from
    // crediting anything.
    ResultsCreditedWord = 0;
    SwitchToResultsScreen(flow_);
    EXPECT_EQ(Balance(), c.after) << c.name;
    EXPECT_EQ(flow_->resultsScreen->results.pointsGainItem.targetValue, c.delta) << c.name;
    EXPECT_EQ(flow_->resultsScreen->results.pointsItem.targetValue, c.after) << c.name;
  }
}

// In a one-on-one the player's fighter (slot 0) stands on side 1 and the
// computer's on side 0: the winner byte, the gains and the stat entry go by
// slot, so the player's win pays the win reward and slot 0's gains, its
// loss the loss reward, and its rows show its own entry's values.
TEST_F(ResultsScreenTest, TheRewardGainsAndStatsGoByTheFightersSlotNotItsSide) {
  fighters_[0].side = 1;
  fighters_[1].side = 0;
  // A kind id the stat rows accept; with one they refuse, such as 700, the row would show 0
  // instead of 55.
  fighters_[0].kindId = 100;
  // The two entries hold different values, so the number shown tells which entry was read.
  SetStat(0, kResultsStatSlots[0], 55);
  SetStat(1, kResultsStatSlots[0], 66);
  struct Case {
    const char* name;
    uint32_t winner;
    int32_t balance;
  };
  // 100 + 500 = 600 when slot 0 wins and 100 + 40 = 140 when it loses. The level gain of 30 is
  // paid either way.
  for (const Case& c : {Case{"slot 0 wins", 0, 600}, Case{"slot 1 wins", 1, 140}}) {
    SetBalance(100);
    // The row is put back, or the second case would count on from the first one's 30 and end at
    // 60.
    SetRow(0, {0, 1});
    SetGain(0, 0, 30);
    SetGain(1, 0, 900);
    SetStatics(c.winner, 500, 40);
    ResultsCreditedWord = 0;
    SwitchToResultsScreen(flow_);
    EXPECT_EQ(Balance(), c.balance) << c.name;
    EXPECT_EQ(Row(0).points, 30) << c.name;
    EXPECT_EQ(flow_->resultsScreen->results.levelGainItems[0].targetValue, 30) << c.name;
    EXPECT_EQ(flow_->resultsScreen->results.statItems[0].shownValue, 55) << c.name;
  }
}

TEST_F(ResultsScreenTest, LevelGainsRaiseTheRowsAndFillTheirItems) {
  // Row 0 goes from 800 to 1250, one level up with 250 left. Row 3 is already at level 99, so 2000
  // only fills it to 999. Row 4 ignores its -5, although its gain item still targets -5.
  const LevelRow before[kLevelRowCount] = {{800, 5}, {800, 5}, {800, 98}, {10, 99}, {10, 99}};
  const int32_t gains[kLevelRowCount] = {450, 2300, 450, 2000, -5};
  const LevelRow after[kLevelRowCount] = {{250, 6}, {100, 8}, {999, 99}, {999, 99}, {10, 99}};
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    SetRow(k, before[k]);
    SetGain(0, k, gains[k]);
    SetGain(1, k, 1);  // the other side's gains stay out
  }
  SetStatics(0, 0, 0);
  SwitchToResultsScreen(flow_);
  const ResultsBlock& r = flow_->resultsScreen->results;
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    EXPECT_EQ(Row(k).points, after[k].points) << k;
    EXPECT_EQ(Row(k).level, after[k].level) << k;
    EXPECT_EQ(r.levelItems[k].id, uint32_t(kResultsLevelElement + k));
    EXPECT_EQ(r.levelItems[k].startValue, before[k].level) << k;
    EXPECT_EQ(r.levelItems[k].targetValue, after[k].level) << k;
    EXPECT_EQ(r.levelItems[k].countStep, 1);
    EXPECT_EQ(std::string(r.levelItems[k].text), std::to_string(before[k].level));
    EXPECT_EQ(r.levelGainItems[k].id, uint32_t(kResultsLevelGainElement + k));
    EXPECT_EQ(r.levelGainItems[k].targetValue, gains[k]) << k;
    // The item counts the level while these arrays hold the points within it. Row 0's item runs
    // from 5 to 6 and its points from 800 to 250, so a points target can lie below its start.
    EXPECT_EQ(r.levelPointsStart[k], before[k].points) << k;
    EXPECT_EQ(r.levelPointsTarget[k], after[k].points) << k;
  }
}

TEST_F(ResultsScreenTest, ASecondScreenOfTheMatchCreditsNothingUntilTheNextMatch) {
  SetBalance(1000);
  SetRow(0, {100, 3});
  SetGain(0, 0, 200);
  SetStatics(0, 50, 0);
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(Balance(), 1050);
  EXPECT_EQ(Row(0).points, 300);
  // This screen finds the match already credited: its points item starts at the new balance and
  // its gains are 0.
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(Balance(), 1050);
  EXPECT_EQ(Row(0).points, 300);
  EXPECT_EQ(flow_->resultsScreen->results.pointsGainItem.targetValue, 0);
  EXPECT_EQ(flow_->resultsScreen->results.levelGainItems[0].targetValue, 0);
  EXPECT_EQ(flow_->resultsScreen->results.pointsItem.startValue, 1050);
  // The reset opens the next match for crediting, so the same statics pay again: 1050 + 50 = 1100
  // points and 300 + 200 = 500 in the row.
  ResetFlowOverlay(flow_);
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(Balance(), 1100);
  EXPECT_EQ(Row(0).points, 500);
}

TEST_F(ResultsScreenTest, NoActorOrNoStoreCreditsNothing) {
  SetBalance(10);
  SetStatics(0, 50, 50);
  // An index outside the two fighters names no actor.
  online_test::InstalledLobby table;
  // The fighters have indexes 0 and 1. Slot 5, together with the session word, makes the switch
  // look for one that does not exist.
  table.lobby.localUserSlot = 5;
  SetGlobalContextEntry(&table.lobby);
  root_->lastPart.onlineSessionWord = 1;
  SwitchToResultsScreen(flow_);
  // The global entry points into a local object, so it is cleared before that object goes. The
  // second part also needs the ordinary fighter back.
  SetGlobalContextEntry(nullptr);
  root_->lastPart.onlineSessionWord = 0;
  EXPECT_EQ(Balance(), 10);
  EXPECT_EQ(flow_->resultsScreen->results.pointsItem.id, 0u);
  // With no actor the match stays uncredited, which is why the next screen still shows a gain of
  // 50.
  EXPECT_EQ(ResultsCreditedWord, 0u);
  // Without a store the rows count from 0 to 0.
  DestroyPlayerRecordStore();
  // Balance() and Row() read through the store and cannot be used here, so the checks look at the
  // screen's items. The gain still comes from the statics, but there is no balance to add it to.
  SwitchToResultsScreen(flow_);
  const ResultsBlock& r = flow_->resultsScreen->results;
  EXPECT_EQ(r.pointsItem.targetValue, 0);
  EXPECT_EQ(r.pointsGainItem.targetValue, 50);
  EXPECT_EQ(r.levelGainItems[0].targetValue, 0);
  // TearDown destroys a store, so one is created again for it.
  CreatePlayerRecordStore();
}

TEST_F(ResultsScreenTest, LevelGaugesTakeTheScaledPointsWithinZeroAndUnit) {
  const int32_t points[kLevelRowCount] = {0, 500, 999, 5000, -20};  // the last two from a damaged store
  for (int32_t k = 0; k < kLevelRowCount; ++k) SetRow(k, {points[k], 3});
  ResultsScreen* screen = BareScreen();
  // Has to be set before the step runs: on an uncredited match the step would add the statics'
  // gains to the rows first.
  ResultsCreditedWord = 1;  // rows as they are
  ApplyLevelGains(screen, &fighters_[0]);
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    const Scene2DElement& gauge = elements_[size_t(kResultsLevelGaugeElement + kResultsLevelGaugeStride * k)];
    const float scaled = static_cast<float>(points[k]) * kResultsLevelGaugeScale;
    const float expected = scaled < kResultsZeroConstant   ? kResultsZeroConstant
                           : scaled > kResultsUnitConstant ? kResultsUnitConstant
                                                           : scaled;
    EXPECT_FLOAT_EQ(gauge.animatedScale.x, expected) << k;
    EXPECT_FLOAT_EQ(gauge.animatedScale.y, kResultsUnitConstant);
    EXPECT_FLOAT_EQ(gauge.animatedScale.z, kResultsUnitConstant);
  }
  // Two rows are compared with the constants themselves, so the ends of the range do not rest on
  // the formula above: 0 points gives the lower end and 5000 the upper.
  EXPECT_FLOAT_EQ(elements_[size_t(kResultsLevelGaugeElement)].animatedScale.x, kResultsZeroConstant);
  EXPECT_FLOAT_EQ(elements_[size_t(kResultsLevelGaugeElement + 3 * kResultsLevelGaugeStride)].animatedScale.x,
                  kResultsUnitConstant);
}

// The first limit that v does not exceed gives its band, so a limit belongs to the lower band: 40
// is in band 0 and 41 in band 1. Past all three limits it is band 3. The limits must ascend for
// this search to work.
int32_t BandOf(int32_t v) {
  for (int32_t b = 0; b < 3; ++b)
    if (v <= kResultsStatBandLimits[b]) return b;
  return 3;
}

TEST_F(ResultsScreenTest, StatRowsShowTheSideEntrysValuesColouredByBand) {
  // 65535 shows that the stat is read as unsigned: as a signed word it would be -1 and fall into
  // band 0.
  const uint16_t values[kResultsStatRowCount] = {40, 41, 60, 61, 99, 100, 65535};
  for (int32_t m = 0; m < kResultsStatRowCount; ++m) SetStat(1, kResultsStatSlots[m], values[m]);
  // 699 is still accepted; the next test shows 700 refused.
  fighters_[1].kindId = 699;
  // The band colour sets red, green and blue only: the alpha drawn stays.
  for (Scene2DElement& e : elements_) e.tint[3] = 0.25f;
  ResultsScreen* screen = BareScreen();
  SetupStatRows(screen, &fighters_[1]);
  for (int32_t m = 0; m < kResultsStatRowCount; ++m) {
    const ResultItem& row = screen->results.statItems[m];
    EXPECT_EQ(row.id, uint32_t(kResultsStatElement + m));
    EXPECT_EQ(row.mode, 1u);
    EXPECT_EQ(row.shownValue, values[m]);
    EXPECT_EQ(std::string(row.text), std::to_string(values[m]));
    const int32_t band = BandOf(values[m]);
    const Scene2DElement& own = elements_[row.id];
    const Scene2DElement& marker = elements_[size_t(kResultsStatMarkers[m])];
    for (int i = 0; i < 3; ++i) {
      // The row's own element and its marker take the same colour, scaled from the band's table
      // entry.
      const float c = static_cast<float>(kResultsStatBandColours[band][i]) * kFlowColourScale;
      EXPECT_FLOAT_EQ(own.tint[i], c) << m;
      EXPECT_FLOAT_EQ(marker.tint[i], c) << m;
    }
    EXPECT_FLOAT_EQ(own.tint[3], 0.25f) << m;
    EXPECT_FLOAT_EQ(marker.tint[3], 0.25f) << m;
    // The lowest band hides its marker, but the marker still gets the band's colour, as the loop
    // above checks.
    EXPECT_EQ(marker.hidden, band == 0 ? 1u : 0u) << m;
  }
  // The loop takes its limits from the same table as the screen, so these lines pin the band edges
  // to plain numbers.
  EXPECT_EQ(BandOf(40), 0);
  EXPECT_EQ(BandOf(41), 1);
  EXPECT_EQ(BandOf(100), 3);
}

TEST_F(ResultsScreenTest, AnInvalidCategorySetsEveryMarkerOffAndReadsNoEntry) {
  for (int32_t kindId : {700, -1}) {
    // Starts each pass from fresh elements, so nothing hidden or tinted for the first kind id can
    // satisfy the checks for the second.
    for (Scene2DElement& e : elements_) e = Scene2DElement{};
    // Half differs from the unit expected below, so the tint check passes only if the step wrote
    // the marker.
    for (int32_t m : kResultsStatMarkers) elements_[size_t(m)].tint[0] = 0.5f;
    // A row that read the entry in spite of the kind id would show this 77 instead of 0.
    SetStat(0, kResultsStatSlots[0], 77);
    fighters_[0].kindId = kindId;
    ResultsScreen* screen = BareScreen();
    SetupStatRows(screen, &fighters_[0]);
    for (int32_t m = 0; m < kResultsStatRowCount; ++m) {
      const Scene2DElement& marker = elements_[size_t(kResultsStatMarkers[m])];
      EXPECT_EQ(marker.hidden, 1u) << kindId;
      EXPECT_FLOAT_EQ(marker.tint[0], kResultsUnitConstant) << kindId;
      EXPECT_EQ(screen->results.statItems[m].shownValue, 0);
      EXPECT_STREQ(screen->results.statItems[m].text, "0");
      // Only the markers go off. The row's own element stays visible and shows its 0.
      EXPECT_EQ(elements_[size_t(kResultsStatElement + m)].hidden, 0u);
    }
  }
}

TEST_F(ResultsScreenTest, StepsWriteNoElementWithoutAScene) {
  ResultsScreen* screen = BareScreen();
  // Nothing is compared for this pass: the two steps only have to return without reaching through
  // the null scene.
  screen->sceneObject = nullptr;
  fighters_[0].kindId = 100;
  SetupStatRows(screen, &fighters_[0]);
  ApplyLevelGains(screen, &fighters_[0]);
  // A scene with fewer elements than the rows name is written only where it has them.
  screen->sceneObject = sceneObject_.get();
  // Only the count shrinks. The vector keeps its 220 elements, so a write past the count would
  // land in valid memory and could be seen.
  sceneObject_->elementCount = 150;
  SetupStatRows(screen, &fighters_[0]);
  ApplyLevelGains(screen, &fighters_[0]);
  // The entry's stat is 0, which is the lowest band, so a write to this marker would have set
  // hidden to 1.
  EXPECT_EQ(elements_[size_t(kResultsStatMarkers[0])].hidden, 0u);
}

}  // namespace

namespace {

TEST_F(ResultsScreenTest, PrizeSlotsStartOffWithTheirRowsAtZero) {
  // Fresh elements are visible, so a 1 found below was written by the step.
  for (Scene2DElement& e : elements_) e = Scene2DElement{};
  ResultsScreen* screen = BareScreen();
  AwardPrizes(screen, &fighters_[0]);
  for (int32_t k = 0; k < kResultsPrizeCount; ++k) {
    const ResultItem& row = screen->results.prizeItems[k];
    EXPECT_EQ(row.id, uint32_t(kResultsPrizeElement + k));
    EXPECT_EQ(row.mode, 3u);
    EXPECT_STREQ(row.text, "0");
    // Each prize row has three elements to switch off: its own and those 3 and 6 numbers below it.
    for (int32_t element : {int32_t(row.id) - 6, int32_t(row.id) - 3, int32_t(row.id)})
      EXPECT_EQ(elements_[size_t(element)].hidden, 1u) << element;
  }
}

TEST_F(ResultsScreenTest, PrizesNeedAWinOfTheDrawCodeWithoutRestrictedInput) {
  struct Case {
    const char* name;
    PrizeMatch match;
    uint32_t credited;
    uint32_t drawn;
  };
  // Each refused case breaks one condition and keeps the others, so the refusal can be laid to
  // that condition. 4999 is the last kind id that earns a prize and 5000 the first that does not.
  const Case cases[] = {
      {"earned", {0, kSequencePrizeDraw, 4999, 0}, 0, 1},
      {"lost", {1, kSequencePrizeDraw, 100, 0}, 0, 0},
      {"other code", {0, 0, 100, 0}, 0, 0},
      {"id too high", {0, kSequencePrizeDraw, 5000, 0}, 0, 0},
      {"restricted", {0, kSequencePrizeDraw, 100, 1}, 0, 0},
      {"second screen", {0, kSequencePrizeDraw, 100, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    SetPrizeMatch(c.match);
    ResultsCreditedWord = c.credited;
    // Each case gets a new screen, so prizes held by one cannot count in the next.
    EXPECT_EQ(PrizesDrawn(BareScreen(), &fighters_[0]), c.drawn) << c.name;
  }
  root_->lastPart.onlineSessionWord = 0;
}

}  // namespace

namespace {

TEST_F(ResultsRefreshTest, TextsGoToTheirElementsWithTheirFormats) {
  screen_->results.pointsItem.shownValue = 1234567;
  screen_->results.pointsGainItem.shownValue = 500;
  // Values on both sides of zero: 1 and 250 take the positive format, while 0 and -3 take the
  // plain one.
  const int32_t gains[kLevelRowCount] = {-3, 0, 1, 250, 0};
  for (int32_t k = 0; k < kLevelRowCount; ++k) screen_->results.levelGainItems[k].shownValue = gains[k];
  RefreshResultsItems(screen_);
  // The elements hold pointers to the screen's own texts, not copies, so those texts must stay in
  // place as long as the scene shows them.
  EXPECT_EQ(E(kResultsNameElement).content, screen_->results.nameRef);
  EXPECT_EQ(E(kResultsPointsElement).content, screen_->results.pointsItem.text);
  char expected[32];
  FormatInteger(expected, kResultsIntegerTextBytes, 1234567, 1, 0);
  EXPECT_STREQ(screen_->results.pointsItem.text, expected);
  FormatInteger(expected, kResultsIntegerTextBytes, 500, 1, 1);
  EXPECT_STREQ(screen_->results.pointsGainItem.text, expected);
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    std::snprintf(expected, sizeof(expected), gains[k] > 0 ? kResultsPositiveFormat : kResultsPlainFormat,
                  gains[k]);
    EXPECT_STREQ(screen_->results.levelGainItems[k].text, expected) << k;
    EXPECT_EQ(E(kResultsLevelGainElement + k).content, screen_->results.levelGainItems[k].text);
    EXPECT_EQ(E(kResultsLevelGainElement + k).numberShown, 0u);
  }
}

TEST_F(ResultsRefreshTest, TheHighlightFollowsTheChoiceUnlessItIsForced) {
  for (int32_t choice = 0; choice < kResultsChoiceCount; ++choice) {
    screen_->choice = choice;
    screen_->pulseValue = 0.75f;
    RefreshResultsItems(screen_);
    for (int32_t c = 0; c < kResultsChoiceCount; ++c)
      EXPECT_EQ(E(kResultsHighlightElement + c).hidden, c == choice ? 0u : 1u) << choice;
    // The chosen highlight takes the pulse value as its tint.
    EXPECT_FLOAT_EQ(E(kResultsHighlightElement + choice).tint[0], 0.75f);
  }
  // The forced state wins over the choice: choice still names the last entry, yet no highlight is
  // shown and the choice elements are hidden as well.
  screen_->forcedChoice = 1;
  RefreshResultsItems(screen_);
  for (int32_t c = 0; c < kResultsChoiceCount; ++c) EXPECT_EQ(E(kResultsHighlightElement + c).hidden, 1u);
  for (int32_t element : kResultsChoiceElements) EXPECT_EQ(E(element).hidden, 1u) << element;
  EXPECT_EQ(E(kResultsHelpElement).contentId, kResultsForcedHelpText);
  // Each refresh sets the help text anew, so clearing the flag is enough to bring the ordinary one
  // back.
  screen_->forcedChoice = 0;
  RefreshResultsItems(screen_);
  EXPECT_EQ(E(kResultsHelpElement).contentId, kResultsHelpText);
}

TEST_F(ResultsRefreshTest, SideElementsAndTheNoRewardCode) {
  for (uint32_t index : {0u, 1u}) {
    screen_->actorIndex = index;
    RefreshResultsItems(screen_);
    // One of the two side elements shows at a time: index 0 hides the first and index 1 the
    // second.
    EXPECT_EQ(E(kResultsSideElements[0]).hidden, index == 0 ? 1u : 0u);
    EXPECT_EQ(E(kResultsSideElements[1]).hidden, index == 0 ? 0u : 1u);
    EXPECT_EQ(E(kResultsChoiceTextElements[0]).contentId, kResultsChoiceTexts[0]);
    EXPECT_EQ(E(kResultsChoiceTextElements[1]).contentId, kResultsChoiceTexts[1]);
  }
  // The first group covers elements 0 and 1, the second covers element 5. Element 2 belongs to
  // neither and must stay visible.
  Scene2DGroup groups[2] = {{2, &elements_[0], 0}, {1, &elements_[5], 5}};
  sceneObject_->groupTable = groups;
  sceneObject_->groupCount = 2;
  GetGameStatics()->SetU32(FlowStaticsLayout::kNextSequenceCode, kSequenceNoReward);
  RefreshResultsItems(screen_);
  // The groups are local to this test, so the scene lets go of them before they go out of scope.
  sceneObject_->groupTable = nullptr;
  sceneObject_->groupCount = 0;
  // The code overrides the side choice: with index 1 the first side element would otherwise be
  // visible. The name is hidden too.
  for (int32_t element : {0, 1, 5, kResultsSideElements[0], kResultsSideElements[1], kResultsNameElement})
    EXPECT_EQ(E(element).hidden, 1u) << element;
  EXPECT_EQ(E(2).hidden, 0u);
  EXPECT_EQ(E(kResultsChoiceTextElements[0]).contentId, kResultsNoRewardChoiceTexts[0]);
  EXPECT_EQ(E(kResultsChoiceTextElements[1]).contentId, kResultsNoRewardChoiceTexts[1]);
  EXPECT_EQ(E(kResultsHelpElement).contentId, kResultsHelpText);
}

TEST_F(ResultsRefreshTest, ThePulseTurnsAtItsBoundsAndHolds) {
  struct Case {
    float value;
    float step;
    float after;
    float stepAfter;
  };
  const float unit = kResultsUnitConstant;
  const float low = kResultsPulseLowerBound;
  const float mid = (unit + low) / 2;
  // A step that stays between the bounds keeps its sign. From the unit, +0.5 is cut back to the
  // unit and the step becomes -0.5. From low + 0.1, -0.5 would pass the lower bound, so the value
  // stops there and the step turns to +0.5.
  const Case cases[] = {{mid, 0.01f, mid + 0.01f, 0.01f},
                        {unit - 0.25f, 0.25f, unit, -0.25f},  // lands exactly on the unit: stays, flips
                        {unit, 0.5f, unit, -0.5f},
                        {low + 0.1f, -0.5f, low, 0.5f}};
  for (const Case& c : cases) {
    screen_->pulseValue = c.value;
    screen_->pulseStep = c.step;
    StepResultsPulse(screen_);
    EXPECT_FLOAT_EQ(screen_->pulseValue, c.after) << c.value;
    EXPECT_FLOAT_EQ(screen_->pulseStep, c.stepAfter) << c.value;
  }
  screen_->pulseHeld = 1;
  screen_->pulseValue = low;
  // While held, the pulse goes to the unit in one step, even from the lower bound.
  StepResultsPulse(screen_);
  EXPECT_FLOAT_EQ(screen_->pulseValue, unit);
}

TEST_F(ResultsRefreshTest, UpdateWaitsForTheSceneThenWatchesOnlyTheFade) {
  // Without a built scene, Update returns before both the refresh and the pulse, so neither the
  // name nor the pulse value may change.
  sceneObject_->builtFlag = 0;
  screen_->pulseStep = 0.01f;
  const float pulse = screen_->pulseValue;
  screen_->Update();
  EXPECT_EQ(E(kResultsNameElement).content, nullptr);
  EXPECT_EQ(screen_->pulseValue, pulse);
  sceneObject_->builtFlag = 1;
  screen_->Update();
  EXPECT_EQ(E(kResultsNameElement).content, screen_->results.nameRef);

  screen_->stage = 1;
  screen_->fade.finished = 0;
  // Cleared so that a refresh would show: from stage 1 on, Update must leave it null.
  E(kResultsNameElement).content = nullptr;
  screen_->Update();
  EXPECT_EQ(screen_->stage, 1);
  EXPECT_EQ(E(kResultsNameElement).content, nullptr);
  screen_->fade.finished = 1;
  // With the fade finished, each update moves the stage on by one. After the third the stage is 4,
  // drawing is off and the screen reports that it is done.
  for (int32_t expected : {2, 3, 4}) {
    screen_->Update();
    EXPECT_EQ(screen_->stage, expected);
  }
  EXPECT_EQ(screen_->drawEnabled, 0u);
  EXPECT_EQ(IsResultsDone(screen_), 1u);
}

// A scene that never comes is missing: after the wait the screen counts and
// pulses all the same, writing no element.
TEST_F(ResultsRefreshTest, AMissingSceneIsWaitedForAWhileThenTheScreenGoesOnWithoutIt) {
  Object2D* scene = screen_->sceneObject;
  screen_->sceneObject = nullptr;  // display slot 11 empty
  screen_->pulseStep = 0.01f;
  // Midway between the bounds a step of 0.01 always shows. At the unit it would be cut back to the
  // unit and look like no step at all.
  screen_->pulseValue = (kResultsUnitConstant + kResultsPulseLowerBound) / 2;
  const float pulse = screen_->pulseValue;
  const int32_t wait = kResultsSceneWaitSeconds * int32_t(gDisplayTiming.frameRate);
  // The wait is counted in updates, seconds times frame rate. These use up all of it without a
  // pulse, and the single update after the loop is the first to move the value.
  for (int32_t i = 0; i < wait; ++i) screen_->Update();
  EXPECT_EQ(screen_->pulseValue, pulse);
  screen_->Update();
  EXPECT_NE(screen_->pulseValue, pulse);
  EXPECT_EQ(E(kResultsNameElement).content, nullptr);
  // Put back before TearDown, where the screen clears its prize elements' views as it is
  // destroyed.
  screen_->sceneObject = scene;
}

TEST_F(ResultsRefreshTest, DrawNeedsTheDrawFlagAndAFadeLevel) {
  ClearDraw2DObjectCalls();
  // A level whose whole part is 0 draws nothing on either side of zero, so 0.99 and -0.99 both
  // leave the log empty.
  screen_->fade.current = 0.99f;
  screen_->Draw();
  screen_->fade.current = -0.99f;
  screen_->Draw();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  screen_->fade.current = 200.0f;
  screen_->Draw();
  ASSERT_EQ(Draw2DObjectCalls().size(), 1u);
  EXPECT_EQ(Draw2DObjectCalls()[0].nodeIndex, kResultsDrawNode);
  EXPECT_FLOAT_EQ(screen_->drawLevel, 200.0f * kResultsDrawScale);
  // The level is still 200, so the flag alone has to stop this draw, and the count stays at 1.
  screen_->drawEnabled = 0;
  screen_->Draw();
  EXPECT_EQ(Draw2DObjectCalls().size(), 1u);
}

}  // namespace
