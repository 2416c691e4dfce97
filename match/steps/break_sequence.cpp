/*
 * Plays the interlude in which two fighters are posed, camera scripts run behind a flow screen,
 * and play is then handed back for a round. InitBreakSequence clears the record,
 * StartBreakSequence saves and changes the sound levels and pauses tasks, and repeated
 * StepBreakSequence calls move `stage` from scripts to common motion, reactions, screen-out and
 * done. What the start changes is undone in two places: levels and rate when the common motion
 * ends, tasks and fighter words once both reactions have ended. The record carries the saved
 * values between those calls, so the same one must be passed throughout.
 */
#include "match/steps/break_sequence.h"

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/actors/display_record.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/motion_decision.h"
#include "match/camera/match_camera.h"
#include "match/condition/task_chp.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_request.h"
#include "match/fighter/action_variants.h"
#include "match/flow_statics.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/task_lmog.h"
#include "match/sound/record_host.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"
#include "match/tasks/task_glms.h"
#include "render/display_timing.h"

// 1 from InitBreakSequence until ClearBreakActiveWord; reaching the done stage does not clear it.
uint32_t BreakActiveWord = 0;
// 0 from the start of a break until the reactions begin. It begins as 1, so before a first break
// nothing counts as waiting to be restored.
uint32_t BreakRestoredWord = 1;
// Forced to 1 while a break runs, then set back from FightRateFactor, which this code reads but
// does not write.
float SceneRateFactor = 1.0f;
float FightRateFactor = 1.0f;
float OpeningParamFloat = kStandingHeight;

bool MotionEndReachedWithLead(const Actor* fighter, float lead) {
  // Waits on a missing fighter or motion task would never end.
  if (fighter == nullptr) return true;
  const auto* lmog = static_cast<const TasklMoG*>(fighter->taskLinks[kTaskLinklMoG]);
  if (lmog == nullptr) return true;
  const ChannelBlock& first = lmog->channels[0];
  const PackedRecordView& record = first.motionRef;
  float frames = 0.0f;
  if (record.entriesEnd != nullptr && record.entry != nullptr) frames = float(LoadBE16(record.entry + 8));
  // Without a usable record `frames` stays 0 and the end is `-lead`, so a motion at position 0
  // with a lead of zero or more counts as ended. The negated test below also answers true for a
  // NaN position, which keeps a wait from hanging.
  const float end = frames * kMotionEndFrameStep - lead;
  return !(first.position < end);
}

// A lead of one step makes the last frame count as the end: a record of 30 frames is over at 29
// steps.
bool MotionEndReached(const Actor* fighter) { return MotionEndReachedWithLead(fighter, kMotionEndFrameStep); }

namespace {

// The words of the current rule entry's break rule record; null without a
// rule set, an entry or a record of the size the words need.
const uint8_t* CurrentBreakRule() {
  const SlotDataTables* rules = gSlotDataTables;
  if (rules == nullptr || rules->currentRuleEntry == nullptr) return nullptr;
  const RuleSetEntry* entry = rules->currentRuleEntry;
  // A record shorter than its last word is not read.
  if (entry->breakRuleRecord == nullptr || entry->breakRuleBytes < kBreakRuleRecordBytes) return nullptr;
  return entry->breakRuleRecord;
}
// The words are big-endian and signed, so bytes FF FF FF FF read as -1. Nothing is checked here;
// `rule` must come from CurrentBreakRule, which has tested the record's size.
int32_t BreakRuleWord(const uint8_t* rule, size_t offset) { return int32_t(LoadBE32(rule + offset)); }

// Does nothing for a fighter without the task or its payload. The break uses state 2 at its start
// and state 3 once both fighters have settled.
void SetFighterGlms(Actor* fighter, int32_t state) {
  TaskBase* member = FindTaskByTag(&fighter->taskRoot, kTagGLMS);
  if (member != nullptr && member->payload != nullptr)
    SetGLMSState(static_cast<TaskGLMS*>(member->payload), state);
}

void ResetScriptPlayerIfAny() {
  if (MatchCameraInstance != nullptr) StopMatchCamera(MatchCameraInstance);
}

float ConditionRatio(const Actor* fighter) {
  const auto* chp = static_cast<const TaskCHP*>(fighter->taskLinks[kTaskLinkCHP]);
  // `gaugeValue` / `gaugeFull`; a fighter without a 'CHP ' task is in full
  // condition.
  if (chp == nullptr) return 1.0f;
  return chp->totalCurrent / chp->totalMaximum;
}

}  // namespace

void InitBreakSequence(BreakSequence* record) {
  *record = BreakSequence{};
  // The rate is cut to a whole number before the multiplication, so the span is an exact multiple
  // of whole frames per second.
  record->spanFrames = int32_t(gDisplayTiming.frameRate) * kBreakSpanSeconds;
  BreakActiveWord = 1;
}

void PlaceFightersForBreak(BreakSequence* /*record*/) {
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    // Fighter 0 takes the placement action itself and fighter 1 the one numbered just after it.
    const int32_t action = int32_t(kBreakPlacementAction) + i;
    const int32_t v = ActorRecordLoop(action);
    const int32_t second = ActorPackedRecordCheck(fighter, action, v, 0);
    RequestLMoGMotion(fighter, uint32_t(action), v, second, ActionNotify::kNotify, 0.0f);
    fighter->facingAngle = 0.0f;
    fighter->position.x = 0.0f;
    fighter->position.y = OpeningParamFloat;
    fighter->position.z = 0.0f;
  }
}

void NextBreakScript(BreakSequence* record) {
  RunObjectScript(kBreakScriptBase + record->scriptIndex, 0, 50, gPackedRecordTables, 0, 1, 1, 0, 1);
  // The index names the next script, not the running one, and wraps: with three scripts it would
  // go 0, 1, 2, 0. `scriptCount` keeps counting without wrapping.
  if (++record->scriptIndex > kBreakScriptCount - 1) record->scriptIndex = 0;
  ++record->scriptCount;
}

int32_t StartBreakSequence(BreakSequence* record) {
  SceneRateFactor = 1.0f;
  BreakRestoredWord = 0;
  // Arms the ring cue. Whichever of PlayConditionReactions and HandBackFighters comes first fires
  // it and clears the flag, so it sounds once per break.
  record->ringCallPending = 1;
  PlaceFightersForBreak(record);
  SetTaskMemberActive(SceneRctlTask(), 0);
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    fighter->recordR1Word = 1;  // StoreWordAt80 (`embeddedHoldWord`)
    fighter->unscaledStep = 1;
    SetTaskMemberActive(ActorReflTask(fighter), 0);
    SetFighterGlms(fighter, 2);
  }
  NextBreakScript(record);
  if (InGameFlowTask* flow = InGameFlow().Current()) {
    InGameFlow().ResetFlowTimers(flow, 1);
    InGameFlow().OpenBreakScreen(flow);
  }
  if (SoundSystem* host = GetRecordHost()) {
    gRecordHostState.hostRunning = 0;
    // Saved before the rule's level overwrites it, and saved even without a rule, because
    // RestoreHostLevels writes `savedLevel` back in either case.
    record->savedLevel = gRecordHostState.hostLevel;
    if (const uint8_t* rule = CurrentBreakRule()) {
      gRecordHostState.hostLevel = BreakRuleWord(rule, kBreakLevelOffset);
      record->savedPercent = int32_t(GetPercentSlot(host, kBreakPercentSlot));
      record->percentSaved = 1;
      SetPercentSlotB(host, kBreakPercentSlot, uint32_t(BreakRuleWord(rule, kBreakPercentOffset)));
    }
  }
  return 1;
}

// Takes the penalty off but does not go below the floor: 100 less 10 with floor 80 gives 90, less
// 30 gives 80. A level already under the floor is raised to it.
int32_t LoweredHostLevel(int32_t level, int32_t penalty, int32_t floor) {
  const int32_t lowered = level - penalty;
  return lowered < floor ? floor : lowered;
}

// Poor condition overrides the fighter's own entry. The tests are strict, so a ratio equal to
// kBreakLowCondition is not low and goes on to the middle test. An entry of 0 means none: fighter
// 1 in good condition then gets kBreakRestAction + 1.
uint32_t BreakReactionAction(int32_t fighter, float ratio, uint32_t entry) {
  uint32_t action = entry;
  if (ratio < kBreakLowCondition) {
    action = kBreakLowAction + uint32_t(fighter);
  } else if (ratio < kBreakMiddleCondition) {
    action = kBreakMiddleAction + uint32_t(fighter);
  }
  return action != 0 ? action : kBreakRestAction + uint32_t(fighter);
}

void PlayConditionReactions(BreakSequence* record) {
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    // Keeps the low 16 bits, so a halfword of -1 becomes 65535 instead of a huge action number.
    const uint32_t entry = uint32_t(GetCproHalfword(fighter, kIntroPairEntry)) & 0xFFFF;
    const uint32_t action = BreakReactionAction(i, ConditionRatio(fighter), entry);
    RequestLMoGMotion(fighter, action, 0, 0, ActionNotify::kNotify, 0.0f);
    VisitActorTasks(fighter);
    fighter->breakFactor = 1.0f;
  }
  ResetScriptPlayerIfAny();
  if (record->ringCallPending != 0) {
    FireRingListCue();
    record->ringCallPending = 0;
  }
  RunViewDirectorOnce();
  BreakRestoredWord = 1;
}

void RestoreHostLevels(BreakSequence* record) {
  SceneRateFactor = FightRateFactor;
  if (SoundSystem* host = GetRecordHost()) {
    gRecordHostState.hostRunning = 1;
    int32_t total = gRecordHostState.hostLevelTotal;
    if (const uint8_t* rule = CurrentBreakRule()) {
      const int32_t penalty = BreakRuleWord(rule, kLevelPenaltyOffset);
      const int32_t floor = BreakRuleWord(rule, kLevelFloorOffset);
      // The saved level and the running total lose the same penalty separately. With penalty 20
      // and floor 90, a saved 100 becomes 90 and a total of 300 becomes 280. The result replaces
      // `savedLevel`, so a second call in the same break would take the penalty again.
      record->savedLevel = LoweredHostLevel(record->savedLevel, penalty, floor);
      total = LoweredHostLevel(total, penalty, floor);
    }
    gRecordHostState.hostLevelTotal = total;
    gRecordHostState.hostLevel = record->savedLevel;
    // The percent slot is restored only when the start saved it.
    if (record->percentSaved != 0) SetPercentSlotB(host, kBreakPercentSlot, uint32_t(record->savedPercent));
  }
  BreakRestoredWord = 1;
}

int32_t HandBackFighters(BreakSequence* record) {
  ApplyDefaultPlacement();
  ResetScriptPlayerIfAny();
  RunViewDirectorOnce();
  GlobalD = 0;
  SceneRateFactor = FightRateFactor;
  for (int32_t i = 0; i < 2; ++i) {
    if (Actor* fighter = ActorAt(i)) RestorePinnedNodes(fighter);
  }
  // Already cleared when PlayConditionReactions has run, as it has on the way through
  // StepBreakSequence.
  if (record->ringCallPending != 0) {
    FireRingListCue();
    record->ringCallPending = 0;
  }
  RunViewDirectorOnce();
  return 1;
}

// Answers 0 until both reactions have ended, then hands the fighters back and answers 1. The flags
// latch, so the fighters may end in different frames: if one ends at frame 40 and the other at 55,
// the break settles at 55. A missing fighter counts as ended.
int32_t CheckBreakSettled(BreakSequence* record) {
  for (int32_t i = 0; i < 2; ++i) {
    if (!MotionEndReached(ActorAt(i))) continue;
    if (i == 0) {
      record->settledA = 1;
    } else {
      record->settledB = 1;
    }
  }
  if (record->settledA == 0 || record->settledB == 0) return 0;
  record->outcome = kBreakSettledOutcome;
  HandBackFighters(record);
  // Wakes the tasks StartBreakSequence had paused, after the fighters have been handed back.
  SetTaskMemberActive(SceneRctlTask(), 1);
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    SetTaskMemberActive(ActorReflTask(fighter), 1);
    SetFighterGlms(fighter, 3);
  }
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().CloseFlowScreen(flow);
  InGameFlow().ShowRoundCaption(CurrentRoundIndex, 0);
  return 1;
}

void RestoreFighterControl(BreakSequence* /*record*/) {
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    fighter->countWordA = 0;
    fighter->countWordB = 0;
    fighter->countWordC = 0;
    fighter->repeatCount = 0;
    fighter->breakEndedWord = 1;
    // `StoreWordAt8`: the spare record's word at byte 8.
    StoreWordAtF(&fighter->savedStatusRecord, 0);
    // The word at byte 8 is cleared before this copy so that the live status record receives the
    // zero too.
    fighter->statusRecord = fighter->savedStatusRecord;
    // The embedded record's copy also undoes the break's hold word.
    fighter->recordR1Word = 0;
    // The break's start ran the fighters at the plain frame step; handed
    // back to the fight they scale their steps again, or their navigation
    // keeps its layers marked, finds no walk motion and they never walk.
    fighter->unscaledStep = 0;
    if (auto* chp = static_cast<TaskCHP*>(fighter->taskLinks[kTaskLinkCHP])) {
      // Called before the log line, which therefore shows the totals as this call leaves them.
      FloatKernelN(chp);
      EngineLog().debug(LOGLINE_BREAK_CEILING({}) "{:.1f} of {:.1f}{}", i, chp->totalCurrent,
                        chp->totalMaximum, ScriptFrameNote());
    }
  }
}

// Follows RestoreFighterControl in the same step, so the round reset starts from the restored
// status record and cleared counters.
void ResetFightersForRound(BreakSequence* /*record*/) {
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    ResetActorForRound(fighter);
    RefreshActorLights(fighter);
    UpdateOpponentHeading(fighter);
  }
}

// Called repeatedly; a call moves on by at most one stage.
void StepBreakSequence(BreakSequence* record) {
  InGameFlowTask* flow = InGameFlow().Current();
  // Without a flow task the screen counts as not done, so the scripts stage goes on.
  const uint32_t ready = flow != nullptr ? InGameFlow().IsFlowScreenDone(flow) : 0;
  switch (record->stage) {
    case BreakSequence::kBreakScripts:
      if (ready != 0) {
        for (int32_t i = 0; i < 2; ++i) {
          if (Actor* fighter = ActorAt(i))
            RequestLMoGMotion(fighter, kBreakCommonAction, 0, i, ActionNotify::kNotify, 0.0f);
        }
        record->stage = BreakSequence::kBreakCommonMotion;
      } else if (MatchCameraInstance != nullptr && MatchCameraInstance->holdTrack != 0) {
        // Starts the next script when the camera reports a hold, so scripts follow one another
        // until the screen is done. Without a camera nothing new is started.
        NextBreakScript(record);
      }
      return;
    case BreakSequence::kBreakCommonMotion:
      for (int32_t i = 0; i < 2; ++i) {
        // The first fighter to finish ends the stage for both. The return inside the loop matters:
        // if both ended in the same frame, a second pass would replay the reactions and subtract
        // the level penalty twice.
        if (!MotionEndReached(ActorAt(i))) continue;
        ResetScriptPlayerIfAny();
        ApplyDefaultPlacement();
        PlayConditionReactions(record);
        RestoreHostLevels(record);
        record->stage = BreakSequence::kBreakReactions;
        return;
      }
      return;
    case BreakSequence::kBreakReactions:
      if (CheckBreakSettled(record) != 0) {
        // Control is restored before the round reset, and the stage changes at once because
        // CheckBreakSettled would hand the fighters back again on another call.
        RestoreFighterControl(record);
        ResetFightersForRound(record);
        record->stage = BreakSequence::kBreakScreenOut;
      }
      return;
    case BreakSequence::kBreakScreenOut:
      if (InGameFlow().IsFlowScreenAnimDone() != 0) record->stage = kBreakDoneStage;
      return;
    default:
      return;
  }
}

int32_t IsBreakSequenceDone(const BreakSequence* record) { return record->stage == kBreakDoneStage ? 1 : 0; }

void ClearBreakActiveWord(BreakSequence* /*record*/) { BreakActiveWord = 0; }
