#include "match/arena/bout/task_ynav.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/arena/arena_data.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

DisplayRecordPorts gDisplayRecordPorts;

TaskYNav::TaskYNav(Actor* actor) : TaskBase(kTagYNav), actor(actor) {
  payload = this;
  navObject = gMakeNavigationObject != nullptr ? gMakeNavigationObject(actor)
                                               : NewHeapObject<NavigationObject>(actor);
}

TaskYNav::~TaskYNav() {
  if (navObject != nullptr) DeleteHeapObject(navObject, 1);
  navObject = nullptr;
}

void TaskYNav::Restart() {
  if (navObject != nullptr) navObject->NavStep();
}

void TaskYNav::Visit() {
  if (navObject != nullptr) navObject->NavStepWithTask(this);
}

TaskYNav* ConstructTaskYNav(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskYNav(actor) : nullptr;
}

void RebuildYNav(Actor* actor) {
  if (actor == nullptr) return;
  TaskBase* coperMember = FindTaskByTag(actor->auxTaskList, kTagCOPE);
  if (coperMember == nullptr || coperMember->payload == nullptr) return;
  TaskBase* list = &static_cast<TaskCOPE*>(coperMember->payload)->mainList;
  if (TaskBase* old = FindTaskByTag(list, kTagYNav)) DeleteTask(old, 1);
  ScopedThreadHeap heap(LastHeapIndex());
  if (TaskYNav* task = NewHeapObject<TaskYNav>(actor)) TaskAppend(list, task);
}

DmyPFramePart::DmyPFramePart() : FrameHandler(kDmyPFrameGroup) {}

void DmyPFramePart::Run() { UpdateTaskDmyP(static_cast<TaskDmyP*>(this)); }

TaskDmyP::TaskDmyP(Actor* owner)
    : TaskBase(kTagDmyP), owner(owner), framesLeft(int32_t(gDisplayTiming.frameRate) - kDmyPFrameShortfall) {
  payload = this;
  if (owner != nullptr) owner->markerActive = 1;
}

TaskDmyP::~TaskDmyP() {
  if (owner != nullptr) owner->markerActive = 0;
}

void UpdateTaskDmyP(TaskDmyP* task) {
  Actor* owner = task->owner;
  const DisplayRecordPorts& ports = gDisplayRecordPorts;
  int32_t value = ports.displayValue != nullptr ? ports.displayValue(owner) : 0;
  int32_t half = int32_t(gDisplayTiming.frameRate) >> 1;
  if (task->framesLeft < half) {
    value &= 0xFF0000;
    if (ports.interpretStream51 != nullptr && ports.interpretStream51(owner) != 0 &&
        ports.streamByteClass != nullptr && ports.streamByteClass(owner) > 3)
      task->markFlag = 0;
  }
  if (task->markFlag != 0)
    value = owner != nullptr && owner->tableIndex != 0 ? kDmyPColourOther : kDmyPColourSlot0;
  if (ports.applyInterpreterValue != nullptr) ports.applyInterpreterValue(owner, value);
  if (--task->framesLeft < 1) DeleteHeapObject(task, 1);
}
