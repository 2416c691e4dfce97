// The pose transition (`PoseTransition`): remembers one view pose
// (orientation, position row and view angle) and blends a view record from
// it toward the record's own pose along an eased curve, so a change of view
// source does not cut. The view director owns the running one. On the
// effects' small polymorphic base. Game thread.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/camera/camera_object.h"
#include "render/effects/post/effect_base.h"

class PoseTransition : public EffectBase {
 public:
  PoseTransition() : EffectBase(nullptr) {}
  // `CapturePose`: the quaternion of the record's transform, its position
  // row and its view angle.
  virtual void CapturePose(const CameraViewRecord& record);
  // `BlendPose`: the target's rotation rows, position row and view angle
  // become the remembered pose blended toward the source's by the eased t.
  virtual void BlendPose(CameraViewRecord* target, const CameraViewRecord& source, float t);

  Vector4 orientation{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
  float angle = 0.0f;
};

// `CreatePoseTransition`: a new transition (identity orientation, origin,
// angle 0), or null when the allocation fails.
PoseTransition* CreatePoseTransition();
// Deleting destructor: bit 0 of flags frees the object.
PoseTransition* DeletePoseTransition(PoseTransition* transition, uint32_t flags);
// The eased factor of t.
float PoseEase(float t);
