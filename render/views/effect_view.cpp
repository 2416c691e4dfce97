#include "render/views/effect_view.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace {

constexpr float kZero = 0.0f;
constexpr float kOne = 1.0f;

// a*b - c*d with a*b exact (one fused multiply-add).
float CrossTerm(float a, float b, float c, float d) { return std::fma(a, b, -(c * d)); }

}  // namespace

Matrix4* IdentityMatrixInit(Matrix4* matrix) {
  MatrixIdentity(matrix);
  return matrix;
}

void FacingOffsetsInit(Vector4 block[4]) {
  for (int i = 0; i < 4; ++i) block[i] = Vector4{kZero, kZero, kZero, kOne};
}

void ComputeCurrentViewProjection(Matrix4* out) {
  Renderer* renderer = gRenderer.load();
  ViewCamera* camera = renderer ? GetThreadRenderWordA(renderer) : nullptr;
  if (!camera) return;  // no current camera: nothing to read
  SdkMatrixMultiply(out, camera->view, camera->projection);
}

void ComputeFacingOffsets(Vector4 out[4], const Vector4& a, const Vector4& b) {
  Vector4 f{a.x, a.y, a.z, kZero};
  Vector4 u{b.x, b.y, b.z, kZero};
  Vec3Normalize(&f);
  Vec3Normalize(&u);
  Vector4 r{CrossTerm(u.y, f.z, u.z, f.y), CrossTerm(u.z, f.x, u.x, f.z), CrossTerm(u.x, f.y, u.y, f.x),
            kZero};
  out[0] = Vector4{-r.x - u.x, -r.y - u.y, -r.z - u.z, kZero};
  // Vectors 1 and 2 are both U - R, as the effects that read them expect.
  out[1] = Vector4{u.x - r.x, u.y - r.y, u.z - r.z, kZero};
  out[2] = out[1];
  out[3] = Vector4{r.x + u.x, r.y + u.y, r.z + u.z, kZero};
}
