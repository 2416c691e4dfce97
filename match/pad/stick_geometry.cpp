/*
 * Turns the movement stick's packed direction byte into angles, vectors and sectors. The byte's
 * angle gives a movement vector, and the quadrant test takes that vector's yaw and compares it
 * with the actor's. Yaws are raised by a full turn and scaled to 4096 steps, so that masks and
 * shifts can cut them into quarters or eighths. Nothing here changes the pad task.
 */
#include "match/pad/stick_geometry.h"

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/pad/direction_bytes.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"

namespace {

using namespace pad_data;

// Truncated to an integer (saturating at 64 bits), low 16 bits kept.
uint32_t Low16Of(float v) { return uint32_t(uint64_t(TruncateSaturating64(v)) & 0xFFFF); }

// At most one turn is added or removed, so the input must lie within a turn of the range.
float WrapOnce(float y) {
  if (y > pad_data::kHalfTurn) return y - pad_data::kFullTurn;
  if (y < kLowerBound) return y + pad_data::kFullTurn;
  return y;
}

float ActorYaw(const TaskgPAD* pad) { return pad->owner != nullptr ? pad->owner->facingAngle : 0.0f; }

}  // namespace

// The highest set bit marks the tilt and the bits below it the angle, so weaker tilts carry fewer
// angle bits and are scaled up to 128 steps a turn: 0x30 gives 4 * (48 - 32) = 64, half a turn.
int32_t DecodeStickAngle(const TaskgPAD* pad) {
  const int32_t c = int32_t(PadEightWayByte(pad->padWord));
  if (c >= 128) return c - 128;
  if (c >= 64) return 2 * c - 128;
  if (c >= 32) return 4 * (c - 32);
  if (c >= 16) return 8 * (c - 16);
  if (c >= 8) return 16 * (c - 8);
  return 0;
}

void StickMoveVector(const TaskgPAD* pad, float* outX, float* outZ) {
  const int32_t a = DecodeStickAngle(pad);
  Matrix4 m;
  // 128 steps times 512 make the 65536 of a full binary turn.
  MatrixRotationYFromBinaryAngle(&m, BinaryAngle(a * 512));
  Vector4 v{kReferenceP, kReferenceP, kReferenceQ, kReferenceR};
  TransformVectorByTranspose(&v, m);
  const float s = kLevelSpeed * float(DirectionByteLevel(PadEightWayByte(pad->padWord)));
  *outX = s * v.x;
  *outZ = s * v.z;
}

void StickMoveVectorOutOfStance(const TaskgPAD* pad, float* outX, float* outZ) {
  if (TestPadCommandHeld(pad, kPadCommandStance) == 0) StickMoveVector(pad, outX, outZ);
}

void StickMoveVectorInStance(const TaskgPAD* pad, float* outX, float* outZ) {
  if (TestPadCommandHeld(pad, kPadCommandStance) != 0) StickMoveVector(pad, outX, outZ);
}

float StickSpeedFactor(const TaskgPAD* pad) {
  if (TestPadCommandHeld(pad, kPadCommandStance) == 0) return kDefaultSpeed;
  return kStickSpeedTable[DirectionByteLevel(PadEightWayByte(pad->padWord))];
}

int32_t RelativeStickQuadrant(const TaskgPAD* pad) {
  if (PadEightWayByte(pad->padWord) < 16) return -1;
  float x = 0.0f, z = 0.0f;
  StickMoveVector(pad, &x, &z);
  const Vector3 origin{kReferenceP, kReferenceP, kReferenceP};
  const Vector3 point{x, kReferenceP, z};
  const float y = WrapOnce(YawBetweenPoints(origin, point) + ReferenceAngle());
  const uint32_t p = Low16Of((y + pad_data::kFullTurn) * kAngleTo12Bit);
  const uint32_t q = Low16Of((ActorYaw(pad) + pad_data::kFullTurn) * kAngleTo12Bit);
  // Adding 512, an eighth of a turn, centres quadrant 0 on straight ahead: a difference of 4000
  // becomes 416 after the mask, hence 0.
  return int32_t(((((p - q) & 0xFFF) + 512) & 0xFFF) >> 10);
}

int32_t ActorFacingSector(const TaskgPAD* pad) {
  if (pad->stickIndex == -1) return -1;
  const uint32_t a = Low16Of((ActorYaw(pad) + pad_data::kFullTurn) * kAngleTo12Bit);
  // The reference angle is negated here, so a + b is the facing minus the reference; the added
  // full turns drop out in the mask.
  const uint32_t b = Low16Of((pad_data::kFullTurn - ReferenceAngle()) * kAngleTo12Bit);
  // (a + b) as a signed 12-bit value, times 16: a 16-bit binary angle.
  int32_t d12 = int32_t((a + b) & 0xFFF);
  if (d12 >= 0x800) d12 -= 0x1000;
  const int32_t d = d12 * 16;
  const int64_t t = TruncateSaturating64((float(d) * kBinaryToAngle + pad_data::kFullTurn) * kAngleTo12Bit);
  return int32_t(((uint64_t(t) & 0xFFFF) >> 9) & 7);
}

int32_t IsStickTowardFacing(const TaskgPAD* pad) {
  const uint32_t k = DirectionQuarter(PadEightWayByte(pad->padWord));
  const int32_t f = ActorFacingSector(pad);
  if (f >= 5 && f <= 7) return k == 4 ? 1 : 0;
  if (f >= 1 && f <= 3) return k == 2 ? 1 : 0;
  return 0;
}

int32_t RotateStickIndexToView(const TaskgPAD* pad, int32_t index) {
  if (index == -1) return -1;
  // (index AND 7) as a signed 3-bit value, one eighth of a turn per step.
  int32_t i3 = index & 7;
  // Index 6 becomes -2, a quarter turn the other way.
  if (i3 >= 4) i3 -= 8;
  const float d = float(i3 * 8192);
  float y = d * kBinaryToAngle + ReferenceAngle();
  y = y + kSectorOffset;
  y = WrapOnce(y);
  const int64_t t = TruncateSaturating64((y + pad_data::kFullTurn) * kAngleTo12Bit);
  (void)pad;
  return int32_t(((uint64_t(t) & 0xFFFF) >> 9) & 7);
}
