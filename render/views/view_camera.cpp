/*
 * Turns a camera's view matrix and lens settings into the matrices and angles that drawing reads.
 * The view matrix is the input: ViewCameraUpdate rebuilds the projection, replaces the node's
 * world matrix with the inverse of the view, updates the children and then derives the product and
 * the orientation. Setting the viewport or field of view refreshes the focal length at once, while
 * the projection waits for the next update.
 */
#include "render/views/view_camera.h"

#include <cmath>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "render/display_timing.h"
#include "render/render_data.h"
#include "render/renderer.h"

namespace {

// The true rigid inverse of a row-vector transform: transposed rotation and
// translation row -t R^T, whose element j is -(t . row j of R). Dotting t
// with the columns instead would not invert a rotated view.
void RigidInverse(Matrix4* out, const Matrix4& m) {
  // Copied first, so that out may be the matrix being inverted.
  Matrix4 r = m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out->at(i, j) = r.at(j, i);
  // The fourth column becomes (0, 0, 0, 1) whatever m holds. Scale is not undone, so the rotation
  // rows must be orthonormal.
  out->at(0, 3) = out->at(1, 3) = out->at(2, 3) = 0.0f;
  for (int j = 0; j < 3; ++j) {
    float d = r.at(3, 0) * r.at(j, 0);
    d = std::fma(r.at(3, 1), r.at(j, 1), d);
    d = std::fma(r.at(3, 2), r.at(j, 2), d);
    out->at(3, j) = -d;
  }
  out->at(3, 3) = 1.0f;
}

// The larger viewport side times the cotangent of the scaled angle: viewport and fieldOfView must
// both be set before the call.
void FocalLength(ViewCamera* c) {
  float a = kCameraHalfAngle * c->fieldOfView;
  float cs = std::cos(a);
  float sn = std::sin(a);
  float size = float(c->viewport[2] > c->viewport[3] ? c->viewport[2] : c->viewport[3]);
  c->focalLength = ((size / sn) * cs) * kCameraHalfAngle;
}

}  // namespace

ViewCamera::ViewCamera() {
  MatrixIdentity(&view);
  MatrixIdentity(&viewProjection);
  MatrixIdentity(&projection);
  fieldOfView = kCameraDefaultFieldOfView;
  wordA = 0;
  nearPlane = kCameraOne;
  farPlane = kCameraDefaultFar;
  Renderer* renderer = gRenderer.load();
  int32_t w = renderer ? int32_t(renderer->targetWidth) : 0;
  int32_t h = renderer ? int32_t(renderer->targetHeight) : 0;
  // Must follow the fieldOfView assignment, which the focal length is worked out from. Without a
  // renderer the viewport is 0 by 0.
  ViewCameraSetViewport(this, 0, 0, w, h);
  pairA[0] = pairA[1] = kCameraOne;
  quadA[0] = quadA[1] = quadA[2] = kCameraOne;
  quadA[3] = kCameraZero;
  wordB = 0;
  wordC = 0;
  quadB[0] = kCameraZero;
  quadB[1] = kCameraQuadD;
  quadB[2] = kCameraZero;
  quadB[3] = kCameraQuadD;
  MatrixIdentity(&cameraWorld);
  forward = Vector4{kCameraZero, kCameraZero, kCameraZero, kCameraOne};
  up = forward;
  pitch = kCameraZero;
  yaw = kCameraZero;
}

// Passes null only while the thread's word still names this camera, so that another camera in use
// is left alone.
ViewCamera::~ViewCamera() {
  Renderer* renderer = gRenderer.load();
  if (renderer && GetThreadRenderWordA(renderer) == this) SetThreadViewMatrix(renderer, nullptr);
}

void ViewCamera::UpdateViewProjection() { ViewCameraUpdateViewProjection(this); }
void ViewCamera::GetPosition(Vector4* out) { ViewCameraGetPosition(out, this); }

ViewCamera* ViewCameraDelete(ViewCamera* camera, uint32_t flags) { return DeleteHeapObject(camera, flags); }

void ViewCameraSetViewport(ViewCamera* camera, int32_t x, int32_t y, int32_t width, int32_t height) {
  camera->viewport[0] = x;
  camera->viewport[1] = y;
  camera->viewport[2] = width;
  camera->viewport[3] = height;
  FocalLength(camera);
}

void ViewCameraSetFieldOfView(ViewCamera* camera, float fieldOfView) {
  camera->fieldOfView = fieldOfView;
  FocalLength(camera);
}

void BuildPerspectiveMatrix(Matrix4* out, float f, float aspect, float n, float fr) {
  std::memset(out, 0, sizeof *out);
  float a = kCameraHalfAngle * f;
  float c = std::cos(a);
  float s = std::sin(a);
  float cot = c / s;
  out->at(0, 0) = cot / aspect;
  out->at(1, 1) = cot;
  float depth = fr - n;
  // After the division by w (the view-space z), depth runs from 0 at the near plane to 1 at the
  // far one. With n = 1 and fr = 101 the two elements are 1.01 and -1.01: z = 1 gives 0, z = 101
  // gives 101 / 101. The planes must differ.
  out->at(2, 2) = fr / depth;
  out->at(2, 3) = kCameraOne;
  float nf = n * fr;
  out->at(3, 2) = -nf / depth;
}

void ViewCameraUpdate(ViewCamera* camera) {
  float aspect = gDisplayTiming.displaySelector == 1 ? kCameraAspectStandard : kCameraAspectWide;
  BuildPerspectiveMatrix(&camera->projection, camera->fieldOfView, aspect, camera->nearPlane,
                         camera->farPlane);
  for (int c = 0; c < 4; ++c) camera->projection.at(1, c) *= kCameraMinusOne;
  SpriteMatrixUpdate(camera);
  // Replaces the world matrix just built from the local one. It must come before the child walk,
  // because the children inherit this matrix.
  RigidInverse(&camera->worldMatrix, camera->view);
  SpriteChildWalk(camera);
  SdkMatrixMultiply(&camera->viewProjection, camera->view, camera->projection);
  ViewCameraUpdateOrientation(camera);
}

// Forward and up come from a fresh inverse of the view, but yaw and pitch from worldMatrix, which
// must already be current.
void ViewCameraUpdateOrientation(ViewCamera* camera) {
  RigidInverse(&camera->cameraWorld, camera->view);
  TransformVectorByTransposeInto(&camera->forward, camera->cameraWorld,
                                 Vector4{kCameraZero, kCameraZero, kCameraOne, kCameraZero});
  TransformVectorByTransposeInto(&camera->up, camera->cameraWorld,
                                 Vector4{kCameraZero, kCameraOne, kCameraZero, kCameraZero});
  const Matrix4& w = camera->worldMatrix;
  float fx = w.at(2, 0), fy = w.at(2, 1), fz = w.at(2, 2);
  float uy = w.at(1, 1);
  camera->yaw = float(std::atan2(fx, fz));
  // Rounding can push fy just past 1 in size, where asin gives NaN.
  if (fy < kCameraMinusOne || fy > kCameraOne) {
    camera->pitch = kCameraPitchLimit;
  } else {
    float p = -float(std::asin(fy));
    // asin cannot tell an upside-down camera from an upright one; the sign of the up row's y does.
    if (uy < kCameraZero) p = kCameraFlipAngle - p;
    camera->pitch = p;
  }
}

void ViewCameraUpdateViewProjection(ViewCamera* camera) {
  SdkMatrixMultiply(&camera->viewProjection, camera->view, camera->projection);
}

// Reads the local matrix, which ViewCameraUpdate does not derive from the view: the position is
// relative to the parent.
void ViewCameraGetPosition(Vector4* out, ViewCamera* camera) {
  *out = Vector4{camera->localMatrix.at(3, 0), camera->localMatrix.at(3, 1), camera->localMatrix.at(3, 2),
                 camera->localMatrix.at(3, 3)};
}

void ViewCameraProjectPoints(ViewCamera* camera, Vector4* out, const Vector4* in, int32_t count) {
  Matrix4 m;
  SdkMatrixMultiply(&m, camera->view, camera->projection);
  Renderer* renderer = gRenderer.load();
  float hw = float(int32_t(renderer ? renderer->targetWidth : 0) >> 1);
  float hh = float(int32_t(renderer ? renderer->targetHeight : 0) >> 1);
  for (int32_t i = 0; i < count; ++i) {
    Vector4 q;
    TransformVectorByTransposeInto(&q, m, in[i]);
    out[i] = q;
    // A point on the eye plane has no projection: it keeps its clip value.
    if (q.w == 0.0f) continue;
    // On a 1280 x 720 target a clip point with x = 1, y = 1, w = 2 lands at ((0.5 + 1) * 640, (1 -
    // 0.5) * 360) = (960, 180). out keeps the clip w.
    float r = kCameraOne / q.w;
    out[i].x = (q.x * r + kCameraOne) * hw;
    out[i].y = (kCameraOne - q.y * r) * hh;
    out[i].z = -(q.z * r);
  }
}
