/*
 * Moves a camera record from a captured pose to a source's pose. CapturePose comes first, since
 * BlendPose otherwise starts from identity, the origin and angle 0. One eased factor drives
 * rotation, position and view angle, so the three stay in step.
 */
#include "match/view/pose_transition.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "match/view/view_data.h"

float PoseEase(float t) {
  const float phase = kPoseEaseA * t - kPoseEaseB;
  return kPoseEaseC * (1.0f + std::sin(phase));
}

void PoseTransition::CapturePose(const CameraViewRecord& record) {
  orientation = QuaternionFromMatrix(record.viewMatrix);
  position = Vector4{record.viewMatrix.at(3, 0), record.viewMatrix.at(3, 1), record.viewMatrix.at(3, 2),
                     record.viewMatrix.at(3, 3)};
  angle = record.fieldOfView;
}

void PoseTransition::BlendPose(CameraViewRecord* target, const CameraViewRecord& source, float t) {
  if (target == nullptr) return;
  const float e = PoseEase(t);
  // The source's rotation is read whole before any row of the target is written, so both may be
  // the same record.
  const Vector4 blended = QuaternionSlerp(orientation, QuaternionFromMatrix(source.viewMatrix), e);
  Matrix4 rotation{};
  MatrixFromQuaternion(&rotation, blended);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) target->viewMatrix.at(r, c) = rotation.at(r, c);
  for (int c = 0; c < 3; ++c) {
    const float from = position[c];
    const float delta = source.viewMatrix.at(3, c) - from;
    // From 2 toward 10 with e = 0.5, delta is 8 and step is 4, giving 6.
    const float step = delta * e;
    target->viewMatrix.at(3, c) = from + step;
  }
  // The last element of the row is taken over unblended.
  target->viewMatrix.at(3, 3) = source.viewMatrix.at(3, 3);
  const float angleDelta = source.fieldOfView - angle;
  const float angleStep = angleDelta * e;
  target->fieldOfView = angle + angleStep;
}

PoseTransition* CreatePoseTransition() { return NewHeapObject<PoseTransition>(); }

PoseTransition* DeletePoseTransition(PoseTransition* transition, uint32_t flags) {
  return DeleteHeapObject(transition, flags);
}
