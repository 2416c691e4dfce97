// The motion holder 'MoHo': the animation state of a character's 21 animated
// joints (each a rotation channel and a translation channel with a current
// value, a target, a phase, a duration and one pending follow-up), turned
// once per frame into the bone matrices of its skeleton model. Every actor
// and every stage figure has one; the motion-data task ('MoDt') fills its
// joints with keys.
//
// A joint record (`MoHoJoint`) is also the motion point record of the 50 Hz
// event blocks: their position keys go to its pending translation (`position`
// = `pendingTranslationTarget`, `timer` = `pendingTranslationDuration`, the
// reference point `anchor` = `translationTarget`, `velocity` and the origin
// = the rest translation, the last row of `restMatrix`).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/motion/motion_data.h"

class MotionObject;
class TaskCMMD;
class TaskMCTL;

// A rotation key's first three slots hold 32-bit words whose low 16 bits are
// binary angles (as float bit patterns) until PrepareJointRotationKey turns
// them into float angles; the fourth slot is the float 1.0.
inline float KeySlotFromAngle(uint32_t angle) {
  union {
    uint32_t u;
    float f;
  } v{angle};
  return v.f;
}
inline uint32_t KeySlotBits(float slot) {
  union {
    float f;
    uint32_t u;
  } v{slot};
  return v.u;
}

struct MoHoJoint {
  Vector4 rotationValue;       // evaluated rotation: Euler angles x, y, z and a fourth value
  Vector4 translationCurrent;  // the translation written into the bone matrix's last row
  float rotationPhase;
  float translationPhase;
  Vector4 rotationKey;  // the current rotation key (see KeySlotFromAngle)
  Vector4 translationTarget;
  float rotationDuration;  // 0 = none; exactly 1.0 = switch at the end
  float translationDuration;
  Vector4 pendingRotationKey;
  Vector4 pendingTranslationTarget;
  float pendingRotationDuration;  // 0 = no follow-up
  float pendingTranslationDuration;
  Vector4 rotationWork;         // start angles of the current rotation transition
  Vector4 translationPrevious;  // start point of the current translation transition
  Matrix4 correctionA;
  Matrix4 correctionB;
  Matrix4 restMatrix;   // rest pose of the joint's bone (identity without a bone)
  Matrix4* boneMatrix;  // the bone's live matrix, or the model's root matrix
  uint8_t kind;
  uint8_t keyMode;
};

class TaskMoHo : public TaskBase {
 public:
  // ConstructTaskMoHo.
  TaskMoHo(TaskBase* searchFrom, int32_t jointCount, int32_t skeletonMode);
  // DestroyTaskMoHo: frees `poseBuffer`, then `joints`, then the member.
  ~TaskMoHo() override;
  // A list that deletes its members deletes the task with DeleteTaskMoHo.
  TaskBase* DeleteMember(uint32_t flags) override;
  // The per-frame work: UpdateTaskMoHo.
  void Visit() override;
  // ResumeMoHoOutput: `spareHalf` and `suspendOutput` 0.
  virtual void ResumeMoHoOutput();

  uint16_t spareHalf = 0;
  uint32_t snapToTarget = 0;      // one-shot: show every channel at its target
  uint32_t finishRotation = 0;    // one-shot: every rotation phase to its end
  MoHoJoint* joints = nullptr;    // `pointRecords`
  int32_t jointCount = 0;         // `pointRecordCount`
  Matrix4* poseBuffer = nullptr;  // `secondArray`: 34 matrices
  TaskMCTL* motionControl = nullptr;
  TaskCMMD* command = nullptr;
  Matrix4 defaultRotation[kMoHoJointCount];
  int32_t skeletonKind = 0;
  uint32_t blendTranslation = 1;  // 0 makes every translation jump to its target
  int32_t skeletonMode = 0;       // `figureKind`
  uint32_t placeModelRoot = 1;    // non-zero: the root follows the motion object's placement
  uint32_t suspendOutput = 0;     // non-zero: channels advance, no matrix is written
  int32_t namedBone[kNamedBoneCount];
  Matrix4 referenceMatrix[kReferenceMatrixCount];
  // The look tasks' joints: the rotation the 'LFAC' task writes into both
  // (the 'LOOK' task sets the second back to identity at rest), and the
  // word that makes the 'LOOK' task refresh the model after a joint change.
  Matrix4 firstJointMatrix{};
  Matrix4 secondJointMatrix{};
  uint32_t refreshWord = 0;
};

// The joint records and the pose buffer are array allocations on the
// current heap; when either fails both are dropped and the task has no
// joints (it then does no work).
TaskMoHo* ConstructTaskMoHo(void* storage, TaskBase* searchFrom, int32_t jointCount, int32_t skeletonMode);
// Deleting destructor: bit 0 of flags frees the task.
TaskMoHo* DeleteTaskMoHo(TaskMoHo* task, uint32_t flags);
// The payload of the 'MoHo' task found from `list` by tag, or null.
TaskMoHo* GetTaskMoHo(TaskBase* list);

// The set-up from the skeleton (run by the constructor): skeleton kind, the
// joints (InitMoHoJoints), rest matrices and bone matrices, default
// rotations, named bones and reference matrices.
void InitMoHoFromSkeleton(TaskMoHo* task, int32_t skeletonMode);
// Points every joint's bone matrix into the model of the task's current
// 'CMMD' task, as the set-up does; the channels and the rest of the set-up
// are kept. A holder that moves to another character's model (the game
// state's shared holder) needs it: the matrices it wrote before belong to
// the character it left, which may be deleted.
void RebindMoHoBoneMatrices(TaskMoHo* task);
// Resets every joint and gives it its kind and key mode.
void InitMoHoJoints(TaskMoHo* task, int32_t mode);
// One joint to its defaults: the eight vectors (0, 0, 0, 1), phases and
// durations 0, both correction matrices identity.
void InitMoHoJoint(MoHoJoint* joint);
// Completes the start of a new translation: a short move that goes
// somewhere becomes a switch-at-end (duration 1.0); a non-zero horizontal
// scale scales the target's x and z.
void StartJointTranslation(MoHoJoint* joint, float horizontalScale);
// 1 when the two points differ by more than the tolerances (kBlendIdle for
// x and z, kRoundScale for y); always 0 while the game mode word is 1.
int32_t VecDiffersBeyondTolerance(const Vector4& a, const Vector4& b);

// The bone index of joint i (the bone map's slot i), -1 without a bone map.
int32_t JointBoneIndex(const TaskMoHo* task, int32_t joint);
// The matrix a twist or joint write of bone map slot `slot` lands in: the
// model's local matrix of the slot's bone, or the root matrix without one;
// null without a model.
Matrix4* SlotMatrix(const TaskMoHo* task, int32_t slot);

// The per-frame update: advances the channels, hands over pending
// transitions at 50 Hz, evaluates the rotations and writes the bone
// matrices, corrects the root height and places the model root.
void UpdateTaskMoHo(TaskMoHo* task);
// The phase at which a transition of this duration hands over to its
// pending follow-up at 50 Hz: kEndLimit for a switch-at-end (1.0), else the
// duration.
float HandOverLimit(float duration);
// The 50 Hz hand-overs of one joint: the pending rotation (or translation)
// becomes the current transition, keeping the phase's overshoot; the
// rotation first evaluates the ending key once into the joint's pose slot.
// The caller has checked that the phase reached HandOverLimit and that a
// follow-up is pending.
void HandOverJointRotation(TaskMoHo* task, int32_t joint);
void HandOverJointTranslation(MoHoJoint* joint, float horizontalScale);
// True while the motion object of the task's 'MCTL' task holds its motion:
// `motionMode` 0 and the low 15 bits of its action id in 20500 .. 21499.
bool IsMotionPaused(const TaskMCTL* motionControl);
