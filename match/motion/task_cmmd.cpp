/*
 * Resolves a table of bone names to skeleton indices once and keeps them in a task that is found
 * again by its tag. Readers go through GetBoneIndex, whose -1 covers a null task, a bad slot and a
 * missing bone alike. The two Find functions ask the model afresh, and PlaceModelRoot moves the
 * model without using the table.
 */
#include "match/motion/task_cmmd.h"

#include <new>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

TaskCMMD::TaskCMMD(SkeletonModel* model) : TaskBase(kTagCMMD), model(model) {
  payload = this;
  for (uint32_t slot = 0; slot < kBoneMapSlots; ++slot)
    boneIndex[slot] = model != nullptr ? int16_t(model->FindBoneByName(kBoneNameTable[slot])) : int16_t(-1);
}

TaskCMMD* ConstructTaskCMMD(void* storage, SkeletonModel* model) {
  return storage != nullptr ? new (storage) TaskCMMD(model) : nullptr;
}

TaskCMMD* GetTaskCMMD(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCMMD);
  return found != nullptr ? static_cast<TaskCMMD*>(found->payload) : nullptr;
}

int32_t GetBoneIndex(const TaskCMMD* task, int32_t slot) {
  if (task == nullptr || slot < 0 || slot >= int32_t(kBoneMapSlots)) return -1;
  return task->boneIndex[slot];
}

int32_t FindBoneByTableIndex(int32_t slot, SkeletonModel* model) {
  if (model == nullptr || slot < 0 || slot >= int32_t(kBoneMapSlots)) return -1;
  return model->FindBoneByName(kBoneNameTable[slot]);
}

int32_t FindBoneBySlotName(int32_t k, SkeletonModel* model) {
  if (model == nullptr || k < 0 || k >= int32_t(kBoneNameSlotCount)) return -1;
  return model->FindBoneByName(kBoneNameSlots[k]);
}

void GetBoneRotationMatrix(const TaskCMMD* task, Matrix4* out, int32_t slot) {
  const int32_t index = GetBoneIndex(task, slot);
  // An index other than -1 already proves that task is not null, which is why task->model is read
  // without a test of its own.
  const SkeletonBone* bone = index != -1 && task->model != nullptr ? task->model->GetBone(index) : nullptr;
  if (bone == nullptr) {
    MatrixIdentity(out);
    return;
  }
  const Vector4 rotation = bone->rotation;
  MatrixRotationEulerVector(out, rotation);
}

void PlaceModelRoot(const TaskCMMD* task, const Vector4* pose) {
  if (task == nullptr || task->model == nullptr) return;
  SkeletonModel* model = task->model;
  if (pose != nullptr) {
    // The old translation is copied out first, because the rebuild writes into the very matrix it
    // is read from.
    const Vector4 translation{model->rootMatrix.at(3, 0), model->rootMatrix.at(3, 1),
                              model->rootMatrix.at(3, 2), model->rootMatrix.at(3, 3)};
    MatrixFromRotationAndPosition(&model->rootMatrix, translation, pose[0]);
    for (int c = 0; c < 4; ++c) model->rootMatrix.at(3, c) = pose[1][c];
  }
  model->OnRootTransformChanged();
}
