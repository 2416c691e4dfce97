/*
 * Plays a single motion on an actor and then puts it back to standby, using a task that lives as
 * long as the motion. StartOneShotMotion replaces an earlier task, sets the 'S4AT' gate and
 * requests the motion; Run then moves from waiting to holding and finally deletes the task.
 * Deletion runs the destructor, which gives the gate back, so an early stop and a normal end clean
 * up alike.
 */
#include "match/motion/task_motp.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/events/task_s4at.h"
#include "match/fighter/action_request.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/control_record.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_lmog.h"
#include "match/task_tags.h"

namespace {

constexpr uint32_t kTagMotP = FourCC("MotP");
constexpr uint32_t kTagS4AT = FourCC("S4AT");

TaskS4AT* FindS4at(Actor* actor) {
  TaskBase* found = FindTaskByTag(&actor->taskRoot, kTagS4AT);
  return found != nullptr ? static_cast<TaskS4AT*>(found->payload) : nullptr;
}

void DeleteListedMotP(Actor* actor) {
  if (actor->motionTaskList == nullptr) return;
  TaskBase* found = FindTaskByTag(actor->motionTaskList, kTagMotP);
  if (found != nullptr && found->payload != nullptr)
    DeleteTaskMotP(static_cast<TaskMotP*>(found->payload), 1);
}

// Toward zero as a 32-bit value: NaN the most negative, beyond the range
// the nearer bound.
float TruncatedTime(float t) { return float(TruncateSaturating(t)); }

}  // namespace

TaskMotP::TaskMotP(Actor* actor) : TaskBase(kTagMotP), actor(actor), holdFrames(kOneShotHoldFrames) {
  payload = this;
}

TaskMotP::~TaskMotP() {
  if (actor == nullptr) return;
  actor->controlRecord[kControlWordB] = 1;
  if (TaskS4AT* s4at = FindS4at(actor)) s4at->gateState = int32_t(savedS4atHold);
}

void TaskMotP::Run() {
  bool finished = false;
  if (phase != kWaitingForTransition) {
    // The run that enters kHolding does not count. A count of 2 goes 1, 0, -1 and ends the task on
    // the third holding run.
    --holdFrames;
    finished = holdFrames < 0;
  } else {
    const float t = TruncatedTime(actor->requestTime);
    const auto* lmog = static_cast<const TasklMoG*>(actor->taskLinks[kTaskLinklMoG]);
    const int32_t count = LayerMotionRecordFrames(lmog);
    // A count of -1 becomes length 0, so a time of zero or more cannot pass the test below and the
    // task keeps waiting.
    const float n = count >= 0 ? float(count) : 0.0f;
    if (t < kOneShotLengthFactor * n) {
      actor->controlRecord[kControlWordB] = 0;
      phase = kHolding;
    }
  }
  // The abort word is consumed here and ends the motion in either phase.
  if (actor->controlRecord[kWordA] != 0) {
    actor->controlRecord[kWordA] = 0;
  } else if (!finished) {
    return;
  }
  ResetActorMotion(actor);
  // Comes last because it frees this object, whose actor member the reset still reads.
  DeleteTaskMotP(this, 1);
}

TaskMotP* ConstructTaskMotP(void* memory, Actor* actor) { return new (memory) TaskMotP(actor); }

TaskMotP* DeleteTaskMotP(TaskMotP* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void StartOneShotMotion(Actor* actor, uint32_t request, uint32_t wordA, uint32_t wordB, const float* pose) {
  if (actor == nullptr) return;
  ScopedThreadHeap heap(LastHeapIndex());
  if (actor->motionTaskList == nullptr) CreateMotionListTask(actor);
  // Runs before the new task saves gateState, so that the old destructor has put the earlier value
  // back. In the other order the new task would save the 1 written for the old one.
  DeleteListedMotP(actor);
  TaskMotP* task = NewHeapObject<TaskMotP>(actor);
  if (task != nullptr) {
    if (TaskS4AT* s4at = FindS4at(actor)) {
      task->savedS4atHold = uint32_t(s4at->gateState);
      s4at->gateState = 1;
    }
  }
  actor->controlRecord[kWordA] = 0;
  if (pose != nullptr) actor->position = Vector4{pose[0], pose[1], pose[2], pose[3]};
  RequestLMoGMotion(actor, request & 0xFFFF, int32_t(wordA & 0xFF), int32_t(wordB & 0xFF),
                    ActionNotify::kSilent, 0.0f);
  if (task != nullptr && actor->motionTaskList != nullptr) TaskAppend(actor->motionTaskList, task);
}

void StopOneShotMotion(Actor* actor) {
  if (actor == nullptr) return;
  DeleteListedMotP(actor);
  ResetActorMotion(actor);
}

void ResetActorMotion(Actor* actor) {
  if (actor == nullptr) return;
  actor->position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  FloatKernelG(static_cast<TasklMoG*>(actor->taskLinks[kTaskLinklMoG]));
  RequestLMoGMotion(actor, uint32_t(kStandbyActionId), 0, 0, ActionNotify::kSilent, 0.0f);
}
