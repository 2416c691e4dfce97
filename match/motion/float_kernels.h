// Small float routines of the motion code that other subsystems use: the
// inverse of a rigid transform, the corner and side codes of a point on the
// floor, and whether an actor stands in front of another. Every
// intermediate product is rounded to single precision as it is stored; the
// fused steps of the rigid inverse are written out.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "engine/math/matrix.h"

class Actor;

// FloatKernelM, the rigid inverse, lives with the matrices (engine/math/matrix.h).
// Corner quadrant of the point's x and z: x > 0 gives 2 when z > 0, else
// 3; otherwise (also x NaN) 1 when z > 0, else 0.
uint32_t FloatKernelE(const Vector4& point);
// Side by the dominant horizontal axis: |z| > |x| gives 2 for z > 0, else
// 0; otherwise (a tie, or a NaN) 3 for x > 0, else 1.
uint32_t FloatKernelF(const Vector4& point);
// 1 when the point, carried into the body frame (the frame's rigid inverse
// applied with TransformVectorByTranspose), has a positive third component.
uint32_t FloatKernelTPoint(const Matrix4& bodyFrame, const Vector4& point);
// FloatKernelTPoint with a's body frame (`bodyTransform`, identity without
// one) and b's position (`positionSource`): 1 when b stands on the positive
// side of a's third axis. 0 when either actor is null.
uint32_t FloatKernelT(const Actor* a, const Actor* b);

// Wraps the angle in place by at most one period: above kAngleWrapHigh one
// period down, below kAngleWrapLow one up; a value on a bound (or NaN) is
// not rewritten.
void FloatKernelP(float* angle);
// `ActorFloorHeight`: the actor's `heightMode` (the zone byte) = 1 and the
// height of its placed position when its position (`positionSource`) lies
// outside the centre square (|x| or |z| above kCentreHalfWidth); else zone 0
// and kCentreIdleHeight. 0 for a null actor.
float SelectActorFloatByPosition(Actor* actor);
// The placement's names of the corner quadrant and the dominant side.
inline int32_t QuadrantOfPoint(const Vector4& point) { return int32_t(FloatKernelE(point)); }
inline int32_t DominantAxisOfPoint(const Vector4& point) { return int32_t(FloatKernelF(point)); }

// The two angles that turn the direction u back onto the x axis: first
// about x by *aboutX = atan2(u.y, -u.z), then about y by *aboutY =
// atan2(-u.z, u.x) of u so turned. u is left turned by the first rotation,
// v by both (each atan2 in double precision, rounded to float).
void TurnBackAboutXThenY(Vector4* u, Vector4* v, float* aboutX, float* aboutY);

// *target = value, then zero when the value is below zero (NaN and -0 stay).
void StoreFloatAtLeastZero(float* target, float value);
// *target = *target + delta, then zero when the sum is below zero.
void AddFloatAtLeastZero(float* target, float delta);
