// Two interchangeable blends of (t, a, b) with t clamped to the unit
// interval [kUnitLow, kUnitHigh] first: linear, and a cubic ease
// (3u^2 - 2u^3 with the data's coefficients). A t that is not a number is
// used as it is.
#pragma once

float ClampedLerp(float t, float a, float b);
float SmoothLerp(float t, float a, float b);
using BlendFunction = float (*)(float t, float a, float b);
