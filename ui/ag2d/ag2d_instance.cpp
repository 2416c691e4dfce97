#include "ui/ag2d/ag2d_instance.h"

void Ag2dResetInstance(Ag2dInstance* instance) {
  if (instance == nullptr) return;
  instance->time = 0.0f;
  instance->finished = 0;
  ++instance->restarts;
}

void Ag2dSetTime(Ag2dInstance* instance, float time) {
  if (instance != nullptr) instance->time = time;
}
