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

#include <cstdint>

#include "base/blob.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/stage/model_instance.h"
#include "match/stage/stage_collections.h"

class ModelRenderNode;
struct MotionTable;

// Counts the fetches of the one counted animation; nothing reads it.
inline uint32_t gCountedAnimationFetches = 0;

// One animated node. Angles are radians about x, y and z; clocks and
// durations count updates.
struct ObjectAnimElement {
  Vector4 currentAngles;
  Vector4 currentPosition;
  float rotationClock;
  float positionClock;
  Vector4 targetAngles;
  Vector4 targetPosition;
  float rotationDuration;
  float positionDuration;
  Vector4 poseVectorA;  // the pose block's further vectors and floats, not read here
  Vector4 poseVectorB;
  float poseFloats[2];
  Vector4 startAngles;
  Vector4 startPosition;
  Matrix4 localRotationCopy;
  Matrix4 localRotation;
  Matrix4 restMatrix;   // rest angles' rotation, the rest position as translation
  Matrix4* nodeMatrix;  // the bound node's local matrix in the model; null: unbound
};

// Fills an element as the shared pose block initialiser does: every vector
// (0, 0, 0, 1), clocks, durations and floats 0, both local matrices
// identity; the rest matrix identity and the node matrix null.
void InitObjectAnimElement(ObjectAnimElement* element);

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
