#include "match/collision/task_rctl.h"

#include <new>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/task_tags.h"

TaskRCTL::TaskRCTL() : TaskBase(kTagRCTL) { payload = this; }

TaskRCTL* ConstructTaskRCTL(void* storage) { return storage != nullptr ? new (storage) TaskRCTL() : nullptr; }

TaskRCTL* DeleteTaskRCTL(TaskRCTL* rctl, uint32_t flags) { return DeleteHeapObject(rctl, flags); }

void CreateTaskRCTL() {
  if (GlobalTaskListFirst() == nullptr) return;
  if (TaskRCTL* rctl = NewHeapObject<TaskRCTL>()) GlobalTaskListAppend(rctl);
}

TaskRCTL* GetTaskRCTL() {
  TaskBase* found = FindGlobalTask(kTagRCTL);
  return found != nullptr ? static_cast<TaskRCTL*>(found->payload) : nullptr;
}

int32_t RctlAddBody(TaskRCTL* rctl, TaskREFL* body) {
  if (rctl == nullptr || rctl->bodyCount < 0 || rctl->bodyCount >= kRctlBodySlots) return 0;
  rctl->bodies[rctl->bodyCount++] = body;
  return 1;
}

void RemoveRctlBody(TaskRCTL* rctl, TaskREFL* body) {
  if (rctl == nullptr) return;
  const int32_t n = rctl->bodyCount < kRctlBodySlots ? rctl->bodyCount : kRctlBodySlots;
  for (int32_t i = 0; i < n; ++i) {
    if (rctl->bodies[i] != body) continue;
    for (int32_t k = i; k + 1 < n; ++k) rctl->bodies[k] = rctl->bodies[k + 1];
    rctl->bodies[n - 1] = nullptr;
    rctl->bodyCount = n - 1;
    return;
  }
}
