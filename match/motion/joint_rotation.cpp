/*
 * Turns joint keys into rotation matrices, blending from a start to the key as the weight falls
 * from 1 to 0. A new key is prepared once, with its start taken from what the joint last showed;
 * the evaluators then work on the prepared key and leave the shown angles, or for kind 7 the shown
 * matrix, in the joint. The next preparation reads these back, so the joint must be evaluated at
 * the pose a transition should leave from before its new key is prepared.
 */
#include "match/motion/joint_rotation.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/euler.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_moho.h"

namespace {

// k - (k - s) x w, one fused multiply-add.
float Lerp(float k, float s, float w) { return std::fma(-(k - s), w, k); }

float Atan2f(float y, float x) { return float(std::atan2(double(y), double(x))); }

// The first three rows of R go into the matrix of bone-map slot n (the
// model's root matrix when the slot has no bone); its translation row stays.
void WriteTwist(TaskMoHo* task, int32_t slot, const Matrix4& r) {
  Matrix4* dest = SlotMatrix(task, slot);
  if (dest == nullptr) return;
  for (int i = 0; i < 12; ++i) dest->m[i] = r.m[i];
}

// Moves the start s, never the key. If the bounds are a half turn, a key of 170 degrees and a
// shown angle of -170 differ by 340, so s becomes 190 and the blend covers 20 degrees.
void ShortWay(float k, float v, float* s) {
  if (k > v) {
    if (k - v > kAngleMax) *s = *s + kAnglePeriodMotion;
  } else if (v - k > kAngleMax) {
    *s = *s - kAnglePeriodMotion;
  }
}

}  // namespace

float WrapMotionAngle(float a) {
  if (a > kAngleMax) return a - kAnglePeriodMotion;
  if (a < kAngleMin) return a + kAnglePeriodMotion;
  return a;
}

void EvaluateJointRotation(TaskMoHo* task, MoHoJoint* joint, int32_t jointIndex, Matrix4* out, float w) {
  Vector4& v = joint->rotationValue;
  const Vector4& k = joint->rotationKey;
  const Vector4& s = joint->rotationWork;
  const bool snapped = w < kFixedStep;
  if (snapped) v = k;
  switch (joint->kind) {
    case 2:
    case 10:
      if (!snapped) v.y = Lerp(k.y, s.y, w);
      // A start moved by a turn can put the blend out of range: 190 toward 170 at weight 0.75
      // gives 185, stored as -175. The stored angle is the next transition's start, which is
      // corrected by one turn at most.
      v.y = WrapMotionAngle(v.y);
      MatrixRotationY(out, v.y);
      return;
    case 4:
      if (!snapped) v.z = Lerp(k.z, s.z, w);
      v.z = WrapMotionAngle(v.z);
      MatrixRotationZ(out, v.z);
      return;
    case 6:
    case 14:
      if (!snapped) {
        v.y = Lerp(k.y, s.y, w);
        v.z = Lerp(k.z, s.z, w);
      }
      v.y = WrapMotionAngle(v.y);
      v.z = WrapMotionAngle(v.z);
      MatrixRotationZY(out, v);
      return;
    case 3:
      if (joint->keyMode != 0) {
        if (!snapped) v.y = Lerp(k.y, s.y, w);
        MatrixRotationY(out, v.y);
        // The x angle goes to the forearm's twist bones, snapped or not.
        v.x = WrapMotionAngle(Lerp(k.x, s.x, w));
        Matrix4 r;
        // Mode 2 gives the same share of the x turn to two slots, 31 and 27 for joint 7, else 32
        // and 28; other modes give the whole turn to 27 or 28 alone.
        if (joint->keyMode == 2) {
          MatrixRotationX(&r, v.x * kTwistShare);
          WriteTwist(task, jointIndex == 7 ? 31 : 32, r);
        } else {
          MatrixRotationX(&r, v.x);
        }
        WriteTwist(task, jointIndex == 7 ? 27 : 28, r);
        return;
      }
      if (!snapped) {
        v.x = Lerp(k.x, s.x, w);
        v.y = Lerp(k.y, s.y, w);
      }
      MatrixRotationEulerVector(out, v);
      return;
    default:
      if (!snapped) Vec4Lerp(&v, s, k, w);
      MatrixRotationEulerVector(out, v);
      return;
  }
}

void EvaluateJointRotationXyz(TaskMoHo* task, MoHoJoint* joint, int32_t jointIndex, Matrix4* out, float w) {
  Vector4& v = joint->rotationValue;
  const Vector4& k = joint->rotationKey;
  const Vector4& s = joint->rotationWork;
  if (w < kFixedStep) w = kSessionResetMinWeight;
  v.x = k.x;
  v.y = k.y * w;
  // The prepared k.z is the remaining roll plus k.x, so weight 1 gives back that roll (up to a
  // full turn), and v.z nears -k.x as the weight nears 0.
  v.z = std::fma(k.z, w, -k.x);
  Matrix4 q;
  MatrixRotationEulerVector(&q, v);
  SdkMatrixMultiply(out, q, joint->correctionB);
  if (joint->keyMode != 0) {
    const float t = w >= kFixedStep ? Lerp(k.w, s.w, w) : k.w;
    v.w = t;
    Matrix4 r;
    MatrixRotationX(&r, t);
    int32_t slot = 26;
    if (jointIndex == 6) slot = 25;
    if (jointIndex == 13) slot = 29;
    if (jointIndex == 17) slot = 30;
    WriteTwist(task, slot, r);
  }
  // The next preparation takes this matrix as the rotation its transition starts from.
  joint->correctionA = *out;
}

void EvaluateJoint(TaskMoHo* task, MoHoJoint* joint, int32_t jointIndex, Matrix4* out, float weight) {
  if (joint->kind == 7) {
    EvaluateJointRotationXyz(task, joint, jointIndex, out, weight);
  } else {
    EvaluateJointRotation(task, joint, jointIndex, out, weight);
  }
}

void PrepareJointRotationKey(MoHoJoint* joint) {
  Vector4& v = joint->rotationValue;
  Vector4& k = joint->rotationKey;
  Vector4& s = joint->rotationWork;
  if (joint->kind != 7) {
    for (int c = 0; c < 3; ++c) {
      if ((joint->kind & (1u << c)) == 0) continue;
      s[c] = v[c];
      // The key slot holds a 16-bit binary angle, read as signed: 0xC000 becomes -16384 units. The
      // float result replaces it in place, so preparing the same key twice would misread it.
      k[c] = float(int16_t(KeySlotBits(k[c]) & 0xFFFF)) * kAngleUnit;
      ShortWay(k[c], v[c], &s[c]);
    }
    return;
  }
  const Matrix4 a = joint->correctionA;
  const BinaryAngle angles[3] = {KeySlotBits(k.x), KeySlotBits(k.y), KeySlotBits(k.z)};
  MatrixRotationEulerBinary(&joint->correctionB, angles);
  if (joint->keyMode != 0) {
    Vector4 e{0.0f, 0.0f, 0.0f, 0.0f};
    EulerAnglesXYZFromMatrix(joint->correctionB, &e);
    float sum = e.x + e.z;
    if (sum >= kAngleMax) sum = sum - kAnglePeriodMotion;
    if (sum <= kAngleMin) sum = sum + kAnglePeriodMotion;
    const float t = kTwistShare * sum;
    // Makes the x and z angles add up to t, the share of their former sum; the same t becomes the
    // twist bone's target.
    e.z = t - e.x;
    MatrixRotationEulerVector(&joint->correctionB, e);
    k.w = t;
    s.w = v.w;
    ShortWay(k.w, v.w, &s.w);
  }
  Vector4 u{1.0f, 0.0f, 0.0f, 0.0f};
  Vector4 p{0.0f, 0.0f, kAxisZ, 0.0f};
  TransformVectorByTranspose(&u, a);
  TransformVectorByTranspose(&p, a);
  Matrix4 bt;
  MatrixTranspose(&bt, joint->correctionB);
  // Going through the start rotation and then the key's transpose leaves the two axes showing only
  // how the start differs from the key.
  TransformVectorByTranspose(&u, bt);
  TransformVectorByTranspose(&p, bt);
  float ax;
  float ay;
  // With u almost on the x axis, its tiny y and z would give an arbitrary angle about x, so fixed
  // angles are used instead.
  if (kFlatLow <= u.y && u.y <= kFlatHigh && kFlatLow <= u.z && u.z <= kFlatHigh) {
    ax = 0.0f;
    ay = u.x < 0.0f ? kAngleMax : 0.0f;
  } else {
    TurnBackAboutXThenY(&u, &p, &ax, &ay);
  }
  const float az = Atan2f(p.y, -p.z);
  float sum = az + ax;
  if (sum > kAngleMax) {
    sum = sum - kAnglePeriodMotion;
  } else if (sum < kAngleMin) {
    sum = sum + kAnglePeriodMotion;
  }
  k.x = ax;
  k.y = ay;
  k.z = sum;
}
