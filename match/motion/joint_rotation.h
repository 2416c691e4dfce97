// The rotation of a motion-holder joint: the evaluators that turn a joint's
// state into the 4x4 rotation of this frame (and drive the twist bones of
// the limbs), and the preparation of a newly installed rotation key into the
// short-way transition the evaluators interpolate.
//
// A joint's kind names its axes in its low three bits (bit 0 x, bit 1 y,
// bit 2 z); kind 7 is a free joint with its own evaluator.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct MoHoJoint;
class TaskMoHo;

// Writes the rotation of the joint's state for weight w (the share of the
// start: 0 the key, 1 the start) into out; every kind but 7. A weight below
// kFixedStep shows the key exactly (except the x angle of kind 3 with a key
// mode, which is always interpolated).
void EvaluateJointRotation(TaskMoHo* task, MoHoJoint* joint, int32_t jointIndex, Matrix4* out, float weight);
// The same for kind 7: out = (the relative rotation at w) x `correctionB`;
// with a key mode the joint's twist bone gets its rotation about x;
// `correctionA` keeps out.
void EvaluateJointRotationXyz(TaskMoHo* task, MoHoJoint* joint, int32_t jointIndex, Matrix4* out,
                              float weight);
// Kind 7 or the others, as the joint's kind says.
void EvaluateJoint(TaskMoHo* task, MoHoJoint* joint, int32_t jointIndex, Matrix4* out, float weight);
// Turns a newly installed `rotationKey` (binary angles) into the form the
// evaluators take: float angles with the start moved by a turn where the
// short way round needs it; for kind 7 the key's rotation, an optional
// twist share and the relative rotation's angles.
void PrepareJointRotationKey(MoHoJoint* joint);

// One wrap of an angle into [kAngleMin, kAngleMax] (strict bounds).
float WrapMotionAngle(float a);
