// The condition's grades and read-outs for the other subsystems, and its
// recovery between rounds.
#include <cmath>

#include "engine/game_root.h"
#include "engine/random.h"
#include "match/condition/detail/condition_support.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/condition_data.h"
#include "match/fighter/action_predicates.h"

using namespace chp_detail;

// One cursor serves all callers of ChpRandomPause; it moves on with each jitter read and wraps
// from 255 to 0.
uint8_t pauseJitterCursor = 0;

namespace {

// The 16-bit threshold of a table float: f x totalMaximum x tableScale,
// truncated to 64 bits (saturating), its low 16 bits unsigned.
uint32_t Threshold(const TaskCHP* chp, float f) {
  const float v = f * chp->totalMaximum * kTableScale;
  // Values above 65535 wrap, so 70000 becomes 4464. The callers cut k to 16 bits too before
  // comparing.
  return uint32_t(uint64_t(TruncateSaturating64(v))) & 0xFFFFu;
}

// Float `byteOffset / 4` of a grade table; the data header's default share
// without the table or past its end.
float GradeTableFloat(const SlotDataTable<float>* table, int32_t byteOffset, float fallback) {
  // Offsets are in bytes and entries are floats, so offsets 24, 44 and 64 read entries 6, 11 and
  // 16.
  return TableFloat(table, byteOffset / 4, fallback);
}

const SlotDataTable<float>* GradeTableA() { return gSlotDataTables ? gSlotDataTables->gradeTableA : nullptr; }
const SlotDataTable<float>* GradeTableB() { return gSlotDataTables ? gSlotDataTables->gradeTableB : nullptr; }

float Coefficient(int32_t index) {
  // A missing coefficient reads as kChpFloor.
  return TableFloat(gSlotDataTables ? gSlotDataTables->recoveryCoefficients : nullptr, index, kChpFloor);
}

float ThresholdScale() {
  const SlotDataTable<LevelRateRow>* levels = LevelTable();
  // Row 0 serves every actor, whatever its level.
  return levels != nullptr ? levels->rows[0].thresholdScale : kChpThresholdScale;
}

float ThresholdValue(const TaskCHP* chp) {
  const float ratio = chp->totalCurrent / chp->totalMaximum;
  const float term = chp->rate[5] * ThresholdScale();
  return std::fma(ratio, kChpThresholdRatioScale, term);
}

float RecoverPart(float current, float maximum, float rate) {
  // Recovery is a share of the maximum, not of what is left: with a maximum of 100 and a rate of
  // 0.3, 20 rises to 50 and 90 stops at 100.
  float v = std::fma(rate, maximum, current);
  v = HeldBetween(v, kChpFloor, maximum);
  return v;
}

float FourPartSumB(const TaskCHP* chp) {
  // These are the same four parts that the mask can select for the defence in ChpComputeDamage.
  float s = chp->parts[0].valueB + chp->parts[2].valueB;
  s = s + chp->parts[3].valueB;
  return s + chp->parts[4].valueB;
}

}  // namespace

int32_t ChpGradeValueA(TaskCHP* chp, uint32_t k) {
  k &= 0xFFFF;
  const SlotDataTable<float>* table = GradeTableA();
  const uint32_t t2 = Threshold(chp, GradeTableFloat(table, 8, kDefaultGradeTableA[2]));
  const uint32_t t1 = Threshold(chp, GradeTableFloat(table, 4, kDefaultGradeTableA[1]));
  const uint32_t t0 = Threshold(chp, GradeTableFloat(table, 0, kDefaultGradeTableA[0]));
  // The highest threshold is tested first, so k gets the best band it reaches.
  if (k >= t2) return 20;
  if (k >= t1) return 10;
  if (k >= t0) {
    // A nonzero stat 23 turns the lowest band into a miss, and here, unlike in ChpGradeValueB, it
    // also raises cue 9.
    if (ActorActionStat(chp->actor, 23) != 0) {
      ChpCueOnce(chp, 9);
      return -1;
    }
    return 0;
  }
  return -1;
}

int32_t ChpGradeValueB(TaskCHP* chp, const Actor* other, uint32_t k) {
  k &= 0xFFFF;
  const SlotDataTable<float>* table = GradeTableB();
  int32_t g;
  if (k >= Threshold(chp, GradeTableFloat(table, 64, kDefaultGradeTableB[2]))) {
    g = 3;
  } else if (k >= Threshold(chp, GradeTableFloat(table, 44, kDefaultGradeTableB[1]))) {
    g = 2;
  } else if (k >= Threshold(chp, GradeTableFloat(table, 24, kDefaultGradeTableB[0]))) {
    g = ActorActionStat(chp->actor, 23) != 0 ? -1 : 1;
  } else {
    g = -1;
  }
  const Actor* actor = chp->actor;
  // The checks from here on override the threshold grade, and their order sets the priority: a
  // 27xx action by the other actor wins over the repeat action and the guard, and these win over
  // the zero case.
  if (other != nullptr && IsActionId27xx(other) != 0) return 3;
  if (actor == nullptr) return g;
  if (IsActionId(actor, kActionRepeat) != 0) return 2;
  if (actor->guardWord != 0) return 2;
  if (TestActorWordA(actor) != 0 && k == 0) return 0;
  return g;
}

int32_t ChpFatigueAmount(const TaskCHP* chp) {
  const SlotDataTable<LevelRateRow>* levels = LevelTable();
  // Without the level table there is no fatigue.
  if (levels == nullptr || chp->actor == nullptr) return 0;
  int32_t number = chp->actor->tableRowWord;
  if (number < 0) number = 0;
  if (number > levels->count - 1) number = levels->count - 1;
  const LevelRateRow* row = GetActorWordAEntry(gSlotDataTables, number);
  // The result grows as the total drains: 40 left of 100 gives a share of 0.6, and a full total
  // gives none.
  const float share = kChpUnitRate - chp->totalCurrent / chp->totalMaximum;
  const float inner = share * row->fatigueFactor;
  return TruncateSaturating(kFatigueScale * inner);
}

// Draws a pause length in up to two random steps. 100000 is the answer for no pause, 100 is the
// short pause, and otherwise the length comes from the jitter table.
int32_t ChpRandomPause(const TaskCHP* chp) {
  const SlotDataTables* data = gSlotDataTables;
  const SlotDataTable<ConditionPauseRow>* table = data != nullptr ? data->pauseTable : nullptr;
  // Without the pause table there is no pause.
  if (table == nullptr || table->rows == nullptr || table->count <= 0 || chp->actor == nullptr) return 100000;
  int32_t index = chp->actor->tableRowWord;
  if (index < 0) index = 0;
  if (index > table->count - 1) index = table->count - 1;
  const ConditionPauseRow& row = table->rows[index];
  const uint32_t level = GetGameStaticsByte(int32_t(GameStaticsLayout::kControlLevelByte));
  int32_t chance = 0;
  // The level indexes the row, so values above 4 are kept out and leave the chance at 0, which no
  // draw can beat.
  if (level <= 4) chance = TruncateSaturating(kFatigueScale * row.chanceByLevel[level]);
  const uint32_t r = NextRandom();
  if (!(int64_t(r % 10000u) < int64_t(chance))) return 100000;
  const uint32_t r2 = NextRandom();
  // shortChance counts in hundredths: 25 succeeds for draws 0 to 24.
  if (int64_t(r2 % 100u) < int64_t(TruncateSaturating(row.shortChance))) return 100;
  // The jitter byte from the game data's table; a table that is absent or
  // does not hold the cursor's entry gives 0 (the shortest pause).
  const SlotDataTable<uint8_t>* jitter = data->pauseJitterTable;
  const bool held =
      jitter != nullptr && jitter->rows != nullptr && int32_t(pauseJitterCursor) < jitter->count;
  const uint8_t b = held ? jitter->rows[pauseJitterCursor] : 0;
  pauseJitterCursor = uint8_t(pauseJitterCursor + 1);
  // The jitter gives 8 to 15 units of DisplayRateWord(). A byte of 21 leaves 5 after the modulo
  // and so gives 13 units.
  return (int32_t(b % 8) + 8) * DisplayRateWord();
}

int32_t ConditionGrade(float ratio) {
  // A NaN ratio fails this comparison and gets the worst grade.
  if (!(ratio > kChpFloor)) return 3;
  if (ratio <= ChpGradeLimit(2)) return 2;
  if (ratio <= ChpGradeLimit(1)) return 1;
  return 0;
}

void FloatKernelN(TaskCHP* chp) {
  // The refill stops at the ceiling, so ceiling damage from earlier hits remains; the parts are
  // not touched.
  chp->totalCurrent = chp->totalCeiling;
  chp->gauge = chp->gaugeMax;
  chp->spentByHit = 0;
}

// Each call raises the ceiling and refills the total and gauge; kind selects one extra gain, and
// an unknown kind gives none.
void ChpRecover(TaskCHP* chp, uint32_t kind) {
  const Actor* actor = chp->actor;
  // Both scales start afresh, so a gain from kind 4 lasts until the next recovery and does not
  // build up.
  chp->scaleA = chp->scaleB = kChpUnitRate;
  const float ceilingRate = Coefficient(0) + ActorStyleFactorInRange(actor, 1, 3);
  const float partRate = Coefficient(3) + ActorStyleFactorInRange(actor, 4, 6);
  const float scaleRate = Coefficient(4) + ActorStyleFactorInRange(actor, 7, 9);
  // The ceiling must rise before the total is refilled from it at the end.
  float ceiling = std::fma(ceilingRate, chp->totalMaximum, chp->totalCeiling);
  ceiling = HeldBetween(ceiling, kChpFloor, chp->totalMaximum);
  chp->totalCeiling = ceiling;
  auto recover = [&](int32_t i) {
    chp->parts[i].current = RecoverPart(chp->parts[i].current, chp->parts[i].maximum, partRate);
  };
  switch (kind) {
    case 0:
      recover(2);
      break;
    case 1:
      recover(0);
      break;
    case 2:
      // Parts 4 and 6, like 3 and 5 in the next case, are the pairs that ChpComputeDamage adds up
      // for an attack.
      recover(4);
      recover(6);
      break;
    case 3:
      recover(3);
      recover(5);
      break;
    case 4:
      // scaleA multiplies the attack in ChpComputeDamage, so this kind strengthens later hits
      // instead of healing a part.
      chp->scaleA = kChpUnitRate + scaleRate;
      break;
    default:
      break;
  }
  chp->totalCurrent = chp->totalCeiling;
  chp->gauge = chp->gaugeMax;
  chp->spentByHit = 0;
}

int32_t ChpRecoveredCeiling(const TaskCHP* chp) {
  // Uses the base coefficient alone, without the style factors 1 to 3 that ChpRecover adds, so the
  // actual ceiling can differ.
  const float v = std::fma(Coefficient(0), chp->totalMaximum, chp->totalCeiling);
  if (kChpFloor > v) return TruncateSaturating(kChpFloor);
  return TruncateSaturating(v < chp->totalMaximum ? v : chp->totalMaximum);
}

int32_t ChpSumValueA(const TaskCHP* chp) {
  float s = chp->parts[5].valueA + chp->parts[3].valueA;
  s = s + chp->parts[4].valueA;
  s = s + chp->parts[6].valueA;
  float factor = kChpUnitRate;
  const Actor* actor = chp->actor;
  // The same condition and style factor as in ChpComputeDamage, but with no cue and no reduction
  // for spent parts.
  if (actor != nullptr && (actor->gradeWordA == 3 || actor->gradeWordB == 3))
    factor = kChpUnitRate + ActorStyleFactor(actor, 19);
  return TruncateSaturating(factor * s);
}

int32_t ChpScaledValueA(const TaskCHP* chp) {
  const float scale = Coefficient(4) + kChpUnitRate;
  // The sum is already a whole number here: 10.9 counts as 10, and a scale of 1.5 gives 15, not
  // 16.
  return TruncateSaturating(scale * float(ChpSumValueA(chp)));
}

int32_t ChpSumValueB(const TaskCHP* chp) { return TruncateSaturating(FourPartSumB(chp)); }

int32_t ChpScaledValueB(const TaskCHP* chp) {
  // Truncated before scaling, so the result builds on the number that ChpSumValueB reports.
  const int32_t n = TruncateSaturating(FourPartSumB(chp));
  return TruncateSaturating(float(n) * (kChpUnitRate + Coefficient(5)));
}

int32_t ChpThreshold(const TaskCHP* chp) {
  return int32_t(uint32_t(uint64_t(TruncateSaturating64(ThresholdValue(chp)))));
}

int32_t ChpThresholdReached(TaskCHP* chp) {
  const uint32_t v = uint32_t(ChpThreshold(chp));
  Actor* actor = chp->actor;
  if (actor == nullptr) return 0;
  const uint32_t s = actor->statusCountA + actor->statusCountB;
  // The actor's tally is written only once the two counts together reach the threshold; before
  // that it keeps its old value.
  if (s < v) return 0;
  actor->tallyResult = chp->dataWordB;
  return 1;
}

int32_t HitLevelFromAmount(const TaskCHP* /*opponent*/, const Actor* /*attacker*/, int32_t amount) {
  int32_t level = -1;
  for (int32_t n = 0; n < 4; ++n) {
    // The loop does not stop at a match, so the last threshold reached decides, and -1 means that
    // none was.
    if (amount >= kHitLevelThresholds[n]) level = n;
  }
  return level;
}
