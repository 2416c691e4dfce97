// The object attached to an actor (its placed model's root), which follows
// the actor's collision correction each frame: `ShiftAttachedObject` adds
// the correction to its position and counts the update.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct AttachedObject {
  Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t updates = 0;
};

inline void ShiftAttachedObject(AttachedObject* object, const Vector4& v) {
  if (object == nullptr) return;
  object->position.x = object->position.x + v.x;
  object->position.y = object->position.y + v.y;
  object->position.z = object->position.z + v.z;
  ++object->updates;
}
