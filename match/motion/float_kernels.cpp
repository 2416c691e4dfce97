#include "match/motion/float_kernels.h"

#include <cmath>

#include "engine/math/matrix.h"
#include "match/actors/actor.h"

uint32_t FloatKernelE(const Vector4& p) {
  if (p.x <= 0.0f) return p.z <= 0.0f ? 0u : 1u;
  return p.z > 0.0f ? 2u : 3u;
}

uint32_t FloatKernelF(const Vector4& p) {
  if (std::fabs(p.z) <= std::fabs(p.x)) return p.x > 0.0f ? 3u : 1u;
  return p.z > 0.0f ? 2u : 0u;
}

void FloatKernelM(Matrix4* out, const Matrix4& in) {
  Matrix4 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.at(i, j) = in.at(j, i);
    r.at(i, 3) = 0.0f;
  }
  for (int j = 0; j < 3; ++j) {
    const float t = in.at(3, 0) * r.at(0, j) + in.at(3, 1) * r.at(1, j) + in.at(3, 2) * r.at(2, j);
    r.at(3, j) = -t;
  }
  r.at(3, 3) = 1.0f;
  *out = r;
}

uint32_t FloatKernelTPoint(const Matrix4& bodyFrame, const Vector4& point) {
  Matrix4 inverse;
  FloatKernelM(&inverse, bodyFrame);
  Vector4 v = point;
  v.w = 1.0f;
  TransformVectorByTranspose(&v, inverse);
  return v.z > 0.0f ? 1u : 0u;
}

uint32_t FloatKernelT(const Actor* opponent, const Actor* actor) {
  Matrix4 frame;
  if (opponent->bodyTransform != nullptr) {
    frame = *opponent->bodyTransform;
  } else {
    MatrixIdentity(&frame);
  }
  return FloatKernelTPoint(frame, actor->position);
}
