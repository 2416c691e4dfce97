#include "match/fighter/heading_turn.h"

void MoHoS3mwUpdate(void*, MotionObject*, TaskBase*, float) {}
