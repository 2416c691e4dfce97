/*
 * Allocates a character's joint records, sets them up from its skeleton model and releases them
 * again. The constructor first finds the sibling tasks and makes the arrays, because
 * InitMoHoFromSkeleton reaches the model through `command` and writes into `joints`. That set-up
 * settles skeletonKind before InitMoHoJoints reads it, then fills the rest and bone matrices that
 * InitMoHoJoints has just cleared. Each joint keeps a raw pointer into the model's matrices, valid
 * only while that model lives, so a change of `command` must be followed by
 * RebindMoHoBoneMatrices.
 */
#include "match/motion/task_moho.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/flow_statics.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

SkeletonModel* ModelOf(const TaskMoHo* task) {
  return task->command != nullptr ? task->command->model : nullptr;
}

int32_t FindBone(SkeletonModel* model, const char* name) {
  return model != nullptr ? model->FindBoneByName(name) : -1;
}

// Clears each pointer after freeing it, so the destructor can run this again after the constructor
// has already dropped the arrays.
void FreeArrays(TaskMoHo* task) {
  if (task->poseBuffer != nullptr) HeapFree(task->poseBuffer, kAllocArray);
  task->poseBuffer = nullptr;
  if (task->joints != nullptr) HeapFree(task->joints, kAllocArray);
  task->joints = nullptr;
}

}  // namespace

TaskMoHo::TaskMoHo(TaskBase* searchFrom, int32_t count, int32_t mode) : TaskBase(kTagMoHo) {
  // GetTaskMoHo casts the untyped payload straight back to TaskMoHo*, so it must hold exactly this
  // pointer.
  payload = this;
  skeletonMode = mode;
  for (int32_t& b : namedBone) b = -1;
  if (TaskBase* found = FindTaskByTag(searchFrom, kTagMCTL))
    motionControl = static_cast<TaskMCTL*>(found->payload);
  // Without a 'CMMD' task there is no model: skeletonKind becomes 0, the named bones stay -1 and
  // the bone matrices are null.
  if (TaskBase* found = FindTaskByTag(searchFrom, kTagCMMD)) command = static_cast<TaskCMMD*>(found->payload);
  jointCount = count > 0 ? count : 0;
  joints = static_cast<MoHoJoint*>(
      AllocHeapBlock(uint32_t(sizeof(MoHoJoint)) * uint32_t(jointCount), kAllocArray));
  poseBuffer =
      static_cast<Matrix4*>(AllocHeapBlock(uint32_t(sizeof(Matrix4)) * kPoseBufferMatrices, kAllocArray));
  // A holder whose arrays could not be made has no joints and does no work.
  if (joints == nullptr || poseBuffer == nullptr || jointCount == 0) {
    // One of the two allocations may have succeeded, so both are released; the zero count then
    // keeps the joint loops off the null array.
    FreeArrays(this);
    jointCount = 0;
  } else {
    std::memset(static_cast<void*>(joints), 0, sizeof(MoHoJoint) * size_t(jointCount));
    for (uint32_t i = 0; i < kPoseBufferMatrices; ++i) MatrixIdentity(&poseBuffer[i]);
  }
  for (Matrix4& m : defaultRotation) MatrixIdentity(&m);
  for (Matrix4& m : referenceMatrix) MatrixIdentity(&m);
  InitMoHoFromSkeleton(this, mode);
  placeModelRoot = 1;
  spareHalf = 0;
  suspendOutput = 0;
}

TaskMoHo::~TaskMoHo() { FreeArrays(this); }

void TaskMoHo::Visit() { UpdateTaskMoHo(this); }

void TaskMoHo::ResumeMoHoOutput() {
  spareHalf = 0;
  suspendOutput = 0;
}

TaskMoHo* ConstructTaskMoHo(void* storage, TaskBase* searchFrom, int32_t jointCount, int32_t skeletonMode) {
  return storage != nullptr ? new (storage) TaskMoHo(searchFrom, jointCount, skeletonMode) : nullptr;
}

TaskMoHo* DeleteTaskMoHo(TaskMoHo* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskBase* TaskMoHo::DeleteMember(uint32_t flags) {
  // When bit 0 of flags frees the task, the returned pointer is only an identity and must not be
  // dereferenced.
  TaskBase* member = this;
  DeleteTaskMoHo(this, flags);
  return member;
}

TaskMoHo* GetTaskMoHo(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagMoHo);
  return found != nullptr ? static_cast<TaskMoHo*>(found->payload) : nullptr;
}

int32_t JointBoneIndex(const TaskMoHo* task, int32_t joint) { return GetBoneIndex(task->command, joint); }

Matrix4* SlotMatrix(const TaskMoHo* task, int32_t slot) {
  SkeletonModel* model = ModelOf(task);
  if (model == nullptr) return nullptr;
  const int32_t bone = GetBoneIndex(task->command, slot);
  // A slot without a usable bone falls back to the root matrix, so several joints can share that
  // one matrix.
  if (bone < 0 || model->localMatrices == nullptr || bone >= model->BoneCount()) return &model->rootMatrix;
  return &model->localMatrices[bone];
}

// Leaves restMatrix, boneMatrix, kind and keyMode alone; InitMoHoJoints sets those itself.
void InitMoHoJoint(MoHoJoint* joint) {
  const Vector4 unit{0.0f, 0.0f, 0.0f, 1.0f};
  joint->rotationValue = unit;
  joint->translationCurrent = unit;
  joint->rotationKey = unit;
  joint->translationTarget = unit;
  joint->pendingRotationKey = unit;
  joint->pendingTranslationTarget = unit;
  joint->rotationWork = unit;
  joint->translationPrevious = unit;
  joint->rotationPhase = 0.0f;
  joint->translationPhase = 0.0f;
  joint->rotationDuration = 0.0f;
  joint->translationDuration = 0.0f;
  joint->pendingRotationDuration = 0.0f;
  joint->pendingTranslationDuration = 0.0f;
  MatrixIdentity(&joint->correctionA);
  MatrixIdentity(&joint->correctionB);
}

void InitMoHoJoints(TaskMoHo* task, int32_t mode) {
  SkeletonModel* model = ModelOf(task);
  const int32_t c = FindBone(model, kBoneNameC);
  const int32_t b = FindBone(model, kBoneNameB);
  const int32_t d = FindBone(model, kBoneNameD);
  task->skeletonMode = mode;
  for (int32_t i = 0; i < task->jointCount; ++i) {
    MoHoJoint& j = task->joints[i];
    InitMoHoJoint(&j);
    MatrixIdentity(&j.restMatrix);
    j.boneMatrix = nullptr;
    j.keyMode = 0;
    // Joints beyond the table (a holder of more than 21) are free joints.
    j.kind = i < kMoHoJointCount ? kJointKindTable[i] : kJointAboutXYZ;
    if (j.kind == kJointFree) {
      if (d != -1 && (i == 6 || i == 10)) j.keyMode = 1;
      if (c != -1 && (i == 13 || i == 17)) j.keyMode = 1;
    }
    // Bone B must exist for a non-zero mode here. With A and B both present skeletonKind is 2 and
    // the mode is 2; with B alone it is 1; with A alone it stays 0.
    if (j.kind == kJointAboutXY && b != -1 && (i == 7 || i == 11))
      j.keyMode = task->skeletonKind == 2 ? 2 : 1;
    // Overrides the table's kind for these two joints: mode 3 gives kJointCompactYZ, every other
    // mode kJointAboutXYZ.
    if (i == 15 || i == 19) j.kind = mode == 3 ? kJointCompactYZ : kJointAboutXYZ;
    if (task->skeletonMode == 1) {
      if (j.kind == kJointCompactY) j.kind = kJointAboutY;
      if (j.kind == kJointCompactYZ) j.kind = kJointAboutYZ;
    }
  }
}

void InitMoHoFromSkeleton(TaskMoHo* task, int32_t skeletonMode) {
  SkeletonModel* model = ModelOf(task);
  // Bone A takes precedence: a skeleton with both A and B is kind 2, and B counts only when A is
  // absent.
  if (FindBone(model, kBoneNameA) != -1) {
    task->skeletonKind = 2;
  } else {
    task->skeletonKind = FindBone(model, kBoneNameB) != -1 ? 1 : 0;
  }
  InitMoHoJoints(task, skeletonMode);
  for (int32_t i = 0; i < task->jointCount; ++i) {
    MoHoJoint& j = task->joints[i];
    const int32_t b = JointBoneIndex(task, i);
    MatrixIdentity(&j.restMatrix);
    const SkeletonBone* bone = b >= 0 && model != nullptr ? model->GetBone(b) : nullptr;
    if (bone != nullptr) {
      MatrixRotationEulerVector(&j.restMatrix, bone->rotation);
      for (int col = 0; col < 4; ++col) j.restMatrix.at(3, col) = bone->position[col];
    }
    j.boneMatrix = SlotMatrix(task, i);
  }
  // Runs over the fixed array size, not jointCount, so these rotations are filled even for a
  // holder without joints. A joint without a bone keeps identity.
  for (int32_t i = 0; i < kMoHoJointCount; ++i) {
    MatrixIdentity(&task->defaultRotation[i]);
    if (JointBoneIndex(task, i) == -1) continue;
    const DefaultJointRotation& r = kDefaultJointRotations[i];
    MatrixRotationEulerVector(&task->defaultRotation[i], Vector4{r.x, r.y, r.z, r.w});
  }
  // Name k is stored at kNamedBoneStoreOrder[k], so the indices passed to `copy` below are storage
  // slots, not positions in the name list.
  for (uint32_t k = 0; k < kNamedBoneCount; ++k)
    task->namedBone[kNamedBoneStoreOrder[k]] = FindBone(model, kNamedBoneNames[k]);
  for (Matrix4& m : task->referenceMatrix) MatrixIdentity(&m);
  // Takes the local matrix by value as it stands now; running the set-up again later captures
  // whatever pose the model then holds. A missing bone leaves the reference at identity.
  auto copy = [&](int32_t named, int32_t reference) {
    const int32_t bone = task->namedBone[named];
    if (bone == -1 || model == nullptr || model->localMatrices == nullptr || bone < 0 ||
        bone >= model->BoneCount())
      return;
    task->referenceMatrix[reference] = model->localMatrices[bone];
  };
  copy(0, 0);
  copy(1, 1);
  // Slots 2 and 4 are taken together or not at all: if slot 2 has bone 12 but slot 4 is -1, both
  // references stay identity. Slots 3 and 5 follow the same rule.
  if (task->namedBone[2] != -1 && task->namedBone[4] != -1) {
    copy(2, 2);
    copy(4, 4);
  }
  if (task->namedBone[3] != -1 && task->namedBone[5] != -1) {
    copy(3, 3);
    copy(5, 5);
  }
  copy(6, 6);
  copy(7, 7);
}

void RebindMoHoBoneMatrices(TaskMoHo* task) {
  if (task == nullptr || task->joints == nullptr) return;
  // Without a model SlotMatrix returns null, so old pointers are cleared rather than kept.
  for (int32_t i = 0; i < task->jointCount; ++i) task->joints[i].boneMatrix = SlotMatrix(task, i);
}

int32_t VecDiffersBeyondTolerance(const Vector4& a, const Vector4& b) {
  // In this mode StartJointTranslation therefore never raises a short duration to 1.0.
  if (GameModeWord == 1) return 0;
  const float dx = std::fabs(a.x - b.x);
  const float dy = std::fabs(a.y - b.y);
  const float dz = std::fabs(a.z - b.z);
  return (dx > kBlendIdle || dy > kRoundScale || dz > kBlendIdle) ? 1 : 0;
}

// Call it once per new target, since the scaling is done in place: with scale 0.5 a target x of 10
// becomes 5, and a second call would make it 2.5. The distance test comes first and so sees the
// unscaled target.
void StartJointTranslation(MoHoJoint* joint, float horizontalScale) {
  if (!(joint->translationDuration > kEndLimit) &&
      VecDiffersBeyondTolerance(joint->translationPrevious, joint->translationTarget) == 1)
    joint->translationDuration = 1.0f;
  // Zero means no scaling, not a collapse to the origin; y is never scaled.
  if (horizontalScale != 0.0f) {
    joint->translationTarget.x = joint->translationTarget.x * horizontalScale;
    joint->translationTarget.z = joint->translationTarget.z * horizontalScale;
  }
}
