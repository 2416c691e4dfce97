// Steps shared by the bind and the channel evaluators: the interpolation
// rule, the key factor, the base matrix of a channel, the evaluators' common
// start and the composition of its local transform.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_data.h"

namespace ag2d_detail {

// a + (b - a) x t: the difference rounded, the multiply-add fused.
inline float Lerp(float a, float b, float t) { return std::fma(b - a, t, a); }

// The low 8 bits of a value truncated toward zero (saturating, so that a
// NaN or an out-of-range value never reaches an undefined conversion).
inline uint8_t LowByte(float v) { return uint8_t(uint32_t(TruncateSaturating(v))); }
inline uint8_t ByteLerp(uint8_t a, uint8_t b, float t) { return LowByte(Lerp(float(a), float(b), t)); }
inline int8_t SignedByteLerp(int8_t a, int8_t b, float t) {
  return int8_t(LowByte(Lerp(float(a), float(b), t)));
}

// The factor between a key at startFrame and the next at endFrame at the
// time now. Equal frames at the time would divide zero by zero: the later
// key's values are shown (t = 1).
inline float KeyFactor(float now, int32_t startFrame, int32_t endFrame) {
  const float start = float(startFrame), end = float(endFrame);
  if (now > end) return 1.0f;
  if (start > now) return 0.0f;
  const float span = end - start;
  if (span == 0.0f) return 1.0f;
  return (now - start) / span;
}

// The base of a channel: the root placement for parent -1, else the
// parent record's current world matrix. A parent the instance has no
// record for (an image changed under a bound instance) gives the identity.
inline void BaseMatrix(const Ag2dInstance* instance, int32_t parent, Matrix4* out) {
  if (parent == -1) {
    MatrixScaling(out, Vector3{instance->rootScale.x, instance->rootScale.y, instance->rootScale.z});
    out->m[12] = out->m[12] + instance->rootPosition.x;
    out->m[13] = out->m[13] + instance->rootPosition.y;
    out->m[14] = out->m[14] + instance->rootPosition.z;
  } else if (parent >= 0 && parent < instance->channelCount && instance->channels) {
    *out = instance->channels[parent].worldMatrix;
  } else {
    MatrixIdentity(out);
  }
}

// What every channel evaluator starts from: the channel's record (null
// where the channel is out of range or has no descriptor: nothing to do),
// its descriptor, its parent's index and the base matrix that parent gives.
struct ChannelStart {
  Ag2dChannelRecord* record = nullptr;
  uint32_t descriptor = 0;
  int32_t parent = -1;
  Matrix4 base;
};

inline ChannelStart StartChannel(Ag2dInstance* instance, int32_t channel, const Ag2dImage& image) {
  ChannelStart start;
  if (channel < 0 || channel >= instance->channelCount || !instance->channels) return start;
  Ag2dChannelRecord* record = &instance->channels[channel];
  if (record->descriptor == 0) return start;
  start.record = record;
  start.descriptor = record->descriptor;
  start.parent = int16_t(image.BE16(start.descriptor + ag2d_layout::kParentIndex));
  BaseMatrix(instance, start.parent, &start.base);
  return start;
}

// The evaluators' local transform, then world = local x base: a point is
// scaled (a unit scale is skipped, so z is collapsed only when a scale
// applies), rotated (a zero rotation is skipped; a NaN is not zero), moved
// to the position and carried by the base.
inline void ComposeWorld(float x, float y, float rotation, float scaleX, float scaleY, const Matrix4& base,
                         Matrix4* world) {
  Matrix4 local;
  MatrixIdentity(&local);
  local.m[12] = x;
  local.m[13] = y;
  if (rotation != 0.0f) {
    Matrix4 r;
    MatrixRotationZ(&r, -(rotation * draw2d_data::kAngleFactor));
    SdkMatrixMultiply(&local, r, local);
  }
  if (scaleX != 1.0f || scaleY != 1.0f) {
    Matrix4 s;
    MatrixIdentity(&s);
    s.m[0] = scaleX;
    s.m[5] = scaleY;
    s.m[10] = 0.0f;
    SdkMatrixMultiply(&local, s, local);
  }
  SdkMatrixMultiply(world, local, base);
}

}  // namespace ag2d_detail
