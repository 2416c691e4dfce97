/*
 * Keeps a front-end camera's pose as a position plus angles and rebuilds the view matrix from it.
 * Construction copies the pose of the calling thread's current view, or takes a default, and
 * SetPointPair later replaces it. Both end in ApplyCameraPose, so a direct write to pose has no
 * effect until that function runs again.
 */
#include "screens/manager/states/preview_camera.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/renderer.h"
#include "screens/manager/states/hmcl_data.h"

namespace hd = hmcl_data;

PreviewCamera::PreviewCamera() {
  cameraFlags = 0;
  constexpr float k0 = hd::kPreviewCameraUnit;
  constexpr float k1 = hd::kPreviewCameraZero;
  ViewCamera* view = GetThreadRenderWordA(gRenderer.load());
  if (view == nullptr) {
    pose.position = Vector4{k1, k1, k1, k0};
    pose.angles = Vector4{k1, k1, k1, k1};
  } else {
    Vector4 d;
    TransformVectorByTransposeInto(&d, view->view, Vector4{k1, k1, k0, k1});
    // Pitch and yaw are recovered from the view's direction d; its roll is dropped. For d = (1, 0,
    // 0), yaw is pi/2 and pitch is 0.
    pose.angles[0] = -std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2]));
    pose.angles[1] = std::atan2(d[0], d[2]);
    pose.angles[2] = k1;
    ViewCameraGetPosition(&pose.position, view);
  }
  // SetPointPair leaves this copy alone, so the starting pose outlives later moves.
  initialPose = pose;
  ApplyCameraPose(this);
}

PreviewCamera::~PreviewCamera() = default;

void PreviewCamera::SetPointPair(const float (&a)[4], const float (&b)[4]) {
  pose.position = Vector4{a[0], a[1], a[2], a[3]};
  pose.angles = Vector4{b[0], b[1], b[2], b[3]};
  ApplyCameraPose(this);
}

void ApplyCameraPose(PreviewCamera* camera) {
  if (camera == nullptr) return;
  constexpr float k0 = hd::kPreviewCameraUnit;
  constexpr float k1 = hd::kPreviewCameraZero;
  const CameraPose& p = camera->pose;
  Matrix4 r;
  MatrixFromQuaternion(&r, Vector4{p.angles[0], p.angles[1], p.angles[2], k0});
  Matrix4 t;
  MatrixFromRotationAndPosition(&t, Vector4{p.position[0], p.position[1], p.position[2], k0},
                                Vector4{k1, k1, k1, k0});
  Matrix4 w;
  SdkMatrixMultiply(&w, t, r);
  Matrix4 inverse;
  FloatKernelM(&inverse, w);
  ViewCameraSetFieldOfView(camera, hd::kCameraFieldOfView);
  // The view must be stored before the update below, which derives the combined matrices from it.
  camera->view = inverse;
  ViewCameraUpdateViewProjection(camera);
}

PreviewCamera* DestroyPreviewCamera(PreviewCamera* camera, uint32_t flags) {
  if (camera == nullptr) return nullptr;
  // Without bit 0 only the destructor runs, and the returned pointer refers to storage the caller
  // still owns.
  if ((flags & 1) != 0) return DeleteHeapObject(camera, 1);
  camera->~PreviewCamera();
  return camera;
}
