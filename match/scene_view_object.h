// The view manager of the match scene (`SceneViewObject`): an array of view
// records and the index of the current one; a record begins with its 4x4
// view matrix (row vectors) and holds the float that drives the detail
// distances. It is also the owner of the scene's object list, whose angle
// word (the view's yaw) is the scene reference angle the computer control
// reads. Building and stepping the views belong to the view manager, which
// is not built yet; this form holds what the fight sequence and the
// computer control read.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct SceneViewRecord {
  Matrix4 view;
  float detailDistance = 0.0f;
};

struct SceneViewObject {
  SceneViewRecord* records = nullptr;
  int32_t recordCount = 0;  // must be positive for a record to be current
  int32_t current = 0;
  float viewYaw = 0.0f;  // radians: the reference angle of the scene's object list
  // The view manager's second operation (its step), installed by the view
  // manager; null while there is none (a call then does nothing).
  void (*secondOperation)(SceneViewObject* object) = nullptr;
};

// The second operation of the object, when it has one.
inline void CallSceneViewSecondOperation(SceneViewObject* object) {
  if (object != nullptr && object->secondOperation != nullptr) object->secondOperation(object);
}

// Null while absent.
inline SceneViewObject* gSceneViewObject = nullptr;

// The current record's view matrix, or null without a view object or when
// the index lies outside its records.
inline const Matrix4* CurrentSceneView(const SceneViewObject* object) {
  if (object == nullptr || object->records == nullptr || object->current < 0 ||
      object->current >= object->recordCount)
    return nullptr;
  return &object->records[object->current].view;
}

// The view yaw (`GetSceneReferenceAngle`'s source); 0 without the object.
inline float GetSceneViewYaw() {
  const SceneViewObject* object = gSceneViewObject;
  return object != nullptr ? object->viewYaw : 0.0f;
}
