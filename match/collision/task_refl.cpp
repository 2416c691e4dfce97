#include "match/collision/task_refl.h"

#include <cmath>

#include "match/actors/actor.h"
#include "match/collision/task_rctl.h"
#include "match/fighter/task_sync.h"

TaskREFL::TaskREFL(TaskBase* taskList, Actor* owner, uint32_t shapeCount, uint32_t tag)
    : TaskBase(tag), taskList(taskList), actor(owner), shapeCount(shapeCount) {
  payload = this;
  syncObject = owner != nullptr ? owner->syncTask : nullptr;
  shapes.elements = elements;
  const int32_t built = shapeCount < uint32_t(kReflElementSlots) ? int32_t(shapeCount) : kReflElementSlots;
  shapes.elementCount = built == kReflElementSlots ? kReflElementsInUse : built;
}

TaskREFL::~TaskREFL() { RemoveRctlBody(GetTaskRCTL(), this); }

void TaskREFL::ResolvePair(TaskREFL* other) {
  if (other == nullptr) return;
  float bestDepth = 0.0f;
  float pushX = 0.0f, pushZ = 0.0f;
  for (int32_t i = 0; i < shapes.elementCount; ++i) {
    const ShapeElement& a = shapes.elements[i];
    if (a.size == 0.0f || a.centre.w == 0.0f) continue;
    for (int32_t j = 0; j < other->shapes.elementCount; ++j) {
      const ShapeElement& b = other->shapes.elements[j];
      if (b.size == 0.0f || b.centre.w == 0.0f) continue;
      const float dx = a.centre.x - b.centre.x;
      const float dz = a.centre.z - b.centre.z;
      const float d = std::sqrt(dx * dx + dz * dz);
      const float depth = a.size + b.size - d;
      if (!(depth > bestDepth)) continue;
      bestDepth = depth;
      // Coincident centres part along x.
      pushX = d > 0.0f ? dx / d * depth : depth;
      pushZ = d > 0.0f ? dz / d * depth : 0.0f;
    }
  }
  if (!(bestDepth > 0.0f)) return;
  const Vector4 half{pushX * 0.5f, 0.0f, pushZ * 0.5f, 1.0f};
  const Vector4 otherHalf{-half.x, 0.0f, -half.z, 1.0f};
  const float moveThis[3] = {half.x, 0.0f, half.z};
  const float moveOther[3] = {otherHalf.x, 0.0f, otherHalf.z};
  ShiftShapeSet(&shapes, moveThis);
  ShiftShapeSet(&other->shapes, moveOther);
  ShiftOwnerPositions(this, half, 0);
  ShiftOwnerPositions(other, otherHalf, 0);
}

void ShiftOwnerPositions(TaskREFL* body, const Vector4& v, int32_t mode) {
  if (body == nullptr || body->actor == nullptr) return;
  Actor* owner = body->actor;
  owner->position.x = owner->position.x + v.x;
  owner->position.y = owner->position.y + v.y;
  owner->position.z = owner->position.z + v.z;
  owner->bodyCorrection.x = owner->bodyCorrection.x + v.x;
  owner->bodyCorrection.y = owner->bodyCorrection.y + v.y;
  owner->bodyCorrection.z = owner->bodyCorrection.z + v.z;
  if (mode != 0 || body->syncObject == nullptr) return;
  for (int32_t n = 0;; ++n) {
    TaskSYNC* member = GetSyncGroupMember(body->syncObject, n);
    if (member == nullptr) break;
    if (member == body->syncObject || member->actor == nullptr || member->actor == owner) continue;
    member->actor->position.x = member->actor->position.x + v.x;
    member->actor->position.z = member->actor->position.z + v.z;
  }
}

void RegisterReflWithRctl(TaskREFL* body) {
  if (TaskRCTL* rctl = GetTaskRCTL()) RctlAddBody(rctl, body);
}
