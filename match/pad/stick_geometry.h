// Stick direction geometry: the pad task's direction bytes and 8-way
// indices as an angle, a movement vector scaled by the tilt, a speed
// factor, a quadrant relative to the actor's facing, or turned by the
// scene's reference angle (match/flow_statics.h). The constants are the
// pad data's (match/pad_data.h).
#pragma once

#include <cstdint>

class TaskgPAD;

// The 7-bit angle 0..127 of direction byte 1 of the current pad word; 0
// when neutral.
int32_t DecodeStickAngle(const TaskgPAD* pad);
// The movement vector of direction byte 1: the reference vector turned by
// the stick angle, scaled by level speed x tilt level.
void StickMoveVector(const TaskgPAD* pad, float* outX, float* outZ);
// `PadStickVectorWhenClear` / `PadStickVector`: the same only while command
// 51 is not held / is held; otherwise nothing is written.
void StickMoveVectorOutOfStance(const TaskgPAD* pad, float* outX, float* outZ);
void StickMoveVectorInStance(const TaskgPAD* pad, float* outX, float* outZ);
// `PadSpeedLevel`: the default speed while command 51 is not held, else the
// stick speed table's entry of the tilt level.
float StickSpeedFactor(const TaskgPAD* pad);
// `PadDirectionCommand`: -1 below level 2, else the quadrant 0..3 of the
// stick's direction (in the view's frame) relative to the actor's yaw.
int32_t RelativeStickQuadrant(const TaskgPAD* pad);
// The actor's facing as a sector 0..7 of the view's frame; -1 while the pad
// has no stick index.
int32_t ActorFacingSector(const TaskgPAD* pad);
// 1 when the stick's quarter points the way the actor faces (quarter 4 for
// facing sectors 5..7, quarter 2 for 1..3).
int32_t IsStickTowardFacing(const TaskgPAD* pad);
// The 8-way index turned by the reference angle; -1 for -1.
int32_t RotateStickIndexToView(const TaskgPAD* pad, int32_t index);
