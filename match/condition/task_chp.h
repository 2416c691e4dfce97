// The condition task ('CHP ') of a fighter: ten body parts with a current and
// a maximum value, their totals with a ceiling, and a gauge with an
// exhausted state. This is the least form the computer control and the hit
// handling read: the fields in their order, the construction with the
// defaults (no character data is read), the part grade, the condition
// threshold and the status classification, and the questions the hit
// handling asks, answered in the plainest way (below), saying so at each.
// The frame update, the damage intake, the costs, chances and recovery and
// the character data belong to the condition code, which is not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

inline constexpr int32_t kChpPartCount = 10;
inline constexpr int32_t kChpRateCount = 8;

// Values of the data image the least form uses.
inline constexpr float kChpFloor = 0.0f;               // the floor constant: start of sums, empty level
inline constexpr float kChpUnitRate = 1.0f;            // the unit rate constant
inline constexpr float kChpDefaultPartValue = 100.0f;  // parts 0, 2, 3, 4 before the data is read
inline constexpr float kChpDefaultGauge = 100.0f;
inline constexpr float kChpGradeMinMaximum = 0.0f;  // a maximum not above it grades 3
inline constexpr float kChpGradeLimit2 = 0.3f;      // ratio not above: grade 2
inline constexpr float kChpGradeLimit1 = 0.6f;      // ratio not above: grade 1
inline constexpr float kChpThresholdRatioScale = 4.0f;
inline constexpr float kChpThresholdScale = 1.0f;  // `thresholdScale` of the first level-table row
// The status classification's bounds above the floor (ratio -> 3, 2, 1, 0).
inline constexpr float kChpStatusBoundB = 0.3f;
inline constexpr float kChpStatusBoundC = 0.6f;

struct ChpPart {
  float current;
  float maximum;
  float gaugeShare;
  uint32_t wordA;
  float valueA;
  float valueB;
  uint32_t words[6];
};

class TaskCHP : public TaskBase {
 public:
  // ConstructTaskCHP (memory, actor, spare): the 'CHP ' member, then the
  // defaults of InitTaskCHP without character data.
  TaskCHP(Actor* actor, uint32_t spare);
  ~TaskCHP() override = default;

  Actor* actor;
  float totalCurrent;
  float totalCeiling;
  float totalMaximum;
  float gauge;
  float gaugeMax;
  float rate[kChpRateCount];
  uint32_t dataWordA;
  uint32_t dataWordB;
  ChpPart parts[kChpPartCount];
  uint32_t exhausted;
  uint32_t lastHitPart;  // the part code of the last hit; 10 after initialisation

  // Whether a hit arms a finish. No rule for it is given: it answers 0.
  int32_t ChpFinishCheck() const { return 0; }
  // A word that the contact resolution reads: 0 from construction, and no
  // operation writes it. (Its place among the fields is not given.)
  uint32_t chpGate = 0;
};

TaskCHP* ConstructTaskCHP(void* storage, Actor* actor, uint32_t spare);

// The defaults: parts 0, 2, 3, 4 at the default part value, the gauge full,
// the totals the sums of the parts, the rates at the unit rate.
void InitTaskCHP(TaskCHP* chp, Actor* actor, uint32_t spare);
// Grade 0..3 of a part (3 the worst); 3 for a part outside 0..9.
int32_t ChpPartGrade(const TaskCHP* chp, int32_t part);
// (totalCurrent / totalMaximum) x ratio scale + rate[5] x threshold scale,
// one fused multiply-add, its low 32 bits as a 64-bit integer.
int32_t ChpThreshold(const TaskCHP* chp);
// The threshold the computer control compares with an actor's tallies.
int32_t GetStatusCountNext(const TaskCHP* chp);
// 3 at or below the floor, 2 and 1 at or below the two bounds, else 0.
int32_t ClassifyStatusRatio(const TaskCHP* chp, float ratio);
// The status element update: the condition code does not have it yet (3).
int32_t ElementFloatUpdate48(TaskCHP* chp, uint32_t element);

// The damage a hit of raw damage would do (low 16 bits). The intake's
// factors are not built: the raw damage.
uint32_t ChpPreviewDamage(const TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t damage);
// The reaction block of an amount k (its low 16 bits): 20 from the third
// grade threshold, 10 from the second, 0 from the first, else -1 (special).
// (The grade cue of the first band is not built.)
int32_t ChpGradeValueA(const TaskCHP* chp, uint32_t k);
// Whether a hit on a part triggers a part reaction, writing the reaction
// code; the chances are not built: 0, outCode untouched.
int32_t FloatKernelK(TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t* outCode);
// Whether a hit triggers a reaction of the whole condition; not built: 0.
int32_t ChpRandomReactionCheck(TaskCHP* chp, const Actor* opponent, uint32_t mask);
