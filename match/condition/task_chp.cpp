/*
 * Builds and resets a fighter's condition, then advances it once per frame. Initialisation lays
 * down defaults, overwrites them from the character data and derives the totals and gauge from the
 * result. The frame update regenerates the total first, then refills the gauge, asks for the late
 * cue and counts down. Recovery goes through ChpAddGauge, where reaching empty or full switches
 * the exhausted flag, and ChpApplyMotionSpeed reads that flag to choose the playback speed. The
 * cues share one flag, so the first caption shown silences the others until the next
 * initialisation.
 */
#include "match/condition/task_chp.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/game_root.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/event_statistics.h"
#include "match/condition/detail/condition_support.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/action_predicates.h"
#include "match/flow_statics.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/steps/style_caption.h"
#include "match/task_tags.h"
#include "match/tasks/task_glms.h"

using namespace chp_detail;

namespace {

// Looks the task up by tag on each call, so a fighter without that task, or with a member that has
// no payload, gets no signal. ChpAddGauge sends 2 on entering exhaustion and 3 on leaving it.
void SignalGlms(TaskCHP* chp, int32_t state) {
  TaskBase* list = chp->actor != nullptr ? &chp->actor->taskRoot : nullptr;
  TaskBase* member = list != nullptr ? FindTaskByTag(list, kTagGLMS) : nullptr;
  if (member == nullptr || member->payload == nullptr) return;
  SetGLMSState(static_cast<TaskGLMS*>(member->payload), state);
}

// The fighter's table slot for the log, -1 for a task without an actor.
int32_t SideOf(const TaskCHP* chp) { return chp->actor != nullptr ? chp->actor->tableIndex : -1; }

}  // namespace

// --- life cycle ----------------------------------------------------------------

namespace {

// The fields the data step of the initialisation sets, at their start values
// (a task built without game data starts from them too).
void SetAfterDataFields(TaskCHP* chp) {
  chp->exhausted = 0;
  chp->lastHitPart = kChpNoPart;
  chp->lastOpponentFactor = kChpFloor;
  chp->lastOpponentValue = 0;
  chp->countdownA = chp->countdownB = 0;
  chp->lastTotalHit = chp->lastTotalHitRatio = chp->lastCeilingHit = chp->lastCeilingHitRatio = kChpFloor;
  chp->lastCost = chp->lastCostRatio = kChpFloor;
  chp->chanceCounter = 0;
  chp->scaleA = chp->scaleB = kChpUnitRate;
  // Copies the maximum, so totalMaximum must already be final when this function runs.
  chp->totalCeiling = chp->totalMaximum;
  std::memset(chp->lastPartHit, 0, sizeof chp->lastPartHit);
  std::memset(chp->lastPartHitRatio, 0, sizeof chp->lastPartHitRatio);
}

}  // namespace

TaskCHP::TaskCHP(Actor* owner, uint32_t spare) : TaskBase(kTagCHP) {
  payload = this;
  std::memset(parts, 0, sizeof parts);
  followers.payload = &followers;
  // SetAfterDataFields reads this for the ceiling, so it needs a value first.
  totalMaximum = kChpFloor;
  SetAfterDataFields(this);
  InitTaskCHP(this, owner, spare);
}

// The destructor body runs before members and base are destroyed, so the follower list is still
// whole when it is unlinked.
TaskCHP::~TaskCHP() { TaskUnlink(&followers); }

void TaskCHP::Visit() { TaskCHPUpdate(this); }
void TaskCHP::Reset() { ResetTaskCHP(this); }

TaskCHP* ConstructTaskCHP(void* storage, Actor* actor, uint32_t spare) {
  return storage != nullptr ? new (storage) TaskCHP(actor, spare) : nullptr;
}

TaskCHP* DeleteTaskCHP(TaskCHP* chp, uint32_t flags) { return DeleteHeapObject(chp, flags); }

// The first matching record wins. Without a match nothing is written, so the caller must have put
// defaults in every destination beforehand.
void FillConditionFromData(const SlotDataTables* data, const Actor* actor, ChpPart* parts,
                           float (&rates)[kChpRateCount], uint32_t* dataWordA, uint32_t* dataWordB) {
  // The condition's rate that each of the record's rates fills.
  constexpr int32_t kRecordRateSlots[] = {0, 1, 2, 3, 5, 6, 7};
  // Stops the build when the record's rate count and the slot list above no longer agree.
  static_assert(std::size(kRecordRateSlots) == sizeof(ConditionRecord::rates) / sizeof(float));
  if (data == nullptr || actor == nullptr || data->conditionRecords == nullptr ||
      data->conditionRecords->rows == nullptr)
    return;
  // Integer division drops the last two digits: a kindId of 1234 gives category 12.
  const int32_t category = actor->kindId / 100;
  const ConditionRecord* found = nullptr;
  for (int32_t i = 0; i < data->conditionRecords->count && found == nullptr; ++i) {
    const ConditionRecord& r = data->conditionRecords->rows[i];
    if (r.category == category && r.slot == actor->slotIndex) found = &r;
  }
  if (found == nullptr) return;
  for (int32_t i = 0; i < kChpPartCount; ++i) {
    const ConditionPartData& d = found->parts[i];
    ChpPart& p = parts[i];
    // A part starts full, its current value equal to its maximum.
    p.current = p.maximum = d.value;
    p.gaugeShare = d.gaugeShare;
    p.wordA = d.wordA;
    p.valueA = d.valueA;
    p.valueB = d.valueB;
    std::memcpy(p.words, d.words, sizeof p.words);
  }
  // The list skips slot 4: record rate 3 goes to rates[3], but record rate 4 goes to rates[5].
  // rates[4] keeps the unit rate InitTaskCHP gave it.
  for (std::size_t i = 0; i < std::size(kRecordRateSlots); ++i) rates[kRecordRateSlots[i]] = found->rates[i];
  *dataWordA = found->dataWordA;
  *dataWordB = found->dataWordB;
}

// The defaults come first because the data fill may write nothing. The totals are summed only once
// the parts are final, and the after-data fields come last because the ceiling copies the total
// maximum.
void InitTaskCHP(TaskCHP* chp, Actor* actor, uint32_t /*spare*/) {
  chp->actor = actor;
  chp->stepScale = kChpUnitStepScale;
  if (actor != nullptr) {
    actor->conditionWordA = -1;
    actor->conditionWordB = -1;
    actor->conditionWordC = 0;
  }
  chp->totalCurrent = chp->totalMaximum = kChpFloor;
  for (ChpPart& part : chp->parts) {
    part.current = part.maximum = part.gaugeShare = part.valueA = part.valueB = kChpFloor;
    part.wordA = 0;
    std::memset(part.words, 0, sizeof part.words);
  }
  // These are the four parts for which HitPartDamage has a damage word; the other six stay at the
  // floor unless a record fills them.
  for (int32_t i : {0, 2, 3, 4}) chp->parts[i].current = chp->parts[i].maximum = kChpDefaultPartValue;
  for (int32_t i : {3, 4, 5, 6}) chp->parts[i].valueA = kChpDefaultValueA;
  for (int32_t i : {0, 2, 3, 4}) chp->parts[i].valueB = kChpDefaultValueB;
  chp->gauge = chp->gaugeMax = kChpDefaultGauge;
  chp->dataWordA = chp->dataWordB = chp->cueShown = 0;
  chp->spentByHit = 0;
  for (float& r : chp->rate) r = kChpUnitRate;

  const SlotDataTables* data = gSlotDataTables;
  if (data == nullptr) {
    // Without the game data the fields after the data keep what they hold
    // (a new task has them at their start values); the totals are those of
    // the default parts rather than 0, so that the ratios stay defined.
    chp->totalCurrent = chp->totalMaximum = chp->totalCeiling = kChpFloor;
    for (int32_t i = 0; i < kChpPartCount; ++i) {
      chp->totalCurrent = chp->totalCurrent + chp->parts[i].current;
      chp->totalMaximum = chp->totalMaximum + chp->parts[i].maximum;
    }
    chp->totalCeiling = chp->totalMaximum;
    return;
  }

  FillConditionFromData(data, actor, chp->parts, chp->rate, &chp->dataWordA, &chp->dataWordB);
  // The entry number becomes the level-table entry's word; without a level
  // table the number stays.
  if (LevelTable() != nullptr) {
    // The word serves as the lookup index and is then replaced by the result. A repeated reset
    // does not translate it twice, because it went back to 0 above and was refilled from the
    // record. A null row leaves the number in place.
    if (const LevelRateRow* row = GetActorWordAEntry(data, int32_t(chp->dataWordB)))
      chp->dataWordB = row->entryWord;
  }
  // The test on this sum is negated so that a NaN share also leads to the default gauge.
  float gauge = kChpFloor;
  for (const ChpPart& part : chp->parts) gauge = gauge + part.gaugeShare;
  // Mended: the gauge is the sum of the record's shares, which is 0 for an
  // actor without a record of its own (or with shares that add up to
  // nothing); a gauge whose ceiling is not above the floor would be empty
  // and full at once, so every change of it would exhaust the actor and
  // recover it in the same step. Such an actor keeps the default gauge.
  if (!(gauge > kChpFloor)) gauge = kChpDefaultGauge;
  chp->gauge = chp->gaugeMax = gauge;
  float current = kChpFloor;
  float maximum = kChpFloor;
  for (const ChpPart& part : chp->parts) {
    current = current + part.current;
    maximum = maximum + part.maximum;
  }
  chp->totalCurrent = current;
  chp->totalMaximum = maximum;

  SetAfterDataFields(chp);
}

// Fields that InitTaskCHP does not set, such as the followers and actorValue, survive a reset.
void ResetTaskCHP(TaskCHP* chp) {
  InitTaskCHP(chp, chp->actor, 0);
  std::memset(&chp->lastHitRecord, 0, sizeof chp->lastHitRecord);
}

// --- cues, motion speed, regeneration ------------------------------------------

void ChpCueOnce(TaskCHP* chp, int32_t kind) {
  if (chp->cueShown != 0) return;
  const TaskCPRO* cpro = ActorCpro(chp->actor);
  // The unsigned cast folds both bounds into one test: kind 0 wraps to 4294967295 and kind 11
  // gives 10, both above 9.
  if (cpro == nullptr || uint32_t(kind - 1) > 9) return;
  const uint32_t v = cpro->styleCode;
  bool fires = false;
  switch (kind) {
    case 1:
      fires = v >= 10 && v <= 12;
      break;
    case 2:
      fires = v >= 14 && v <= 16;
      break;
    case 3:
      // Style code 18 answers to kind 3 as well as kind 4, whichever is asked for first.
      fires = v == 17 || v == 18;
      break;
    case 4:
      fires = v == 18;
      break;
    case 5:
      fires = v == 19;
      break;
    case 6:
      fires = v == 20;
      break;
    case 7:
      fires = v == 21;
      break;
    case 8:
      fires = v == 22;
      break;
    case 9:
      fires = v == 23;
      break;
    default:
      // Only kind 10 gets here, since the guard above stops other values. TaskCHPUpdate asks for
      // it every frame, so the round and clock tests decide when it may show.
      fires = v >= 24 && CurrentRoundIndex == 0 && int32_t(MatchClockFrames) >= 240;
      break;
  }
  if (!fires) return;
  StartStyleCaption(chp->actor);
  chp->cueShown = 1;
}

// Starts from the plain frame step each time, not from the speed already set, so repeated calls do
// not compound.
void ChpApplyMotionSpeed(TaskCHP* chp) {
  Actor* actor = chp->actor;
  if (actor == nullptr) return;
  const float base = TimingScale();
  float speed = base;
  if (IsActionInRanges(actor) != 0) {
    // An exhausted fighter loses the rates and style factors for these actions, unless action stat
    // 14 is nonzero.
    if (chp->exhausted != 0 && ActorActionStat(actor, 14) == 0) {
      speed = base;
    } else {
      if (IsActionIn2300Or2500Block(actor) != 0) {
        speed = base * chp->rate[0];
      } else if (IsActionIn2400Or2600Block(actor) != 0) {
        speed = base * chp->rate[1];
      } else {
        // The style factor is added to the unit rate: with a unit of 1, a factor of 0.2 plays the
        // motion 20 percent faster.
        speed = base * chp->rate[2] * (kChpUnitRate + ActorStyleFactor(actor, 22));
        ChpCueOnce(chp, 8);
      }
      // This factor multiplies whichever block speed was chosen above.
      if (actor->gradeWordA == 3 || actor->gradeWordB == 3) {
        speed = speed * (kChpUnitRate + ActorStyleFactor(actor, 20));
        ChpCueOnce(chp, 6);
      }
    }
  } else if ((IsActionIdValueInRange(actor->actionId, kActionNavMotionFirst, kActionNavMotionLast) != 0 &&
              GetActorWordA(actor) == 0) ||
             IsActionId(actor, kActionCombo) != 0) {
    // Combo actions take rate 3 whatever actor word A holds, navigation motions only while it is
    // 0. Other actions outside the ranges keep the plain frame step.
    speed = base * chp->rate[3];
  }
  SetLayerSteps(actor, speed);
}

void ChpRegenerate(TaskCHP* chp) {
  Actor* actor = chp->actor;
  if (actor == nullptr) return;
  if (GetGameStatics()->U32(GameStaticsLayout::kHoldWord) != 0) return;
  if (IsStanceHeld(static_cast<const TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD])) != 0) return;
  if (IsActionInRanges(actor) != 0 || IsComboOrListedMove(actor) != 0 ||
      IsHitReactionOrFromBehind(actor) != 0 ||
      IsActionInRange(actor, kActionIdleFirst, kActionIdleLast) != 0 ||
      IsActionInRange(actor, kActionRecoveryHoldFirst, kActionRecoveryHoldLast) != 0 || actor->holdByte != 0)
    return;
  float r = chp->rate[6];
  // The regeneration boost of the 2800s is the ring's side span.
  if (IsActionInRange(actor, kActionTurnFirst, kActionTurnCountedLast) != 0) r = kSideSpan * r;
  // rate[6] is spread over the frames: with a unit of 1 and a TimingRate of 60, a rate of 3 adds
  // 0.05 per frame.
  float total = std::fma(r, kChpUnitRate / TimingRate(), chp->totalCurrent);
  // The upper bound is the ceiling, not the maximum, so a lowered ceiling limits what can come
  // back here.
  total = HeldBetween(total, kChpFloor, chp->totalCeiling);
  chp->totalCurrent = total;
}

// --- frame update and gauge ----------------------------------------------------

void TaskCHPUpdate(TaskCHP* chp) {
  if (chp == nullptr) return;
  ChpRegenerate(chp);
  ChpRecoveryStep(chp);
  ChpCueOnce(chp, 10);
  // A countdown rests at 0 instead of going negative; one set to 3 is at 0 after three updates.
  if (chp->countdownA > 0) chp->countdownA -= 1;
  if (chp->countdownB > 0) chp->countdownB -= 1;
}

void ChpRecoveryStep(TaskCHP* chp) {
  const Actor* actor = chp->actor;
  if (actor == nullptr) return;
  // Fewer conditions stop the gauge than stop regeneration: the hold word, a held stance, hit
  // reactions and holdByte are not tested here.
  if (IsActionInRanges(actor) != 0 || IsComboOrListedMove(actor) != 0 ||
      IsActionInRange(actor, kActionIdleFirst, kActionIdleLast) != 0 ||
      IsActionInRange(actor, kActionRecoveryHoldFirst, kActionRecoveryHoldLast) != 0)
    return;
  const float bonus = ActorStyleFactor(actor, 16);
  // This is rate[7] x (1 + bonus). A rate of 10 with a bonus of 0.5 gives 15, which at a
  // TimingRate of 60 and a unit of 1 adds 0.25 per frame.
  const float bracket = std::fma(chp->rate[7], bonus, chp->rate[7]);
  const float quotient = kChpUnitRate / TimingRate();
  // A gauge that is already full still goes through this call, and its full branch then applies
  // the motion speed again.
  ChpAddGauge(chp, quotient * bracket);
}

void ChpAddGauge(TaskCHP* chp, float amount) {
  if (amount < kChpFloor) ChpCueOnce(chp, 1);
  float gauge = chp->gauge + amount;
  gauge = HeldBetween(gauge, kChpFloor, chp->gaugeMax);
  chp->gauge = gauge;
  if (!(chp->gauge > kChpFloor)) {
    // The old flag value marks the moment of exhaustion, so signal, statistics and log happen
    // once. Spending from an already empty gauge repeats only the flag and the motion speed.
    if (chp->exhausted == 0) SignalGlms(chp, 2);
    if (chp->exhausted == 0) {
      if (chp->actor != nullptr) chp->actor->exhaustedWord = 1;
      ChpCueOnce(chp, 2);
      // The match statistics count the fighter's exhaustion (event 1); a
      // fighter that never raised it is marked at the bout's end.
      RecordActorEvent(kExhaustionEvent, chp->actor);
      EngineLog().debug(LOGLINE_CONDITION_FIGHTER "{}" LOGLINE_CONDITION_EXHAUSTED "{}", SideOf(chp),
                        ScriptFrameNote());
    }
    // Must be set before the next call, which reads it to drop the action rates.
    chp->exhausted = 1;
    ChpApplyMotionSpeed(chp);
  }
  // Exhaustion ends only at a full gauge. With a gaugeMax of 100, spending 50 from 30 is held at 0
  // and exhausts the fighter; at 40 neither branch runs and the state stays, and at 100 it clears.
  if (!(chp->gaugeMax > chp->gauge)) {
    if (chp->exhausted != 0) {
      SignalGlms(chp, 3);
      EngineLog().debug(LOGLINE_CONDITION_FIGHTER "{}" LOGLINE_CONDITION_RECOVERED "{}", SideOf(chp),
                        ScriptFrameNote());
    }
    if (chp->actor != nullptr) chp->actor->exhaustedWord = 0;
    // Cleared before the speed is applied, so the action rates count again at once.
    chp->exhausted = 0;
    ChpApplyMotionSpeed(chp);
  }
}
