// The actor distance table: the ground (X-Z) distances between every pair
// of the nine actors, kept each frame by the 'CKyo' task of the global match
// task list, and the instance matrix of a placed stage instance.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

inline constexpr HandlerGroup kCKyoFrameGroup = 7;
inline constexpr int32_t kDistanceTableSide = 9;

// 9 x 9 floats, row-major by actor-table slot; only the entries (i, j) with
// i < j are kept up to date, the others keep kFloatZero. Written and read on
// the game thread.
extern float ActorDistanceTable[kDistanceTableSide * kDistanceTableSide];

// The frame-handler part: its run operation is UpdateActorDistanceTable.
class CKyoFramePart : public FrameHandler {
 public:
  CKyoFramePart() : FrameHandler(kCKyoFrameGroup, 1) {}
  void Run() final;
};

class TaskCKyo : public SerialHandler, public CKyoFramePart, public TaskBase {
 public:
  // ConstructTaskCKyo: the three bases (serial handler registered, frame
  // group 7, tag 'CKyo' with the task as its payload), then the table reset.
  TaskCKyo();
  // TaskCKyoDtor: the member (unlinked), the frame handler, the serial
  // handler.
  ~TaskCKyo() override;
};

// Allocates, constructs and appends the task to the global match task list;
// nothing when the allocation fails.
void CreateTaskCKyo();
TaskCKyo* ConstructTaskCKyo(void* storage);
// Deleting destructor and its two adjusting entries (from the frame-handler
// part and from the member part): bit 0 frees the whole task.
TaskCKyo* DeleteTaskCKyo(TaskCKyo* task, uint32_t flags);
FrameHandler* DeleteTaskCKyoFromFrameHandler(FrameHandler* frameHandler, uint32_t flags);
TaskBase* DeleteTaskCKyoFromMember(TaskBase* member, uint32_t flags);
// All 81 entries kFloatZero, when the global list holds a 'CKyo' task with
// a payload; nothing otherwise.
void ResetActorDistanceTable();
// Every pair i < j: the X-Z distance of the two actors' positions, or
// kFloatZero when either slot is empty.
void UpdateActorDistanceTable();
// The entry (min, max) of the two slots; kFloatZero outside 0..8.
float GetActorPairDistance(int32_t a, int32_t b);

// The world matrix of a placed instance: a uniform scale, the rotation about
// y by the 16-bit angle, then the translation (the position's x, y, z, w 1).
void BuildInstanceMatrix(const Vector4* position, BinaryAngle angle, Matrix4* out, float scale);
