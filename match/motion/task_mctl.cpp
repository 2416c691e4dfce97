/*
 * Ties a motion object's action words to its root-height scaling. The constructor points the task
 * at the owner's fields, and requests go either through PostMotionRequest or, without an owner,
 * straight through those references. AdjustRootHeight advances the blend clock, chooses a target
 * scale from the control record, and lets BlendHeightScale or its own ramp branch ease towards it.
 * The scale it stores in `heightScale` is where the next blend starts, so the height step depends
 * on state left by the previous frame.
 */
#include "match/motion/task_mctl.h"

#include <cmath>
#include <new>

#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_request.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/task_tags.h"

TaskMCTL::TaskMCTL(MotionObject* owner, TaskCMMD* boneMap)
    : TaskBase(kTagMCTL),
      blendDuration(kBlendIdle),
      boneMap(boneMap),
      actor(owner),
      requestState(kRequestStateDirect) {
  // GetTaskMCTL casts the payload straight back to TaskMCTL, so it must hold exactly this pointer.
  payload = this;
  // The references alias the owner's own fields, so they are valid only as long as the owner
  // lives.
  if (owner != nullptr) {
    actionIdRef = &owner->actionId;
    subStateRef = &owner->actionSubState;
    paramRef = &owner->actionParam;
    framesRef = &owner->requestTime;
    fourthRef = &owner->actionWordE;
    framesCopyRef = &owner->requestTimeCopy;
  }
}

TaskMCTL::~TaskMCTL() { DeleteHeapObjectAndClear(ownedObject); }

void TaskMCTL::MctlClearOptions() {
  mirrorWord = 0;
  // With the factor at zero, AdjustRootHeight's own-scale path multiplies `bodyScale` in again.
  rampFactor = 0.0f;
}

TaskMCTL* ConstructTaskMCTL(void* storage, MotionObject* owner, TaskCMMD* boneMap) {
  return storage != nullptr ? new (storage) TaskMCTL(owner, boneMap) : nullptr;
}

TaskMCTL* ConstructTaskMCTLFromList(void* storage, TaskBase* taskList) {
  if (storage == nullptr) return nullptr;
  TaskBase* root = FindTaskByTag(taskList, kTagCHAR);
  // A list without a 'CHAR' root gives a task without an owner: its
  // references stay null and direct requests write nothing.
  MotionObject* owner = nullptr;
  // The cast goes to Character first and converts to the base afterwards, which keeps the pointer
  // right wherever the base lies inside Character.
  if (root != nullptr && root->payload != nullptr) owner = static_cast<Character*>(root->payload);
  return new (storage) TaskMCTL(owner, GetTaskCMMD(taskList));
}

TaskMCTL* ConstructTaskMCTLForActor(void* storage, TaskBase* taskList, MotionObject* owner) {
  if (storage == nullptr) return nullptr;
  return new (storage) TaskMCTL(owner, GetTaskCMMD(taskList));
}

TaskMCTL* DestroyTaskMCTL(TaskMCTL* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskMCTL* GetTaskMCTL(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagMCTL);
  return found != nullptr ? static_cast<TaskMCTL*>(found->payload) : nullptr;
}

void MctlRequestAction(TaskMCTL* task, uint32_t requestWord, int32_t subState, int32_t param,
                       int32_t frames) {
  if (task == nullptr) return;
  task->requestState = kRequestStateDirect;
  task->rampFactor = 0.0f;
  if (task->actor != nullptr) {
    PostMotionRequest(task->actor, requestWord, subState, param, float(frames));
    return;
  }
  // Each reference is tested on its own, since a task built without an owner starts with all of
  // them null.
  if (task->actionIdRef != nullptr) *task->actionIdRef = int32_t(requestWord);
  if (task->subStateRef != nullptr) *task->subStateRef = subState;
  if (task->paramRef != nullptr) *task->paramRef = param;
  if (task->framesRef != nullptr) *task->framesRef = float(frames);
  if (task->framesCopyRef != nullptr) *task->framesCopyRef = float(frames);
}

// Unlike MctlRequestAction, this leaves `requestState` and `rampFactor` as they are, so a height
// ramp keeps its row and factor.
void MotionRequestFromTable(TaskMCTL* task, uint32_t id, int32_t a, int32_t b, int32_t c) {
  if (task == nullptr || task->actor == nullptr) return;
  PostMotionRequest(task->actor, id, a, b, float(c));
}

namespace {

float FrameAdvance() { return FrameTimeScale() * phaseRate; }

// The common restart of a blend: a new target starts from the current
// scale, one frame's step already in.
void RestartBlend(TaskMCTL* task, float target) {
  task->heightScaleTarget = target;
  task->blendTime = FrameAdvance();
  task->heightScaleFrom = task->heightScale;
}

float BodyTarget(const MotionObject* other) {
  return other != nullptr ? other->bodyScale * other->scaleE : 1.0f;
}

}  // namespace

// Linear blend from `heightScaleFrom` to target: from 1.0 to 2.0 with time 5 of duration 10, t is
// 0.5 and the answer 1.5. A duration below 1, or one already reached, leaves t at 1 and gives the
// target. The caller must store the result in `heightScale`, because RestartBlend reads it as the
// next starting point.
float BlendHeightScale(TaskMCTL* task, float target) {
  // An unordered comparison counts as a change.
  if (!(target == task->heightScaleTarget)) RestartBlend(task, target);
  float t = 1.0f;
  if (task->blendDuration >= 1.0f && task->blendDuration > task->blendTime) {
    t = task->blendTime / task->blendDuration;
    if (t > 1.0f) {
      t = 1.0f;
      task->blendDuration = kBlendIdle;
      task->blendTime = kBlendIdle;
    }
  }
  return std::fma(target - task->heightScaleFrom, t, task->heightScaleFrom);
}

float AdjustRootHeight(TaskMCTL* task, float height) {
  if (task == nullptr || task->actor == nullptr) return height;
  MotionObject* actor = task->actor;
  const float y = height;
  // Returning here also leaves the blend clock and the stored scale untouched, so a blend pauses
  // while the mode is non-zero.
  if (actor->motionMode != 0) return y;
  // A zero time marks a blend that has not begun, so its start is taken from the current scale
  // before the clock moves.
  if (task->blendTime == 0.0f) task->heightScaleFrom = task->heightScale;
  // The clock runs before the target is chosen; a restart further down overwrites it with a single
  // step, so a new blend's first frame is not counted twice.
  if (task->blendDuration > task->blendTime)
    task->blendTime = std::fma(FrameTimeScale(), phaseRate, task->blendTime);

  const ControlRecord& control = actor->controlRecord;
  float target;
  if (control[kHeightFromBody] != 0) {
    // Pivot path: the height is scaled about the base height.
    target = actor->bodyScale * actor->scaleE;
    const float rem = y - task->heightBase;
    const float s = BlendHeightScale(task, target);
    const float scaled = s * y;
    const float k = task->heightBase;
    float result;
    // Below a negative base only the part beyond the base is scaled: base -10, height -14 and
    // target 0.5 give rem -4 and v -12, where scaling the whole height would give -7.
    if (k < 0.0f && rem < 0.0f) {
      const float v = std::fma(target, rem, k);
      // The flag arms the countdown once; while it stays set, later frames count down and then use
      // v directly instead of starting the mix again.
      if (task->baseBlendActive == 0) {
        task->baseBlendActive = 1;
        task->baseBlendCountdown = kBaseBlendFrames;
      }
      if (task->baseBlendCountdown <= 0) {
        result = v;
      } else {
        const int32_t n = --task->baseBlendCountdown;
        const float u = kBaseBlendStep * (kBlendIdle - float(n));
        result = std::fma(u, v, (1.0f - u) * scaled);
      }
    } else if (k > 0.0f && scaled > 0.0f) {
      // The mirrored case above a positive base: base 10, height 14 and target 0.5 give 12. It
      // uses the target itself, not the blended s.
      result = std::fma(target, rem, k);
    } else {
      result = scaled;
    }
    // The blended scale is stored even when the result came from the pivot formula, so a later
    // blend still starts from a continuous value.
    task->heightScale = s;
    return result;
  }
  if (task->followByIndex != 0) {
    MotionObject* other = actor->partner;
    // An index outside the table falls back to the partner; a null object from either source makes
    // BodyTarget answer 1.
    if (task->followIndex >= 0 && task->followIndex < kActorTableSize)
      other = GetActorTableEntry(task->followIndex);
    target = BodyTarget(other);
  } else if (control[kUnitHeightScale] != 0) {
    target = 1.0f;
  } else if (actor->partner != nullptr && control[kFollowPartner] != 0) {
    MotionObject* partner = actor->partner;
    // A partner without an 'MCTL' task counts as one whose ramp is off.
    auto* character = dynamic_cast<Character*>(partner);
    const TaskMCTL* m = character != nullptr ? GetTaskMCTL(&character->taskRoot) : partner->motionControl;
    // A partner with a non-zero ramp factor contributes only `scaleE`, matching how the own-scale
    // path below treats this task's factor.
    const float f = (m == nullptr || m->rampFactor == 0.0f) ? partner->bodyScale : 1.0f;
    target = partner->scaleE * f;
  } else {
    const float f = task->rampFactor == 0.0f ? actor->bodyScale : 1.0f;
    target = actor->scaleE * f;
    if (control[kHeightRamp] != 0) {
      // The ramp: the body sinks by the row's terms, blended like a scale.
      const HeightRampRow& row = kHeightRampRows[task->requestState >= kRequestStateDeepRamp ? 1 : 0];
      const float k = task->requestState == kRequestStateDeepRamp ? kDeepRampFactor : task->rampFactor;
      const float c = k * -(row.termA + row.termB);
      // This equals y + c * (target - 1), so a target of 1 leaves the height alone. With c -10,
      // target 1.2 and y 100, v is 98.
      const float v = std::fma(c, target, y - c);
      // Expressing v as a ratio of y lets the ramp blend as a scale (98 / 100 gives 0.98); a zero
      // height cannot be divided by, so the target stands in.
      const float effective = y != 0.0f ? v / y : target;
      // The restart is repeated here because BlendHeightScale would ease towards target, while
      // this branch eases towards `effective`. The comparison still uses target, as `effective`
      // changes with the height.
      if (!(target == task->heightScaleTarget)) RestartBlend(task, target);
      if (task->blendDuration >= 1.0f && task->blendDuration > task->blendTime) {
        const float t = task->blendTime / task->blendDuration;
        const float s = std::fma(t, effective, (1.0f - t) * task->heightScaleFrom);
        task->heightScale = s;
        // At zero height a scale cannot express the offset, so v is returned without blending.
        return y != 0.0f ? s * y : v;
      }
      task->blendDuration = kBlendIdle;
      task->blendTime = kBlendIdle;
      task->heightScale = effective;
      return v;
    }
  }
  const float s = BlendHeightScale(task, target);
  task->heightScale = s;
  return s * y;
}
