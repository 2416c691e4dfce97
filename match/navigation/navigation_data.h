// The navigator's values that the game data fixes, each with why.
#pragma once

#include <cstdint>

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
// An opponent attacking nearer than this (ring units, about arm's reach)
// makes the cancel a guarded one.
inline constexpr float kNavHoldNearDistance = 1.0f;
// The cancel's control words: a plain cancel and a guarded one.
inline constexpr int32_t kNavCancelPlain = 1;
inline constexpr int32_t kNavCancelGuarded = 2;
