#include "match/motion/task_modt.h"

#include <new>

#include "match/task_tags.h"

namespace {
template <typename T>
T* PayloadOf(TaskBase* root, uint32_t tag) {
  TaskBase* member = FindTaskByTag(root, tag);
  return member ? static_cast<T*>(member->payload) : nullptr;
}
}  // namespace

TaskMoDt::TaskMoDt(TaskBase* root, MotionDataObject* data) : TaskBase(kTagMoDt), motionData(data) {
  payload = this;
  controlLink = PayloadOf<TaskMCTL>(root, kTagMCTL);
  mohoLink = PayloadOf<TaskMoHo>(root, kTagMoHo);
  s4atLink = PayloadOf<TaskS4AT>(root, kTagS4AT);
}

TaskMoDt* ConstructTaskMoDt(void* block, TaskBase* root, MotionDataObject* motionData) {
  return block ? new (block) TaskMoDt(root, motionData) : nullptr;
}
