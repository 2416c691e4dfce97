/*
 * Defines the global FrameTimer block, with no initialiser of its own.
 */
#include "engine/frame_timer.h"

FrameTimerBlock FrameTimer;
