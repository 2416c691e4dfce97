// Data of the joint-element tasks: the joint element table (entry 0 is the
// one the builders use), the key scales, the 'CMOP' mode table and its flip
// constants. Joint names follow the motion blender's joint table.
#pragma once

#include <cstdint>

struct JointElementItem {
  const char* jointKey;
  int32_t elementId;
};
struct JointElementTableEntry {
  const uint8_t* kindBytes;
  const JointElementItem* listAItems;
  int32_t listACount;
  const JointElementItem* listBItems;
  int32_t listBCount;
};

// List A: head and face joints driven by packed angle keys; the jaw (kind
// 2) also takes position keys. Elements 2 and 3 are the two eyes the 'CMOP'
// mode drives. List B: finger joints driven by byte angle keys.
inline constexpr JointElementItem kHeadJointList[] = {{"Head", 0},  {"Neck", 1}, {"LEye", 32},
                                                      {"REye", 33}, {"Jaw", 2},  {"Spine2", 3}};
inline constexpr uint8_t kHeadJointKinds[] = {0, 0, 0, 0, 2, 0};
inline constexpr JointElementItem kFingerJointList[] = {{"LThumb", 0}, {"LIndex", 1}, {"LMiddle", 2},
                                                        {"RThumb", 3}, {"RIndex", 4}, {"RMiddle", 5}};
inline constexpr JointElementTableEntry kJointElementTable[] = {
    {kHeadJointKinds, kHeadJointList, 6, kFingerJointList, 6},
};
inline constexpr int32_t kJointElementTableSize = 1;

// Radians per unit of a byte angle's 16-bit value.
inline constexpr float kByteAngleScale = 6.28318530717958647692f / 65536.0f;
inline constexpr float kJointHalfTurn = 3.14159265358979323846f;
inline constexpr float kJointAngleBias = 6.28318530717958647692f;
// Units per step of a position key's 16-bit values.
inline constexpr float kPositionKeyScale = 1.0f / 256.0f;

// The key streams the 'CMOP' tracks start with (ids of the second key-stream
// bank): the face stream of track 0 (set up with the '3MFA' task and on a
// round's reset), the hand streams of tracks 1 and 2 (the second of each
// pair for an action in the round reset's band) and the stream of track 3.
inline constexpr int32_t kCmopFaceStream = 1000;
inline constexpr int32_t kCmopHandStreamsA[2] = {1, 10};
inline constexpr int32_t kCmopHandStreamsB[2] = {201, 210};
inline constexpr int32_t kCmopTrack3Stream = 1800;

// Cursor units per jump value: a stream entry spans two cursor units.
inline constexpr float kCmopJumpScale = 2.0f;
// Refetches one track may make in one update; a stream whose commands jump
// or refetch in a loop stops there.
inline constexpr int32_t kCmopMaxRefetches = 8;
// Target y of the mode's two eye elements by mode, the target z, the
// retarget duration and the flip's rest, out and back durations (frames,
// scaled by the display's rate factor).
inline constexpr float kCmopModeTable[] = {0.0f, 0.0f, 0.35f, -0.35f, 0.2f, -0.2f, 0.5f, -0.5f};
inline constexpr int32_t kCmopModeTableSize = 8;
inline constexpr float kCmopModeTargetZ = 0.0f;
inline constexpr float kCmopModeDuration = 8.0f;
inline constexpr float kCmopFlipRest = 30.0f;
inline constexpr float kCmopFlipOut = 6.0f;
inline constexpr float kCmopFlipBack = 6.0f;
// One in this many updates starts a flip.
inline constexpr uint32_t kCmopFlipChance = 90;

// The REFL shape scale (item shape units to world units).
inline constexpr float kReflShapeScale = 1.0f / 64.0f;
// The collision body's ground sphere (never filled from the items): the
// radius of an item shape of size 128, the items' common body size.
inline constexpr float kReflGroundSphereRadius = 128.0f * kReflShapeScale;
// The trunk sphere of a body whose fighter has no item in the trunk's slot
// (the element table's first entry): on the root node, its radius above
// the root, so two fighters stand at least two radii apart, close enough
// for a straight punch to reach the other's body.
inline constexpr float kReflTrunkSphereRadius = 16.0f;
inline constexpr float kReflTrunkSphereHeight = kReflTrunkSphereRadius;
