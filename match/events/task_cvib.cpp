/*
 * Starts controller patterns for gameplay only while a tagged marker task sits in the scene-wide
 * list. RequestActorVibration runs a chain of early returns and looks the marker up afresh on each
 * call, so removing the task takes effect at the next request; what passes goes on to the pad.
 */
#include "match/events/task_cvib.h"

#include <new>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/task_tags.h"
#include "ui/input/vibration_module.h"

uint32_t gVibrationEnableWord = kVibrationEnableWord;

TaskCVIB::TaskCVIB() : TaskBase(kTagCVIB) { payload = static_cast<TaskBase*>(this); }

TaskCVIB* ConstructTaskCVIB(void* memory) { return memory != nullptr ? new (memory) TaskCVIB() : nullptr; }

TaskCVIB* NewTaskCVIB() {
  return ConstructTaskCVIB(AllocHeapBlock(uint32_t(sizeof(TaskCVIB)), kAllocObject));
}

TaskBase* TaskCVIB::DeleteMember(uint32_t flags) {
  TaskBase* member = this;
  DeleteTaskCVIB(this, flags);
  return member;
}

TaskCVIB* DeleteTaskCVIB(TaskCVIB* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void RequestActorVibration(Actor* actor, int32_t pattern) {
  if (gVibrationEnableWord == 0) return;
  if (actor == nullptr) return;
  if (actor->IsVibrationMuted() != 0) return;
  const GameStatics* statics = GetGameStatics();
  // Both words must match to block the request; without a statics object this test is skipped and
  // the request goes on.
  if (statics != nullptr && statics->U32(kStaticsModeWordOffset) == kStaticsVibrationBlockMode &&
      statics->U32(kStaticsSuspendWordOffset) != 0)
    return;
  if (actor->vibrationEnabled == 0) return;
  TaskBase* found = FindTaskByTag(GlobalTaskListFirst(), kTagCVIB);
  if (found == nullptr || found->payload == nullptr) return;
  VibrateActorPad(static_cast<TaskCVIB*>(static_cast<TaskBase*>(found->payload)), actor, pattern);
}

void VibrateActorPad(TaskCVIB*, Actor* actor, int32_t pattern) {
  if (actor == nullptr) return;
  const int32_t muted = actor->IsVibrationMuted();
  int32_t index = int32_t(actor->slotStyle);
  // Slot 1 becomes 9, outside the controllers; -1 has every bit set already, so it stays -1 and is
  // still caught below.
  if (muted != 0) index |= 8;
  if (index != -1) StartVibrationPattern(index, pattern);
}
