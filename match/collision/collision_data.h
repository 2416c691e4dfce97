// Values of the collision geometry and the bodies' contact resolution that
// the game data holds and that are chosen here.
#pragma once

#include <cstdint>

namespace collision_data {

// Box extent factor of the bound merge: 2 makes the boxes the spheres'
// axis boxes (centre - r .. centre + r).
inline constexpr float kBoxExtentFactor = 2.0f;
// Midpoint factor of the bound merge and of the sphere merge: 0.5 takes the
// middle of the merged box (and halves the sphere merge's span).
inline constexpr float kMidpointFactor = 0.5f;

// The contact resolution's factors. K0 halves (the midpoint factor again).
inline constexpr float kReflHalving = kMidpointFactor;  // K0
// K1: each body takes half the penetration, so one frame parts two bodies;
// also the first push limit and body A's reduced share with a partner.
inline constexpr float kReflDepthFactor = 0.5f;  // K1
// K2: body A's reduced share without a partner, and its 0x200 factor.
inline constexpr float kReflShareA = 0.5f;  // K2
// K3, K4, K5: body B's shares, negative because the push vector points
// away from B (B moves the other way). K5 is the full share.
inline constexpr float kReflShareB = -0.5f;         // K3
inline constexpr float kReflShareBPartner = -0.5f;  // K4
inline constexpr float kReflShareBFull = -1.0f;     // K5
// K6: the second push limit, four times the first.
inline constexpr float kReflSecondLimit = 2.0f;  // K6

}  // namespace collision_data

namespace collision_data {

// The 'SYNC' drag walks at most this many links each way: the actor
// table's nine entries less the owner.
inline constexpr int32_t kReflSyncWalkLimit = 8;

}  // namespace collision_data

namespace collision_data {

// k_depth: a region reaches spheres whose centre lies below its plane by
// more than the radius and by at most four radii.
inline constexpr float kTripDepthFactor = 4.0f;
// k_up: the surface direction is a unit vector.
inline constexpr float kTripUpLength = 1.0f;

}  // namespace collision_data
