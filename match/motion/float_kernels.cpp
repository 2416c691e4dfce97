/*
 * Reduces points, actor positions and angles to small codes, floor heights and clamped or wrapped
 * values, mostly through strict comparisons, so a tie or a NaN falls to the last case or leaves
 * the value alone. Nothing is remembered between calls, though the floor height test also leaves
 * its zone in the actor. The test between two actors only picks a frame and a position; the point
 * version decides the sign.
 */
#include "match/motion/float_kernels.h"

#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/motion/motion_data.h"

void TurnBackAboutXThenY(Vector4* u, Vector4* v, float* aboutX, float* aboutY) {
  const auto atan2f = [](float y, float x) { return float(std::atan2(double(y), double(x))); };
  *aboutX = atan2f(u->y, -u->z);
  Matrix4 r;
  MatrixRotationX(&r, -*aboutX);
  // u must take this turn before the second angle is measured on it; the later turn about y goes
  // to v alone.
  TransformVectorByTranspose(u, r);
  TransformVectorByTranspose(v, r);
  *aboutY = atan2f(-u->z, u->x);
  MatrixRotationY(&r, -*aboutY);
  TransformVectorByTranspose(v, r);
}

uint32_t FloatKernelE(const Vector4& p) {
  if (p.x > 0.0f) return p.z > 0.0f ? 2u : 3u;
  return p.z > 0.0f ? 1u : 0u;
}

uint32_t FloatKernelF(const Vector4& p) {
  const float az = p.z < 0.0f ? -p.z : p.z;
  const float ax = p.x < 0.0f ? -p.x : p.x;
  if (az > ax) return p.z > 0.0f ? 2u : 0u;
  return p.x > 0.0f ? 3u : 1u;
}

uint32_t FloatKernelTPoint(const Matrix4& bodyFrame, const Vector4& point) {
  Matrix4 inverse;
  FloatKernelM(&inverse, bodyFrame);
  Vector4 v = point;
  TransformVectorByTranspose(&v, inverse);
  return v.z > 0.0f ? 1u : 0u;
}

uint32_t FloatKernelT(const Actor* a, const Actor* b) {
  if (a == nullptr || b == nullptr) return 0;
  Matrix4 frame;
  if (a->bodyTransform != nullptr) {
    frame = *a->bodyTransform;
  } else {
    MatrixIdentity(&frame);
  }
  const Vector4* p = b->positionSource != nullptr ? b->positionSource : &b->position;
  return FloatKernelTPoint(frame, *p);
}

void FloatKernelP(float* angle) {
  if (angle == nullptr) return;
  if (*angle > kAngleWrapHigh) {
    *angle = *angle - kAngleWrapPeriod;
  } else if (*angle < kAngleWrapLow) {
    *angle = *angle + kAngleWrapPeriod;
  }
}

float SelectActorFloatByPosition(Actor* actor) {
  if (actor == nullptr) return 0.0f;
  const Vector4& p = actor->positionSource != nullptr ? *actor->positionSource : actor->position;
  const float ax = p.x < 0.0f ? -p.x : p.x;
  const float az = p.z < 0.0f ? -p.z : p.z;
  // One axis past the limit is enough, and a point exactly on it still counts as centre. The
  // tested point may come from the position source, but the height returned is the actor's own.
  if (ax > kCentreHalfWidth || az > kCentreHalfWidth) {
    actor->heightMode = 1;
    return actor->position.y;
  }
  actor->heightMode = 0;
  return kCentreIdleHeight;
}

void StoreFloatAtLeastZero(float* target, float value) {
  if (target == nullptr) return;
  *target = value;
  if (0.0f > value) *target = 0.0f;
}

void AddFloatAtLeastZero(float* target, float delta) {
  if (target == nullptr) return;
  const float sum = *target + delta;
  *target = sum;
  // A value of 1 with a delta of -3 sums to -2 and ends as 0.
  if (0.0f > sum) *target = 0.0f;
}
