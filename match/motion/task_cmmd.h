// The bone map task 'CMMD': the 34 named bone slots of a character resolved
// once, when the character's tasks are built, to bone indices of its
// skeleton model, and the small operations on the model around that table
// (the fresh look-up of one slot, the rotation matrix of a slot's bone, the
// placement of the model's root).
//
// Slots 0-20 are the motion holder's joints, 25-32 the twist bones of its
// joint evaluators (match/motion/motion_data.h names them all).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/motion/motion_data.h"

class SkeletonModel;

inline constexpr uint32_t kBoneMapSlots = kBoneMapSlotCount;

class TaskCMMD : public TaskBase {
 public:
  // ConstructTaskCMMD: tag 'CMMD', payload the task itself, the model, then
  // exactly 34 FindBoneByName calls in slot order (none without a model, the
  // slots then stay -1); each answer is kept in its low 16 bits.
  explicit TaskCMMD(SkeletonModel* model);

  SkeletonModel* model;              // the actor's skeleton model
  int16_t boneIndex[kBoneMapSlots];  // bone index of slot 0..33; -1 = no such bone
};

TaskCMMD* ConstructTaskCMMD(void* storage, SkeletonModel* model);
// The payload of the 'CMMD' task found from `list` by tag, or null.
TaskCMMD* GetTaskCMMD(TaskBase* list);

// Slot `slot`'s bone index, sign-extended; -1 for a slot outside 0..33 or a
// null task (a bound the original left to its callers).
int32_t GetBoneIndex(const TaskCMMD* task, int32_t slot);
// The model's answer for the slot's name, unchanged; -1 for a slot outside
// the table or without a model. Uses no 'CMMD' task.
int32_t FindBoneByTableIndex(int32_t slot, SkeletonModel* model);
// The model's answer for entry k of the 16-byte name slots; -1 outside.
int32_t FindBoneBySlotName(int32_t k, SkeletonModel* model);
// The identity for a slot whose bone is missing (-1); otherwise the rotation
// matrix of the bone record's Euler angles.
void GetBoneRotationMatrix(const TaskCMMD* task, Matrix4* out, int32_t slot);
// The pose is null or {rotation (Euler angles), position}: the root matrix
// is rebuilt from the pose's angles and its old translation row, then the
// translation row becomes the pose's position (all four floats). The
// model's OnRootTransformChanged runs last in every case, also for a null
// pose.
void PlaceModelRoot(const TaskCMMD* task, const Vector4* pose);
