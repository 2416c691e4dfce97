/*
 * Puts a strength on the shared screen-effect object for a limited time. Construction saves the
 * object's current value and writes the task's strength; the update, run once per frame, counts
 * the duration down by the display's frame step and deletes the task at the end. The destructor
 * then restores the saved value, so each way of deleting the task undoes its effect.
 */
#include "match/arena/bout/task_cmsl.h"

#include <cmath>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/bout_ports.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/views/screen_effect_object.h"

int32_t levelOutput = 0;
uint32_t cmslHoldWord = 0;

namespace {

ScreenEffectObject* Effect() { return gScreenEffectObject.load(std::memory_order_relaxed); }

}  // namespace

CmslFramePart::CmslFramePart() : FrameHandler(kCmslFrameGroup) {}

void CmslFramePart::Run() { UpdateTaskCMSL(static_cast<TaskCMSL*>(this)); }

TaskCMSL::TaskCMSL(int32_t durationInt, int32_t levelInt, float strength)
    : TaskBase(kTagCMSL),
      duration(float(durationInt)),
      level(float(levelInt)),
      strength(strength),
      stepTimer(kCmslBase),
      levelStep(kCmslBase),
      strengthStep(kCmslBase) {
  payload = this;
  ScreenEffectObject* effect = Effect();
  // Read before ViewFloatRoutineB and the write below, since the write replaces the value the
  // destructor has to put back.
  savedEffectValue = effect != nullptr ? effect->effectValue.load() : kScreenEffectRestValue;
  if (effect != nullptr) {
    ViewFloatRoutineB(effect);
    effect->effectActive = 1;
    effect->effectValue = strength;
  }
}

TaskCMSL::~TaskCMSL() {
  if (ScreenEffectObject* effect = Effect()) {
    effect->effectActive = 0;
    effect->effectValue = savedEffectValue;
  }
}

TaskCMSL* CreateTaskCMSL(int32_t durationInt, int32_t, int32_t levelInt, float strength) {
  TaskBase* list = GlobalTaskListFirst();
  if (list == nullptr) return NewHeapObject<TaskCMSL>(durationInt, -1, kCmslDefaultStrength);
  TaskCMSL* task = NewHeapObject<TaskCMSL>(durationInt, levelInt, strength);
  if (task != nullptr) list->Append(task);
  return task;
}

void UpdateTaskCMSL(TaskCMSL* task) {
  const float c = kCmslBase;
  const float dt = gDisplayTiming.frameStep;
  task->level += task->levelStep;
  task->strength += task->strengthStep;
  if (task->level > c) task->level = c;
  if (task->strength < c) task->strength = c;
  task->stepTimer -= dt;
  if (task->stepTimer < c) {
    // The steps last as long as stepTimer: once it falls below the base, all three return there
    // and level and strength stop changing.
    task->stepTimer = task->levelStep = task->strengthStep = c;
    if (std::floor(task->level) == c) levelOutput = 0;
  }
  // Without a game root its words read 0.
  const uint32_t rootFirst = gGameRoot != nullptr ? GetGameRootPart()->sharedFrameMode : 0;
  const uint32_t rootSecond = gGameRoot != nullptr ? GetGameRootPart()->onlineSessionWord : 0;
  // A hold leaves before the countdown and the deletion test, so a held task neither ages nor
  // ends, even with finishFlag set. A nonzero onlineSessionWord overrides the hold.
  if (rootSecond == 0 && cmslHoldWord != 0) return;
  int32_t managerWord = gBoutPorts.getGlobalA != nullptr ? gBoutPorts.getGlobalA() : 0;
  if (rootFirst == 0 && managerWord <= 0 && std::floor(task->level) > c)
    levelOutput = TruncateSaturating(std::floor(task->level));
  task->duration -= dt;
  // Construction already wrote the strength, so it is written again only once the duration is down
  // to the end threshold or while the step timer runs.
  if ((task->strength >= c && task->duration <= kCmslEndThreshold) || task->stepTimer > c) {
    if (ScreenEffectObject* effect = Effect()) effect->effectValue = task->strength;
  }
  // The task may be gone after this, so nothing may read it below.
  if (task->finishFlag != 0 || task->duration <= c) DeleteHeapObject(task, 1);
}
