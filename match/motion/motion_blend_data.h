// Constants of the motion blender, the pose sampler and the pose
// application. Values chosen for this port; each line says why.
#pragma once

#include <cstdint>

inline constexpr float kBlendOne = 1.0f;   // the identity matrix's diagonal value
inline constexpr float kBlendZero = 0.0f;  // the identity matrix's off-diagonal value
// Marks a pose entry as not set; set entries have w = 1 (positions) or a
// unit quaternion's w, both below it.
inline constexpr float kResetW = 16.0f;
// The weight a channel must exceed to count (and the height snap distance).
inline constexpr float kMinWeight = 0.001f;
// Added before a frame is truncated to whole frames, so that a float that
// lands just under a whole frame counts as that frame.
inline constexpr float kFrameBias = 0.001f;
// Keys every second frame: a frame is half a key, and the same factor is the
// half-angle factor of the axis-angle quaternion.
inline constexpr float kKeyRateFactor = 0.5f;
// The reset `prevFrame` of a channel: below zero, so that a fresh channel
// delivers the events from time 1 on.
inline constexpr float kCosineFloor = -1.0f;
// The previous frame of a motion just set on a layer: before frame 0, so the
// events at frame 0 are delivered as for a freshly initialised layer.
inline constexpr float kMotionLayerStartPrevFrame = -1.0f;
// Scale of the actor's profile byte as a height factor, and the near-empty
// threshold of a falling weight.
inline constexpr float kByteScale = 0.01f;
// A rising weight above this is taken as full.
inline constexpr float kNearFullWeight = 0.999f;
// Channel 7's weight rate after a replacement: gone after ten frame steps.
inline constexpr float kReplaceFadeRate = -0.1f;
// At or below this key fraction only key i is decoded.
inline constexpr float kKeyFractionThreshold = 0.0001f;
// Binary angle (65536 a turn) to radians.
inline constexpr float kBinaryAngleToRadians = 6.28318530717958647692f / 65536.0f;
// The default fade-out length of a channel, in frames.
inline constexpr uint16_t kDefaultChannelFade = 10;
// Base keys between two keys of sampling mode 1..15 (entry 0 unused).
inline constexpr float kKeySamplingInterval[16] = {1.0f,  2.0f,  3.0f,  4.0f,  5.0f,  6.0f,  8.0f,  10.0f,
                                                   12.0f, 15.0f, 16.0f, 20.0f, 24.0f, 30.0f, 32.0f, 64.0f};
// The heap of the joint tables: the actor's heap base plus this.
inline constexpr uint32_t kLmogJointHeapOffset = 29;
// The slerp's threshold: quaternions within it of equal (1 - cos) are
// blended linearly, within it of opposite (1 + cos) through a perpendicular.
inline constexpr float kSlerpThreshold = 0.0005f;
// The slerp's angle constant: half a turn, the arc through the perpendicular.
inline constexpr float kSlerpAngle = 3.14159265358979323846f;
// The weight rate of the 'MotS' cross-fade channel after a start: ten steps.
inline constexpr float kCrossFadeRate = -0.1f;
// The layer command of code 10 carries its time in hundredths of a frame;
// layer times are in half frames.
inline constexpr float kLayerCommandTimeScale = 0.02f;
// The shortest rotation between two directions: a cross product shorter
// than this (parallel or opposite directions) gives the identity, and so
// does an angle strictly inside the two bounds (no turn worth making).
inline constexpr float kShortArcLengthThreshold = 1.0e-6f;
inline constexpr float kShortArcAngleLow = -1.0e-4f;
inline constexpr float kShortArcAngleHigh = 1.0e-4f;
