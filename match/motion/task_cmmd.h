// The bone map task 'CMMD': the 34 named bone slots of a character resolved
// to bone indices of its skeleton model. Resolving the names (the bone name
// table and its look-ups) belongs to the bone map, which is not built yet:
// until then every slot holds -1, the index of a bone the model lacks.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class SkeletonModel;

inline constexpr uint32_t kBoneMapSlots = 34;

class TaskCMMD : public TaskBase {
 public:
  // Tag 'CMMD', payload the task itself; every slot -1.
  explicit TaskCMMD(SkeletonModel* model);

  SkeletonModel* model;              // the actor's skeleton model
  int16_t boneIndex[kBoneMapSlots];  // bone index of slot 0..33; -1 = no such bone
};

TaskCMMD* ConstructTaskCMMD(void* storage, SkeletonModel* model);
