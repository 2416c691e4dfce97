/*
 * Copies the actor table and some global words into one frame snapshot, then carries a pass's few
 * changes back to the live actors. Taking the snapshot rebuilds each entry from defaults and fills
 * it from the actor, its tasks and a set of predicates packed into bits. Entry k stands for table
 * slot k, and the copy back relies on that. Write marks and the random draw count say what has to
 * go back, and both are cleared once applied. Lookups go by actor pointer or by slot and return
 * null when there is no match.
 */
#include "match/cmif/cmif_snapshot.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/task_list.h"
#include "engine/game_root.h"
#include "engine/math/matrix.h"
#include "engine/random.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/task_cmif.h"
#include "match/cmif/task_cmwo.h"
#include "match/collision/shape_set.h"
#include "match/condition/task_chp.h"
#include "match/data/packed_record_set.h"
#include "match/data/scene_control.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/task_cata.h"
#include "match/flow_statics.h"
#include "match/motion/shared_frame.h"
#include "match/scene_view_object.h"
#include "match/task_tags.h"
#include "match/tasks/task_ccbo.h"
#include "render/display_timing.h"

CmifFrameSnapshot gCmifSnapshot;

namespace {

uint32_t StaticsHoldWord() {
  GameStatics* statics = GetGameStatics();
  if (statics == nullptr) return 0;
  return statics->U32(GameStaticsLayout::kHoldWord);
}

// CheckActorCcboStateA/B: while the 'CCBO' window is open (its state 1),
// whether its start frame (A) or end frame (B) is reached; else whether
// word A or word B is set.
uint32_t CcboState(Actor* a, uint32_t k) {
  // The fallback is worked out first because a missing task and a task in a state other than 1
  // both answer with it.
  const uint32_t fallback = (GetActorWordA(a) != 0 || GetActorWordB(a) != 0) ? 1u : 0u;
  const TaskCCBO* task = PayloadOf<TaskCCBO>(a->auxTaskList, kTagCCBO);
  if (task == nullptr || task->state != 1) return fallback;
  return (k == 0 ? CcboStartReached(task) : CcboEndReached(task)) != 0 ? 1u : 0u;
}

// Bits are only ever set here, starting from 0, so a predicate that is not asked leaves its bit
// clear.
uint32_t Tests(Actor* a) {
  uint32_t t = 0;
  auto set = [&t](int32_t answer, uint32_t bit) {
    if (answer != 0) t |= bit;
  };
  set(IsActionInRanges(a), kCmifTestInRanges);
  set(IsActionId27xx(a), kCmifTestLastAttackBlock);
  set(IsActionId(a, kActionRepeat), kCmifTestRepeat);
  set(IsActionId(a, kActionRepeatSecond), kCmifTestRepeatSecond);
  set(IsActionInRange(a, kActionTurnFirst, kActionTurnCountedLast), kCmifTestTurn);
  set(IsActionInRange(a, kActionRecoveryHoldFirst, kActionRecoveryHoldLast), kCmifTestRecoveryHold);
  set(IsActionInRange(a, kActionIdleFirst, kActionIdleLast), kCmifTestIdle);
  // The odd kinds map to neighbouring bits: kind 15 gives (15 - 11) / 2 = 2, which is bit 7 + 2 =
  // 9.
  for (const int32_t kind : {11, 13, 15, 17}) set(HasLinkedKind(a, uint8_t(kind)), CmifLinkedKindTest(kind));
  for (const int32_t guardState : {0, 1, 2, 3})
    set(IsComboOrListedMoveWithState(a, guardState), CmifGuardStateTest(guardState));
  // The packed record set is searched only for an action of this block whose second word is 0;
  // otherwise both record bits stay 0. Kind 20 lands on bit 15 and kind 22 on bit 16.
  if (IsActionId27xx(a) != 0 && a->actionSubState == 0) {
    const uint32_t id = uint32_t(a->actionId.load());
    for (const uint32_t kind : {20u, 22u})
      set(TestPackedRecord(CurrentPackedRecordSet(), id, kind, 0), CmifPackedRecordTest(int32_t(kind)));
  }
  set(int32_t(CcboState(a, 0)), kCmifTestCcboA);
  set(int32_t(CcboState(a, 1)), kCmifTestCcboB);
  return t;
}

void TakeChp(CmifActorSnapshot* s, Actor* a) {
  const auto* chp = static_cast<const TaskCHP*>(a->taskLinks[kTaskLinkCHP]);
  // Without the task the fields keep the defaults given by the caller, so readers need the
  // presence word to tell a missing task from real zeros.
  if (chp == nullptr) return;
  s->hasChp = 1;
  s->chpExhausted = chp->exhausted;
  s->chpCode = chp->lastHitPart;
  s->chpThreshold = ChpThreshold(chp);
  for (int32_t i = 0; i < kCmifChpParts; ++i) s->partGrades[i] = ChpPartGrade(chp, i);
  s->totalCurrent = chp->totalCurrent;
  s->totalMaximum = chp->totalMaximum;
  s->totalCeiling = chp->totalCeiling;
  s->gauge = chp->gauge;
  s->gaugeMax = chp->gaugeMax;
  s->chpStatusClass = ClassifyStatusRatio(chp, chp->totalCurrent / chp->totalMaximum);
}

// One sphere list of the 'CATA' task (its attack or its hurt shape set):
// each element's centre and radius, at most the snapshot's room; none for a
// missing set.
uint32_t TakeSpheres(const ShapeSet* set, CmifSphere* out) {
  // The count is tested while still signed: cast to unsigned first, -1 would become a huge number
  // and be capped to a full list instead of an empty one.
  if (set == nullptr || set->elements == nullptr || set->elementCount <= 0) return 0;
  const uint32_t count = std::min<uint32_t>(uint32_t(set->elementCount), kCmifSnapshotSphereCount);
  for (uint32_t i = 0; i < count; ++i) {
    out[i].centre = set->elements[i].centre;
    out[i].radius = set->elements[i].size;
  }
  return count;
}

// The actor's 'CATA' task: its first sphere list (the attack shapes, the
// probes) and its second (the hurt shapes, the targets).
void TakeCata(CmifActorSnapshot* s, Actor* a) {
  const TaskCATA* cata = GetTaskCATA(&a->taskRoot);
  if (cata == nullptr) return;
  // The task counts as present even when both of its shape sets are missing; the sphere counts are
  // then 0.
  s->hasCata = 1;
  s->probeCount = TakeSpheres(cata->attackShapes, s->probes);
  s->targetCount = TakeSpheres(cata->hurtShapes, s->targets);
}

void TakeActor(CmifActorSnapshot* s, Actor* a) {
  *s = CmifActorSnapshot{};
  // The entry has just been put back to its defaults, which drops last frame's values and write
  // marks. An empty slot stops after this store and keeps a null actor, which the lookups take as
  // absent.
  s->actor = a;
  if (a == nullptr) return;
  s->cmifTask = FindActorCmifTask(a);
  s->taskDecisionEnabled = s->cmifTask != nullptr ? s->cmifTask->decisionEnabled : 0;
  s->cmifControl = a->active().load();
  s->controlLock = a->controlLock;
  s->matchHold = a->recordR1Word;
  s->cmifSide = a->cmifSide;
  s->recordPresent = a->statusRecord.recordPresent;
  s->bodyPresent = a->statusRecord.bodyPresent;
  s->evaluationEnable = a->evaluationEnable;
  s->opponent = a->opponent;
  s->opponentIndex = a->opponentSlot;
  s->assignedIndex = a->assignedIndex;
  s->retargetLock = a->retargetLock;
  s->side = a->side;
  s->roleCode = a->roleCode;
  s->actionId = a->actionId;
  s->actionSubState = a->actionSubState;
  s->actionParam = a->actionParam;
  s->actionFrame = a->actionFrame;
  s->yaw = a->orientation.y;
  s->facingAngle = a->facingAngle;
  s->position = a->position;
  // The point is copied by value, so it stays fixed for the pass even if its source moves. Without
  // a source it equals the actor's own position.
  s->positionRef = a->positionSource != nullptr ? *a->positionSource : a->position;
  if (a->bodyTransform != nullptr) {
    s->bodyTransform = *a->bodyTransform;
  } else {
    MatrixIdentity(&s->bodyTransform);
  }
  for (int32_t k = 0; k < 4; ++k) s->stateBytes[k] = a->stateBytes[k];
  s->busyWord = a->busyWord;
  s->busyByteA = a->busyByteA;
  s->busyByteB = a->busyByteB;
  // The event must be copied before the block below, which may clear it on the live actor; the
  // snapshot still shows it for this pass.
  s->eventSource = a->eventSource;
  s->eventFlag = a->eventFlag;
  // A fighter without a computer control has no latch of its own to spend
  // its event: the pass that takes it in is the one that sees it.
  if (s->cmifTask == nullptr) {
    a->eventSource = -1;
    a->eventFlag = 0;
  }
  s->counterWord = a->counterWord;
  s->statusCountA = a->statusCountA;
  s->statusCountB = a->statusCountB;
  s->wordA = GetActorWordA(a);
  s->wordB = GetActorWordB(a);
  s->testWordA = TestActorWordA(a);
  s->testWordB = TestActorWordB(a);
  for (int i = 0; i < 4; ++i) s->slotStates[i] = a->slotStates[i];
  s->tests = Tests(a);
  TakeChp(s, a);
  TakeCata(s, a);
}

}  // namespace

void CmifTakeSnapshot() {
  CmifFrameSnapshot& f = gCmifSnapshot;
  f.gameMode = GameModeWord;
  f.interruptCode = StaticsHoldWord();
  f.matchFrame = GetSharedFrameCount();
  f.referenceAngle = GetSceneViewYaw();
  // Before the display timing is set its factor reads 0: one frame a frame.
  f.frameStep = gDisplayTiming.frameStep > 0.0f ? gDisplayTiming.frameStep : 1.0f;
  f.matchControlCount = GetSceneControlCount();
  f.cmwo = GetCmwoPayload();
  f.service = GetCmifService();
  // Draws start at the current shared index and are counted from 0. The shared index itself does
  // not move until the writes are applied.
  f.randomNext = RandomByteIndex.load(std::memory_order_relaxed);
  f.randomDrawn = 0;
  // Slots are copied by index, empty ones included, so no entry is left over from an actor that
  // has gone.
  for (int32_t k = 0; k < kActorTableSize; ++k) TakeActor(&f.actors[k], GetActorTableEntry(k));
}

void CmifApplyActorWrites(CmifActorSnapshot* snap) {
  if (snap->wroteOpponent == 0 && snap->wroteEvent == 0) return;
  // The slot number comes from the entry's place in the array: a pointer to the fourth entry gives
  // 3. The argument must therefore point into the global snapshot, not at a copy.
  const auto k = int32_t(snap - gCmifSnapshot.actors);
  Actor* live = GetActorTableEntry(k);
  // An actor that left its slot during the pass takes nothing.
  if (live != nullptr && live == snap->actor) {
    if (snap->wroteOpponent != 0) {
      live->opponentSlot = snap->opponentIndex;
      // The opponent is looked up again in the live table rather than taken from the snapshot, so
      // the pointer matches what that slot holds now, which may be nothing.
      live->opponent = GetActorTableEntry(snap->opponentIndex);
    }
    if (snap->wroteEvent != 0) {
      live->eventSource = snap->eventSource;
      live->eventFlag = snap->eventFlag;
    }
  }
  // The marks are cleared even when the actor has left and the values were dropped. Otherwise a
  // second apply could repeat the writes over newer live values.
  snap->wroteOpponent = 0;
  snap->wroteEvent = 0;
}

void CmifApplySnapshotWrites() {
  for (CmifActorSnapshot& s : gCmifSnapshot.actors) CmifApplyActorWrites(&s);
  if (gCmifSnapshot.randomDrawn != 0) {
    // The count is added instead of storing an end index, so draws made elsewhere during the pass
    // are not undone. The cast keeps the low 8 bits: 300 draws move the index by 44.
    RandomByteIndex.fetch_add(uint8_t(gCmifSnapshot.randomDrawn), std::memory_order_relaxed);
    gCmifSnapshot.randomDrawn = 0;
  }
}

CmifActorSnapshot* CmifSnapshotOf(const Actor* actor) {
  // Empty entries hold a null actor, so without this test a null argument would match the first
  // empty slot.
  if (actor == nullptr) return nullptr;
  for (CmifActorSnapshot& s : gCmifSnapshot.actors) {
    if (s.actor == actor) return &s;
  }
  return nullptr;
}

CmifActorSnapshot* CmifSnapshotAt(int32_t k) {
  if (k < 0 || k >= kActorTableSize) return nullptr;
  CmifActorSnapshot* s = &gCmifSnapshot.actors[k];
  // An empty slot still has an entry full of defaults; the null actor is what tells it apart.
  return s->actor != nullptr ? s : nullptr;
}
