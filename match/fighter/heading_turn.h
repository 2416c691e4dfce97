// Turning a fighter on the spot: its heading and the rotation of its root
// joint in its motion holder change together.
#pragma once

#include "engine/core/task_list.h"

class MotionObject;

// Turns a fighter on the spot: the heading (`orientation.y`) by angle
// (negated while the action plays mirrored), wrapped once, and the root
// joint's two correction matrices of the 'MoHo' task found from searchFrom
// (or of its 'S3MW' task) about the vertical axis in the joint's frame.
// (Callers of the original pass a further leading argument that is never
// read; it is left out here.)
void MoHoS3mwUpdate(MotionObject* object, TaskBase* searchFrom, float angle);
