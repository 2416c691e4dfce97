// What the fight sequence, the stage figures and the computer control read
// of the match scene's view manager, which is the view director
// (`ManagedObjectHost`, gCameraManager): its current view record (the view
// matrix first, then the field of view, the float the detail distances
// follow), its heading (the scene reference angle) and its step.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/view/managed_object_host.h"

// The current view record, or null without a director or when the index
// lies outside its records.
inline const CameraViewRecord* CurrentSceneViewRecord(const ManagedObjectHost* host) {
  if (host == nullptr || host->viewRecords == nullptr || host->viewRecordIndex >= host->viewRecordCount)
    return nullptr;
  return &host->viewRecords[host->viewRecordIndex];
}

// The current record's view matrix, or null as above.
inline const Matrix4* CurrentSceneView(const ManagedObjectHost* host) {
  const CameraViewRecord* record = CurrentSceneViewRecord(host);
  return record != nullptr ? &record->viewMatrix : nullptr;
}

// The view heading (`GetSceneReferenceAngle`'s source); 0 without the
// director.
inline float GetSceneViewYaw() {
  const ManagedObjectHost* host = gCameraManager;
  return host != nullptr ? host->viewHeading : 0.0f;
}

// The view manager's step (its operation after the destructor: the
// director's frame run), when there is a director.
inline void StepSceneView(ManagedObjectHost* host) {
  if (host != nullptr) host->Run();
}
