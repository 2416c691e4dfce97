#include "match/condition/task_chp.h"

#include <cmath>
#include <cstring>
#include <new>

#include "match/condition_data.h"
#include "match/task_tags.h"

TaskCHP::TaskCHP(Actor* owner, uint32_t spare) : TaskBase(kTagCHP) {
  payload = this;
  InitTaskCHP(this, owner, spare);
}

TaskCHP* ConstructTaskCHP(void* storage, Actor* actor, uint32_t spare) {
  return storage != nullptr ? new (storage) TaskCHP(actor, spare) : nullptr;
}

void InitTaskCHP(TaskCHP* chp, Actor* actor, uint32_t /*spare*/) {
  chp->actor = actor;
  std::memset(chp->parts, 0, sizeof chp->parts);
  for (ChpPart& part : chp->parts) {
    part.current = part.maximum = part.gaugeShare = part.valueA = part.valueB = kChpFloor;
  }
  for (int32_t i : {0, 2, 3, 4}) chp->parts[i].current = chp->parts[i].maximum = kChpDefaultPartValue;
  chp->gauge = chp->gaugeMax = kChpDefaultGauge;
  chp->dataWordA = chp->dataWordB = 0;
  for (float& r : chp->rate) r = kChpUnitRate;
  float current = kChpFloor;
  float maximum = kChpFloor;
  for (const ChpPart& part : chp->parts) {
    current = current + part.current;
    maximum = maximum + part.maximum;
  }
  chp->totalCurrent = current;
  chp->totalMaximum = maximum;
  chp->totalCeiling = maximum;
  chp->exhausted = 0;
  chp->lastHitPart = 10;
}

int32_t ChpPartGrade(const TaskCHP* chp, int32_t part) {
  if (part < 0 || part >= kChpPartCount) return 3;
  const float a = chp->parts[part].current;
  const float b = chp->parts[part].maximum;
  if (!(b > kChpGradeMinMaximum)) return 3;
  const float ratio = a / b;
  if (!(ratio > kChpFloor)) return 3;
  if (!(ratio > kChpGradeLimit2)) return 2;
  if (!(ratio > kChpGradeLimit1)) return 1;
  return 0;
}

int32_t ChpThreshold(const TaskCHP* chp) {
  const float ratio = chp->totalCurrent / chp->totalMaximum;
  const float term = chp->rate[5] * kChpThresholdScale;
  const float v = std::fma(ratio, kChpThresholdRatioScale, term);
  // The 64-bit conversion saturates (NaN and below: INT64_MIN); its low word is the answer.
  int64_t wide;
  if (std::isnan(v) || v < -9.2233720368547758e18f) {
    wide = INT64_MIN;
  } else if (v >= 9.2233720368547758e18f) {
    wide = INT64_MAX;
  } else {
    wide = int64_t(v);
  }
  return int32_t(uint32_t(uint64_t(wide)));
}

int32_t GetStatusCountNext(const TaskCHP* chp) { return ChpThreshold(chp); }

int32_t ClassifyStatusRatio(const TaskCHP* /*chp*/, float ratio) {
  if (ratio <= kChpFloor) return 3;
  if (ratio <= kChpStatusBoundB) return 2;
  if (ratio <= kChpStatusBoundC) return 1;
  return 0;
}

int32_t ElementFloatUpdate48(TaskCHP* /*chp*/, uint32_t /*element*/) { return 3; }

uint32_t ChpPreviewDamage(const TaskCHP*, const Actor*, uint32_t, int32_t damage) {
  return uint32_t(damage) & 0xFFFF;
}

int32_t ChpGradeValueA(const TaskCHP*, uint32_t k) {
  const float amount = float(k & 0xFFFF);
  if (amount >= kGradeThresholdsA[2]) return 20;
  if (amount >= kGradeThresholdsA[1]) return 10;
  if (amount >= kGradeThresholdsA[0]) return 0;
  return -1;
}

int32_t FloatKernelK(TaskCHP*, const Actor*, uint32_t, int32_t*) { return 0; }

int32_t ChpRandomReactionCheck(TaskCHP*, const Actor*, uint32_t) { return 0; }
