// Body level tests: how an actor's body lies relative to its floor, from the
// heights of six of its body points (the world matrices that `bonePointersB`
// entries 0, 4, 15, 16, 19 and 20 point at, called A to F; a point's height
// is the y of its matrix's translation row). Read-only, no lock; called on
// the thread that updates the actor's motion. The lines come from
// match/fighter/fighter_data.h and the actor's `heightMode`, `position` and
// `bodyScale`. A body point the actor's model lacks (a null entry) fails
// every comparison it takes part in.
#pragma once

#include <cstdint>

class Actor;

// The bonePointersB entries of points A to F.
inline constexpr uint32_t kBodyPointA = 0;
inline constexpr uint32_t kBodyPointB = 4;
inline constexpr uint32_t kBodyPointC = 15;
inline constexpr uint32_t kBodyPointD = 16;
inline constexpr uint32_t kBodyPointE = 19;
inline constexpr uint32_t kBodyPointF = 20;

// 0 when bit 0 of `postureFlags` is set. Line L = kLowLineModeZero in height
// mode 0, else kLowLineDefault; in mode 1 L = y of `position` -
// kLowLineFloorMargin instead. 1 when height(A) < L - 1, height(D) < L and
// height(F) < L (strict, tested in that order); else 0.
int32_t AreBodyPointsLow(const Actor* actor);
// T = kRaisedLineFactor x bodyScale, less kRaisedLineModeZeroDrop in mode 0,
// plus the y of `position` in mode 1. Actions 2050 and 2051 answer 1.
// Otherwise 0 unless height(A) > T, height(B) > T and
// |min(A, B) - max(C, E)| < kFlatSpreadFactor x bodyScale; then the probe
// (0, 0, kProbeLength, 0) through A's matrix answers 1 when its y is below
// 0, else 2.
int32_t ClassifyBodyLevel(const Actor* actor);
// 1 when ClassifyBodyLevel answers 1 or the action is 2050, 2051 or 2089.
int32_t BodyLevelOrActionTest(const Actor* actor);
// 1 at the first actor of ActorTable (in index order, empty entries
// skipped) whose `roleCode` is 0 and whose `heightMode` is 1; else 0.
int32_t AnyPlainActorInHeightModeOne();
