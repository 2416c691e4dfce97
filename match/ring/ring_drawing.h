// The ring's two drawing routines, run by its job in this order: the ring
// model with its joint at the settle height, then the four corner models at
// their corners, each turned a step further than the one before.
#pragma once

class TaskRING;

void RingDrawFirst(TaskRING* ring);
void RingDrawSecond(TaskRING* ring);
// RingJobDraw: both, unless the thread's render word B is set.
void RingJobDraw(TaskRING* ring);
