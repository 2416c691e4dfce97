// The 'PDST' task (an actor's level tracking). This form holds the tag and the owning actor; the task's
// work belongs to the per-actor task code, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskPDST : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskPDST(Actor* actor) : TaskBase(kTagPDST), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
  // The refresh after a hit re-reads the condition's part ratios; the
  // display is not built, so this form counts the refreshes.
  uint32_t refreshCount = 0;
};

inline void PdstRefresh(TaskPDST* pdst) {
  if (pdst != nullptr) pdst->refreshCount += 1;
}

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskPDST* ConstructTaskPDST(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskPDST(actor) : nullptr;
}
