/*
 * Provides the one definition behind the header's extern pointer; it starts null.
 */
#include "match/motion/motion_data_object.h"

MotionDataObject* gMotionDataObject = nullptr;
