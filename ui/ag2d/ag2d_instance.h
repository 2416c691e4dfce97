// Least form of the 'AG2D' animation instance as the front end's 2D objects
// hold one per element: its time, its end frame and its finished word. The
// player that advances it is not built yet; owners and tests set the
// finished word.
#pragma once

#include <cstdint>

struct Ag2dInstance {
  float time = 0.0f;
  int32_t endFrame = 0;
  uint32_t finished = 0;
  // How often the instance was restarted (what the least form can show).
  uint32_t restarts = 0;
};

// Restarts the instance from its start: time 0, not finished.
void Ag2dResetInstance(Ag2dInstance* instance);
// Ag2dFloatSetter: sets the instance's time.
void Ag2dSetTime(Ag2dInstance* instance, float time);
