/*
 * Runs one colour effect on the shared screen-effect object through a fade-in and a fade-out.
 * BuildCobl removes the old task, sets up a new one from the parameters and attaches it to an
 * actor's list or the global one. From then on the per-frame update moves the level, works out the
 * centre and turns the level into a strength through a cosine. The task deletes itself when the
 * level reaches its end or the followed actor no longer qualifies, and its destructor resets the
 * effect.
 */
#include "match/arena/bout/task_cobl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/arena_data.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/views/screen_effect_object.h"

namespace {

ScreenEffectObject* Effect() { return gScreenEffectObject.load(std::memory_order_relaxed); }

}  // namespace

CoblFramePart::CoblFramePart() : FrameHandler(kCoblFrameGroup) {}

void CoblFramePart::Run() { UpdateTaskCOBL(static_cast<TaskCOBL*>(this)); }

// The payload keeps the TaskCOBL pointer itself. TaskBase is the second base, so a TaskBase
// pointer from a list need not be the object's own address.
TaskCOBL::TaskCOBL() : TaskBase(kTagCOBL), level(kCoblRest) { payload = this; }

TaskCOBL::~TaskCOBL() { ViewFloatRoutineB(Effect()); }

TaskCOBL* DeleteTaskCOBL(TaskCOBL* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

CoblParams* ClearCoblParams(CoblParams* params) {
  if (params != nullptr) std::memset(params, 0, sizeof *params);
  return params;
}

void SetCoblFrames(CoblParams* params, int32_t framesIn, int32_t framesOut) {
  // A count of 20 gives a twentieth of kCoblMaxStep per frame, and a count of 1 gives kCoblMaxStep
  // itself, which is also the cap InitTaskCOBL applies.
  params->rateIn = framesIn > 0 ? kCoblMaxStep / float(framesIn) : kCoblRest;
  params->rateOut = framesOut > 0 ? kCoblMaxStep / float(framesOut) : kCoblRest;
}

void RemoveTaskCOBL() {
  ViewFloatRoutineB(Effect());
  TaskBase* found = FindGlobalTask(kTagCOBL);
  if (found != nullptr && found->payload != nullptr)
    DeleteTaskCOBL(static_cast<TaskCOBL*>(found->payload), 1);
}

void InitTaskCOBL(TaskCOBL* task, const CoblParams* params) {
  ScreenEffectObject* effect = Effect();
  // Without an effect object a new task keeps the state kCoblOff, so its next update deletes it.
  if (effect == nullptr) return;
  task->params = *params;
  if (task->params.alpha == 0) task->params.alpha = kCoblDefaultAlpha;
  if (task->state != TaskCOBL::kCoblOff) {
    effect->effectValue = kCoblRest;
    effect->effectActive = 0;
    task->watchedAction = 0;
  }
  CoblParams& p = task->params;
  // Two resting rates could never move the level, so the effect is reset and the task is left in
  // the off state for the next update to delete.
  if (p.rateIn == kCoblRest && p.rateOut == kCoblRest) {
    ViewFloatRoutineB(effect);
    task->level = kCoblRest;
    task->state = TaskCOBL::kCoblOff;
    task->watchedAction = -1;
    return;
  }
  if (p.rateIn > kCoblMaxStep) p.rateIn = kCoblMaxStep;
  if (p.rateOut > kCoblMaxStep) p.rateOut = kCoblMaxStep;
  ViewFloatRoutineB(effect);
  effect->effectValue = kCoblRest;
  effect->effectActive = 1;
  effect->effectScale = p.scale;
  bool noColour = p.colourR == 0 && p.colourG == 0 && p.colourB == 0;
  effect->effectColour[0] = uint32_t(noColour ? 255 : p.colourR);
  effect->effectColour[1] = uint32_t(noColour ? 255 : p.colourG);
  effect->effectColour[2] = uint32_t(noColour ? 255 : p.colourB);
  effect->effectColour[3] = uint32_t(p.alpha);
  effect->colourGiven = noColour ? 0 : 1;
  task->level = kCoblRest;
  task->state = TaskCOBL::kCoblRunning;
  Actor* actor = p.actorIndex >= 0 ? GetActorTableEntry(p.actorIndex) : nullptr;
  // -1 means there was no actor to watch; the update then skips its check for a changed action.
  task->watchedAction = actor != nullptr ? int32_t(actor->actionId) : -1;
}

TaskCOBL* BuildCobl(const CoblParams* params) {
  if (params == nullptr) return nullptr;
  // The old task has to go first: its destructor resets the effect and would wipe out what
  // InitTaskCOBL sets for the new one.
  RemoveTaskCOBL();
  TaskCOBL* task = NewHeapObject<TaskCOBL>();
  if (task == nullptr) return nullptr;
  InitTaskCOBL(task, params);
  if (params->actorIndex >= 0) {
    // An index past the table names no actor (GetActorTableEntry answers null).
    Actor* actor = GetActorTableEntry(params->actorIndex);
    if (actor != nullptr && actor->auxTaskList != nullptr) actor->auxTaskList->Append(task);
  } else if (TaskBase* list = GlobalTaskListFirst()) {
    list->Append(task);
  }
  return task;
}

void UpdateTaskCOBL(TaskCOBL* task) {
  if (task->state == TaskCOBL::kCoblOff) {
    DeleteTaskCOBL(task, 1);
    return;
  }
  ScreenEffectObject* effect = Effect();
  if (effect == nullptr) return;
  const CoblParams& p = task->params;
  Actor* actor = p.actorIndex >= 0 ? GetActorTableEntry(p.actorIndex) : nullptr;
  if (task->watchedAction != -1 && p.actorIndex >= 0) {
    // A vanished actor ends the task even when keepOnActionChange is set; that word only excuses a
    // change of action.
    if (actor == nullptr || (p.keepOnActionChange == 0 && int32_t(actor->actionId) != task->watchedAction)) {
      DeleteTaskCOBL(task, 1);
      return;
    }
  }
  float step, limit;
  if (kCoblRest <= task->level && task->level < kCoblFadeInEnd) {
    step = p.rateIn;
    limit = kCoblFadeInEnd;
  } else if (task->level >= kCoblFadeOutEnd) {
    DeleteTaskCOBL(task, 1);
    return;
  } else {
    step = p.rateOut;
    limit = kCoblFadeOutEnd;
  }
  // The limit stops the level exactly at kCoblFadeInEnd, so the next frame takes the fade-out
  // branch. The frame that reaches kCoblFadeOutEnd still writes its strength, and the task is
  // deleted on the following one.
  task->level = std::min(std::fma(step, kCoblStepFactor, task->level), limit);
  if (p.actorIndex < 0 || p.nodeSlot == -1) {
    effect->effectCentre[0] = float(gDisplayTiming.width) * kCoblHalf;
    effect->effectCentre[1] = float(gDisplayTiming.height) * kCoblHalf;
  } else if (actor != nullptr && gCoblNodeToScreen != nullptr) {
    float px = 0.0f, py = 0.0f;
    if (gCoblNodeToScreen(actor, p.nodeSlot, &px, &py)) {
      float w2 = float(int32_t(gDisplayTiming.width) / 2);
      float h2 = float(int32_t(gDisplayTiming.height) / 2);
      // The centre moves away from the node as the scale grows. With a half width of 640, a node
      // at 840 and a scale 0.5 above the default, it is 640 - 200 * 0.5 = 540; at the default
      // scale it is the middle of the screen.
      effect->effectCentre[0] = w2 - (px - w2) * (p.scale - kCoblDefaultScale);
      effect->effectCentre[1] = h2 - (py - h2) * (p.scale - kCoblDefaultScale);
    }
  }
  float shape = std::fma(kCoblCosineFactor, std::cos(task->level), kCoblHalf);
  float v = float(kCoblAlphaFactor * float(p.alpha)) * shape;
  if (v < kCoblRest) v = kCoblRest;
  if (v > kCoblStrengthHigh) v = kCoblStrengthHigh;
  effect->effectValue = v * kCoblHalf;
}
