// The camera of a front-end preview scene: a view of the renderer that
// takes its pose (position and three angles) from the view current on the
// calling thread, or a default pose without one, keeps that first pose and
// turns the pose into its view matrix.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/views/view_camera.h"
#include "screens/fighters/fighter_slot_controller.h"

// Position x, y, z, w; angles pitch, yaw, roll (radians) and a fourth
// component carried along.
struct CameraPose {
  Vector4 position;
  Vector4 angles;
};

// It is also the fighters' points object: the placement's two points are
// its pose (position, then angles).
class PreviewCamera final : public ViewCamera, public PlacementPointsTarget {
 public:
  // ConstructPreviewCamera.
  PreviewCamera();
  // DestroyPreviewCamera.
  ~PreviewCamera() override;
  // pose := (a, b), then ApplyCameraPose.
  void SetPointPair(const float (&a)[4], const float (&b)[4]) override;

  CameraPose pose{};
  CameraPose initialPose{};
  int32_t cameraFlags = 0;
};

// The pose into the view matrix and the field of view, then the matrices
// that depend on the view matrix.
void ApplyCameraPose(PreviewCamera* camera);
PreviewCamera* DestroyPreviewCamera(PreviewCamera* camera, uint32_t flags);
