// The 'MoHo' task (the motion holder and its joints). This form holds the
// tag, the task root it was built on, the joint count and the word that asks
// the holder to place the model root; the joints and their evaluation belong
// to the motion holder, which is not built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskMoHo : public TaskBase {
 public:
  TaskMoHo(TaskBase* taskList, uint32_t jointCount, uint32_t placeModelRoot)
      : TaskBase(kTagMoHo), taskList(taskList), jointCount(jointCount), placeModelRoot(placeModelRoot) {
    payload = this;
  }

  TaskBase* taskList;       // the task root it was built on
  uint32_t jointCount;      // 21 for a fighter
  uint32_t placeModelRoot;  // 1 after construction; the actor builders clear it
};

inline TaskMoHo* ConstructTaskMoHo(void* task, TaskBase* taskList, uint32_t jointCount,
                                   uint32_t placeModelRoot) {
  return task != nullptr ? new (task) TaskMoHo(taskList, jointCount, placeModelRoot) : nullptr;
}
