// The motion-data object that the actor slot code creates and keeps in a
// global, handed to every 'MoDt' task. Its contents belong to the motion
// driver; null while the actor slot code has made none.
#pragma once

struct MotionDataObject;
extern MotionDataObject* gMotionDataObject;
