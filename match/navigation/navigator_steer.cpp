/*
 * Turns the movement stick into a direction for the navigator, measured against the actor's
 * facing. The stick vector becomes a yaw, the view heading is added, and the wrapped sum is
 * compared with facingAngle in integer angle units. The difference picks a sector, the sector
 * after it and a blend between the two. An idle stick resets the direction fields, while
 * stickVector and blendPosition are written in both cases.
 */
#include <cmath>

#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_navigator.h"
#include "match/pad/pad_commands.h"
#include "match/pad/stick_geometry.h"
#include "match/view/managed_object_host.h"

namespace {

// The float-to-integer step of the sector arithmetic: truncation toward
// zero, with a NaN or an out-of-range value taken as 0 instead of undefined.
int32_t TruncateAngleUnits(float value) {
  // Written as a negated range test so that a NaN, which fails both comparisons, takes this return
  // as well.
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
  return int32_t(value);
}

float SteerViewHeading() { return gCameraManager != nullptr ? gCameraManager->viewHeading : 0.0f; }

}  // namespace

void NavigatorSteer(YNavNavigator* navigator) {
  if (navigator == nullptr || navigator->actor == nullptr) return;
  const TaskgPAD* pad = navigator->pad;
  const int32_t active = IsStickActiveOutOfStance(pad);
  float x = 0.0f;
  float z = 0.0f;
  if (pad != nullptr) StickMoveVectorOutOfStance(pad, &x, &z);
  const Vector4 v{x, 0.0f, z, 1.0f};
  const float length = Vec3Length(Vector3{v.x, v.y, v.z});
  float yaw = YawBetweenPoints(Vector3{0.0f, 0.0f, 0.0f}, Vector3{v.x, v.y, v.z}) + SteerViewHeading();
  // One wrap step, no loop.
  if (yaw > kNavWrapUpper) {
    yaw = yaw - kNavWrapPeriod;
  } else if (yaw < kNavWrapLower) {
    yaw = yaw + kNavWrapPeriod;
  }
  const float yawSum = yaw + kNavWrapPeriod;
  const float facingSum = navigator->actor->facingAngle + kNavWrapPeriod;
  const uint16_t t16 = uint16_t(uint32_t(TruncateAngleUnits(yawSum * kNavAngleScale)));
  const uint16_t h16 = uint16_t(uint32_t(TruncateAngleUnits(facingSum * kNavAngleScale)));
  // Unsigned subtraction lets the facing exceed the target: 10 - 20 gives 0xFFFFFFF6, and the mask
  // then cuts it to the unit range.
  const uint32_t offset = (uint32_t(t16) - uint32_t(h16)) & kAngleUnitsMask;
  const uint32_t sector = offset / kSectorUnits;
  const uint32_t next = sector + 1 == kSectorCount ? 0 : sector + 1;
  navigator->blendPosition = 1.0f;
  if (active != 0) {
    navigator->stickLength = length;
    navigator->directionCode = navigator->directionBase + int32_t(sector) + 1;
    navigator->nextDirectionCode = navigator->directionBase + int32_t(next) + 1;
    navigator->directionBlend = float(offset % kSectorUnits) * kNavSectorFraction;
    navigator->directionOffset = int32_t(offset);
  } else {
    navigator->stickLength = 0.0f;
    navigator->directionBlend = 0.0f;
    // Idle puts the constant kDirectionBase into both codes, not the navigator's own
    // directionBase.
    navigator->directionCode = kDirectionBase;
    navigator->nextDirectionCode = kDirectionBase;
    navigator->directionOffset = 0;
  }
  navigator->stickVector = v;
}
