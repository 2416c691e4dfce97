/*
 * Implements two per-actor tasks. 'YNav' owns a navigation object and passes Restart and Visit on
 * to it. 'DmyP' overwrites the actor's pad word each frame until its countdown ends, with
 * markerActive set on the owner from construction to destruction.
 */
#include "match/arena/bout/task_ynav.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/arena/arena_data.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

TaskYNav::TaskYNav(Actor* actor) : TaskBase(kTagYNav), actor(actor) {
  payload = this;
  navObject =
      gMakeNavigationObject != nullptr ? gMakeNavigationObject(actor) : NewHeapObject<YNavNavigator>(actor);
}

TaskYNav::~TaskYNav() {
  if (navObject != nullptr) DeleteYNavNavigator(navObject, 1);
  navObject = nullptr;
}

void TaskYNav::Restart() {
  if (navObject != nullptr) navObject->ResetYNavNavigator();
}

void TaskYNav::Visit() {
  if (navObject != nullptr) navObject->UpdateYNavNavigator(this);
}

TaskYNav* ConstructTaskYNav(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskYNav(actor) : nullptr;
}

DmyPFramePart::DmyPFramePart() : FrameHandler(kDmyPFrameGroup) {}

void DmyPFramePart::Run() { UpdateTaskDmyP(static_cast<TaskDmyP*>(this)); }

TaskDmyP::TaskDmyP(Actor* owner)
    : TaskBase(kTagDmyP),
      owner(owner),
      ownerCharacter(owner),
      framesLeft(int32_t(gDisplayTiming.frameRate) - kDmyPFrameShortfall) {
  payload = this;
  if (owner != nullptr) owner->markerActive = 1;
}

TaskDmyP::~TaskDmyP() {
  // Checked through ownerCharacter first, because owner must not be written once its actor part is
  // gone.
  if (owner != nullptr && ownerCharacter->actorPartGone == 0) owner->markerActive = 0;
}

void UpdateTaskDmyP(TaskDmyP* task) {
  Actor* owner = task->owner;
  TaskgPAD* pad = ActorPadTask(owner);
  int32_t value = pad != nullptr ? int32_t(pad->padWord) : 0;
  int32_t half = int32_t(gDisplayTiming.frameRate) >> 1;
  // At 60 frames per second the task starts with 48 frames and half is 30, so the first 19 updates
  // ignore the stick and the remaining 29 let it end the mark.
  if (task->framesLeft < half) {
    value &= 0xFF0000;
    // A stick pushed past level 3 (without the stance command) ends the mark.
    if (pad != nullptr && IsStickActiveOutOfStance(pad) != 0 && PadDirectionLevel(pad) > 3)
      task->markFlag = 0;
  }
  // While the mark holds, the fixed colour replaces whatever was read; afterwards only bits 16 to
  // 23 of the pad's own word are written back.
  if (task->markFlag != 0)
    value = owner != nullptr && owner->tableIndex != 0 ? kDmyPColourOther : kDmyPColourFirstActor;
  SetPadWord(pad, uint32_t(value));
  if (--task->framesLeft < 1) DeleteHeapObject(task, 1);
}
