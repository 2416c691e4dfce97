/*
 * Bends an actor's arms and legs so that their ends reach chosen targets. The constructor finds
 * joints by name and measures the limbs once; request functions then only store modes, offsets and
 * rates in the chains. SolveIkteChains consumes these: it composes a live pose, chooses a target
 * per chain, rewrites the limbs' local matrices, recomposes the world matrices and shifts the end
 * joints. A second pose, built by BuildIkMotionPose, supplies the actor's own heights for the
 * height requests.
 */
#include "match/ik/task_ikte.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/contacts/task_cflk.h"
#include "match/contacts/task_cnsp.h"
#include "match/flow_statics.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/quaternion_ops.h"
#include "match/motion/task_lmog.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"

namespace {

constexpr Vector4 kNeutralRow{kBlendZero, kBlendZero, kBlendZero, kBlendOne};

SkeletonModel* SkeletonOf(const Actor* actor) { return actor != nullptr ? actor->skeletonModel : nullptr; }

int32_t FindJointByName(SkeletonModel* skeleton, const char* name) {
  if (skeleton == nullptr || name == nullptr) return -1;
  // The cast makes a 16-bit result of 0xFFFF read as -1, an index that HasMatrix rejects.
  return int16_t(skeleton->FindBoneByName(name));
}

// The joint's offset from its parent; (0, 0, 0, 1) for a joint without a
// record (index -1 among them).
Vector4 JointOffset(SkeletonModel* skeleton, int32_t index) {
  const SkeletonBone* bone = skeleton != nullptr ? skeleton->GetBone(index) : nullptr;
  return bone != nullptr ? bone->position : kNeutralRow;
}

bool HasMatrix(SkeletonModel* skeleton, const Matrix4* array, int32_t index) {
  return skeleton != nullptr && array != nullptr && index >= 0 && index < skeleton->BoneCount();
}

// Answers the root matrix for a missing joint, so a caller always gets a matrix to read. The
// skeleton itself must not be null.
Matrix4* CurrentOrRoot(SkeletonModel* skeleton, int32_t index) {
  if (HasMatrix(skeleton, skeleton->localMatrices, index)) return &skeleton->localMatrices[index];
  return &skeleton->rootMatrix;
}

// Translations sit in row 3, since the matrices act on row vectors; this is also why products
// below are written child first, then parent.
Vector4 Translation(const Matrix4& m) { return {m.at(3, 0), m.at(3, 1), m.at(3, 2), m.at(3, 3)}; }

// Scales x, y, z to unit length, or by zero when the length is not above
// zero (also NaN).
void NormaliseOrZero(Vector4* v) {
  const float length = std::sqrt(std::fma(v->z, v->z, std::fma(v->y, v->y, v->x * v->x)));
  const float s = length > kBlendZero ? kBlendOne / length : kBlendZero;
  v->x *= s;
  v->y *= s;
  v->z *= s;
}

float AcosFloat(float c) { return float(std::acos(double(c))); }

// (|v|^2 - (a^2 + b^2)) / (a b x denominator), the squares fused in the
// order y, x, z.
float BendCosine(const Vector4& v, float a, float b) {
  // The result is the cosine of the bend away from a straight limb. With a = 3 and b = 4, a target
  // at distance 7 gives (49 - 25) / 24 = 1, a straight limb; distance 5 gives 0, a right angle.
  float sq = v.y * v.y;
  sq = std::fma(v.x, v.x, sq);
  sq = std::fma(v.z, v.z, sq);
  float ab = a * a;
  ab = std::fma(b, b, ab);
  return (sq - ab) / (a * b * kIkCosineDenominator);
}

// The slot's skeleton joint on the blender, -1 without one.
int32_t SlotJoint(const TaskIKTE* task, int32_t slot) {
  if (task->lmogTask == nullptr || slot < 0 || slot >= kJointGroupSlots) return -1;
  return task->lmogTask->slotSkeletonJoint[slot];
}

const Vector4* CflkRecordRow(TaskCFLk* cflk, int32_t record, int32_t row) {
  // Record 0 is the task's own head; record k + 1 is lock k.
  const int32_t k = record - 1;
  // Record 0 gives k = -1 and so null.
  if (cflk == nullptr || k < 0 || k >= int32_t(kLimbLockCount)) return nullptr;
  return row == 0 ? &cflk->locks[k].pinA : &cflk->locks[k].pinB;
}

}  // namespace

// The added turn makes a small negative angle positive before the truncation, and the mask takes
// the turn off again. Half pi becomes about 81920, whose low 16 bits are 16384; minus half pi
// becomes about 49152.
uint32_t IkBinaryAngle(float radians) {
  const float x = (radians + kIkAngleBias) * kIkRadiansToAngle16;
  return uint32_t(uint64_t(TruncateSaturating64(x)) & 0xFFFF);
}

void InitIkChain(IkChain* c) {
  for (float& p : c->basePoint) p = kBlendZero;
  c->baseScalar = kResetW;
  c->rowA = kNeutralRow;
  c->rowB = kNeutralRow;
  c->scalarB = kBlendZero;
  c->rowC = kNeutralRow;
  // Equal time and duration mark an idle blend, on which BlendChainTarget returns at once.
  c->blendTime = kIkBlendDefault;
  c->blendDuration = kIkBlendDefault;
  c->rotationA = kNeutralRow;
  c->rotationB = kNeutralRow;
  for (float& p : c->pointC) p = kBlendZero;
  c->wordD = 0;
  c->jointCount = 0;
  // -1 marks a joint not found; ShiftChainJoints passes over it.
  for (int16_t& j : c->jointIndex) j = -1;
  c->upperLength = kBlendZero;
  c->lowerLength = kBlendZero;
  c->reach = kBlendZero;
  c->endMatrixA = nullptr;
  c->endMatrixB = nullptr;
  c->targetRow = kNeutralRow;
  c->targetScalarA = kBlendZero;
  c->targetScalarB = kBlendZero;
  c->targetWord = 0;
  for (int32_t& j : c->limbJointIndex) j = 0;
  for (float& l : c->limbLength) l = kBlendZero;
  c->rowD = kNeutralRow;
  for (Matrix4*& m : c->limbJointMatrix) m = nullptr;
  c->restBend = kBlendZero;
  c->chainLink = -1;
}

void InitIkPose(IkPose* pose, Actor* actor) {
  pose->actor = actor;
  for (int32_t j = 0; j < kIkPoseJoints; ++j) {
    MatrixIdentity(&pose->local[j]);
    MatrixIdentity(&pose->world[j]);
    pose->jointIndex[j] = -1;
  }
  SkeletonModel* skeleton = SkeletonOf(actor);
  // Entry 0 stands for the root and has no name, so its index stays -1 and the lookup starts at 1.
  for (int32_t j = 1; j < kIkPoseJoints; ++j)
    pose->jointIndex[j] = FindJointByName(skeleton, kIkPoseJointKeys[j]);
}

void SetupIkChainJoints(TaskIKTE* task) {
  SkeletonModel* skeleton = SkeletonOf(task->actor);
  for (int32_t c = 0; c < kIkChains; ++c) {
    IkChain& chain = task->chains[c];
    // A foot chain carries its toe along, so it has two joints; the others have one. Entry 0 must
    // stay the end joint itself, because the solve measures the shift on it.
    chain.jointCount = kIkChainJointNames[c][1] != nullptr ? 2 : 1;
    for (int32_t k = 0; k < chain.jointCount; ++k)
      chain.jointIndex[k] = int16_t(FindJointByName(skeleton, kIkChainJointNames[c][k]));
  }
}

namespace {

// The block is raw heap memory on which no constructor runs, so InitIkPose has to give the fields
// their first values. The task owns the block and its destructor frees it with the same allocation
// kind. Null when the allocation fails; without the skeleton pose SolveIkteChains does nothing.
IkPose* NewIkPose(Actor* actor) {
  void* block = AllocHeapBlock(uint32_t(sizeof(IkPose)), kAllocObject);
  if (block == nullptr) return nullptr;
  auto* pose = static_cast<IkPose*>(block);
  InitIkPose(pose, actor);
  return pose;
}

void MeasureLimbs(TaskIKTE* task) {
  SkeletonModel* skeleton = SkeletonOf(task->actor);
  if (skeleton == nullptr) return;
  for (int32_t c = 0; c < kIkLimbChains; ++c) {
    IkChain& chain = task->chains[c];
    const IkLimbKeys& keys = kIkLimbKeyTable[c];
    // A joint's x offset is the length of the bone above it: the forearm's offset gives the upper
    // arm and the hand's gives the forearm.
    chain.upperLength = JointOffset(skeleton, FindJointByName(skeleton, keys.a)).x;
    chain.lowerLength = JointOffset(skeleton, FindJointByName(skeleton, keys.b)).x;
    // These pointers lead into the skeleton's own matrices and are taken only here, so the local
    // matrix array must stay in place while the task uses them.
    chain.endMatrixA = CurrentOrRoot(skeleton, FindJointByName(skeleton, keys.c));
    chain.endMatrixB = CurrentOrRoot(skeleton, FindJointByName(skeleton, keys.d));
    chain.reach = chain.upperLength + chain.lowerLength;
  }
  // Only the legs get these values, for the second bend at the end of SolveIkteChains. Chain 2
  // reads names 6 to 8, chain 3 names 9 to 11.
  for (int32_t c = 2; c < kIkLimbChains; ++c) {
    IkChain& chain = task->chains[c];
    bool complete = true;
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t i = FindJointByName(skeleton, kIkLimbJointKeys[3 * c + j]);
      chain.limbJointIndex[j] = i;
      chain.limbLength[j] = JointOffset(skeleton, i).x;
      chain.limbJointMatrix[j] = CurrentOrRoot(skeleton, i);
      if (!HasMatrix(skeleton, skeleton->worldMatrices, i)) complete = false;
    }
    // A limb joint the skeleton lacks has nothing to measure: the lengths
    // and the rest bend keep their defaults.
    if (!complete) continue;
    const Vector4 t0 = Translation(skeleton->worldMatrices[chain.limbJointIndex[0]]);
    const Vector4 t1 = Translation(skeleton->worldMatrices[chain.limbJointIndex[1]]);
    const Vector4 t2 = Translation(skeleton->worldMatrices[chain.limbJointIndex[2]]);
    const Vector3 d21{t2.x - t1.x, t2.y - t1.y, t2.z - t1.z};
    // The shin's length now comes from the world matrices, while entry 1 keeps the thigh's x
    // offset. Entry 0 becomes their sum, so it has to be set after entry 2.
    chain.limbLength[2] = Vec3Length(d21);
    chain.limbLength[0] = chain.limbLength[1] + chain.limbLength[2];
    Vector4 u{t1.x - t0.x, t1.y - t0.y, t1.z - t0.z, kBlendZero};
    Vector4 v{d21.x, d21.y, d21.z, kBlendZero};
    NormaliseOrZero(&u);
    NormaliseOrZero(&v);
    const float dot = std::fma(u.z, v.z, std::fma(u.y, v.y, u.x * v.x));
    // The angle between the thigh's and the shin's direction in the pose held at this moment: 0
    // for a straight leg.
    chain.restBend = AcosFloat(dot);
  }
}

}  // namespace

TaskIKTE::TaskIKTE(Actor* actor, TasklMoG* lmog) : TaskBase(kTagIKTE), actor(actor), lmogTask(lmog) {
  // GetTaskIKTE returns the task through this pointer.
  payload = this;
  const float height = actor != nullptr ? actor->scaleB : kBlendOne;
  heightTarget = height;
  heightCurrent = height;
  for (int32_t c = 0; c < kIkChains; ++c) {
    // Must come before MeasureLimbs and SetupIkChainJoints, because it clears the lengths, matrix
    // pointers and joint indexes that they fill.
    InitIkChain(&chains[c]);
    chainMode[c] = 0;
  }
  motionPose = NewIkPose(actor);
  skeletonPose = NewIkPose(actor);
  MeasureLimbs(this);
  for (IkChain& c : chains) {
    c.rotationA = kNeutralRow;
    c.rotationB = kNeutralRow;
  }
  SetupIkChainJoints(this);
  for (IkChain& c : chains) c.blendDuration = kIkBlendDefault;
}

TaskIKTE::~TaskIKTE() {
  // Only the pose blocks are owned. The matrix pointers in the chains belong to the skeleton and
  // are not freed.
  if (motionPose != nullptr) HeapFree(motionPose, kAllocObject);
  motionPose = nullptr;
  if (skeletonPose != nullptr) HeapFree(skeletonPose, kAllocObject);
  skeletonPose = nullptr;
}

// Clears what a solve or a request leaves behind but keeps the lengths, joint indexes and matrix
// pointers, which only the constructor measures. InitIkChain would wipe them. The height offset is
// left to ResetIkChainTarget.
void ResetIkChains(TaskIKTE* task) {
  for (IkChain& c : task->chains) {
    for (float& p : c.basePoint) p = kBlendZero;
    c.baseScalar = kResetW;
    for (float& p : c.pointC) p = kBlendZero;
    c.wordD = 0;
    c.rowC = kNeutralRow;
    c.chainLink = -1;
    c.blendTime = kIkBlendDefault;
    c.blendDuration = kIkBlendDefault;
    c.rowD = kNeutralRow;
  }
  ResetIkChainOrientations(task);
}

void TaskIKTE::Reset() {
  wordA = 0;
  wordC = 0;
  for (float& s : solveOffset) s = kBlendZero;
  heightTarget = heightCurrent = actor != nullptr ? actor->scaleB : kBlendOne;
  for (float& r : heightRate) r = kBlendZero;
  for (uint32_t& m : chainMode) m = 0;
  ResetIkChains(this);
  for (int32_t c = 0; c < kIkChains; ++c) ResetIkChainTarget(this, c);
  // The condition groups as (mode is 0 or 1) ? 1 : 0, so mode 5, for example, leaves the task
  // inactive.
  active = GameModeWord == 0 || GameModeWord == 1 ? 1 : 0;
}

// Refreshes the live pose without moving the skeleton. StartBlendOffset measures from this pose,
// so it should be current when a blend starts.
void TaskIKTE::EvaluatePose() {
  if (skeletonPose == nullptr) return;
  CopySkeletonPose(skeletonPose, SkeletonOf(actor));
  ComposePoseWorld(skeletonPose);
}

// Builds the task in memory that the caller provides, and links it both ways: the task keeps the
// blender and the blender gets the task.
TaskIKTE* ConstructTaskIKTE(void* memory, Actor* actor, TasklMoG* lmog) {
  if (memory == nullptr) return nullptr;
  auto* ikte = new (memory) TaskIKTE(actor, lmog);
  if (lmog != nullptr) lmog->ikTask = ikte;
  return ikte;
}

TaskIKTE* GetTaskIKTE(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagIKTE);
  return found != nullptr ? static_cast<TaskIKTE*>(found->payload) : nullptr;
}

// ---------------------------------------------------------------------------
// Pose evaluation

void CopySkeletonPose(IkPose* pose, SkeletonModel* skeleton) {
  // Copies the local matrices of the joints the skeleton has. A joint without one keeps its entry
  // from before, which is the identity after InitIkPose.
  if (pose == nullptr || skeleton == nullptr) return;
  pose->local[0] = skeleton->rootMatrix;
  bool copiedFirst = false;
  for (int32_t j = 1; j < kIkPoseJoints; ++j) {
    const int32_t i = pose->jointIndex[j];
    if (i < 0 || !HasMatrix(skeleton, skeleton->localMatrices, i)) continue;
    pose->local[j] = skeleton->localMatrices[i];
    if (j == 1) copiedFirst = true;
  }
  // Takes the actor's two scales out of the hips' height: 1.5 with scales 1.2 and 1.25 becomes
  // 1.0. Only a freshly copied height may be divided; otherwise an old one would shrink again at
  // each call.
  if (copiedFirst && pose->actor != nullptr) {
    const float product = pose->actor->scaleA * pose->actor->scaleB;
    const float q = kBlendOne / product;
    pose->local[1].at(3, 1) = pose->local[1].at(3, 1) * q;
  }
}

void ComposePoseWorld(IkPose* pose) {
  if (pose == nullptr) return;
  SkeletonModel* skeleton = SkeletonOf(pose->actor);
  // Bone offsets are divided by scaleA, so the composed pose has the size of an unscaled actor
  // under the root matrix.
  const float s = kBlendOne / (pose->actor != nullptr ? pose->actor->scaleA : kBlendOne);
  pose->world[0] = pose->local[0];
  // One rising pass is enough because the parent table puts a parent before its children.
  for (int32_t j = 1; j < kIkPoseJoints; ++j) {
    Matrix4 m = pose->local[j];
    if (j == 1) {
      // The hips keep only their height, so the pose stands straight over the root whatever
      // sideways travel the motion holds.
      m.at(3, 0) = kBlendZero;
      m.at(3, 2) = kBlendZero;
    } else if (pose->jointIndex[j] >= 0 && skeleton != nullptr &&
               skeleton->GetBone(pose->jointIndex[j]) != nullptr) {
      // A joint without a record keeps its copied translation.
      const Vector4 p = JointOffset(skeleton, pose->jointIndex[j]);
      m.at(3, 0) = p.x * s;
      m.at(3, 1) = p.y * s;
      m.at(3, 2) = p.z * s;
      m.at(3, 3) = kBlendOne;
    }
    // The local matrix comes first and the parent's world matrix second; swapping them would turn
    // the parent in the child's space.
    SdkMatrixMultiply(&pose->world[j], m, pose->world[kIkPoseParentTable[j]]);
  }
}

// ---------------------------------------------------------------------------
// The solve

Vector4* ChainTargetOffset(Vector4* out, TaskIKTE* task, int32_t c) {
  // Scales the stored offset by the weight targetScalarA and leaves w alone: weight 0.25 and a
  // height of 8 raise the target by 2.
  IkChain& chain = task->chains[c];
  const float a = chain.targetScalarA;
  Vector4 v = chain.targetRow;
  // Words 3 and 4 replace x and z on each call with the gap between a joint of the live pose and
  // one of the blender's skeleton, so the offset follows the movement. The height stays as
  // requested.
  if ((chain.targetWord == 3 || chain.targetWord == 4) && task->skeletonPose != nullptr &&
      task->lmogTask != nullptr) {
    const int32_t poseJoint = chain.targetWord == 3 ? 9 : 13;
    const int32_t j = SlotJoint(task, chain.targetWord == 3 ? 13 : 21);
    SkeletonModel* skeleton = task->lmogTask->skeleton;
    // A follow joint the skeleton lacks gives no offset this frame.
    if (!HasMatrix(skeleton, skeleton != nullptr ? skeleton->worldMatrices : nullptr, j)) {
      *out = {kBlendZero, kBlendZero, kBlendZero, v.w};
      return out;
    }
    const Vector4 q = Translation(task->skeletonPose->world[poseJoint]);
    const Vector4 t = Translation(skeleton->worldMatrices[j]);
    v.x = kIkHeightDiffScale * (q.x - t.x);
    v.z = kIkHeightDiffScale * (q.z - t.z);
  }
  *out = {a * v.x, a * v.y, a * v.z, v.w};
  return out;
}

void BlendChainTarget(TaskIKTE* task, int32_t c) {
  IkChain& L = task->chains[c];
  // Nothing to do once the time has reached the duration. A duration of zero or below therefore
  // ends before it starts.
  if (L.blendDuration <= L.blendTime) return;
  L.blendTime = L.blendTime + gDisplayTiming.frameStep;
  float s;
  // A duration under 1 finishes in its first step. Duration 4 with a frame step of 1 gives 0.25,
  // 0.5, 0.75 and 1.
  if (L.blendDuration < kBlendOne || L.blendDuration <= L.blendTime) {
    s = kBlendOne;
  } else {
    s = L.blendTime / L.blendDuration;
    if (s < kBlendZero) s = kBlendZero;
    if (s > kBlendOne) s = kBlendOne;
  }
  // Puts the pair back to its idle state, so that the next solve leaves at the first test.
  if (s >= kBlendOne) L.blendDuration = L.blendTime = kIkBlendDefault;
  if (task->skeletonPose == nullptr) return;
  Vector4 p = Translation(task->skeletonPose->world[kIkChainPosePoint[c]]);
  // The offset stored at the start is added to the present pose point, so this end of the blend
  // moves along with the body.
  p.x += L.rowC.x;
  p.y += L.rowC.y;
  p.z += L.rowC.z;
  Vector4 target{L.basePoint[0], L.basePoint[1], L.basePoint[2], L.baseScalar};
  Vec4Lerp(&target, target, p, s);
  L.basePoint[0] = target.x;
  L.basePoint[1] = target.y;
  L.basePoint[2] = target.z;
  L.baseScalar = kBlendOne;
}

void ShiftChainJoints(TaskIKTE* task, int32_t c, const Vector4& delta, SkeletonModel* skeleton) {
  if (skeleton == nullptr) return;
  const int32_t count = int16_t(task->chains[c].jointCount);
  for (int32_t k = 0; k < count && k < kIkChainEndJoints; ++k) {
    const int32_t t = task->chains[c].jointIndex[k];
    // Skips a joint the skeleton lacks, such as a missing toe, and still shifts the other one.
    if (t < 0 || t >= skeleton->BoneCount()) continue;
    if (skeleton->skinMatrices != nullptr) {
      Matrix4& m = skeleton->skinMatrices[t];
      // A move of the world matrix moves the skin matrix by the same amount, since the skin matrix
      // is an affine inverse bind matrix times the world matrix. Adding the delta to both keeps
      // them in step without a new product.
      m.at(3, 0) += delta.x;
      m.at(3, 1) += delta.y;
      m.at(3, 2) += delta.z;
    }
    if (skeleton->worldMatrices != nullptr) {
      Matrix4& m = skeleton->worldMatrices[t];
      m.at(3, 0) += delta.x;
      m.at(3, 1) += delta.y;
      m.at(3, 2) += delta.z;
    }
  }
}

namespace {

// Chooses chain c's target (steps 3.1 to 3.8); false when the chain has no
// source this frame (its default joint is missing).
void ChooseChainTarget(TaskIKTE* task, int32_t c, SkeletonModel* skeleton, int32_t* fromCflk) {
  IkChain& L = task->chains[c];
  Vector4 target{L.basePoint[0], L.basePoint[1], L.basePoint[2], L.baseScalar};
  TaskBase* list = task->actor != nullptr ? &task->actor->taskRoot : nullptr;
  TaskBase* cnsp = list != nullptr ? FindTaskByTag(list, kTagCNSP) : nullptr;
  bool chosen = false;
  // The contact source wins over the others. Its bit is tested by mask, so further mode bits may
  // be set, whereas modes 7 and 1 below need the exact value. Without a 'CNSP' task the chain
  // takes the skeleton source.
  if (cnsp != nullptr && cnsp->payload != nullptr && (task->chainMode[c] & 0x40) != 0) {
    GetContactPoint(&target, static_cast<TaskCNSP*>(cnsp->payload), c);
    chosen = true;
  } else if (task->chainMode[c] == 7 && c < kIkLimbChains) {
    // Looks the task up until it is found once; later solves use the stored pointer.
    if (task->cflkTask == nullptr && list != nullptr) {
      if (TaskBase* found = FindTaskByTag(list, kTagCFLk))
        task->cflkTask = static_cast<TaskCFLk*>(found->payload);
    }
    // The + 1 skips record 0 and CflkRecordRow takes it off again: the left arm, chain 0, asks for
    // record 3 and gets lock 2, while the left leg gets lock 0.
    const Vector4* pin = CflkRecordRow(task->cflkTask, kIkChainCflkRecord[c] + 1, 0);
    const Vector4* second = CflkRecordRow(task->cflkTask, kIkChainCflkRecord[c] + 1, 1);
    // Without a 'CFLk' task the chain falls back to the skeleton source.
    if (pin != nullptr && second != nullptr) {
      target = *pin;
      // Kept for the second bend of the legs, which runs only when both legs have set their flag
      // in fromCflk.
      L.rowD = *second;
      fromCflk[c] = 1;
      chosen = true;
    }
  }
  if (!chosen) {
    const int32_t j = SlotJoint(task, kIkChainEndSlot[c]);
    // When the joint is missing, the target stays the base point left by the previous solve.
    if (HasMatrix(skeleton, skeleton != nullptr ? skeleton->worldMatrices : nullptr, j)) {
      target = Translation(skeleton->worldMatrices[j]);
    }
    if (task->chainMode[c] == 1 && task->skeletonPose != nullptr)
      target = Translation(task->skeletonPose->world[kIkChainPosePoint[c]]);
  }
  // Pulls the target toward the point that SelectChain stored: with weight 0.25, a coordinate of
  // 10 and a stored 18 give 12; weight 1 replaces it wholly.
  if (L.scalarB > kBlendZero) {
    target.x = std::fma(L.rowB.x - target.x, L.scalarB, target.x);
    target.y = std::fma(L.rowB.y - target.y, L.scalarB, target.y);
    target.z = std::fma(L.rowB.z - target.z, L.scalarB, target.z);
  }
  L.basePoint[0] = target.x;
  L.basePoint[1] = target.y;
  L.basePoint[2] = target.z;
  L.baseScalar = target.w;
  bool offset;
  if (L.targetWord != 0) {
    // The weight moves by its rate once per solve and stays within 0 and 1. A request over 4
    // frames gives 0.25, 0.5, 0.75 and 1, and then holds at 1 until a fade sets a falling rate.
    float v = L.targetScalarA + L.targetScalarB;
    if (v < kBlendZero) {
      v = kBlendZero;
    } else if (v > kBlendOne) {
      v = kBlendOne;
    }
    L.targetScalarA = v;
    // The fade has run out, so the word goes back to 0 and later solves no longer advance the
    // weight.
    if (v <= kBlendZero) {
      L.targetScalarA = kBlendZero;
      L.targetWord = 0;
      L.targetScalarB = kBlendZero;
      L.targetRow = kNeutralRow;
    }
    offset = true;
  } else {
    offset = L.targetScalarA > kBlendZero;
  }
  if (offset && task->actor != nullptr && task->actor->opponent != nullptr) {
    const Actor* opponent = task->actor->opponent;
    // The opponent's state 2 holds the offset back for this solve, though the weight above has
    // already advanced.
    if (opponent->stateWordB != 2) {
      Vector4 o;
      ChainTargetOffset(&o, task, c);
      L.basePoint[0] += o.x;
      L.basePoint[1] += o.y;
      L.basePoint[2] += o.z;
    }
  }
  // Runs last, so that the blend works on the target with its pull and offset already in it.
  BlendChainTarget(task, c);
}

void SolveLimb(TaskIKTE* task, int32_t c, SkeletonModel* skeleton) {
  // Works in two steps: bend the middle joint until the limb's end is as far from its root as the
  // target, then swing the root joint until that end points at the target.
  IkChain& L = task->chains[c];
  const int32_t r = SlotJoint(task, kIkChainJointSlots[c][0]);
  const int32_t m = SlotJoint(task, kIkChainJointSlots[c][1]);
  const int32_t e = SlotJoint(task, kIkChainJointSlots[c][2]);
  // Without the limb's root joint, or the matrices the bend writes, the
  // chain is not solved this frame.
  if (!HasMatrix(skeleton, skeleton->worldMatrices, r) || L.endMatrixA == nullptr || L.endMatrixB == nullptr)
    return;
  // Brings the target into the root joint's own space, where its distance and direction can be
  // compared with those of the bent limb.
  Matrix4 inverse = skeleton->worldMatrices[r];
  FloatKernelM(&inverse, inverse);
  Vector4 v{L.basePoint[0], L.basePoint[1], L.basePoint[2], L.baseScalar};
  TransformVectorByTranspose(&v, inverse);
  float theta = AcosFloat(BendCosine(v, L.upperLength, L.lowerLength));
  // Legs bend the opposite way to arms, so the angle changes sign.
  if (c == 2 || c == 3) theta = -theta;
  // Works on a copy; the skeleton's middle joint is not written until the last line.
  Matrix4 a = *CurrentOrRoot(skeleton, m);
  const Matrix4 b = *CurrentOrRoot(skeleton, e);
  MatrixSetRotationYFromBinaryAngle(&a, IkBinaryAngle(theta));
  Matrix4 p4;
  // Gives the end joint's matrix in the root joint's space with the new bend in place. Its
  // translation is the point that has to be swung onto the target's direction.
  SdkMatrixMultiply(&p4, b, a);
  Vector4 p = Translation(p4);
  Vector4 d = v;
  NormaliseOrZero(&d);
  NormaliseOrZero(&p);
  // The cross product of the limb's direction and the target's is the axis that turns the first
  // toward the second.
  Vector4 axis{std::fma(p.y, d.z, -(p.z * d.y)), std::fma(p.z, d.x, -(p.x * d.z)),
               std::fma(p.x, d.y, -(p.y * d.x)), kBlendOne};
  NormaliseOrZero(&axis);
  float s = p.y * d.y;
  s = std::fma(p.z, d.z, s);
  s = std::fma(p.x, d.x, s);
  // Rounding can push the dot product of two unit vectors just past its range, where acos would
  // answer NaN.
  if (s < kCosineFloor) {
    s = kCosineFloor;
  } else if (s > kBlendOne) {
    s = kBlendOne;
  }
  const float phi = AcosFloat(s);
  Matrix4 rot;
  MatrixRotationAxis(&rot, Vector3{axis.x, axis.y, axis.z}, phi);
  Matrix4 q;
  // The swing is applied before the joint's present local matrix, so it acts in the same space in
  // which axis and angle were found.
  SdkMatrixMultiply(&q, rot, *CurrentOrRoot(skeleton, r));
  // Row 3 is left out: the joint turns but keeps its place on its parent.
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t col = 0; col < 4; ++col) L.endMatrixA->at(row, col) = q.at(row, col);
  MatrixSetRotationYFromBinaryAngle(L.endMatrixB, IkBinaryAngle(theta));
}

}  // namespace

void SolveIkteChains(TaskIKTE* task, int32_t) {
  if (task == nullptr) return;
  SkeletonModel* skeleton = SkeletonOf(task->actor);
  // Without its pose blocks or a skeleton with matrices the task is unbound.
  if (task->skeletonPose == nullptr || skeleton == nullptr || skeleton->localMatrices == nullptr ||
      skeleton->worldMatrices == nullptr)
    return;
  CopySkeletonPose(task->skeletonPose, skeleton);
  // Has to precede the choice of targets and the blends, which read points from this pose.
  ComposePoseWorld(task->skeletonPose);
  int32_t fromCflk[kIkChains] = {};
  Vector4 endShift[kIkLimbChains] = {};
  // The targets of all chains are chosen before a world matrix changes, because the default target
  // is the end joint's world position as the motion left it.
  for (int32_t c = 0; c < kIkChains; ++c) ChooseChainTarget(task, c, skeleton, fromCflk);
  // Writes local matrices only; the loop below carries the result into the world and skin
  // matrices.
  for (int32_t c = 0; c < kIkLimbChains; ++c) SolveLimb(task, c, skeleton);
  const int32_t bones = skeleton->BoneCount();
  for (int32_t c = 0; c < kIkLimbChains; ++c) {
    const int32_t* slots = kIkChainRecomposeSlots[c];
    for (int32_t w = 0; w < 5 && slots[w] != -1; ++w) {
      const int32_t j = SlotJoint(task, slots[w]);
      if (j < 0 || j >= bones) continue;
      const SkeletonBone* g = skeleton->GetBone(j);
      const int32_t parent = g != nullptr ? g->parent : -1;
      // The slots run from the limb's root to its middle joint, so the middle one finds its parent
      // already recomposed. A joint without a usable parent hangs from the root matrix.
      const Matrix4& base =
          parent >= 0 && parent < bones ? skeleton->worldMatrices[parent] : skeleton->rootMatrix;
      SdkMatrixMultiply(&skeleton->worldMatrices[j], skeleton->localMatrices[j], base);
      if (skeleton->skinMatrices != nullptr && skeleton->inverseBindMatrices != nullptr)
        SdkMatrixMultiply(&skeleton->skinMatrices[j], skeleton->inverseBindMatrices[j],
                          skeleton->worldMatrices[j]);
      const int32_t t = task->chains[c].jointIndex[0];
      // True at the last recomposed joint, the middle one. The end joint's offset, carried through
      // the new middle matrix, gives its new place, and the shift is that place minus the old one.
      if ((w + 1 >= 5 || slots[w + 1] == -1) && t >= 0 && t < bones) {
        const Vector4 old = Translation(skeleton->worldMatrices[t]);
        Vector4 now = JointOffset(skeleton, t);
        TransformVectorByTranspose(&now, skeleton->worldMatrices[j]);
        endShift[c] = {now.x - old.x, now.y - old.y, now.z - old.z, kBlendZero};
      }
    }
  }
  // Hands and feet are moved and not recomposed, so they keep the world orientation the motion
  // gave them, however the limb was bent.
  for (int32_t c = 0; c < kIkLimbChains; ++c) ShiftChainJoints(task, c, endShift[c], skeleton);
  // The second bend needs both legs on lock targets in this solve and a non-zero state of the
  // actor; one leg alone is left as solved above.
  if (fromCflk[2] != 0 && fromCflk[3] != 0 && task->actor != nullptr && task->actor->stateWordB != 0) {
    for (int32_t c = 2; c < kIkLimbChains; ++c) {
      IkChain& L = task->chains[c];
      const int32_t r = SlotJoint(task, kIkLimbRootSlots[c]);
      if (!HasMatrix(skeleton, skeleton->worldMatrices, r) || L.limbJointMatrix[1] == nullptr) continue;
      Matrix4 inverse = skeleton->worldMatrices[r];
      FloatKernelM(&inverse, inverse);
      Vector4 v = L.rowD;
      TransformVectorByTranspose(&v, inverse);
      // The same cosine law as in SolveLimb, now toward the lock's second point and with the leg's
      // measured lengths.
      const float theta = AcosFloat(BendCosine(v, L.limbLength[1], L.limbLength[2]));
      // Counts the bend from the measured pose: a bend of 0.5 with a rest bend of 0.1 gives 0.4.
      float d = theta - L.restBend;
      if (d > kIkHalfTurn) {
        d = d - kIkAngleBias;
      } else if (d < kIkWrapLow) {
        d = d + kIkAngleBias;
      }
      // Changes the local matrix only; the world and skin matrices composed above keep their
      // values in this call.
      MatrixSetRotationYFromBinaryAngle(L.limbJointMatrix[1], IkBinaryAngle(d));
    }
  }
}

// ---------------------------------------------------------------------------
// Requests

namespace {

// The common start of a blend: the offset from the live point to the end
// joint as the skeleton holds it now. False when the chain cannot start one.
bool StartBlendOffset(TaskIKTE* task, uint32_t chain) {
  if (chain >= kIkteChainCount) return false;
  IkChain& L = task->chains[chain];
  L.chainLink = -1;
  SkeletonModel* skeleton = task->lmogTask != nullptr ? task->lmogTask->skeleton : nullptr;
  const int32_t j = SlotJoint(task, kIkChainEndSlot[chain]);
  if (task->skeletonPose == nullptr ||
      !HasMatrix(skeleton, skeleton != nullptr ? skeleton->worldMatrices : nullptr, j))
    return true;  // no end joint to measure: the offset stays
  const Vector4 q = Translation(skeleton->worldMatrices[j]);
  const Vector4 p = Translation(task->skeletonPose->world[kIkChainPosePoint[chain]]);
  // With the end joint at x = 5 and the pose point at 3 the offset is 2. If the pose point later
  // moves to 4, BlendChainTarget counts from 6.
  L.rowC = {q.x - p.x, q.y - p.y, q.z - p.z, kBlendOne};
  return true;
}

}  // namespace

void StartChainBlend(TaskIKTE* task, uint32_t chain, int32_t duration, uint32_t mode) {
  if (task == nullptr || !StartBlendOffset(task, chain)) return;
  // The mode switches at once while the blend hides the jump: the time restarts at 0 and
  // BlendChainTarget advances it by the frame step. A duration of zero or below switches without a
  // blend.
  task->chains[chain].blendTime = kBlendZero;
  task->chains[chain].blendDuration = float(duration);
  task->chainMode[chain] = mode;
}

void FloatKernelC(TaskIKTE* task, uint32_t mode, uint32_t chain, int32_t immediate) {
  if (task == nullptr || !StartBlendOffset(task, chain)) return;
  task->chains[chain].blendDuration = kIkBlendDefault;
  // Non-zero immediate makes time and duration equal, so no blend runs. Otherwise the blend lasts
  // one unit of frame time: a step of 0.5 needs two solves.
  task->chains[chain].blendTime = immediate != 0 ? kIkBlendDefault : kBlendZero;
  task->chainMode[chain] = mode;
}

void FadeOutChainOffset(TaskIKTE* task, int32_t code, int32_t frames) {
  if (task == nullptr || code < 0 || code >= kIkChains) return;
  const int32_t c = kIkChainCodeTable[code];
  if (c < 0 || c >= kIkChains) return;
  IkChain& L = task->chains[c];
  // Zero frames drop the offset now, which also keeps the division below away from zero.
  if (frames == 0) {
    L.targetScalarA = kBlendZero;
    L.targetWord = 0;
    L.targetScalarB = kBlendZero;
    L.targetRow = kNeutralRow;
    return;
  }
  // Only the rate changes here. ChooseChainTarget adds it to the weight at each solve and clears
  // the offset when the weight reaches zero, so a half-raised offset fades in less time than a
  // full one.
  L.targetScalarB = kCosineFloor / float(frames);
}

void BuildIkMotionPose(TaskIKTE* task, const PoseBlock* pose) {
  if (task == nullptr || pose == nullptr || task->motionPose == nullptr || task->actor == nullptr) return;
  // The skeleton's matrices are the starting point, so a joint whose rotation the pose does not
  // set keeps the skeleton's rotation.
  CopySkeletonPose(task->motionPose, SkeletonOf(task->actor));
  const TasklMoG* m2 = task->actor->tasklMoG != nullptr ? task->actor->tasklMoG : task->lmogTask;
  if (m2 != nullptr) {
    for (int32_t j = 1; j < kIkPoseJoints; ++j) {
      // The slot table starts at pose joint 1, hence the - 1: pose joint 17 reads entry 16, which
      // is slot 18.
      const int32_t s = kIkMotionPoseSlots[j - 1];
      if (s < 0 || s >= kJointGroupSlots) continue;
      const int32_t n = m2->slotLocalJoint[s];
      if (n < 0 || n >= kPoseEntries) continue;
      Matrix4& M = task->motionPose->local[j];
      // The pose's entries are set when their w is below the reset mark.
      if (PoseEntrySet(pose->rotation[n])) FloatKernelI(pose->rotation[n], &M);
      if (!PoseEntrySet(pose->position[n])) {
        const Vector4& rest = m2->poseA.position[n];
        M.at(3, 0) = rest.x;
        M.at(3, 1) = rest.y;
        M.at(3, 2) = rest.z;
        M.at(3, 3) = rest.w;
      } else {
        Vector4 t = pose->position[n];
        // Entry 0 holds its position outright; the others are differences from the rest position
        // in poseA, which is added back.
        if (n != 0) {
          t.x += m2->poseA.position[n].x;
          t.y += m2->poseA.position[n].y;
          t.z += m2->poseA.position[n].z;
        }
        M.at(3, 0) = t.x;
        M.at(3, 1) = t.y * task->actor->scaleB;
        M.at(3, 2) = t.z;
        M.at(3, 3) = kBlendOne;
      }
    }
  }
  // For joints with a bone record this replaces the translations set above by the bone offsets, so
  // what counts of those is mainly the hips' height. SetIkChainHeightTarget reads the result and
  // needs it built first.
  ComposePoseWorld(task->motionPose);
}

void FloatKernelH(TaskIKTE* task, uint32_t mode, int32_t frames) {
  if (task != nullptr) task->SetupStep(int32_t(mode), frames);
}

void TaskIKTE::SetupStep(int32_t modeWord, int32_t frames) {
  const uint32_t mode = uint32_t(modeWord);
  const Actor* a = actor;
  const Actor* o = a != nullptr ? a->opponent : nullptr;
  const float own = a != nullptr ? a->scaleB : kBlendOne;
  // Chooses the height to move to; another mode keeps the previous target but is still stored in
  // wordC. Mode 3 scales the actor's own value by the ratio of the scaleA values: 1.2 with 1.0
  // against 0.8 gives 1.5.
  switch (mode) {
    case 0:
      heightTarget = own;
      break;
    case 1:
      heightTarget = kBlendOne;
      break;
    case 2:
      heightTarget = o != nullptr ? o->scaleB : own;
      break;
    case 3:
      heightTarget = o != nullptr ? own * (o->scaleA / a->scaleA) : own;
      break;
    default:
      break;
  }
  wordC = mode;
  // Positive frames leave the current height alone and only store the rates: 20 frames give 0.05
  // per frame. Zero or fewer set the current height to the target at once.
  if (frames > 0) {
    heightRate[1] = kBlendZero;
    heightRate[2] = kBlendOne / float(frames);
    heightRate[0] = float(frames) / gDisplayTiming.rateConstantB;
  } else {
    heightCurrent = heightTarget;
    heightRate[0] = heightRate[1] = heightRate[2] = kBlendZero;
  }
}

void ResetIkChainOrientations(TaskIKTE* task) {
  if (task == nullptr) return;
  for (IkChain& c : task->chains) {
    c.rotationA = kNeutralRow;
    c.rotationB = kNeutralRow;
  }
}

void ResetIkChainTarget(TaskIKTE* task, int32_t chain) {
  if (task == nullptr || chain < 0 || chain >= kIkChains) return;
  IkChain& c = task->chains[chain];
  c.targetRow = kNeutralRow;
  c.targetScalarA = kBlendZero;
  c.targetScalarB = kBlendZero;
  c.targetWord = 0;
}

void SetIkChainHeightTarget(TaskIKTE* task, uint32_t kind, uint32_t source, int32_t frames) {
  if (task == nullptr || task->actor == nullptr || task->actor->opponent == nullptr) return;
  if (kind >= uint32_t(kIkChains)) return;
  // Kind 0 is the head and kinds 1 to 4 are the limb chains 0 to 3, so kind and chain number
  // differ by one for the limbs.
  const int32_t c = kIkChainSelectTable[kind];
  if (c < 0 || c >= kIkChains) return;
  const Actor* o = task->actor->opponent;
  const TasklMoG* lo = o->tasklMoG;
  const TasklMoG* ls = task->lmogTask;
  // Kinds 1 and 3 are the left limbs; source 2 then compares with the left hand of the motion
  // pose, otherwise with the right.
  const bool side = kind == 1 || kind == 3;
  // A height of a named joint; false when the joint or its matrix is
  // missing (the request is then skipped).
  auto height = [](const TasklMoG* l, int32_t slot, float* out) {
    if (l == nullptr || l->skeleton == nullptr) return false;
    const int32_t j = l->slotSkeletonJoint[slot];
    if (!HasMatrix(l->skeleton, l->skeleton->worldMatrices, j)) return false;
    *out = l->skeleton->worldMatrices[j].at(3, 1);
    return true;
  };
  auto poseHeight = [&](int32_t p, float* out) {
    if (task->motionPose == nullptr) return false;
    *out = task->motionPose->world[p].at(3, 1);
    return true;
  };
  float y = kBlendZero;
  float h1, h2, h3, w;
  switch (source) {
    case 0:
      if (o->stateWordC == 3) return;
      // A missing joint or pose ends the request before the chain is touched, so an earlier offset
      // goes on unchanged.
      if (!height(lo, 4, &h1) || !height(lo, 2, &h2) || !height(ls, 4, &h3) || !poseHeight(3, &w)) return;
      y = ((h1 + h2) - (h3 + w)) * kIkHeightDiffScale;
      break;
    case 1:
      if (!height(lo, 2, &h1) || !height(lo, 1, &h2) || !height(ls, 1, &h3) || !poseHeight(3, &w)) return;
      y = ((h1 + h2) - (h3 + w)) * kIkHeightDiffScale;
      break;
    case 2:
      if (!height(lo, 1, &h1) || !height(lo, 2, &h2) || !poseHeight(side ? 9 : 13, &w)) return;
      // The mean of two of the opponent's joint heights minus the height of the actor's own hand
      // in the motion pose: 10 and 14 against 9 give 3.
      y = std::fma(h1, kIkHeightWeightB, h2 * kIkHeightWeightA) - w;
      break;
    default:
      break;
  }
  IkChain& L = task->chains[c];
  L.targetRow = {kBlendZero, y, kBlendZero, kBlendOne};
  const float r = y > kBlendZero ? kIkHeightWeightA : kIkHeightReduceNeg;
  // Raising is halved and lowering is kept whole: 8 becomes 4, while -8 stays -8.
  L.targetRow.y = y - y * r;
  L.targetWord = kind;
  // The weight starts again at zero, so a new request rises from nothing even when it replaces one
  // at full weight.
  L.targetScalarA = kBlendZero;
  // Only the low byte counts: 20 gives a rate of 0.05, while 0 and 256 both give 1, the full
  // offset at the next solve.
  const uint32_t n = uint32_t(frames) & 0xFF;
  L.targetScalarB = n != 0 ? kBlendOne / float(n) : kBlendOne;
}

uint32_t IkteChainMode(const TaskIKTE* task, uint32_t chain) {
  return task != nullptr && chain < kIkteChainCount ? task->chainMode[chain] : 0;
}

void ResetIkteTargets(TaskIKTE* task) {
  for (int32_t c = 0; c < kIkChains; ++c) ResetIkChainTarget(task, c);
}

void TaskIKTE::ApplyBlock(const PoseBlock& block) { BuildIkMotionPose(this, &block); }
void TaskIKTE::OpponentChain(int32_t kind, int32_t source, int32_t frames) {
  SetIkChainHeightTarget(this, uint32_t(kind), uint32_t(source), frames);
}
void TaskIKTE::TableChain(int32_t code, int32_t frames) { FadeOutChainOffset(this, code, frames); }
void TaskIKTE::SelectChain(int32_t active, int32_t limb) {
  if (limb < 0 || limb >= kIkLimbChains) return;
  selectedChain = limb;
  SkeletonModel* skeleton = SkeletonOf(actor);
  const int32_t bone = SlotJoint(this, kLimbBoneSlot[limb]);
  // A missing bone leaves the earlier point and weight in force, although selectedChain has
  // already changed.
  if (!HasMatrix(skeleton, skeleton != nullptr ? skeleton->worldMatrices : nullptr, bone)) {
    EngineLog().warn("'IKTE' limb target: limb {} has no bone {} in the skeleton", limb, bone);
    return;
  }
  IkChain& L = chains[limb];
  const Vector4 p = Translation(skeleton->worldMatrices[bone]);
  // The point is the bone's world place at this moment and does not follow the bone. The limb is
  // held there until a call with active 0 sets the weight back to zero.
  L.rowB = {p.x, p.y, p.z, kBlendOne};
  L.scalarB = active != 0 ? kBlendOne : kBlendZero;
}
void TaskIKTE::SetChainValue(int32_t value) {
  // The value is only logged; the lengths from MeasureLimbs stay in force.
  EngineLog().debug("'IKTE' limb reach {}: the reach is measured from the skeleton", value);
}

// The free functions from here on accept a null task and pass the call to the method, so a caller
// need not check that the actor has one.
void IkteApplyBlock(TaskIKTE* task, const PoseBlock* block) {
  if (task != nullptr && block != nullptr) task->ApplyBlock(*block);
}
void IkteOpponentChain(TaskIKTE* task, int32_t kind, int32_t source, int32_t frames) {
  if (task != nullptr) task->OpponentChain(kind, source, frames);
}
void IkteTableChain(TaskIKTE* task, int32_t code, int32_t frames) {
  if (task != nullptr) task->TableChain(code, frames);
}
void IkteSetLimbTargetFromBone(TaskIKTE* task, int32_t active, int32_t limb) {
  IkteSelectChain(task, active, limb);
}
void IkteSetLimbReach(TaskIKTE* task, int32_t value) { IkteSetChainValue(task, value); }

void IkteSelectChain(TaskIKTE* task, int32_t mode, int32_t chain) {
  if (task != nullptr) task->SelectChain(mode, chain);
}
void IkteSetChainValue(TaskIKTE* task, int32_t value) {
  if (task != nullptr) task->SetChainValue(value);
}

void SetIkKeyFromAction(ChannelBlock* block, int32_t actionId, int32_t subState, int32_t param) {
  if (block == nullptr) return;
  // The key is cut to its field widths: action 0x12345 is stored as 0x2345 and a sub-state of 256
  // as 0. The block's motionRef is not touched, and IkSolveFromRecord looks a record up only while
  // its entriesEnd is null.
  block->motionId = uint16_t(actionId & 0xFFFF);
  block->motionBank = uint8_t(subState & 0xFF);
  block->motionVariant = uint8_t(param & 0xFF);
}

void ParseByteRecord(ChannelBlock*, const uint8_t*) {}

void IkSolveFromRecord(TasklMoG* linkedRecord, ChannelBlock* blockA, PoseBlock* blockB) {
  if (linkedRecord == nullptr || blockA == nullptr || blockB == nullptr) return;
  // A null entriesEnd marks a reference not yet resolved, so the library is searched once and
  // later calls reuse the result. A failed search empties the reference, so the next call tries
  // again; the sampling below runs either way.
  if (blockA->motionRef.entriesEnd == nullptr &&
      PackedRecordWalk(linkedRecord->library, blockA->motionId, blockA->motionBank, blockA->motionVariant,
                       &blockA->motionRef) == 0)
    blockA->motionRef = PackedRecordView{};
  SampleMotionPose(linkedRecord, *blockA, blockB);
}
