// The 'IKTE' task: an actor's inverse-kinematics state. At construction it
// measures four limbs on the actor's skeleton (segment lengths, the matrices
// of their root and middle joints, for the legs the three limb joints and
// their rest bend), keeps five chains (0 left arm, 1 right arm, 2 left leg,
// 3 right leg, 4 head) with their end joints and blend state, and two
// 20-joint pose blocks: the motion pose and the skeleton pose. The actor's
// 'lMoG' task runs SolveIkteChains on it every frame after the motion pose
// is applied; the requests below steer the chains between frames.
//
// Each chain's mode word says where its target comes from: bit 0x40 the
// 'CNSP' task, 7 a limb lock of the 'CFLk' task, 1 the skeleton pose,
// anything else the skeleton.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/ik/ikte_data.h"
#include "match/motion/motion_records.h"

class Actor;
class TasklMoG;
class TaskCFLk;

inline constexpr uint32_t kIkteChainCount = kIkChains;

// The pose solve from a record samples a motion channel (block A) into a
// pose (block B): the motion records of the blender.

struct IkChain {
  float basePoint[3];
  float baseScalar;
  Vector4 rowA;
  Vector4 rowB;   // pull point
  float scalarB;  // pull weight
  Vector4 rowC;   // blend offset from the live point
  float blendTime;
  float blendDuration;
  Vector4 rotationA;
  Vector4 rotationB;
  float pointC[3];
  uint32_t wordD;
  uint16_t jointCount;
  int16_t jointIndex[kIkChainEndJoints];
  float upperLength;
  float lowerLength;
  float reach;
  Matrix4* endMatrixA;  // receives the root swing
  Matrix4* endMatrixB;  // receives the middle bend
  Vector4 targetRow;    // offset vector
  float targetScalarA;  // offset fade value
  float targetScalarB;  // offset fade rate
  uint32_t targetWord;  // 0 not fading; 3, 4 follow modes
  int32_t limbJointIndex[3];
  float limbLength[3];
  Vector4 rowD;  // secondary target of the second bend
  Matrix4* limbJointMatrix[3];
  float restBend;
  int32_t chainLink;
};

struct IkPose {
  Actor* actor;
  int32_t jointIndex[kIkPoseJoints];
  Matrix4 local[kIkPoseJoints];
  Matrix4 world[kIkPoseJoints];
};

class TaskIKTE : public TaskBase {
 public:
  // ConstructTaskIKTE's steps (the limb measurement, the chains, the pose
  // blocks) without storing itself into the 'lMoG' task.
  TaskIKTE(Actor* actor, TasklMoG* lmog);
  // TaskIKTEDestroy: frees the pose blocks.
  ~TaskIKTE() override;
  // TaskIKTEReset.
  void Reset() override;
  // TaskIKTEEvaluatePose: the skeleton pose from the skeleton.
  virtual void EvaluatePose();

  // The request forwarders of the event operations (each the request of the
  // same name below); virtual so that tests can watch them.
  virtual void SetupStep(int32_t mode, int32_t frames);                      // FloatKernelH
  virtual void ApplyBlock(const PoseBlock& block);                           // BuildIkMotionPose
  virtual void OpponentChain(int32_t kind, int32_t source, int32_t frames);  // SetIkChainHeightTarget
  virtual void TableChain(int32_t code, int32_t frames);                     // FadeOutChainOffset
  // The limb-target command: SelectChain(active, limb) pulls limb 0..3
  // toward its bone where it is now (`IkteSetLimbTargetFromBone`);
  // SetChainValue(value) is the reach of all four limbs
  // (`IkteSetLimbReach`).
  virtual void SelectChain(int32_t active, int32_t limb);
  virtual void SetChainValue(int32_t value);

  Actor* actor;
  TasklMoG* lmogTask;
  IkPose* motionPose = nullptr;
  IkPose* skeletonPose = nullptr;
  IkChain chains[kIkChains];
  uint32_t chainMode[kIkChains] = {};
  float solveOffset[3] = {};
  uint32_t wordA = 0;
  TaskCFLk* cflkTask = nullptr;
  uint32_t wordC = 0;
  float heightTarget = 1.0f;
  float heightCurrent = 1.0f;
  float heightRate[3] = {};
  int32_t selectedChain = -1;  // SelectChain's choice
};

// Also stores itself into the 'lMoG' task (`ikTask`) so that each holds the
// other. Null for null memory.
TaskIKTE* ConstructTaskIKTE(void* memory, Actor* actor, TasklMoG* lmog);
// The payload of the 'IKTE' task found from `list`, or null.
TaskIKTE* GetTaskIKTE(TaskBase* list);

void InitIkChain(IkChain* chain);
void ResetIkChains(TaskIKTE* task);
void SetupIkChainJoints(TaskIKTE* task);
void InitIkPose(IkPose* pose, Actor* actor);
// The skeleton's current matrices into the pose's local matrices; the pose's
// world matrices from them with the joint records' unscaled offsets.
void CopySkeletonPose(IkPose* pose, class SkeletonModel* skeleton);
void ComposePoseWorld(IkPose* pose);

// The per-frame limb solve (mode: 0 from the blender, not read).
void SolveIkteChains(TaskIKTE* task, int32_t mode);
void BlendChainTarget(TaskIKTE* task, int32_t chain);
Vector4* ChainTargetOffset(Vector4* out, TaskIKTE* task, int32_t chain);
void ShiftChainJoints(TaskIKTE* task, int32_t chain, const Vector4& delta, class SkeletonModel* skeleton);
// The binary angle (low 16 bits) of an angle in radians: (a + one turn) x
// 65536 / turn, truncated saturating; NaN gives 0.
uint32_t IkBinaryAngle(float radians);

// Requests. A chain or code outside the chains, a missing pose block or a
// missing end joint leaves everything as it was.
// `StartChainBlend` (= `StartChainBlend`): a new target source for one
// chain, blended in from the end joint's present position over duration.
void StartChainBlend(TaskIKTE* task, uint32_t chain, int32_t duration, uint32_t mode);
// The same over the default duration, or at once (immediate non-zero).
void FloatKernelC(TaskIKTE* task, uint32_t mode, uint32_t chain, int32_t immediate);
void FadeOutChainOffset(TaskIKTE* task, int32_t code, int32_t frames);
void BuildIkMotionPose(TaskIKTE* task, const PoseBlock* pose);
void FloatKernelH(TaskIKTE* task, uint32_t mode, int32_t frames);
void ResetIkChainOrientations(TaskIKTE* task);
void ResetIkChainTarget(TaskIKTE* task, int32_t chain);
void SetIkChainHeightTarget(TaskIKTE* task, uint32_t kind, uint32_t source, int32_t frames);
// Chain's mode word; 0 outside the chains.
uint32_t IkteChainMode(const TaskIKTE* task, uint32_t chain);
// Every chain's offset back to neutral (ResetIkChainTarget on each).
void ResetIkteTargets(TaskIKTE* task);

// The event operations' forwarders: each calls the task's operation;
// nothing for a null task.
void IkteApplyBlock(TaskIKTE* task, const PoseBlock* block);
void IkteOpponentChain(TaskIKTE* task, int32_t kind, int32_t source, int32_t frames);
void IkteTableChain(TaskIKTE* task, int32_t code, int32_t frames);
void IkteSelectChain(TaskIKTE* task, int32_t mode, int32_t chain);
void IkteSetChainValue(TaskIKTE* task, int32_t value);
// Limb i's pull point (`limbTarget`, the chain's rowB) = the translation of
// the limb's bone in the skeleton's world matrices, w 1; its pull weight
// (`limbActive`, scalarB) 1 when active is non-zero, else 0. A limb outside
// 0..3 changes nothing; a bone the skeleton lacks leaves the limb as it was
// (logged). The limbs' reach is measured from the skeleton, so the reach
// value, the blend and the solver's offset rows are not kept (logged).
void IkteSetLimbTargetFromBone(TaskIKTE* task, int32_t active, int32_t limb);
void IkteSetLimbReach(TaskIKTE* task, int32_t value);

// The pose solve from a linked record: the key of the action on block A,
// the record's byte-coded pose data (not kept by the linked record: nothing)
// and the sampling of block A's motion at its frame into block B with the
// linked task's slot table (`IkSolveFromRecord` = SampleMotionPose; block A's
// motion is bound from the library first when it is not).
void SetIkKeyFromAction(ChannelBlock* block, int32_t actionId, int32_t subState, int32_t param);
void ParseByteRecord(ChannelBlock* block, const uint8_t* data);
void IkSolveFromRecord(TasklMoG* linkedRecord, ChannelBlock* blockA, PoseBlock* blockB);
