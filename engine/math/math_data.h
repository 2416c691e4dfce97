// Constants of the game's maths that live in its read-only data. Each is
// chosen once here; tests read them from this header.
#pragma once

#include <numbers>

// Principal range of radian angles, wrapped once by the rotation builders:
// the single-precision half and full turn (bounds one period apart).
inline constexpr float kAngleLowerBound = -std::numbers::pi_v<float>;
inline constexpr float kAngleUpperBound = std::numbers::pi_v<float>;
inline constexpr float kAnglePeriod = 2.0f * std::numbers::pi_v<float>;
inline constexpr float kHalfTurn = std::numbers::pi_v<float>;
inline constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

// The identity's diagonal and off-diagonal values.
inline constexpr float kMatrixOne = 1.0f;
inline constexpr float kMatrixZero = 0.0f;

// One binary-angle unit in radians: 65,536 units make a full turn.
inline constexpr float kBinaryAngleStep = float(2.0 * std::numbers::pi / 65536.0);

// Heading offset of YawBetweenPoints: headings count from the -Z axis while
// the raw arctangent counts from +X, a quarter turn apart.
inline constexpr float kHeadingOffset = std::numbers::pi_v<float> / 2.0f;

// Near-zero band of the Euler decompositions: a small tolerance on both
// sides of zero, wide enough for single-precision rounding of a unit row.
inline constexpr float kEulerBandLower = -1.0e-6f;
inline constexpr float kEulerBandUpper = 1.0e-6f;
// Reference constant of EulerAnglesXYZFromMatrix: -1 makes it invert X*Y*Z.
inline constexpr float kEulerReference = -1.0f;

// Four-lane sine/cosine: range reduction by whole turns, then the Taylor
// series of sine and cosine up to the 23rd and 22nd power.
inline constexpr float kSinCosReciprocalPeriod = float(1.0 / (2.0 * std::numbers::pi));
inline constexpr float kSinCosPeriod = float(2.0 * std::numbers::pi);
inline constexpr float kSinCoefficients[11] = {
    float(-1.0 / 6.0),
    float(1.0 / 120.0),
    float(-1.0 / 5040.0),
    float(1.0 / 362880.0),
    float(-1.0 / 39916800.0),
    float(1.0 / 6227020800.0),
    float(-1.0 / 1307674368000.0),
    float(1.0 / 355687428096000.0),
    float(-1.0 / 121645100408832000.0),
    float(1.0 / 51090942171709440000.0),
    float(-1.0 / 25852016738884976640000.0),
};
inline constexpr float kCosCoefficients[11] = {
    float(-1.0 / 2.0),
    float(1.0 / 24.0),
    float(-1.0 / 720.0),
    float(1.0 / 40320.0),
    float(-1.0 / 3628800.0),
    float(1.0 / 479001600.0),
    float(-1.0 / 87178291200.0),
    float(1.0 / 20922789888000.0),
    float(-1.0 / 6402373705728000.0),
    float(1.0 / 2432902008176640000.0),
    float(-1.0 / 1124000727777607680000.0),
};
