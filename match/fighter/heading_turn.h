// Turning a fighter on the spot: its heading and the rotation of its root
// joint change together. Least form of the turn update that the 'S4AT' event
// operations call; the turn itself belongs to the fighter's motion holder,
// which is not built yet.
#pragma once

#include "engine/core/task_list.h"

class MotionObject;

// Turns the object by angle (radians), finding its motion holder from
// searchFrom. The leading argument is ignored. Not built yet: no effect.
void MoHoS3mwUpdate(void* ignored, MotionObject* object, TaskBase* searchFrom, float angle);
