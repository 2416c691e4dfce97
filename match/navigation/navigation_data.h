// The navigator's values that the game data fixes, each with why.
#pragma once

#include <cstdint>

#include "match/navigation/ynav_reactions.h"

// The direction code of an idle stick; sector codes count on from it.
inline constexpr int32_t kDirectionBase = 10;
// The integer circle of the sector arithmetic: 4096 units, eight sectors.
inline constexpr uint32_t kAngleUnitsMask = 0xFFF;
inline constexpr uint32_t kSectorUnits = 512;
inline constexpr uint32_t kSectorCount = 8;
// The wrap of a float angle: one turn in radians around zero.
inline constexpr float kNavWrapUpper = 3.14159265f;
inline constexpr float kNavWrapLower = -3.14159265f;
inline constexpr float kNavWrapPeriod = 6.28318531f;
// 4096 angle units per turn of 2 pi radians.
inline constexpr float kNavAngleScale = 651.898646f;
// 0..511 inside a sector becomes 0..1 toward the next sector.
inline constexpr float kNavSectorFraction = 1.0f / 512.0f;
// The facing turn per frame toward the wanted facing: a sixteenth of a turn,
// so a half turn takes eight frames.
inline constexpr float kNavTurnStep = 0.392699082f;
// What a marked layer's weight loses at the first settle after the scene
// lets time scale again: a tenth of the full weight.
inline constexpr float kNavSettleDecrement = 0.1f;
// The navigation motions' action ids.
inline constexpr int32_t kNavMotionFirst = 20500;
inline constexpr int32_t kNavMotionLast = 20523;
// The action a cancel into navigation leaves the navigator holding: the
// stand motion the next cancel starts from.
inline constexpr uint32_t kNavCancelMotion = 20502;
// The motion bank the cancel puts the three navigation layers on.
inline constexpr uint8_t kNavCancelBank = 10;
// The frozen pose's weight when the navigation takes over: the whole pose,
// so the cut from the attack does not jump.
inline constexpr float kNavSnapshotLevel = 1.0f;
// Its rate back to the live pose: out over eight frames at 60 Hz.
inline constexpr float kNavStandSnapshotAim = -0.125f;
// An opponent attacking nearer than this (world centimetres: about arm's
// reach) makes the cancel a guarded one and the hold a close hold.
inline constexpr float kNavHoldNearDistance = 120.0f;
// The cancel's control words: a plain cancel and a guarded one.
inline constexpr int32_t kNavCancelPlain = 1;
inline constexpr int32_t kNavCancelGuarded = 2;
// The stick's dead zone: half the first tilt level's length (0.2, the pad
// data's level speed), so any tilt walks and a resting stick does not.
inline constexpr float kNavWalkThreshold = 0.1f;
// The facing turns toward the stick as soon as the actor walks.
inline constexpr float kNavTurnThreshold = 0.1f;
// A layer level's step per update: full weight to none in eight frames. The
// locomotion weight moves by the same step.
inline constexpr float kNavFallStep = 0.125f;
inline constexpr float kNavRiseStep = 0.125f;
// The frozen pose's rate back to the live pose when walking starts or turns:
// out over eight frames, as for the stand.
inline constexpr float kNavWalkSnapshotAim = -0.125f;
// ... and when a hold starts: out over four frames, a guard is quick.
inline constexpr float kNavHoldSnapshotAim = -0.25f;
// A hold motion (re)starts only once the last frozen pose has faded below
// half, so a flickering press does not restart it every frame.
inline constexpr float kNavHoldBlendLimit = 0.5f;
// A standing actor is pulled back to its anchor unless something moved it
// farther than a hand's width (world centimetres); then it re-anchors.
inline constexpr float kNavAnchorDriftLimit = 10.0f;
// The locomotion's smoothing of the stick direction: a quarter of the way to
// the new stick each frame.
inline constexpr float kNavDirectionSmoothing = 0.25f;
// The locomotion weight rests once within half a step of the pad's speed,
// so it cannot swing around the target by a whole step.
inline constexpr float kNavWeightChangeThreshold = 0.0625f;
// Weights from this up run (the two highest tilt levels, 0.8 and 1.0).
inline constexpr float kNavRunThreshold = 0.75f;
// The walk motion's rate grows from 1.0 by this per unit of weight, so a
// fuller tilt walks faster before the run takes over.
inline constexpr float kNavWalkRateSlope = 0.5f;
// The pad reaction rows come with the game data and no row of ours stands
// in for them: until their owner installs them, no pad press reacts.
inline constexpr YNavReactionTable kDefaultYNavReactionTable{};
// The sub-state the match's reaction row of the left stick's click asks
// for the fighter's kick in: the kick's second form, a motion of its own.
inline constexpr int32_t kClickMoveSubState = 3;
// The sub-state the reaction row of a fresh pull of the right trigger asks
// for the fighter's kick in: the kick's third form, clear of the click
// move's parts (sub-states 3 to 6).
inline constexpr int32_t kTriggerMoveSubState = 8;
// The placement data (the records of LoadPlacementRecords), read at boot
// from the game data folder.
inline constexpr const char* kPlacementDataFile = "data/placement.pac";
// The placement data's coordinates are world centimetres already.
inline constexpr float kPlacementPositionScale = 1.0f;
// Its angles count 4096 units a turn, as the navigator's sector arithmetic.
inline constexpr float kPlacementAngleScale = 6.28318531f / 4096.0f;
// A placement spot: x, y, z (world centimetres) and the heading (radians,
// 0 faces along -z).
struct PlacementSpot {
  float x, y, z, heading;
};
// The fixed spots of role-4 actors: a row along the far side outside the
// ring (its centre square ends at 250), facing the ring.
inline constexpr PlacementSpot kPlacementFixedSpots[9] = {
    {-320.0f, 0.0f, 450.0f, 0.0f}, {-240.0f, 0.0f, 450.0f, 0.0f}, {-160.0f, 0.0f, 450.0f, 0.0f},
    {-80.0f, 0.0f, 450.0f, 0.0f},  {0.0f, 0.0f, 450.0f, 0.0f},    {80.0f, 0.0f, 450.0f, 0.0f},
    {160.0f, 0.0f, 450.0f, 0.0f},  {240.0f, 0.0f, 450.0f, 0.0f},  {320.0f, 0.0f, 450.0f, 0.0f},
};
// The default spots of the actors no role places: a row along the near
// side outside the ring, facing it; the record's entries then move those
// it names.
inline constexpr PlacementSpot kPlacementDefaultSpots[9] = {
    {-320.0f, 0.0f, -450.0f, 3.14159265f}, {-240.0f, 0.0f, -450.0f, 3.14159265f},
    {-160.0f, 0.0f, -450.0f, 3.14159265f}, {-80.0f, 0.0f, -450.0f, 3.14159265f},
    {0.0f, 0.0f, -450.0f, 3.14159265f},    {80.0f, 0.0f, -450.0f, 3.14159265f},
    {160.0f, 0.0f, -450.0f, 3.14159265f},  {240.0f, 0.0f, -450.0f, 3.14159265f},
    {320.0f, 0.0f, -450.0f, 3.14159265f},
};
