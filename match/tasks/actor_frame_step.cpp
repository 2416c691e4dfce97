/*
 * Carries out the visits of four tasks that act on one actor. One runs the frame step, from the
 * limb solver and held values to the judge, opponent and ring reports; one loads the current
 * action's record and one refreshes the status bits. The last picks a reaction variant when the
 * action key changes or ArmActorReaction asks for it: candidate codes are tested against the
 * packed record tables, filtered for guard blocks, and one is run at random.
 */
#include "match/tasks/actor_frame_step.h"

#include <cstring>

#include "engine/foundation/table_a.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/random.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/fight_events.h"
#include "match/arena/bout/match_clock.h"
#include "match/camera/match_camera.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_facade.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/fighter_data.h"
#include "match/flow_statics.h"
#include "match/ik/task_ikte.h"
#include "match/motion/actor_status.h"
#include "match/motion/float_kernels.h"
#include "match/motion/task_lmog.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/task_chpa.h"
#include "match/tasks/task_esub.h"
#include "match/tasks/task_exac.h"
#include "match/tasks/task_kidb.h"
#include "match/tasks/task_satk.h"

namespace {

using namespace task_data;

constexpr int32_t kIkLimbs = 5;

// The array must have room: both callers pass ten slots and gather at most seven codes.
void AppendCode(int32_t* codes, int32_t* count, int32_t code) { codes[(*count)++] = code; }

// Callers tell a result of 1 from other non-zero results, so it must not be reduced to a bool.
int32_t TestKey(const Actor* a, int32_t third) {
  return TestPackedRecord(gPackedRecordTables, uint32_t(int32_t(a->actionId)),
                          uint32_t(int32_t(a->actionSubState)), uint32_t(third));
}

void RunVariant(const Actor* a, int32_t chosen) {
  RunObjectScript(a->actionId, a->actionSubState, chosen, gPackedRecordTables, a->tableIndex, 1, 1, 0, 0);
}

bool WatchedActionMatches(const Actor* a) {
  return WatchedActionObject != nullptr && WatchedActionObject->watchedActionId == int32_t(a->actionId);
}

}  // namespace

void TaskExAC::Visit() { ActorFrameStep(actor); }
void TaskKidB::Visit() {
  if (actor == nullptr) return;
  const int32_t key[3] = {actor->actionId, actor->actionSubState, actor->actionParam};
  if (reactionPending == 0 && key[0] == reactedKey[0] && key[1] == reactedKey[1] && key[2] == reactedKey[2])
    return;
  // Flag and key are settled before the step runs, so a request or an action change made during
  // the step is still seen at the next visit.
  reactionPending = 0;
  for (int32_t i = 0; i < 3; ++i) reactedKey[i] = key[i];
  ActorTaskReactionStep(actor);
}

void ArmActorReaction(Actor* actor) {
  if (actor == nullptr) return;
  if (auto* kidb = PayloadOf<TaskKidB>(actor->taskListC, kTagKidB)) kidb->reactionPending = 1;
}
void TaskSATK::Visit() { LoadActorActionRecord(actor); }
void TaskESub::Visit() { ActorTaskFlagsStep(actor); }

void ActorFrameStep(Actor* actor) {
  if (actor == nullptr) return;
  if (auto* solver = PayloadOf<TaskIKTE>(&actor->taskRoot, kTagIKTE)) {
    FloatKernelH(solver, 0, 0);
    for (int32_t limb = 0; limb < kIkLimbs; ++limb) {
      FloatKernelC(solver, 0, uint32_t(limb), 1);
      if (IsActionIdValueInRange(actor->actionId, kActionNavMotionFirst, kActionNavMotionLast) == 0)
        BlendChainTarget(solver, limb);
    }
  }
  if (TasklMoG* motion = LinkedRecord(actor)) FloatKernelG(motion);
  if (GetActorWordB(actor) != 0) {
    actor->settingsRecord.settingA = 1;
    actor->settingsRecord.wordA = 1;
    McTlRequest(actor, actor->actionSubState, 0);
  }
  const int16_t id16 = int16_t(int32_t(actor->actionId));
  // Ids 20500 to 21499 leave heldWord as it was before the action entered that band; any other id
  // refreshes it.
  if (id16 < 20500 || id16 >= 21500) actor->heldWord = actor->liveWord;
  if (IsActionId(actor, kActionRepeat) != 0) actor->repeatCounters[0] = actor->repeatCounters[1] = 0;
  if (IsActionInRange(actor, kActionHitReactionFirst, kActionReactionsLast) != 0 ||
      IsActionId(actor, kActionHitFromBehind) != 0)
    actor->hitWord = 0;
  if (IsHitReactionOfClass(actor, 4) != 0) {
    ++actor->topHitClassCounts[0];
    ++actor->topHitClassCounts[1];
  }
  AwardJudgePoints(actor, actor->opponent);
  ArmActorCHPA(actor);
  ReportHitReaction(actor);
  ClassifyFightEvents(actor);
  ForwardActorToRingEntry(actor);
}

// Classes 1 to 4 report 0, 10, 20 and 30; a hit from behind counts as class 2 and a throw reports
// 0 like class 1. The first match wins, and -1 means no report.
void ReportHitReaction(Actor* actor) {
  int32_t reaction = -1;
  if (IsHitReactionOfClass(actor, 1) != 0)
    reaction = 0;
  else if (IsHitReactionOfClass(actor, 2) != 0 || IsActionId(actor, kActionHitFromBehind) != 0)
    reaction = 10;
  else if (IsHitReactionOfClass(actor, 3) != 0)
    reaction = 20;
  else if (IsHitReactionOfClass(actor, 4) != 0)
    reaction = 30;
  else if (IsThrowAction(actor, ThrowSide::kFirst) != 0 || IsThrowAction(actor, ThrowSide::kSecond) != 0)
    reaction = 0;
  if (reaction >= 0) FacadeActionBuild(actor->opponent, actor, reaction);
}

void ActorTaskFlagsStep(Actor* actor) {
  if (actor != nullptr) RefreshActorStatusBitsFull(actor);
}

void ActorTaskReactionStep(Actor* actor) {
  if (actor == nullptr) return;
  if (actor->actionParam == 0 || actor->actionParam == 10) PickReactionVariant(actor);
}

void LoadActorActionRecord(Actor* actor) {
  if (actor == nullptr) return;
  TableAEntry* record = &actor->actionRecord;
  if (CopyTableAEntryIdAB(uint16_t(int32_t(actor->actionId)), uint8_t(int32_t(actor->actionSubState)),
                          uint8_t(int32_t(actor->actionParam)), record) != 0)
    return;
  // With no table entry the record still names its action: the id goes in high byte first, so 2051
  // gives 8 and 3, followed by the sub-state.
  std::memset(record->bytes, 0, sizeof record->bytes);
  const uint16_t id = uint16_t(int32_t(actor->actionId));
  record->bytes[0] = uint8_t(id >> 8);
  record->bytes[1] = uint8_t(id);
  record->bytes[2] = uint8_t(int32_t(actor->actionSubState));
}

// Script variants come first and can end the pick. Code 60 then gates the whole family 60 to 66:
// without it none of the others is tried.
void PickReactionVariant(Actor* actor) {
  if (gPackedRecordTables == nullptr) return;
  if (TestKey(actor, 1) == 1 && PickScriptVariant(actor, 0) != 0) return;
  if (WatchedActionMatches(actor) && actor->actionSubState != 50) return;
  if (TestKey(actor, 60) == 0) return;
  int32_t codes[10] = {};
  int32_t count = 0;
  for (int32_t code = 60; code <= 66; ++code)
    if (TestKey(actor, code) != 0) AppendCode(codes, &count, code);
  FilterGuardVariants(actor, codes, &count);
  // The guard filter can empty the list, and the modulo below needs a count above zero.
  if (count == 0) return;
  const int32_t chosen = codes[NextRandomByte() % uint32_t(count)];
  RunVariant(actor, chosen);
  actor->settingsRecord.settingB = 0;
}

// Returns 1 when the caller should stop: a variant was run, or the action is the watched one and
// key 60 does not test as 1. A non-zero noRun runs nothing and gives only that second answer.
int32_t PickScriptVariant(Actor* actor, int32_t noRun) {
  int32_t codes[10] = {};
  int32_t count = 0;
  if (TestKey(actor, 50) != 0 || TestKey(actor, 57) != 0)
    for (int32_t code = 50; code <= 56; ++code)
      if (TestKey(actor, code) != 0) AppendCode(codes, &count, code);
  if (noRun == 0 && count >= 1 && count <= 9) {
    RunVariant(actor, codes[NextRandomByte() % uint32_t(count)]);
    return 1;
  }
  if (TestKey(actor, 60) == 1) return 0;
  return WatchedActionMatches(actor) ? 1 : 0;
}

// Keeps just the two guard variants that fit the actor's side and facing quarter. With side 0 and
// quarter 1, directions 2 and 3 become 1 and 2, which keeps variants 63 and 62.
void FilterGuardVariants(const Actor* actor, int32_t* codes, int32_t* count) {
  if (!IsGuardBlock(actor->actionId, actor->actionSubState)) return;
  Matrix4 r;
  MatrixRotationY(&r, actor->facingAngle);
  Vector4 v;
  TransformVectorByTransposeInto(&v, r, {0.0f, 0.0f, kGuardVectorLength, 1.0f});
  const int32_t q = int32_t(FloatKernelF(v));
  int32_t d[8];
  for (int k = 0; k < 8; ++k) {
    d[k] = kGuardDirections[k] - q;
    // One added turn of four is enough only while the quarter is 0 to 3; side 3 with quarter 2
    // gives -1, which becomes 3.
    if (d[k] < 0) d[k] += 4;
  }
  const int32_t s = actor->sideByte > 3 ? 3 : actor->sideByte;
  const int32_t keepA = kGuardVariants[d[2 * s]];
  const int32_t keepB = kGuardVariants[d[2 * s + 1]];
  for (int32_t i = 0; i < *count;) {
    if (codes[i] == keepA || codes[i] == keepB) {
      ++i;
      continue;
    }
    // Closing the gap puts the next code at i, so i stays put; 60, 62, 63 with 63 and 62 kept
    // becomes 62, 63.
    for (int32_t k = i; k + 1 < *count; ++k) codes[k] = codes[k + 1];
    codes[*count - 1] = 0;
    --*count;
  }
}
