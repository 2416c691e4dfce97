/*
 * Measures the ground distance between actors once per frame so that other code can read it from a
 * table, and builds the matrix of a placed instance. The task's frame handler calls
 * UpdateActorDistanceTable, which writes only the half of the table above the diagonal;
 * GetActorPairDistance sorts its two slots to read that same half. The table is a global, not part
 * of the task, so it outlives the task and is cleared when a new one is constructed.
 */
#include "match/fighter/task_ckyo.h"

#include <new>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/fighter_data.h"
#include "match/task_tags.h"

float ActorDistanceTable[kDistanceTableSide * kDistanceTableSide];

namespace {

void FillDistanceTable() {
  for (int32_t row = 0; row < kDistanceTableSide; ++row)
    for (int32_t column = 0; column < kDistanceTableSide; ++column)
      ActorDistanceTable[kDistanceTableSide * row + column] = kFloatZero;
}

}  // namespace

void CKyoFramePart::Run() { UpdateActorDistanceTable(); }

TaskCKyo::TaskCKyo() : SerialHandler(1), TaskBase(kTagCKyo) {
  payload = this;
  FillDistanceTable();
}

TaskCKyo::~TaskCKyo() = default;

void CreateTaskCKyo() {
  // Without the scene's list the task would belong to nobody and never be
  // freed; without memory there is no task to append.
  if (GlobalTaskListFirst() == nullptr) return;
  if (TaskCKyo* task = NewHeapObject<TaskCKyo>()) GlobalTaskListAppend(task);
}

TaskCKyo* ConstructTaskCKyo(void* storage) { return storage != nullptr ? new (storage) TaskCKyo() : nullptr; }

TaskCKyo* DeleteTaskCKyo(TaskCKyo* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

FrameHandler* DeleteTaskCKyoFromFrameHandler(FrameHandler* frameHandler, uint32_t flags) {
  DeleteTaskCKyo(static_cast<TaskCKyo*>(static_cast<CKyoFramePart*>(frameHandler)), flags);
  return frameHandler;
}

TaskBase* DeleteTaskCKyoFromMember(TaskBase* member, uint32_t flags) {
  DeleteTaskCKyo(static_cast<TaskCKyo*>(member), flags);
  return member;
}

void ResetActorDistanceTable() {
  TaskBase* found = FindGlobalTask(kTagCKyo);
  if (found != nullptr && found->payload != nullptr) FillDistanceTable();
}

void UpdateActorDistanceTable() {
  for (int32_t i = 0; i < kDistanceTableSide; ++i) {
    // Starting at i + 1 visits each pair once: 36 pairs for nine slots.
    for (int32_t j = i + 1; j < kDistanceTableSide; ++j) {
      const Actor* a = GetActorTableEntry(i);
      const Actor* b = GetActorTableEntry(j);
      // An empty slot still writes kFloatZero below, so the distance of an actor that has left
      // does not linger.
      float d = kFloatZero;
      if (a != nullptr && b != nullptr) {
        const Vector4& p = *a->positionSource;
        const Vector4& q = *b->positionSource;
        d = DistanceXZ(Vector3{p.x, p.y, p.z}, Vector3{q.x, q.y, q.z});
      }
      ActorDistanceTable[kDistanceTableSide * i + j] = d;
    }
  }
}

float GetActorPairDistance(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= kDistanceTableSide || b >= kDistanceTableSide) return kFloatZero;
  // Slots 5 and 2 become lo 2 and hi 5, entry 9 * 2 + 5 = 23, the one the update wrote. Equal
  // slots read the diagonal, which keeps kFloatZero.
  const int32_t lo = a < b ? a : b;
  const int32_t hi = a < b ? b : a;
  return ActorDistanceTable[kDistanceTableSide * lo + hi];
}

void BuildInstanceMatrix(const Vector4* position, BinaryAngle angle, Matrix4* out, float scale) {
  MatrixRotationYFromBinaryAngle(out, angle);
  // A turn about y mixes only x and z, so these four entries carry the whole rotation and need
  // scaling; the y diagonal would be 1 and is simply set to the scale.
  out->at(0, 0) = out->at(0, 0) * scale;
  out->at(0, 2) = out->at(0, 2) * scale;
  out->at(2, 0) = out->at(2, 0) * scale;
  out->at(2, 2) = out->at(2, 2) * scale;
  out->at(1, 1) = scale;
  for (int c = 0; c < 4; ++c) out->at(3, c) = (*position)[c];
  // The loop above also copied the position's w here, so this has to come last.
  out->at(3, 3) = kFloatOne;
}
