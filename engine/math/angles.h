// Binary angles, the quarter-wave sine table, headings, distances and the
// in-place vector rotations.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// Entries 0..0x4000: the first quarter turn and its end point. The lookups
// read entries 0..0x3FFF; the last one is filled for completeness.
inline constexpr int kSineTableSize = 0x4001;
extern float BinaryAngleSineTable[kSineTableSize];

// Fills the table once at boot, before any lookup.
void BuildSineTable();

float SinBinaryAngle(BinaryAngle angle);
float CosBinaryAngle(BinaryAngle angle);

// Steps *angle toward target by step the shorter way round; answers -1, 0
// (reached, *angle = target) or +1.
int TurnAngleToward(float* angle, float target, float step);

float YawBetweenPointsRaw(const Vector3& from, const Vector3& to);
float YawBetweenPoints(const Vector3& from, const Vector3& to);

float Vec3Distance(const Vector3& p, const Vector3& q);
float Vec3Length(const Vector3& v);
// Scales x, y, z of v to unit length (by 0 when the length is not above 0)
// and sets w to 0; answers the length it had.
float Vec3Normalize(Vector4* v);
float DistanceXZ(const Vector3& a, const Vector3& b);
float Vec3DistanceSquared(const Vector3& a, const Vector3& b);
// out = b * (1 - t) + a * t, element by element (out may alias a or b).
void Vec4Lerp(Vector4* out, const Vector4& a, const Vector4& b, float t);

void RotateVectorAboutX(Vector3* v, float angle);
void RotateVectorAboutY(Vector3* v, float angle);
void RotateVectorAboutZ(Vector3* v, float angle);
