// The condition task ('CHP ') of a fighter: ten body parts with a current
// and a maximum value and a grade from their ratio, the totals with a
// ceiling, a gauge that empties into exhaustion and refills, eight rates and
// two words from the character data, and two frame countdowns. The match
// builders make one per actor; the fighter's other code reaches it through
// the first of the actor's task links.
//
// The work is split by job: task_chp.cpp (life cycle, frame update, gauge,
// cues, motion speed, regeneration), chp_damage.cpp (damage terms, intake,
// costs, preview, chance checks), chp_readouts.cpp (grades, read-outs,
// recovery). The values of the data image are in match/condition_data.h;
// the game data's tables are read through gSlotDataTables, and every reader
// falls back to a neutral value when a table is absent or short.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/condition/hit_record.h"
#include "match/condition_data.h"

class Actor;
struct SlotDataTables;

inline constexpr int32_t kChpPartCount = 10;
inline constexpr int32_t kChpRateCount = 8;
inline constexpr int32_t kChpHitEntries = 4;
// The step scale of a fighter whose time runs at the plain frame step.
inline constexpr float kChpUnitStepScale = 1.0f;
inline constexpr uint32_t kChpNoPart = 10;  // `lastHitPart` when no entry took part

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
  // ConstructTaskCHP (memory, actor, spare): the 'CHP ' member with the task
  // as its component, the parts cleared, the `followers` member, then
  // InitTaskCHP. `spare` is passed as 0 by every caller and not used.
  TaskCHP(Actor* actor, uint32_t spare);
  // DeleteTaskCHP's body: the followers (and the tasks they own), then the
  // member.
  ~TaskCHP() override;

  // The actor's task dispatch: TaskCHPUpdate.
  void Visit() override;
  // ResetTaskCHP.
  void Reset() override;

  Actor* actor;
  float totalCurrent;
  float totalCeiling;
  float totalMaximum;
  float gauge;
  float gaugeMax;  // `gaugeValue`
  float rate[kChpRateCount];
  uint32_t dataWordA;
  uint32_t dataWordB;
  ChpPart parts[kChpPartCount];
  uint32_t exhausted;
  TaskBase followers{0u};  // an untagged head that owns its followers
  uint32_t lastHitPart;
  float lastOpponentFactor;
  int32_t lastOpponentValue;
  int32_t countdownA;
  float lastPartHit[kChpHitEntries];
  float lastPartHitRatio[kChpHitEntries];
  float lastTotalHit;
  float lastTotalHitRatio;
  float lastCeilingHit;
  float lastCeilingHitRatio;
  float lastCost;
  float lastCostRatio;
  int32_t countdownB;
  float scaleA;
  float scaleB;
  int32_t chanceCounter;
  uint32_t cueShown;
  HitRecord lastHitRecord;  // zero-filled by ResetTaskCHP only

  // Whether a hit arms a finish. No rule for it is given: it answers 0.
  int32_t ChpFinishCheck() const { return 0; }
  // A word that the contact resolution reads: 0 from construction, and no
  // operation writes it. (Its place among the fields is not given.)
  uint32_t chpGate = 0;
  // The actor's 16-bit value handed over at each round's reset
  // (ChpSetValue); nothing reads it.
  uint16_t actorValue = 0;
  // `stepScale`: the factor on the frame step of this fighter's timed work
  // (the navigator's motion step reads it); 1 at construction and reset, and
  // nothing writes it otherwise.
  float stepScale = kChpUnitStepScale;
  // `blockerLevel`: the level the navigation's locomotion turns into the
  // actor's move stance (plus 2); 0, and nothing in the game writes it.
  int32_t blockerLevel = 0;
  // 1 from the hit that takes the total to the floor until the fighter is
  // down (the bout's knock-down watch clears it) or the total is restored.
  // The regeneration of the frames between the hit and the watch lifts the
  // total off the floor again, so the watch reads this word and not the
  // total alone.
  uint32_t spentByHit = 0;
};

// ChpSetValue: keeps the actor's value; nothing for null.
inline void ChpSetValue(TaskCHP* chp, uint16_t value) {
  if (chp != nullptr) chp->actorValue = value;
}

// --- life cycle (task_chp.cpp) ----------------------------------------------
TaskCHP* ConstructTaskCHP(void* storage, Actor* actor, uint32_t spare);
// Deleting destructor: bit 0 of flags frees the block.
TaskCHP* DeleteTaskCHP(TaskCHP* chp, uint32_t flags);
// (Re)initialises every field from the actor's character data; without the
// game data the defaults stay and the after-data fields are not touched.
void InitTaskCHP(TaskCHP* chp, Actor* actor, uint32_t spare);
// InitTaskCHP(chp, chp->actor, 0), then `lastHitRecord` zero-filled.
void ResetTaskCHP(TaskCHP* chp);
// The character data's part records, rates and words into the condition
// (destinations the data does not cover keep their contents): the record of
// the actor's id category and slot index, none without one.
// The record's seven rates fill the condition's rates 0..3 and 5..7; rate 4
// is not in the record.
void FillConditionFromData(const SlotDataTables* data, const Actor* actor, ChpPart* parts,
                           float (&rates)[kChpRateCount], uint32_t* dataWordA, uint32_t* dataWordB);

// --- frame update and gauge (task_chp.cpp) ----------------------------------
// Regeneration, recovery, the late-round cue, the two countdowns. Nothing
// for null.
void TaskCHPUpdate(TaskCHP* chp);
void ChpRecoveryStep(TaskCHP* chp);
// Adds amount (negative spends), clamps to 0..gaugeMax, and enters or leaves
// the exhausted state, telling the 'GLMS' task and the actor.
void ChpAddGauge(TaskCHP* chp, float amount);

// --- cues, motion speed, regeneration (task_chp.cpp) ------------------------
// Shows the style caption once per task when the style code matches kind
// (1..10).
void ChpCueOnce(TaskCHP* chp, int32_t kind);
// The playback rate of the five 'lMoG' layers from the timing, the action
// class and the rates.
void ChpApplyMotionSpeed(TaskCHP* chp);
void ChpRegenerate(TaskCHP* chp);

// --- damage (chp_damage.cpp) ------------------------------------------------
float ChpComputeDamage(TaskCHP* chp, const Actor* attacker, uint32_t partMask);
float ChpLevelFactor(const TaskCHP* chp);
// The first argument is not read.
float ActorReachFactor(const TaskCHP* context, Actor* actor);
void ChpApplyHitRecord(TaskCHP* chp, const HitRecord* record);
// Grade 0..3 of a part (3 the worst); 3 for a part outside 0..9.
int32_t ChpPartGrade(const TaskCHP* chp, int32_t part);
// The hit of the attacker in table slot attackerIndex; the damage taken from
// the total, truncated (0 for a null task or record).
int32_t ChpApplyDamage(TaskCHP* chp, const HitRecord* hit, uint32_t mask, int32_t attackerIndex);
int32_t ChpDistributeDamage(TaskCHP* chp, const HitRecord* hit, uint32_t mask, float attackerFactor);
void ChpActionCost(TaskCHP* chp, int32_t cost);
// The damage a hit of raw damage would do (low 16 bits of the truncation).
uint32_t ChpPreviewDamage(TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t damage);
// Whether a hit on part 2, 3 or 4 (by mask) triggers a part reaction; writes
// the reaction code whenever the mask selects a part.
int32_t FloatKernelK(TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t* outCode);
// Whether a hit triggers a reaction of the whole condition.
int32_t ChpRandomReactionCheck(TaskCHP* chp, Actor* opponent, uint32_t mask);
// The chance draw: chance (percent, truncated, saturating) >= NextRandom() % 100.
int32_t ChpChanceDraw(float chance);

// --- grades and read-outs (chp_readouts.cpp) --------------------------------
// The reaction block of an amount k (low 16 bits): 20, 10, 0 or -1.
int32_t ChpGradeValueA(TaskCHP* chp, uint32_t k);
int32_t ChpGradeValueB(TaskCHP* chp, const Actor* other, uint32_t k);
int32_t ChpFatigueAmount(const TaskCHP* chp);
int32_t ChpRandomPause(const TaskCHP* chp);
// 3 at or below 0 (or NaN), 2 and 1 at or below the two grade limits, else 0.
int32_t ConditionGrade(float ratio);
// The total back to its ceiling, the gauge full.
void FloatKernelN(TaskCHP* chp);
// Recovery by kind 0..4 (above 4: only the common part).
void ChpRecover(TaskCHP* chp, uint32_t kind);
int32_t ChpRecoveredCeiling(const TaskCHP* chp);
int32_t ChpSumValueA(const TaskCHP* chp);
int32_t ChpScaledValueA(const TaskCHP* chp);
int32_t ChpSumValueB(const TaskCHP* chp);
int32_t ChpScaledValueB(const TaskCHP* chp);
// (total / maximum) x ratio scale + rate[5] x thresholdScale, one fused
// multiply-add, its low 32 bits as a 64-bit integer.
int32_t ChpThreshold(const TaskCHP* chp);
// 1 (and the actor's `tallyResult` := dataWordB) when the actor's two
// tallies reach the threshold, compared unsigned.
int32_t ChpThresholdReached(TaskCHP* chp);
// The random pause's jitter cursor (a global byte).
extern uint8_t pauseJitterCursor;

// --- names other code uses for the same operations --------------------------
inline int32_t ClassifyStatusRatio(const TaskCHP* /*chp*/, float ratio) { return ConditionGrade(ratio); }
// The hit level 0..3 whose threshold the damage amount reaches, -1 below the
// first. The opponent's object and the attacker do not change the levels.
int32_t HitLevelFromAmount(const TaskCHP* opponent, const Actor* attacker, int32_t amount);
