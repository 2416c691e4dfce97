// The fighters' condition: its life cycle from the character data, the
// gauge and exhaustion, the frame update across actions, the costs, the
// intake of hits, the chance checks, the recovery and the read-outs, and the
// neutral answers without game data.
#include <cmath>
#include <cstring>
#include <limits>

#include "match/arena/bout/event_statistics.h"
#include "match/condition/tests/condition_test_support.h"
#include "match/fighter/action_predicates.h"

namespace {

using condition_test::ConditionTest;
using condition_test::StyleFactorOf;

HitRecord MakeHit(uint16_t total, uint16_t ceiling, uint16_t p0, uint16_t p2, uint16_t p3, uint16_t p4) {
  HitRecord hit;
  for (uint32_t i = 0; i < kHitRecordBytes; ++i) hit.bytes[i] = uint8_t(i + 1);
  SetHitRecordWord(&hit, kHitTotalDamage, total);
  SetHitRecordWord(&hit, kHitCeilingDamage, ceiling);
  SetHitRecordWord(&hit, HitPartDamage(0), p0);
  SetHitRecordWord(&hit, HitPartDamage(2), p2);
  SetHitRecordWord(&hit, HitPartDamage(3), p3);
  SetHitRecordWord(&hit, HitPartDamage(4), p4);
  return hit;
}

// --- life cycle -------------------------------------------------------------------

TEST_F(ConditionTest, InitialisationReadsTheCharacterData) {
  TaskCHP* chp = b_.chp.get();
  EXPECT_EQ(chp->tag, kTagCHP);
  EXPECT_EQ(chp->payload, chp);
  EXPECT_EQ(chp->parts[2].current, 100.0f);
  EXPECT_EQ(chp->parts[2].maximum, 100.0f);
  EXPECT_EQ(chp->parts[7].wordA, 7u);
  EXPECT_EQ(chp->parts[7].words[5], 107u);
  EXPECT_EQ(chp->totalMaximum, 400.0f);
  EXPECT_EQ(chp->totalCurrent, 400.0f);
  EXPECT_EQ(chp->totalCeiling, chp->totalMaximum);
  EXPECT_EQ(chp->gauge, 100.0f);  // ten shares of 10
  EXPECT_EQ(chp->gaugeMax, chp->gauge);
  const float rates[8] = {2.0f, 4.0f, 0.5f, 0.25f, kChpUnitRate, 3.0f, 30.0f, 15.0f};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(chp->rate[i], rates[i]) << i;
  EXPECT_EQ(chp->dataWordA, 9u);
  EXPECT_EQ(chp->dataWordB, data_.levels[1].entryWord);  // entry 2 is row 1
  EXPECT_EQ(chp->exhausted, 0u);
  EXPECT_EQ(chp->countdownA, 0);
  EXPECT_EQ(chp->countdownB, 0);
  EXPECT_EQ(chp->chanceCounter, 0);
  EXPECT_EQ(chp->lastHitPart, kChpNoPart);
  EXPECT_EQ(chp->scaleA, kChpUnitRate);
  EXPECT_EQ(b_.actor.conditionWordA, -1);
  EXPECT_EQ(b_.actor.conditionWordB, -1);
  EXPECT_EQ(b_.actor.conditionWordC, 0);
}

TEST_F(ConditionTest, ConstructionLeavesTheHitCopyAndResetClearsIt) {
  alignas(TaskCHP) unsigned char memory[sizeof(TaskCHP)];
  std::memset(memory, 0xAB, sizeof memory);
  TaskCHP* chp = ConstructTaskCHP(memory, &b_.actor, 0);
  ASSERT_NE(chp, nullptr);
  EXPECT_EQ(chp->lastHitRecord.bytes[0], 0xAB);
  EXPECT_EQ(chp->lastHitRecord.bytes[kHitRecordBytes - 1], 0xAB);
  chp->gauge = 1.0f;
  chp->Reset();
  for (uint8_t b : chp->lastHitRecord.bytes) EXPECT_EQ(b, 0);
  EXPECT_EQ(chp->gauge, chp->gaugeMax);
  // Deleting without bit 0 destroys the members but keeps the block.
  EXPECT_EQ(DeleteTaskCHP(chp, 0), chp);
  EXPECT_EQ(ConstructTaskCHP(nullptr, &b_.actor, 0), nullptr);
}

TEST_F(ConditionTest, WithoutGameDataTheDefaultsStay) {
  gSlotDataTables = nullptr;
  TaskCHP chp(&b_.actor, 0);
  for (int32_t i = 0; i < kChpPartCount; ++i) {
    const bool held = i == 0 || i == 2 || i == 3 || i == 4;
    EXPECT_EQ(chp.parts[i].maximum, held ? kChpDefaultPartValue : kChpFloor) << i;
    EXPECT_EQ(chp.parts[i].valueA, i >= 3 && i <= 6 ? kChpDefaultValueA : kChpFloor) << i;
    EXPECT_EQ(chp.parts[i].valueB, held ? kChpDefaultValueB : kChpFloor) << i;
  }
  EXPECT_EQ(chp.gauge, kChpDefaultGauge);
  EXPECT_EQ(chp.totalMaximum, 4.0f * kChpDefaultPartValue);
  for (float r : chp.rate) EXPECT_EQ(r, kChpUnitRate);
  // The neutral answers of the readers.
  EXPECT_EQ(ChpLevelFactor(&chp), kChpUnitRate);
  EXPECT_EQ(ChpFatigueAmount(&chp), 0);
  EXPECT_EQ(ChpRandomPause(&chp), 100000);
  EXPECT_EQ(ActorStyleFactor(&b_.actor, 0), kChpFloor);
}

// A fighter whose data gives it no gauge keeps the default one, and a frame
// of it neither exhausts the fighter nor counts an exhaustion.
TEST_F(ConditionTest, AFighterWhoseDataGivesNoGaugeKeepsTheDefaultGauge) {
  struct Case {
    const char* what;
    int32_t recordSlot;  // the slot the data's record is for
    float share;         // each part's share of the gauge
  };
  const Case cases[] = {
      {"no record of its own", 5, 10.0f},
      {"shares of nothing", 1, kChpFloor},
      {"negative shares", 1, -10.0f},
      {"shares that are no number", 1, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data_.records[1].slot = c.recordSlot;
    for (ConditionPartData& part : data_.records[1].parts) part.gaugeShare = c.share;
    MatchEventStats stats;
    InitMatchEventStats(&stats);
    b_.MakeChp();
    TaskCHP* chp = b_.chp.get();
    EXPECT_EQ(chp->gaugeMax, kChpDefaultGauge);
    EXPECT_EQ(chp->gauge, chp->gaugeMax);
    for (int32_t frame = 0; frame < 3; ++frame) TaskCHPUpdate(chp);
    ChpAddGauge(chp, -1.0f);
    EXPECT_EQ(chp->exhausted, 0u);
    EXPECT_EQ(b_.actor.exhaustedWord, 0u);
    EXPECT_EQ(GetActorEventCount(kExhaustionEvent, &b_.actor), 0);
    // The gauge still empties into exhaustion, once.
    ChpAddGauge(chp, -chp->gaugeMax);
    ChpAddGauge(chp, -1.0f);
    EXPECT_EQ(chp->exhausted, 1u);
    EXPECT_EQ(GetActorEventCount(kExhaustionEvent, &b_.actor), 1);
    gMatchEventStats = nullptr;
  }
}

// --- gauge and exhaustion ------------------------------------------------------------

TEST_F(ConditionTest, GaugeEmptiesIntoExhaustionAndRefillsOutOfIt) {
  TaskCHP* chp = b_.chp.get();
  b_.SetStyle(15);  // cue 2 (exhaustion) belongs to styles 14..16
  ChpAddGauge(chp, kChpFloor);
  EXPECT_EQ(gStyleCaption.count, 0u);  // a zero amount is no spending

  ChpAddGauge(chp, -(chp->gaugeMax + 5.0f));
  EXPECT_EQ(chp->gauge, kChpFloor);
  EXPECT_EQ(chp->exhausted, 1u);
  EXPECT_EQ(b_.actor.exhaustedWord, 1u);
  EXPECT_EQ(b_.glms->rows[0].currentState, 2u);
  EXPECT_EQ(gStyleCaption.count, 1u);
  EXPECT_EQ(gStyleCaption.slot, 1);
  EXPECT_EQ(gStyleCaption.captionId, data_.styles[15].captionId);

  // A second spending while exhausted signals nothing and cues nothing.
  SetGLMSState(b_.glms.get(), 0);
  ChpAddGauge(chp, -1.0f);
  EXPECT_EQ(b_.glms->rows[0].currentState, 0u);
  EXPECT_EQ(gStyleCaption.count, 1u);

  // Just below full stays exhausted; exactly full leaves it.
  ChpAddGauge(chp, chp->gaugeMax - 0.5f);
  EXPECT_EQ(chp->exhausted, 1u);
  EXPECT_EQ(b_.glms->rows[0].currentState, 0u);
  ChpAddGauge(chp, 0.5f);
  EXPECT_EQ(chp->gauge, chp->gaugeMax);
  EXPECT_EQ(chp->exhausted, 0u);
  EXPECT_EQ(b_.actor.exhaustedWord, 0u);
  EXPECT_EQ(b_.glms->rows[0].currentState, 3u);
}

TEST_F(ConditionTest, ExhaustionWithoutGlmsStillChangesState) {
  TaskUnlink(b_.glms.get());
  ChpAddGauge(b_.chp.get(), -1000.0f);
  EXPECT_EQ(b_.chp->exhausted, 1u);
  EXPECT_EQ(b_.actor.exhaustedWord, 1u);
}

// Each time the gauge runs out the match statistics count the fighter's
// exhaustion once: not again while it stays exhausted, again after a refill.
TEST_F(ConditionTest, EachExhaustionIsCountedOnceInTheMatchStatistics) {
  MatchEventStats stats;
  InitMatchEventStats(&stats);
  TaskCHP* chp = b_.chp.get();
  ChpAddGauge(chp, -(chp->gaugeMax + 5.0f));
  EXPECT_EQ(GetActorEventCount(kExhaustionEvent, &b_.actor), 1);
  ChpAddGauge(chp, -1.0f);
  EXPECT_EQ(GetActorEventCount(kExhaustionEvent, &b_.actor), 1);
  ChpAddGauge(chp, chp->gaugeMax);
  EXPECT_EQ(chp->exhausted, 0u);
  ChpAddGauge(chp, -chp->gaugeMax);
  EXPECT_EQ(GetActorEventCount(kExhaustionEvent, &b_.actor), 2);
  EXPECT_EQ(GetActorEventCount(kExhaustionEvent, &a_.actor), 0);
  // Without statistics the exhaustion still takes its course.
  gMatchEventStats = nullptr;
  ChpAddGauge(chp, chp->gaugeMax);
  ChpAddGauge(chp, -chp->gaugeMax);
  EXPECT_EQ(chp->exhausted, 1u);
}

// --- frames across actions ---------------------------------------------------------------

TEST_F(ConditionTest, FramesRecoverAndRegenerateOnlyOutsideTheGatedActions) {
  TaskCHP* chp = b_.chp.get();
  // Per-second rates over the display timing's frames-per-second float.
  const float perSecond = gDisplayTiming.rateConstantB;
  const float perFrameGauge = chp->rate[7] / perSecond;  // no style bonus
  const float perFrameTotal = chp->rate[6] / perSecond;
  struct Case {
    int32_t action;
    bool gaugeRecovers;
    float regenFactor;  // 0: no regeneration
  };
  const Case cases[] = {
      {0, true, 1.0f},     {2020, false, 0.0f}, {2350, false, 0.0f},     {2550, false, 0.0f},
      {2650, false, 0.0f}, {2750, false, 0.0f}, {2820, true, kSideSpan}, {20510, true, 1.0f},
      {2105, true, 0.0f},  {2160, true, 0.0f},  {2012, false, 0.0f},     {2071, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    chp->gauge = 50.0f;
    chp->totalCurrent = 100.0f;
    chp->countdownA = 3;
    chp->countdownB = 0;
    b_.actor.actionId = c.action;
    TaskCHPUpdate(chp);
    EXPECT_FLOAT_EQ(chp->gauge, c.gaugeRecovers ? 50.0f + perFrameGauge : 50.0f);
    EXPECT_FLOAT_EQ(chp->totalCurrent, 100.0f + c.regenFactor * perFrameTotal);
    EXPECT_EQ(chp->countdownA, 2);
    EXPECT_EQ(chp->countdownB, 0);
  }
  // The total never passes its ceiling.
  b_.actor.actionId = 0;
  chp->totalCeiling = 100.1f;
  chp->totalCurrent = 100.0f;
  TaskCHPUpdate(chp);
  EXPECT_EQ(chp->totalCurrent, 100.1f);
  // The hold word and the hold byte stop the regeneration.
  chp->totalCurrent = 50.0f;
  GetGameStatics()->SetU32(GameStaticsLayout::kHoldWord, 1);
  TaskCHPUpdate(chp);
  GetGameStatics()->SetU32(GameStaticsLayout::kHoldWord, 0);
  b_.actor.holdByte = 1;
  TaskCHPUpdate(chp);
  EXPECT_EQ(chp->totalCurrent, 50.0f);
  // A countdown of 3 reaches 0 after three frames and stays there.
  b_.actor.holdByte = 0;
  chp->countdownA = 3;
  for (int i = 0; i < 4; ++i) TaskCHPUpdate(chp);
  EXPECT_EQ(chp->countdownA, 0);
  TaskCHPUpdate(nullptr);
}

TEST_F(ConditionTest, MotionSpeedFollowsTheActionClass) {
  TaskCHP* chp = b_.chp.get();
  const float base = gDisplayTiming.frameStep;
  b_.SetStyle(22);
  struct Case {
    int32_t action;
    float speed;
  };
  const Case cases[] = {
      {2350, base * chp->rate[0]},
      {2550, base * chp->rate[0]},
      {2450, base * chp->rate[1]},
      {2650, base * chp->rate[1]},
      {2750, base * chp->rate[2] * (1.0f + StyleFactorOf(22))},
      {2020, base * chp->rate[3]},
      {20510, base * chp->rate[3]},
      {2820, base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    b_.actor.actionId = c.action;
    ChpApplyMotionSpeed(chp);
    for (int32_t k = 0; k < kLmogMotionLayers; ++k) {
      EXPECT_EQ(b_.lmog->channels[k].speed, c.speed);
      EXPECT_EQ(b_.lmog->channels[k].pairedSpeed, c.speed);
    }
  }
  // An exhausted fighter whose style is not 14 moves at the base speed in
  // the blocks, whatever its grades.
  chp->exhausted = 1;
  b_.actor.gradeWordA = 3;
  b_.actor.actionId = 2350;
  ChpApplyMotionSpeed(chp);
  EXPECT_EQ(b_.lmog->channels[4].speed, base);
}

// --- costs ------------------------------------------------------------------------------

TEST_F(ConditionTest, ActionCostsScaleByLevelStyleAndState) {
  TaskCHP* chp = b_.chp.get();
  const ActorLevelRecord level{2};
  b_.actor.levelRecord = &level;
  struct Case {
    int32_t action;
    uint32_t style;
    bool exhausted;
    float expected;
  };
  // Level 2 reads entry 2, row 1 (cost scale 3); style 13 lowers the cost
  // from level 2 on, styles 10..12 always.
  const float rowScale = data_.levels[1].costScale;
  const Case cases[] = {
      {2820, 0, false, 10.0f},
      {2020, 11, false, 10.0f * (1.0f - StyleFactorOf(11))},
      {2350, 0, false, rowScale * 10.0f},
      {2350, 13, false, (1.0f - StyleFactorOf(13)) * (rowScale * 10.0f)},
      {2750, 13, false, rowScale * 10.0f},
      {2550, 0, true, rowScale * 10.0f * ChpGradeLimit(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    b_.SetStyle(c.style);
    chp->exhausted = c.exhausted ? 1 : 0;
    chp->gauge = 90.0f;
    b_.actor.actionId = c.action;
    ChpActionCost(chp, 10);
    EXPECT_FLOAT_EQ(chp->lastCost, c.expected);
    EXPECT_FLOAT_EQ(chp->lastCostRatio, c.expected / 10.0f);
    EXPECT_EQ(chp->countdownB, 3 * int32_t(gDisplayTiming.millisecondsPerFrame));
    EXPECT_FLOAT_EQ(chp->gauge, 90.0f - c.expected);
  }
  // A cost of 0 leaves the last cost as it was.
  chp->countdownB = 0;
  ChpActionCost(chp, 0);
  EXPECT_EQ(chp->countdownB, 0);
}

// --- hits ---------------------------------------------------------------------------------

class ConditionHitTest : public ConditionTest {
 protected:
  ConditionHitTest() {
    // The attacker punches from the 2300 block: attack = valueA of parts 3
    // and 5 (20 + 20); the defender's defence of one part is its valueB (10).
    a_.actor.actionId = 2350;
    for (int32_t i : {5, 6}) a_.chp->parts[i].current = a_.chp->parts[i].maximum = 50.0f;
    // The attacker's reach lies in band A: opponent factor 1.
    a_.actor.reachValue = 50.0f;
    a_.actor.bandAMin = 40;
    a_.actor.bandAMax = 60;
  }
  float Factor() const { return kDamageScale * (1.0f * 40.0f - 1.0f * 10.0f); }
};

// After a hit the level pass raises the level of a part down to a quarter
// of its maximum (part 3: level slot 1).
TEST_F(ConditionHitTest, AHitRunsTheLevelPass) {
  TaskCHP* chp = b_.chp.get();
  chp->parts[3].current = 0.2f * chp->parts[3].maximum;
  const HitRecord hit = MakeHit(20, 10, 5, 10, 0, 0);
  ChpApplyDamage(chp, &hit, kChpEntryMaskBytes[0], 0);
  EXPECT_EQ(b_.actor.gradeWordA, 1);
  EXPECT_EQ(b_.actor.gradeWordB, 1);  // the working level carries to the next entry
}

TEST_F(ConditionHitTest, AHitLowersPartsTotalAndCeilingAndGradesParts) {
  TaskCHP* chp = b_.chp.get();
  b_.SetStyle(18);  // cue 4 (part 2 from grade 0 to 1) belongs to style 18
  const HitRecord hit = MakeHit(20, 10, 5, 10, 0, 0);
  const uint32_t mask = kChpEntryMaskBytes[0] | kChpEntryMaskBytes[1];
  const int32_t result = ChpApplyDamage(chp, &hit, mask, 0);
  const float f = Factor();
  EXPECT_EQ(result, int32_t(20.0f * f));
  EXPECT_FLOAT_EQ(chp->parts[2].current, 100.0f - 10.0f * f);
  EXPECT_FLOAT_EQ(chp->parts[0].current, 100.0f - 5.0f * f);
  EXPECT_EQ(chp->parts[3].current, 100.0f);
  EXPECT_FLOAT_EQ(chp->totalCurrent, 400.0f - 20.0f * f);
  EXPECT_FLOAT_EQ(chp->totalCeiling, 400.0f - 10.0f * f);
  EXPECT_FLOAT_EQ(chp->lastPartHit[0], 10.0f * f);
  EXPECT_FLOAT_EQ(chp->lastPartHitRatio[1], f);
  EXPECT_EQ(chp->lastPartHit[2], kChpFloor);
  EXPECT_EQ(chp->lastHitPart, kChpEntryPartCodes[1]);
  EXPECT_EQ(chp->lastOpponentValue, 50);
  EXPECT_EQ(chp->lastOpponentFactor, 1.0f);
  EXPECT_EQ(chp->countdownA, 5 * int32_t(gDisplayTiming.millisecondsPerFrame));
  EXPECT_EQ(std::memcmp(&chp->lastHitRecord, &hit, sizeof hit), 0);
  // The level pass ran: no part is down to a quarter, so no level rose.
  EXPECT_EQ(b_.actor.gradeWordA, 0);
  EXPECT_EQ(b_.actor.gradeWordC, 0);
  EXPECT_EQ(ChpPartGrade(chp, 2), 0);
  EXPECT_EQ(b_.actor.gradeWorsened, 0);

  // Hits until part 2 falls to grade 1: the byte and cue 4, once.
  const HitRecord heavy = MakeHit(0, 0, 0, 5, 0, 0);
  while (ChpPartGrade(chp, 2) == 0) ChpApplyDamage(chp, &heavy, kChpEntryMaskBytes[0], 0);
  EXPECT_EQ(ChpPartGrade(chp, 2), 1);
  EXPECT_EQ(b_.actor.gradeWorsened, 1);
  EXPECT_EQ(gStyleCaption.count, 1u);
  // A part never falls below the unit constant.
  for (int i = 0; i < 20; ++i) ChpApplyDamage(chp, &heavy, kChpEntryMaskBytes[0], 0);
  EXPECT_EQ(chp->parts[2].current, kChpUnitRate);
  EXPECT_EQ(ChpPartGrade(chp, 2), 2);
}

TEST_F(ConditionHitTest, AHitThatSpendsTheTotalMarksItUntilTheTotalIsRestored) {
  TaskCHP* chp = b_.chp.get();
  const HitRecord hit = MakeHit(20, 0, 0, 0, 0, 0);
  // A hit that leaves some of the total marks nothing.
  ChpApplyDamage(chp, &hit, 0, 0);
  EXPECT_GT(chp->totalCurrent, kChpFloor);
  EXPECT_EQ(chp->spentByHit, 0u);
  // One that takes the rest does, and the regeneration does not undo it.
  chp->totalCurrent = 1.0f;
  ChpApplyDamage(chp, &hit, 0, 0);
  EXPECT_EQ(chp->totalCurrent, kChpFloor);
  EXPECT_EQ(chp->spentByHit, 1u);
  b_.actor.actionId = 2000;
  TaskCHPUpdate(chp);
  EXPECT_GT(chp->totalCurrent, kChpFloor);
  EXPECT_EQ(chp->spentByHit, 1u);
  // Restoring the total clears the mark: recovery, the refill, the reset.
  ChpRecover(chp, 0);
  EXPECT_EQ(chp->spentByHit, 0u);
  chp->spentByHit = 1;
  FloatKernelN(chp);
  EXPECT_EQ(chp->spentByHit, 0u);
  chp->spentByHit = 1;
  ResetTaskCHP(chp);
  EXPECT_EQ(chp->spentByHit, 0u);
  // A fighter whose total and ceiling a hit spares marks nothing.
  b_.actor.gradeWordC = 4;
  chp->totalCurrent = 1.0f;
  ChpApplyDamage(chp, &hit, 0, 0);
  EXPECT_EQ(chp->spentByHit, 0u);
  b_.actor.gradeWordC = 0;
}

TEST_F(ConditionHitTest, AmountsAreBoundedMaskedAndSpared) {
  TaskCHP* chp = b_.chp.get();
  // No attacker (slot out of range): the attack term is 0, so the amount
  // is the floor share of the damage.
  const HitRecord hit = MakeHit(30, 0, 0, 10, 0, 0);
  EXPECT_EQ(ChpApplyDamage(chp, &hit, kChpEntryMaskBytes[0], 9), int32_t(30.0f * kDamageFloorRatio));
  EXPECT_FLOAT_EQ(chp->parts[2].current, 100.0f - 10.0f * kDamageFloorRatio);
  // A very large hit is cut to the cap.
  b_.chp->Reset();
  const HitRecord huge = MakeHit(60000, 0, 0, 0, 0, 0);
  ChpApplyDamage(chp, &huge, 0, 0);
  EXPECT_EQ(chp->lastTotalHit, kDamageCap);
  EXPECT_EQ(chp->totalCurrent, kChpFloor);
  // A mask without the entry's bit leaves the part and the last part code.
  b_.chp->Reset();
  const HitRecord p3 = MakeHit(0, 0, 0, 0, 40, 0);
  ChpApplyDamage(chp, &p3, kChpEntryMaskBytes[0], 0);
  EXPECT_EQ(chp->parts[3].current, 100.0f);
  EXPECT_EQ(chp->lastHitPart, kChpEntryPartCodes[0]);
  // Third grade word 4 spares the total and the ceiling.
  b_.actor.gradeWordC = 4;
  const HitRecord total = MakeHit(40, 40, 0, 0, 0, 0);
  EXPECT_EQ(ChpApplyDamage(chp, &total, 0, 0), 0);
  EXPECT_EQ(chp->totalCurrent, 400.0f);
  EXPECT_EQ(chp->totalCeiling, 400.0f);
  // The ceiling stops at its floor share.
  b_.actor.gradeWordC = 0;
  const HitRecord ceiling = MakeHit(0, 60000, 0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) ChpApplyDamage(chp, &ceiling, 0, 0);
  EXPECT_EQ(chp->totalCeiling, kCeilingFloorRatio * chp->totalMaximum);
  EXPECT_EQ(ChpApplyDamage(nullptr, &hit, 1, 0), 0);
  EXPECT_EQ(ChpApplyDamage(chp, nullptr, 1, 0), 0);
}

TEST_F(ConditionHitTest, DamageTermsFollowTheAttackersActionAndBrokenParts) {
  TaskCHP* chp = b_.chp.get();
  TaskCHP* att = a_.chp.get();
  struct Case {
    int32_t action;
    float attack;
  };
  const Case cases[] = {
      {2350, 40.0f}, {2550, 40.0f}, {2450, 40.0f}, {2650, 40.0f}, {2750, 80.0f * kDamagedFactor},
      {2020, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    a_.actor.actionId = c.action;
    const float expected = kDamageThreshold > c.attack ? 0.0f : kDamageScale * (c.attack - 10.0f);
    EXPECT_FLOAT_EQ(ChpComputeDamage(chp, &a_.actor, 0x1), expected);
  }
  // An empty mask: no defence. A broken part counts at the damaged factor.
  a_.actor.actionId = 2350;
  EXPECT_FLOAT_EQ(ChpComputeDamage(chp, &a_.actor, 0), kDamageScale * 40.0f);
  att->parts[3].current = 0.0f;
  EXPECT_FLOAT_EQ(ChpComputeDamage(chp, &a_.actor, 0), kDamageScale * (20.0f * kDamagedFactor + 20.0f));
  // The level factor: levels 1 and 2 read the first row, past the table the
  // row before the last; the third grade word scales it.
  ActorLevelRecord level{1};
  b_.actor.levelRecord = &level;
  EXPECT_EQ(ChpLevelFactor(chp), data_.levels[0].levelFactor);
  level.levelWord = 2;
  EXPECT_EQ(ChpLevelFactor(chp), data_.levels[0].levelFactor);
  level.levelWord = 50;
  EXPECT_EQ(ChpLevelFactor(chp), data_.levels[1].levelFactor);
  b_.actor.gradeWordC = 3;
  EXPECT_EQ(ChpLevelFactor(chp), data_.levels[1].levelFactor * GradeLevelFactor(3));
}

TEST_F(ConditionHitTest, ReachBandsAreInclusiveAndTestedInOrder) {
  Actor& x = a_.actor;
  x.actionId = 0;
  x.bandAMin = 10, x.bandAMax = 20, x.bandBMin = 15, x.bandBMax = 30, x.bandCMin = 31, x.bandCMax = 40;
  struct Case {
    float reach;
    float factor;
    uint32_t inA;
  };
  const Case cases[] = {{10.0f, 1.0f, 1},         {20.9f, 1.0f, 1},           {21.0f, kBandBFactor, 0},
                        {30.0f, kBandBFactor, 0}, {40.0f, kDamagedFactor, 0}, {41.0f, 0.0f, 0},
                        {std::nanf(""), 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reach);
    x.inBandA = 0;
    x.reachValue = c.reach;
    EXPECT_EQ(ActorReachFactor(nullptr, &x), c.factor);
    EXPECT_EQ(x.inBandA, c.inA);
  }
  x.actionId = 2750;
  x.actionSubState = 1;
  EXPECT_EQ(ActorReachFactor(nullptr, &x), 1.0f);
  EXPECT_EQ(ActorReachFactor(nullptr, nullptr), 0.0f);
}

TEST_F(ConditionHitTest, HitRecordDamagesPartsThreeAndFour) {
  TaskCHP* chp = b_.chp.get();
  b_.actor.gradeWordB = 3;
  const HitRecord hit = MakeHit(0, 0, 0, 0, 150, 5);
  ChpApplyHitRecord(chp, &hit);
  EXPECT_EQ(chp->parts[3].current, kChpUnitRate);  // raised to the unit
  EXPECT_EQ(chp->parts[4].current, 0.0f);          // a broken part empties
  const HitRecord none = MakeHit(0, 0, 0, 0, 0, 0);
  chp->parts[3].current = 50.0f;
  ChpApplyHitRecord(chp, &none);
  EXPECT_EQ(chp->parts[3].current, 50.0f);
  EXPECT_EQ(std::memcmp(&chp->lastHitRecord, &none, sizeof none), 0);
}

// --- chances -----------------------------------------------------------------------------

TEST_F(ConditionHitTest, PartReactionsAreDrawnFromTheSeededGenerator) {
  TaskCHP* chp = b_.chp.get();
  int32_t code = -1;
  // An unlisted mask: nothing written, no chance.
  EXPECT_EQ(FloatKernelK(chp, &a_.actor, 0x100, &code), 0);
  EXPECT_EQ(code, -1);
  // A healthy part returns before the draw but the code is written.
  EXPECT_EQ(FloatKernelK(chp, &a_.actor, 0x1, &code), 0);
  EXPECT_EQ(code, 22);
  EXPECT_EQ(chp->chanceCounter, 0);
  // A worn part (ratio 0.25) with a hurt fighter draws, and the counter grows.
  chp->parts[3].current = 25.0f;
  chp->totalCurrent = 200.0f;
  const HitRecord hit = MakeHit(20, 0, 0, 0, 0, 0);
  a_.actor.hitRecord = &hit;
  const float dmg = float(ChpPreviewDamage(chp, &a_.actor, 0x4, 20));
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    const int32_t counter = chp->chanceCounter + 1;
    const float chance = (kFatigueScale - 0.5f * kFatigueScale) * (ChpGradeLimit(1) * float(counter)) * dmg;
    SeedRandom(seed);
    const uint32_t draw = NextRandom() % 100u;
    SeedRandom(seed);
    EXPECT_EQ(FloatKernelK(chp, &a_.actor, 0x4, &code), int32_t(chance) >= int32_t(draw) ? 1 : 0);
    EXPECT_EQ(code, 20);
    EXPECT_EQ(chp->chanceCounter, counter);
  }
  // Style 17 protects parts 3 and 4 while their ratio reaches its factor.
  b_.SetStyle(17);
  chp->parts[3].current = 100.0f * StyleFactorOf(17);
  EXPECT_EQ(FloatKernelK(chp, &a_.actor, 0x4, &code), 0);
  // A character with the special flag has no part reactions.
  b_.SetStyle(0);
  b_.cpro->paramsBase[kCproSpecialFlagByte] = 1;
  const int32_t before = chp->chanceCounter;
  EXPECT_EQ(FloatKernelK(chp, &a_.actor, 0x4, &code), 0);
  EXPECT_EQ(chp->chanceCounter, before);
  a_.actor.hitRecord = nullptr;
}

TEST_F(ConditionHitTest, WholeConditionReactionNeedsGateReachAndMask) {
  TaskCHP* chp = b_.chp.get();
  chp->totalCurrent = 40.0f;  // share 0.1 x rate[5] 3 = 0.3
  const float p1 = kFatigueScale - 0.3f * kFatigueScale;
  const float chance = p1 - p1 * ChpGradeLimit(2);
  EXPECT_EQ(ChpRandomReactionCheck(chp, &a_.actor, 0x1), 0);  // gate closed
  a_.actor.chanceGate = 1;
  for (uint32_t seed : {3u, 99u}) {
    SeedRandom(seed);
    const uint32_t draw = NextRandom() % 100u;
    SeedRandom(seed);
    EXPECT_EQ(ChpRandomReactionCheck(chp, &a_.actor, 0x1), int32_t(chance) >= int32_t(draw) ? 1 : 0);
  }
  // Bits 0x4 or 0x8 alone need the special flag.
  EXPECT_EQ(ChpRandomReactionCheck(chp, &a_.actor, 0x4), 0);
  b_.cpro->paramsBase[kCproSpecialFlagByte] = 1;
  SeedRandom(5);
  const uint32_t draw = NextRandom() % 100u;
  SeedRandom(5);
  EXPECT_EQ(ChpRandomReactionCheck(chp, &a_.actor, 0x8), int32_t(chance) >= int32_t(draw) ? 1 : 0);
  // Out of reach: nothing.
  a_.actor.reachValue = 1000.0f;
  EXPECT_EQ(ChpRandomReactionCheck(chp, &a_.actor, 0x1), 0);
  EXPECT_EQ(ChpRandomReactionCheck(chp, nullptr, 0x1), 0);
}

TEST(ConditionChanceDraw, PercentSucceedsWhenAtLeastTheDraw) {
  for (uint32_t seed : {11u, 22u, 33u}) {
    SeedRandom(seed);
    const uint32_t d = NextRandom() % 100u;
    SeedRandom(seed);
    EXPECT_EQ(ChpChanceDraw(float(d)), 1);
    SeedRandom(seed);
    EXPECT_EQ(ChpChanceDraw(float(d) - 1.0f), 0);
  }
  SeedRandom(1);
  EXPECT_EQ(ChpChanceDraw(1e20f), 1);
  ResetRandomForTests();
}

// --- grades and read-outs ------------------------------------------------------------------

TEST_F(ConditionTest, GradeValuesFollowTheTablesAndTheOverrides) {
  TaskCHP* chp = b_.chp.get();
  // Thresholds A of 400: 40, 80, 160.
  struct CaseA {
    uint32_t k;
    int32_t grade;
  };
  for (const CaseA& c :
       {CaseA{39, -1}, CaseA{40, 0}, CaseA{80, 10}, CaseA{159, 10}, CaseA{160, 20}, CaseA{0x10000 + 40, 0}}) {
    EXPECT_EQ(ChpGradeValueA(chp, c.k), c.grade) << c.k;
  }
  b_.SetStyle(23);
  EXPECT_EQ(ChpGradeValueA(chp, 40), -1);
  EXPECT_EQ(gStyleCaption.count, 1u);
  b_.SetStyle(0);
  // Thresholds B of 400: 20, 100, 200.
  for (const CaseA& c : {CaseA{19, -1}, CaseA{20, 1}, CaseA{100, 2}, CaseA{200, 3}}) {
    EXPECT_EQ(ChpGradeValueB(chp, nullptr, c.k), c.grade) << c.k;
  }
  a_.actor.actionId = 2720;
  EXPECT_EQ(ChpGradeValueB(chp, &a_.actor, 0), 3);
  b_.actor.guardWord = 1;
  EXPECT_EQ(ChpGradeValueB(chp, nullptr, 300), 2);
  b_.actor.guardWord = 0;
  b_.actor.actionId = 2080;
  EXPECT_EQ(ChpGradeValueB(chp, nullptr, 300), 2);
  // A condition maximum of 0: every threshold is 0.
  chp->totalMaximum = 0.0f;
  b_.actor.actionId = 0;
  EXPECT_EQ(ChpGradeValueA(chp, 0), 20);
  EXPECT_EQ(ChpGradeValueB(chp, nullptr, 0), 3);
}

TEST_F(ConditionTest, ConditionGradeBands) {
  EXPECT_EQ(ConditionGrade(0.0f), 3);
  EXPECT_EQ(ConditionGrade(-1.0f), 3);
  EXPECT_EQ(ConditionGrade(std::nanf("")), 3);
  EXPECT_EQ(ConditionGrade(ChpGradeLimit(2)), 2);
  EXPECT_EQ(ConditionGrade(ChpGradeLimit(1)), 1);
  EXPECT_EQ(ConditionGrade(1.0f), 0);
  EXPECT_EQ(ClassifyStatusRatio(nullptr, ChpGradeLimit(1)), 1);
}

// The three timing values are three fields of the display timing block,
// each read where it is used: recovery divides by the frames-per-second
// float, the countdowns are multiples of the milliseconds per frame, and
// the pause's jitter is a multiple of the display rate. The test gives the
// three fields values no rate set has, so each use shows which it read.
TEST_F(ConditionHitTest, EachTimingValueIsReadWhereItIsUsed) {
  SetFrameRateConstants(50);
  gDisplayTiming.rateConstantB = 40.0f;
  gDisplayTiming.millisecondsPerFrame = 7;
  gDisplayTiming.frameRate = 45;
  TaskCHP* chp = b_.chp.get();
  b_.actor.actionId = 0;
  chp->gauge = 50.0f;
  chp->countdownA = chp->countdownB = 0;
  TaskCHPUpdate(chp);
  EXPECT_FLOAT_EQ(chp->gauge, 50.0f + chp->rate[7] / 40.0f);
  const HitRecord hit = MakeHit(20, 10, 5, 10, 0, 0);
  ChpApplyDamage(chp, &hit, kChpEntryMaskBytes[0], 0);
  EXPECT_EQ(chp->countdownA, 5 * 7);
  chp->gauge = 90.0f;
  ChpActionCost(chp, 10);
  EXPECT_EQ(chp->countdownB, 3 * 7);
  chp->totalCurrent = 100.0f;
  b_.actor.tableRowWord = 0;
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 3);
  pauseJitterCursor = 0;
  EXPECT_EQ(ChpRandomPause(chp), (data_.jitter[0] % 8 + 8) * 45);
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 0);
  SetFrameRateConstants(60);
}

TEST_F(ConditionTest, FatigueAndPauses) {
  TaskCHP* chp = b_.chp.get();
  chp->totalCurrent = 100.0f;  // a quarter left
  b_.actor.tableRowWord = 1;   // number 1 reads row 0
  EXPECT_EQ(ChpFatigueAmount(chp), int32_t(kFatigueScale * (0.75f * data_.levels[0].fatigueFactor)));
  b_.actor.tableRowWord = 99;  // clamped
  EXPECT_EQ(ChpFatigueAmount(chp), int32_t(kFatigueScale * (0.75f * data_.levels[1].fatigueFactor)));

  // Level byte above 4: no chance, one draw.
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 5);
  EXPECT_EQ(ChpRandomPause(chp), 100000);
  // Level 3 (a chance of 100 x 100: always) with a short chance of 0: jitter
  // pauses of 8..15 times the display rate, walking the game data's byte
  // table.
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 3);
  SeedRandom(8);
  const int32_t rate = int32_t(gDisplayTiming.frameRate);
  for (int i = 0; i < 4; ++i) {
    const int32_t expected = (data_.jitter[size_t(i)] % 8 + 8) * rate;
    EXPECT_EQ(ChpRandomPause(chp), expected);
  }
  EXPECT_EQ(pauseJitterCursor, 4);
  // The cursor wraps at 256 and starts the table again.
  pauseJitterCursor = 255;
  EXPECT_EQ(ChpRandomPause(chp), (data_.jitter[255] % 8 + 8) * rate);
  EXPECT_EQ(ChpRandomPause(chp), (data_.jitter[0] % 8 + 8) * rate);
  // A table that does not hold the cursor's entry, or none, gives the
  // shortest pause; the cursor still moves.
  data_.jitterTable.count = 1;
  EXPECT_EQ(ChpRandomPause(chp), 8 * rate);
  data_.tables.pauseJitterTable = nullptr;
  EXPECT_EQ(ChpRandomPause(chp), 8 * rate);
  EXPECT_EQ(pauseJitterCursor, 3);
  data_.pauses[0].shortChance = 100.0f;
  EXPECT_EQ(ChpRandomPause(chp), 100);
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 0);
}

TEST_F(ConditionTest, RecoveryRaisesCeilingPartsAndScale) {
  TaskCHP* chp = b_.chp.get();
  chp->totalCeiling = 200.0f;
  chp->totalCurrent = 50.0f;
  chp->gauge = 0.0f;
  chp->scaleB = 3.0f;
  chp->parts[2].current = 10.0f;
  const float ceiling = 200.0f + data_.coefficients[0] * 400.0f;
  EXPECT_EQ(ChpRecoveredCeiling(chp), int32_t(ceiling));
  ChpRecover(chp, 7);  // only the common part
  EXPECT_EQ(chp->totalCeiling, ceiling);
  EXPECT_EQ(chp->totalCurrent, ceiling);
  EXPECT_EQ(chp->gauge, chp->gaugeMax);
  EXPECT_EQ(chp->scaleB, kChpUnitRate);
  EXPECT_EQ(chp->parts[2].current, 10.0f);
  ChpRecover(chp, 0);
  EXPECT_EQ(chp->parts[2].current, 10.0f + data_.coefficients[3] * 100.0f);
  ChpRecover(chp, 0);
  EXPECT_EQ(chp->parts[2].current, 100.0f);  // never past the maximum
  EXPECT_EQ(chp->totalCeiling, chp->totalMaximum);
  ChpRecover(chp, 4);
  EXPECT_EQ(chp->scaleA, kChpUnitRate + data_.coefficients[4]);
  FloatKernelN(chp);
  EXPECT_EQ(chp->totalCurrent, chp->totalCeiling);
}

TEST_F(ConditionTest, ReadOutsAndThresholds) {
  TaskCHP* chp = b_.chp.get();
  EXPECT_EQ(ChpSumValueA(chp), 80);  // parts 3..6 at 20
  b_.SetStyle(19);
  EXPECT_EQ(ChpSumValueA(chp), 80);
  b_.actor.gradeWordA = 3;
  EXPECT_EQ(ChpSumValueA(chp), int32_t((1.0f + StyleFactorOf(19)) * 80.0f));
  EXPECT_EQ(ChpScaledValueA(chp),
            int32_t((data_.coefficients[4] + 1.0f) * float(int32_t((1.0f + StyleFactorOf(19)) * 80.0f))));
  EXPECT_EQ(ChpSumValueB(chp), 40);  // parts 0, 2, 3, 4 at 10
  EXPECT_EQ(ChpScaledValueB(chp), int32_t(40.0f * (1.0f + data_.coefficients[5])));
  // (400 / 400) x 4 + rate[5] 3 x thresholdScale 2.
  const int32_t threshold = int32_t(kChpThresholdRatioScale + 3.0f * data_.levels[0].thresholdScale);
  EXPECT_EQ(ChpThreshold(chp), threshold);
  EXPECT_EQ(ChpThreshold(chp), threshold);
  b_.actor.statusCountA = uint32_t(threshold) - 1;
  b_.actor.statusCountB = 0;
  EXPECT_EQ(ChpThresholdReached(chp), 0);
  b_.actor.statusCountB = 1;
  EXPECT_EQ(ChpThresholdReached(chp), 1);
  EXPECT_EQ(b_.actor.tallyResult, chp->dataWordB);
  // A negative threshold is never reached (unsigned comparison).
  chp->rate[5] = -1000.0f;
  EXPECT_EQ(ChpThresholdReached(chp), 0);
}

// --- cues -----------------------------------------------------------------------------------

TEST_F(ConditionTest, CuesFireOncePerTask) {
  TaskCHP* chp = b_.chp.get();
  b_.SetStyle(18);
  ChpCueOnce(chp, 0);
  ChpCueOnce(chp, 11);
  EXPECT_EQ(gStyleCaption.count, 0u);
  ChpCueOnce(chp, 3);
  EXPECT_EQ(gStyleCaption.count, 1u);
  EXPECT_EQ(chp->cueShown, 1u);
  for (int32_t kind = 1; kind <= 10; ++kind) ChpCueOnce(chp, kind);
  EXPECT_EQ(gStyleCaption.count, 1u);

  // Kind 10: style 24 and more, first round, from frame 240.
  a_.SetStyle(30);
  TaskCHP* other = a_.chp.get();
  MatchClockFrames = 239;
  ChpCueOnce(other, 10);
  CurrentRoundIndex = 1;
  MatchClockFrames = 300;
  ChpCueOnce(other, 10);
  EXPECT_EQ(other->cueShown, 0u);
  CurrentRoundIndex = 0;
  ChpCueOnce(other, 10);
  EXPECT_EQ(other->cueShown, 1u);
  EXPECT_EQ(gStyleCaption.slot, 0);
}

}  // namespace

namespace {

// One fighter through a stretch of a bout: attacks that empty its gauge,
// hits that wear its parts down, frames that bring the gauge back.
TEST_F(ConditionHitTest, AFighterThroughCostsHitsAndFrames) {
  TaskCHP* chp = b_.chp.get();
  b_.SetStyle(15);  // the exhaustion cue's style
  const float gaugeMax = chp->gaugeMax;
  // Punches from the 2300 block cost the level-scaled amount until the gauge
  // is empty: exhaustion, 'GLMS' 2, one cue.
  b_.actor.actionId = 2350;
  int punches = 0;
  while (chp->exhausted == 0 && punches < 100) {
    ChpActionCost(chp, 7);
    TaskCHPUpdate(chp);  // no recovery inside the block
    ++punches;
  }
  EXPECT_EQ(chp->gauge, kChpFloor);
  EXPECT_EQ(b_.glms->rows[0].currentState, 2u);
  EXPECT_EQ(gStyleCaption.count, 1u);
  EXPECT_EQ(punches, int(std::ceil(gaugeMax / (data_.levels[0].costScale * 7.0f))));
  // Exhausted punches move at the base speed.
  EXPECT_EQ(b_.lmog->channels[0].speed, gDisplayTiming.frameStep);

  // Three hits on parts 2 and 3 from the attacker's 2500 block.
  a_.actor.actionId = 2550;
  const HitRecord hit = MakeHit(30, 15, 0, 10, 12, 0);
  const uint32_t mask = kChpEntryMaskBytes[0] | kChpEntryMaskBytes[2];
  float total = chp->totalCurrent;
  float ceiling = chp->totalCeiling;
  for (int i = 0; i < 3; ++i) {
    const int32_t taken = ChpApplyDamage(chp, &hit, mask, 0);
    EXPECT_GT(taken, 0);
    EXPECT_LT(chp->totalCurrent, total);
    EXPECT_LT(chp->totalCeiling, ceiling);
    EXPECT_LE(chp->totalCurrent, chp->totalCeiling);
    total = chp->totalCurrent;
    ceiling = chp->totalCeiling;
  }
  EXPECT_LT(chp->parts[2].current, chp->parts[2].maximum);
  EXPECT_LT(chp->parts[3].current, chp->parts[3].maximum);
  EXPECT_EQ(chp->parts[0].current, chp->parts[0].maximum);
  EXPECT_GT(ChpPartGrade(chp, 3), 0);
  EXPECT_EQ(b_.actor.gradeWorsened, 1);
  // The exhausted fighter's layers were set to the frame's scale by the hits.
  EXPECT_EQ(b_.lmog->channels[4].pairedSpeed, gDisplayTiming.frameStep);

  // Resting in the 2800s: the total regenerates toward its ceiling and the
  // gauge refills; once full, 'GLMS' 3 and the fighter is fresh again.
  b_.actor.actionId = 2820;
  int frames = 0;
  while (chp->exhausted != 0 && frames < 10000) {
    TaskCHPUpdate(chp);
    ++frames;
  }
  EXPECT_EQ(chp->gauge, gaugeMax);
  EXPECT_EQ(b_.glms->rows[0].currentState, 3u);
  EXPECT_EQ(b_.actor.exhaustedWord, 0u);
  EXPECT_EQ(chp->totalCurrent, chp->totalCeiling);
  // The last hit's countdown runs out within its length, one a frame.
  for (int f = 0; f < 5 * int32_t(gDisplayTiming.millisecondsPerFrame) && chp->countdownA > 0; ++f)
    TaskCHPUpdate(chp);
  EXPECT_EQ(chp->countdownA, 0);
  // A step of 2020 and a navigation frame of 20510 at the fresh fighter's rates.
  b_.actor.actionId = 2020;
  ChpActionCost(chp, 10);
  EXPECT_EQ(chp->lastCost, 10.0f);  // style 15 is outside 10..12
  EXPECT_EQ(b_.lmog->channels[0].speed, gDisplayTiming.frameStep * chp->rate[3]);
  b_.actor.actionId = 20510;
  const float gauge = chp->gauge;
  TaskCHPUpdate(chp);
  EXPECT_GT(chp->gauge, gauge);
  // A seeded part reaction on the worn part 3.
  const HitRecord strike = MakeHit(40, 0, 0, 0, 0, 0);
  a_.actor.hitRecord = &strike;
  chp->parts[3].current = kChpUnitRate;
  int32_t code = 0;
  SeedRandom(42);
  const uint32_t draw = NextRandom() % 100u;
  SeedRandom(42);
  const int32_t reacted = FloatKernelK(chp, &a_.actor, 0x4, &code);
  EXPECT_EQ(code, 20);
  const float share = chp->totalCurrent / chp->totalMaximum;
  const float chance = std::fma(-share, kFatigueScale, kFatigueScale) * (ChpGradeLimit(1) * 1.0f) *
                       float(ChpPreviewDamage(chp, &a_.actor, 0x4, 40));
  EXPECT_EQ(reacted, chance > kChpUnitRate && int32_t(chance) >= int32_t(draw) ? 1 : 0);
  a_.actor.hitRecord = nullptr;
}

}  // namespace
