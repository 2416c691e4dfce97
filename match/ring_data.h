// Values of the ring, the ropes and the match camera that live in the
// title's data image, chosen here with their reasons; tests read them from
// this header.
#pragma once

#include <cstdint>
#include <numbers>

#include "engine/foundation/static_tables_data.h"

// The span of a ring side that the rope fading treats as one side; the
// condition's regeneration boost in the 2800s is the same constant.
inline constexpr float kSideSpan = 2.0f;

// --- ring geometry ---------------------------------------------------------
// Half the ring's width: the distance of a rope side from the centre.
inline constexpr float kRingHalfSize = kRingBaseA0 * kRingK1;
// The rope height: base - scale x 0 (the ring's rope height).
inline constexpr float kRopeHeightBase = kRingBaseA1;
inline constexpr float kRopeHeightScale = 0.5f;

// --- rope layout ---------------------------------------------------------------
// The fill values of a node record (w and the zero vectors).
inline constexpr float kRopeFillP = 1.0f;
inline constexpr float kRopeFillQ = 0.0f;
// Node j of a side lies at G - j x G x K: 24 nodes from one corner to the other.
inline constexpr float kRopeStepFactor = 2.0f / 23.0f;
// The corner posts stand at the ring's corners.
inline constexpr float kRopeCornerA = kRingHalfSize;
inline constexpr float kRopeCornerB = -kRingHalfSize;
// Rest lengths: the rope links at their laid-out length, the post links at
// half of it.
inline constexpr float kRopeRestFactor1 = 1.0f;
inline constexpr float kRopeRestFactor2 = 0.5f;
inline constexpr float kRopeBlockTuning = 0.9f;  // the layout's build float F
inline constexpr float kRopeNodeScale = 1.0f;    // scale of a set node's offset vector
inline constexpr int32_t kRopeStepCount = 60;

// --- ring sides ------------------------------------------------------------------
inline constexpr float kQuarterTurn = std::numbers::pi_v<float> * 0.5f;
// A heading is wrapped into -pi..pi by a full turn.
inline constexpr float kSideAngleMax = std::numbers::pi_v<float>;
inline constexpr float kSideAngleMin = -std::numbers::pi_v<float>;
inline constexpr float kSideFullTurn = std::numbers::pi_v<float> * 2.0f;
// Turns the contact position into a rounding to the nearest node.
inline constexpr float kCentreFactor = 0.5f;

// --- play area -------------------------------------------------------------------
// The range starts inverted so that the first actor sets both ends.
inline constexpr float kPlayAreaRangeLow = 1.0e9f;
inline constexpr float kPlayAreaRangeHigh = -1.0e9f;
inline constexpr float kPlayAreaHalf = 0.5f;
// The centre closes a tenth of its distance to the midpoint per frame.
inline constexpr float kPlayAreaFollowRate = 0.1f;
// The centre follows while the far fighter stays within this distance.
inline constexpr float kPlayAreaFollowLimit = 4.0f;
inline constexpr float kPlayAreaHalfWidth = 2.6f;
