/*
 * Translates the fighters' current actions into event codes, which RecordActorEvent counts and
 * scores. ClassifyFightEvents judges the present state of a pair in one pass, while a TaskMspt
 * follows the opponent over many frames: it waits for a listed action, holds its id, and raises 22
 * or 23 once that action ends. The watcher lives in its actor's auxTaskList, and CreateTaskMspt
 * deletes the old one before adding the new.
 */
#include "match/arena/bout/fight_events.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/angles.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/event_statistics.h"
#include "match/fighter/action_predicates.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

namespace {

bool IsHitReaction(const Actor* actor) { return IsHitReactionOrFromBehind(actor) != 0; }

void CreateTaskMspt(Actor* actor, int32_t mode) {
  if (actor == nullptr || actor->opponent == nullptr) return;
  const Vector4* a = actor->positionSource;
  const Vector4* o = actor->opponent->positionSource;
  if (a == nullptr || o == nullptr) return;
  if (DistanceXZ({a->x, a->y, a->z}, {o->x, o->y, o->z}) > kMsptCreationRange) return;
  uint32_t previous = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  TaskBase* list = actor->auxTaskList;
  if (TaskBase* old = FindTaskByTag(list, kTagMspt)) DeleteTask(old, 1);
  TaskMspt* task = ConstructTaskMspt(AllocHeapBlock(uint32_t(sizeof(TaskMspt)), kAllocObject), actor, mode);
  if (task != nullptr && list != nullptr) {
    TaskAppend(list, task);
  } else if (task != nullptr) {
    DeleteTask(task, 1);  // no list to hold it
  }
  SetThreadHeap(previous);
}

}  // namespace

void ClassifyFightEvents(Actor* actor) {
  if (gMatchEventStats == nullptr || actor == nullptr || actor->opponent == nullptr) return;
  Actor* opponent = actor->opponent;
  // The first match wins, so the order sets priority: an actor in a 27xx action raises 10 even if
  // a later test would also hold.
  if (IsActionId27xx(actor)) {
    RecordActorEvent(10, actor);
  } else if (IsComboOrListedMove(actor)) {
    RecordActorEvent(14, actor);
  } else if (IsHitReactionOfClass(actor, 1)) {
    // The actor is the one being hit, so the event goes to the opponent, and only while its
    // creditWord is set.
    if (opponent->creditWord != 0) RecordActorEvent(2, opponent);
  } else if (IsHitReactionOfClass(actor, 2)) {
    if (opponent->creditWord != 0) RecordActorEvent(3, opponent);
  } else if (IsHitReactionOfClass(actor, 3)) {
    if (opponent->creditWord != 0) RecordActorEvent(4, opponent);
  } else if (IsHitReactionOfClass(actor, 4)) {
    RecordActorEvent(20, actor);
    RecordActorEvent(5, opponent);
  } else if (IsActionInRange(actor, kActionIdleFirst, kActionIdleLast)) {
    RecordActorEvent(31, actor);
  } else if (IsThrowAction(actor, ThrowSide::kFirst)) {
    RecordActorEvent(12, actor);
  } else if (IsThrowAction(actor, ThrowSide::kSecond)) {
    RecordActorEvent(13, actor);
  } else if (IsActionInRange(actor, kActionTurnFirst, kActionTurnCountedLast)) {
    if (actor->navWord != 0) RecordActorEvent(17, actor);
  } else if (IsActionId(actor, kActionRepeat)) {
    RecordActorEvent(8, opponent);
  }
  // Separate from the chain above, so these codes can come on top of the one chosen there.
  if (IsInGuardBlockOrSubState(actor)) {
    RecordActorEvent(11, opponent);
    RecordActorEvent(18, opponent);
  }
  if (actor->thirdStateWord == 1 && IsActionId27xx(actor) && IsActionId27xx(opponent))
    RecordActorEvent(9, opponent);
  if (IsHitReaction(actor)) {
    if (IsActionId27xx(opponent)) RecordActorEvent(9, opponent);
    if (IsActionInRanges(opponent) && opponent->creditWord != 0 &&
        (opponent->creditKind == 2 || opponent->creditKind == 3))
      RecordActorEvent(7, opponent);
  }
}

void MarkFightersNeverExhausted() {
  for (int32_t slot : {kFirstFighter, kSecondFighter}) {
    Actor* actor = GetActorTableEntry(slot);
    if (actor == nullptr) continue;
    if (GetActorEventCount(kExhaustionEvent, actor) == 0) RecordActorEvent(21, actor);
  }
}

// At a frame rate of 60 the countdown starts at 30; the step deletes the task when it drops below
// 0, so with no action held the window closes on the 31st visit.
TaskMspt::TaskMspt(Actor* actor, int32_t mode)
    : TaskBase(kTagMspt),
      watchedActor(actor),
      countdown(int32_t(gDisplayTiming.frameRate >> 1)),
      watchMode(mode) {}

void TaskMspt::Visit() { TaskMsptStep(this); }

TaskMspt* ConstructTaskMspt(void* storage, Actor* actor, int32_t mode) {
  if (storage == nullptr) return nullptr;
  return new (storage) TaskMspt(actor, mode);
}

void TaskMsptStep(TaskMspt* task) {
  bool done = false;
  Actor* actor = task->watchedActor;
  Actor* opponent = actor != nullptr ? actor->opponent : nullptr;
  if (opponent == nullptr) {
    done = true;
  } else if (task->heldAction != 0) {
    // While the held action goes on, each visit renews the countdown; a new action id or a zero
    // phase word counts as its end.
    if (opponent->actionId == task->heldAction && opponent->actionPhaseWord != 0) {
      task->countdown = kMsptHoldCountdown;
    } else {
      if (task->watchMode == 0) RecordActorEvent(22, actor);
      if (task->watchMode == 1) RecordActorEvent(23, actor);
      done = true;
    }
  } else if (IsActionInRanges(opponent) && opponent->actionPhaseWord != 0) {
    task->heldAction = opponent->actionId;
    task->countdown = kMsptHoldCountdown;
  }
  if (--task->countdown < 0) done = true;
  // Losing the watched state ends the task early. This is tested after the event is raised, so an
  // action that ends on the same frame still counts.
  if (actor != nullptr && (task->watchMode == 0 || task->watchMode == 1)) {
    bool watched = task->watchMode == 0 ? TestActorWordB(actor) != 0 : IsActionId(actor, kActionCombo) != 0;
    if (!watched || IsHitReaction(actor)) {
      DeleteTask(task, 1);
      // Returning here keeps the deleted task from being touched, or deleted a second time, below.
      return;
    }
  }
  if (done) DeleteTask(task, 1);
}

void CreateTaskMsptA(Actor* actor) { CreateTaskMspt(actor, 1); }
void CreateTaskMsptB(Actor* actor) { CreateTaskMspt(actor, 0); }
