// The stage objects' object tasks: 'OBJM', the stage-prop animator, and
// 'OBJB', the axial billboard.
//
// A `TaskOBJM` animates one model of the arena (`ModelInstance`): it keeps
// one element per animated node (found through the node key table), steps
// its animation every second update from the stage data's frame blocks (the
// track records of the stage data object, keyed by the animation id and the
// two parameters), whose frame commands give the elements new targets and
// durations, and every update moves each element one game frame towards
// them, writes the node matrices into the model, places the model, runs the
// model's own update and keeps copies of two of its node matrix arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/motion/motion_clock.h"
#include "match/stage/model_instance.h"
#include "match/stage/stage_collections.h"

class ModelRenderNode;
struct MotionTable;

// Counts the fetches of the one counted animation; nothing reads it.
inline uint32_t gCountedAnimationFetches = 0;

// One animated node. Angles are radians about x, y and z; clocks and
// durations count updates. It starts with a pose block: its first two
// joint records are the current values and clocks, the targets and
// durations; its third record is not read here; its two rotations are the
// start values and its two matrices the local rotation's two copies.
struct ObjectAnimElement {
  Vector4& currentAngles() { return pose.joints[0].rotationA; }
  const Vector4& currentAngles() const { return pose.joints[0].rotationA; }
  Vector4& currentPosition() { return pose.joints[0].rotationB; }
  const Vector4& currentPosition() const { return pose.joints[0].rotationB; }
  float& rotationClock() { return pose.joints[0].pair[0]; }
  const float& rotationClock() const { return pose.joints[0].pair[0]; }
  float& positionClock() { return pose.joints[0].pair[1]; }
  const float& positionClock() const { return pose.joints[0].pair[1]; }
  Vector4& targetAngles() { return pose.joints[1].rotationA; }
  const Vector4& targetAngles() const { return pose.joints[1].rotationA; }
  Vector4& targetPosition() { return pose.joints[1].rotationB; }
  const Vector4& targetPosition() const { return pose.joints[1].rotationB; }
  float& rotationDuration() { return pose.joints[1].pair[0]; }
  const float& rotationDuration() const { return pose.joints[1].pair[0]; }
  float& positionDuration() { return pose.joints[1].pair[1]; }
  const float& positionDuration() const { return pose.joints[1].pair[1]; }
  Vector4& startAngles() { return pose.rotationC; }
  const Vector4& startAngles() const { return pose.rotationC; }
  Vector4& startPosition() { return pose.rotationD; }
  const Vector4& startPosition() const { return pose.rotationD; }
  Matrix4& localRotationCopy() { return pose.matrixA; }
  const Matrix4& localRotationCopy() const { return pose.matrixA; }
  Matrix4& localRotation() { return pose.matrixB; }
  const Matrix4& localRotation() const { return pose.matrixB; }

  JointPoseBlock pose;
  Matrix4 restMatrix;   // rest angles' rotation, the rest position as translation
  Matrix4* nodeMatrix;  // the bound node's local matrix in the model; null: unbound
};
static_assert(offsetof(ObjectAnimElement, restMatrix) == sizeof(JointPoseBlock),
              "the rest matrix follows the pose block");

class TaskOBJM : public TaskBase {
 public:
  // ConstructTaskOBJM (task, animation id, A, B, model).
  TaskOBJM(int32_t animationId, uint32_t a, uint32_t b, ModelInstance* model);
  // The stage builder's form: the slot's model render node, through a
  // sprite-node model the task keeps.
  TaskOBJM(uint32_t animationId, uint32_t a, uint32_t b, ModelRenderNode* node);
  // DestroyTaskOBJM, then the task base (which unlinks the task).
  ~TaskOBJM() override;
  // UpdateTaskOBJM.
  void Visit() override;

  Vector4 rootAngles{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 rootPosition{0.0f, 0.0f, 0.0f, 1.0f};
  float* positionOutput = nullptr;  // three floats: node 0's world translation
  int32_t animationId;
  uint32_t parameterA;
  uint32_t parameterB;
  int32_t halfFrameCounter = 0;
  ModelInstance* model;
  int32_t modelNodeCount = 0;
  ObjectAnimElement* elements = nullptr;
  int32_t elementCount = 0;  // 0 only when construction could not allocate
  uint32_t modeWord = 1;
  Matrix4* matrixCopyA = nullptr;
  Matrix4* matrixCopyB = nullptr;
  const MotionTable* stageData = nullptr;

 private:
  void Construct();
  SpriteModelInstance spriteModel_{nullptr};
};

// The destructor body: the three arrays freed (kind 2) where allocated,
// each pointer cleared.
void DestroyTaskOBJM(TaskOBJM* task);
// The deleting destructor: bit 0 of flags frees the record.
TaskOBJM* DeleteTaskOBJM(TaskOBJM* task, uint32_t flags);
void UpdateTaskOBJM(TaskOBJM* task);
// 0, or -1 when the current frame lies at or past the animation's end.
int32_t StepObjectFrame(TaskOBJM* task);
// Runs the frame commands of one block (counter: the half-frame counter
// the block was fetched with); answers 0.
int32_t RunObjectFrameCommands(TaskOBJM* task, const uint8_t* block, uint32_t size, int32_t counter);
// The pose command's 24 bytes on element 0.
void ApplyObjectPoseCommand(TaskOBJM* task, const uint8_t* data, ObjectAnimElement* element);

// The axial billboard ('OBJB'): keeps one stage drawable turned toward the
// viewer about its own first axis, on the thread that visits the arena's
// task list while drawing (a thread with a current view).
class TaskOBJB : public TaskBase {
 public:
  // ConstructTaskOBJB (task, drawable, followCurrent): the rest matrix is
  // the drawable's local matrix when it is ready (set up), else identity.
  TaskOBJB(ModelRenderNode* drawable, uint32_t followCurrent);
  // TaskOBJBVisit.
  void Visit() override;

  ModelRenderNode* drawable;
  Matrix4 restMatrix;
  uint32_t followCurrent;  // 0: every visit starts again from restMatrix
};
void TaskOBJBVisit(TaskOBJB* task);
