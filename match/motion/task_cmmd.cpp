#include "match/motion/task_cmmd.h"

#include <new>

#include "match/task_tags.h"

TaskCMMD::TaskCMMD(SkeletonModel* model) : TaskBase(kTagCMMD), model(model) {
  payload = this;
  for (int16_t& b : boneIndex) b = -1;
}

TaskCMMD* ConstructTaskCMMD(void* storage, SkeletonModel* model) {
  return storage != nullptr ? new (storage) TaskCMMD(model) : nullptr;
}
