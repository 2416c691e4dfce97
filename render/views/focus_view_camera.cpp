/*
 * Turns a position and two sets of angles into a view matrix and makes the camera the calling
 * thread's current one. The constructor picks the starting values, saves them and applies them
 * once. Later changes to the fields take effect at the next ApplyFocusViewCamera, which ends by
 * fitting the depth range to the focus point.
 */
#include "render/views/focus_view_camera.h"

#include <cmath>
#include <cstring>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/renderer.h"
#include "render/views/depth_range_object.h"
#include "render/views/views_data.h"

namespace vd = views_data;

FocusViewCamera::FocusViewCamera() {
  fieldOfView = vd::kFocusFieldOfView;
  Renderer* renderer = gRenderer.load();
  ViewCamera* current = renderer != nullptr ? GetThreadRenderWordA(renderer) : nullptr;
  // When built in place, this object can itself be the thread's current camera; its old matrices
  // are then no source to start from, so the defaults are used.
  if (current == nullptr || current == this) {
    position =
        Vector4{vd::kFocusNeutral, vd::kFocusNeutral, vd::kFocusDefaultDistance, vd::kFocusPointWeight};
    orientationAngles = Vector4{vd::kFocusNeutral, vd::kFocusNeutral, vd::kFocusNeutral, vd::kFocusNeutral};
  } else {
    Vector4 forward;
    TransformVectorByTransposeInto(
        &forward, current->worldMatrix,
        Vector4{vd::kFocusNeutral, vd::kFocusNeutral, vd::kFocusPointWeight, vd::kFocusNeutral});
    // Length of the forward axis in the xz plane. Pitch is stored negated because a positive pitch
    // turns +z downwards: forward (0, 1, 0) gives h = 0 and an angle of pi/2, stored as -pi/2, and
    // -sin(-pi/2) is 1 again.
    const float h = std::sqrt(std::fma(forward.x, forward.x, forward.z * forward.z));
    const float pitch = std::atan2(forward.y, h);
    const float yaw = std::atan2(forward.x, forward.z);
    orientationAngles = Vector4{-pitch, yaw, vd::kFocusNeutral, vd::kFocusNeutral};
    ViewCameraGetPosition(&position, current);
  }
  offsetAngles = Vector4{vd::kFocusNeutral, vd::kFocusNeutral, vd::kFocusNeutral, vd::kFocusNeutral};
  // Floats 0..3 hold the position, 4..7 the orientation and 8..11 the offset angles.
  std::memcpy(savedState, &position, sizeof(Vector4));
  std::memcpy(savedState + 4, &orientationAngles, sizeof(Vector4));
  std::memcpy(savedState + 8, &offsetAngles, sizeof(Vector4));
  // focusObject is still null here, so this first apply leaves the depth range alone.
  ApplyFocusViewCamera(this);
}

FocusViewCamera::~FocusViewCamera() = default;

void ApplyFocusViewCamera(FocusViewCamera* camera) {
  if (camera == nullptr) return;
  const float w = vd::kFocusPointWeight;
  const Vector4 p{camera->position.x, camera->position.y, camera->position.z, w};
  const Vector4 o{camera->orientationAngles.x, camera->orientationAngles.y, camera->orientationAngles.z, w};
  const Vector4 f{camera->offsetAngles.x, camera->offsetAngles.y, camera->offsetAngles.z, w};
  Matrix4 r;
  MatrixRotationEulerVector(&r, o);
  Matrix4 m;
  MatrixFromRotationAndPosition(&m, p, f);
  Matrix4 world;
  SdkMatrixMultiply(&world, m, r);
  Matrix4 v;
  FloatKernelM(&v, world);
  // The field of view is the camera's own (the game data's until its owner
  // sets another).
  ViewCameraSetFieldOfView(camera, camera->fieldOfView);
  // Stored before the update and the depth range step, which reads camera->view; otherwise the
  // focus point would be measured with the previous view.
  camera->view = v;
  ViewCameraUpdate(camera);
  if (Renderer* renderer = gRenderer.load()) SetThreadViewMatrix(renderer, camera);
  UpdateFocusDepthRange(camera);
}

void UpdateFocusDepthRange(FocusViewCamera* camera) {
  OffscreenViewPass* s = gDepthRangeObject;
  if (camera == nullptr || s == nullptr || JobEnabled(s) == 0 || camera->focusObject == nullptr ||
      camera->focusObject->worldPosition == nullptr)
    return;
  float nearBound = vd::kFocusDefaultNear;
  float farBound = vd::kFocusDefaultFar;
  const Vector3& at = *camera->focusObject->worldPosition;
  Vector4 d{at.x, at.y, at.z, vd::kFocusPointWeight};
  TransformVectorByTranspose(&d, camera->view);
  // A point behind the camera leaves the default range. One in front moves at most the bound it
  // lies beyond; between the two defaults it moves neither. The margin is added in each case.
  if (!(d.z < vd::kFocusNeutral)) {
    if (nearBound > d.z) nearBound = d.z;
    if (d.z > farBound) farBound = d.z;
  }
  s->farDistance = farBound + vd::kFocusDepthMargin;
  s->nearDistance = nearBound - vd::kFocusDepthMargin;
}
