// The geometry snapshot of a CMIF pass: where the actor and its opponent
// stand and how they face, read from the frame's snapshot into the
// situation; the facing-arc test and the nearest-target search.
//
// Angles are in steps of 1/4096 turn: steps(x) = x x AngleToSteps truncated
// toward zero (64 bits, saturating), of which the low 12 bits are used.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct CmifSituation;
struct CmifActorSnapshot;

uint32_t CmifAngleSteps(float angle);
void UpdateCmifGeometry(CmifSituation* situation);
// 1 when `to` lies strictly within halfWidth steps either side of the facing
// of `from` (the arc's centre is 2048).
uint32_t IsWithinFacingArc(const CmifActorSnapshot* from, const CmifActorSnapshot* to, int32_t halfWidth);
// The view yaw of the frame (the scene reference angle).
float GetSceneReferenceAngle();
// The nearest actor of table slots 0..6 that may be a target, or -1.
int32_t FindNearestCmifTarget(const CmifSituation* situation);
