/*
 * Decides when and how a round ends, one update at a time, while the game mode is the bout mode.
 * The task starts in a watch state; a finished fighter leads to the early-end wait, and a
 * knocked-down one to a count that goes back to watching or on to the count-end wait. The waits
 * then write the kind of end to SettledResult, while running out of time writes it at once. After
 * that the states stand still until ResetBoutOutcomeTask starts the watch again.
 */
#include "match/arena/bout/bout_outcome.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "engine/records/settled_result.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/bout_data.h"
#include "match/arena/bout/knock_down.h"
#include "match/arena/bout/match_clock.h"
#include "match/arena/bout/scene_table.h"
#include "match/cue_service.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/control_record.h"
#include "match/fighter/facade_cues.h"
#include "match/fighter/fighter_data.h"
#include "match/flow_statics.h"
#include "match/steps/in_game_flow_port.h"
#include "match/tasks/task_pdst.h"
#include "render/display_timing.h"

BoutOutcomeTask* BoutOutcomeInstance = nullptr;
int32_t SceneCountdownWord = 0;
float SceneFloat = 0.0f;

namespace {

GameStatics* Statics() { return GetGameStatics(); }

// Turns the count's seconds into frames of the current display rate: at 60 frames a second the
// offset is 30 frames and the period 60. It runs at construction and at each reset, so a rate
// changed in between takes effect at the next reset.
void ComputeFrameConstants(BoutOutcomeTask* t) {
  const float rate = float(gDisplayTiming.frameRate);
  t->countOffsetFrames = TruncateSaturating(rate * bout_data::kCountOffset);
  t->framesPerCount = TruncateSaturating(rate * bout_data::kCountPeriod);
  // A count period of no frames has no count: one frame per count instead.
  if (t->framesPerCount <= 0) t->framesPerCount = 1;
}

void ClearBoutState(BoutOutcomeTask* t) {
  t->count = 0;
  t->state = BoutOutcomeTask::kWatchState;
  t->countedSlot = 0;
  t->frameFlag = 0;
  t->delayCountdown = 0;
  t->cueCountdown = 0;
}

int32_t ActionOf(const Actor* a) { return a->actionId; }

// Condition word 1 at the finishing level, or words 2 and 3 both.
bool FinishingCondition(const Actor* a) {
  return ConditionWord(a, 1) == 3 || (ConditionWord(a, 2) == 3 && ConditionWord(a, 3) == 3);
}
int32_t StateOf(const Actor* a) { return a->actionSubState; }

// Tells whether the fighter is in a situation that holds back the time-up. The third action group
// goes with condition word 2 and the second with word 3, so the numbers do not match up. A fighter
// in the finishing condition counts as held too, which leaves that ending to the watch. The last
// test takes its range of sub-states under any action.
bool InHoldState(const Actor* a) {
  const int32_t id = ActionOf(a);
  const int32_t st = StateOf(a);
  if (kActionGuardGroupFirst.Holds(id) && st == kActionGuardGroupFirst.subState) return true;
  if (ConditionWord(a, 2) == 3 && kActionGuardGroupThird.Holds(id) && st == kActionGuardGroupThird.subState)
    return true;
  if (ConditionWord(a, 3) == 3 && kActionGuardGroupSecond.Holds(id) && st == kActionGuardGroupSecond.subState)
    return true;
  if (FinishingCondition(a)) return true;
  return st >= kActionGuardSubStateFirst && st <= kActionGuardSubStateLast;
}

bool InGuardBlock(const Actor* a) { return IsGuardBlock(ActionOf(a), StateOf(a)); }

// The winner and loser slots, the fighter's result, its counters floats.
void WriteFinish(Actor* a, int32_t slot, uint8_t resultKind) {
  const uint8_t winner = uint8_t(a->opponentSlot & 0xFF);
  SettledResult::SetSlots(winner, uint8_t(slot));
  a->resultByte = resultKind;
  a->resultSlotByte = winner;
  if (a->countersBlock != nullptr) {
    a->countersBlock->ratioNumerator = bout_data::kZero;
    a->countersBlock->ratioDenominator = bout_data::kZero;
  }
}

// The decision's line: who lost, how, in which round, and the winner.
void LogFinish(const Actor* a, int32_t slot, const char* how, const char* outcome) {
  EngineLog().info(LOGLINE_BOUT_FIGHTER({}) "{}" LOGLINE_BOUT_IN_ROUND "{}" LOGLINE_BOUT_WINS_BY({}) "{}",
                   slot, how, CurrentRoundIndex + 1, int32_t(a->opponentSlot & 0xFF), outcome);
}

// Counts this call first, so with stateFrames starting at 0 and a limit of 150 the end is written
// on the 150th call. EarlyFinishFlag cuts the wait short.
void FinishAfter(BoutOutcomeTask* t, int32_t limit, RoundEnd how) {
  const int32_t frames = t->stateFrames + 1;
  t->stateFrames = frames;
  if (frames >= limit || EarlyFinishFlag != 0) SettledResult::SetHow(how);
}

void BoutOutcomeTimers(BoutOutcomeTask* t) {
  t->frameFlag = 0;
  // Stepped down before the delay below can set it, so a new cue length is not shortened in the
  // update that starts it.
  if (t->cueCountdown > 0) --t->cueCountdown;
  if (t->delayCountdown != 0) {
    const int32_t was = t->delayCountdown--;
    // Only the step from 1 to 0 gets here. If the round has no finishing end at that moment, the
    // cue is dropped and not tried again.
    if (was == 1 && IsFinishingEnd(SettledResult::How())) {
      SetGlobalB(1);
      CueCallB(bout_data::kDelayEndCue);
      t->cueCountdown = int32_t(gDisplayTiming.frameRate) * 2;
    }
  }
}

}  // namespace

BoutOutcomeTask::BoutOutcomeTask() : SerialHandler(1), FrameHandler(15, 1), TaskBase(0u) {
  payload = this;
  ClearBoutState(this);
  ComputeFrameConstants(this);
  BoutOutcomeInstance = this;
}

BoutOutcomeTask::~BoutOutcomeTask() {
  // Cleared only when it still points to this task, so deleting an older task does not drop a
  // newer one that has taken its place.
  if (BoutOutcomeInstance == this) BoutOutcomeInstance = nullptr;
}

void BoutOutcomeTask::Run() { BoutOutcomeUpdate(this); }

void BoutOutcomeTask::Visit() { VisitActiveTasks(this); }

BoutOutcomeTask* CreateBoutOutcomeTask() { return NewHeapObject<BoutOutcomeTask>(); }

void ResetBoutOutcomeTask(BoutOutcomeTask* task) {
  ClearBoutState(task);
  ComputeFrameConstants(task);
}

BoutOutcomeTask* DeleteBoutOutcomeTask(BoutOutcomeTask* task, uint32_t flags) {
  return DeleteHeapObject(task, flags);
}

void DestroyBoutOutcomeTask() {
  if (BoutOutcomeInstance != nullptr) DeleteBoutOutcomeTask(BoutOutcomeInstance, 1);
  BoutOutcomeInstance = nullptr;
}

int32_t GetBoutCountValue() { return BoutOutcomeInstance != nullptr ? BoutOutcomeInstance->count : 0; }

void BoutOutcomeUpdate(BoutOutcomeTask* t) {
  if (GameModeWord != bout_data::kBoutMode) return;
  // The count stops at 0, so the float is written once: from 3, the third update writes it.
  if (SceneCountdownWord > 0 && --SceneCountdownWord == 0) SceneFloat = bout_data::kSceneFloatAfterCountdown;
  CheckRoundTimeUp(t);
  BoutOutcomeTimers(t);
  t->Visit();
  // The timers above run even after the round has ended, because the delay cue needs a finishing
  // end to be written already. The states below must not run then, or they could settle the round
  // a second time.
  if (SettledResult::Ended()) return;
  switch (t->state) {
    case BoutOutcomeTask::kWatchState:
      // A fighter left spent goes down first, so the watch counts it.
      for (int32_t slot = 0; slot <= 1; ++slot) KnockDownWhenSpent(GetActorTableEntry(slot));
      WatchFightersForOutcome(t);
      break;
    case BoutOutcomeTask::kEarlyEndState:
      FinishAfterEarlyEnd(t);
      break;
    case BoutOutcomeTask::kCountEndState:
      FinishAfterCount(t);
      break;
    case BoutOutcomeTask::kCountingState:
      RunCount(t);
      break;
    default:
      break;
  }
}

// Does nothing while an end is waiting or written, so a time-up cannot replace a winner already
// recorded. While a fighter is held, the check simply repeats on the next update, and the round
// ends on the first one with nobody held. The answer is 1 whenever the check was made, not only
// when time ran out.
int32_t CheckRoundTimeUp(BoutOutcomeTask* t) {
  if (t->state == BoutOutcomeTask::kEarlyEndState || t->state == BoutOutcomeTask::kCountEndState ||
      SettledResult::Ended())
    return 0;
  if (IsRoundTimeUp() != 0 && NoFighterInHoldState() != 0) {
    const bool final = IsFinalRound() != 0;
    SettledResult::SetHow(final ? RoundEnd::kDecision : RoundEnd::kRoundTimeUp);
    t->count = 0;
    t->previousCount = 0;
    ResetFightersAtRoundEnd();
    if (final) DecideWinnerOnPoints();
    FacadePlayCue(bout_data::kTimeUpCue);
    RoundEndFighterStep();
  }
  return 1;
}

int32_t NoFighterInHoldState() {
  for (int32_t slot = 0; slot <= 1; ++slot) {
    const Actor* a = GetActorTableEntry(slot);
    if (a != nullptr && InHoldState(a)) return 0;
  }
  return 1;
}

void ResetFightersAtRoundEnd() {
  for (int32_t slot = 0; slot <= 1; ++slot) {
    Actor* a = GetActorTableEntry(slot);
    if (a == nullptr) continue;
    a->roundEndWord = 0;
    // The pending request: the fighter's next navigation request takes its
    // round-end action (2081) instead, which the fight step waits for.
    a->controlRecord[kRequestWord] = 1;
  }
}

// Looks at slot 0 first and stops at the first hit, so if both fighters could be finished in one
// update, slot 0 is the loser. Within a slot the finishing condition goes before the tally limit,
// and the tally before a new count. A limit of 0 turns its ending off. Once a count has begun, the
// other fighter is not looked at until the state is back to watching.
void WatchFightersForOutcome(BoutOutcomeTask* t) {
  const uint8_t tallyLimit = Statics()->U8(GameStaticsLayout::kTallyLimit);
  const uint8_t countLimit = Statics()->U8(GameStaticsLayout::kCountLimit);
  for (int32_t slot = 0; slot <= 1; ++slot) {
    Actor* a = GetActorTableEntry(slot);
    if (a == nullptr || a->boutSkipByte != 0) continue;
    if (FinishingCondition(a)) {
      WriteFinish(a, slot, 1);
      LogFinish(a, slot, "cannot go on", "stoppage");
      t->state = BoutOutcomeTask::kEarlyEndState;
      t->stateFrames = 0;
      return;
    }
    if (tallyLimit != 0 && a->tallyWord >= tallyLimit) {
      WriteFinish(a, slot, 2);
      LogFinish(a, slot, "reaches the tally limit", "stoppage");
      t->state = BoutOutcomeTask::kEarlyEndState;
      t->stateFrames = 0;
      return;
    }
    if (countLimit != 0 && IsKnockDownAction(a) != 0 && !InGuardBlock(a)) {
      t->countedSlot = slot;
      t->stateFrames = 0;
      t->state = BoutOutcomeTask::kCountingState;
      return;
    }
  }
}

void FinishAfterEarlyEnd(BoutOutcomeTask* t) {
  const int32_t rate = int32_t(gDisplayTiming.frameRate);
  // Two and a half seconds: at 60 frames a second, 120 + 30 = 150 frames.
  FinishAfter(t, rate * 2 + rate / 2, RoundEnd::kEarlyFinish);
}

void FinishAfterCount(BoutOutcomeTask* t) {
  FinishAfter(t, int32_t(gDisplayTiming.frameRate) * 3, RoundEnd::kCounted);
}

void RunCount(BoutOutcomeTask* t) {
  Actor* a = GetActorTableEntry(t->countedSlot);
  // The count ends without a result when the fighter is gone or no longer in a counted knock-down.
  // The next update watches both slots again.
  if (a == nullptr || IsRepeatOrCountedKnockDown(a) == 0) {
    // A count that showed a number ends with the fighter up.
    if (t->count > 0)
      EngineLog().debug(LOGLINE_BOUT_UP_AT_COUNT({}) "{}{}", t->countedSlot, t->count, ScriptFrameNote());
    InGameFlow().CountClear(t->count);
    t->count = 0;
    t->state = BoutOutcomeTask::kWatchState;
    t->previousCount = 0;
    return;
  }
  t->stateFrames += 1;
  // The offset brings the first number forward. At 60 frames a second it appears at frame 30,
  // since (30 + 30) / 60 = 1, the second at frame 90, and ten would come at frame 570. The period
  // is at least 1, so the division is defined.
  t->count = (t->stateFrames + t->countOffsetFrames) / t->framesPerCount;
  // The number stays the same for a whole period, so this test shows and logs it once rather than
  // on each frame.
  if (t->count != t->previousCount) {
    // Equality is enough because the number rises by at most one per update and cannot jump over
    // the limit. A limit of 0 does not get here, since the watch starts no count then.
    if (t->count == int32_t(Statics()->U8(GameStaticsLayout::kCountLimit))) {
      InGameFlow().CountFinish(t->count);
      WriteFinish(a, t->countedSlot, 1);
      LogFinish(a, t->countedSlot, LOGLINE_BOUT_COUNTED_OUT_WORDS, LOGLINE_BOUT_KNOCK_OUT_WORDS);
      t->state = BoutOutcomeTask::kCountEndState;
      t->stateFrames = 0;
      t->previousCount = t->count;
      return;
    }
    InGameFlow().CountShow(t->count);
    EngineLog().debug(LOGLINE_BOUT_COUNTED({}) "{}{}", t->countedSlot, t->count, ScriptFrameNote());
  }
  t->previousCount = t->count;
}
