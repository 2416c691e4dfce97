// The update: evaluate every channel at the current time, then advance the
// time by the step and handle the end of the animation. The channel records
// after an update therefore show the time the update started with.
#include "ui/ag2d/ag2d_player.h"

using namespace ag2d_layout;

namespace {

void Restart(Ag2dInstance* instance) {
  instance->time = 0.0f;
  Ag2dRewindChannels(instance);
}

}  // namespace

void Ag2dUpdate(Ag2dInstance* instance) {
  if (instance->finished != 0) return;
  // An unbound instance, or one whose image is gone or failed its
  // validation, stays as it is: the time does not advance.
  if (Ag2dHolderEmpty(instance->holder)) return;
  if (Ag2dImage(instance->holder).Magic())
    Ag2dEvaluateChannels(instance);
  else
    Ag2dEvaluateLegacyChannels(instance);

  instance->time = instance->time + instance->step;
  const float end = float(instance->endFrame);
  if (!(instance->time > end)) return;
  ++instance->playCount;
  if (instance->loop != 0) {
    Restart(instance);
    return;
  }
  if (instance->playCount < instance->playLimit && instance->playLimit > 0) {
    Restart(instance);
    return;
  }
  // Resting: the first pass goes back to the last frame, so that the next
  // update shows it; an advance from exactly the last frame finishes.
  const float settled = end + instance->step;
  if (instance->time == settled)
    instance->finished = 1;
  else
    instance->time = end;
}

void Ag2dEvaluateChannels(Ag2dInstance* instance) {
  if (instance->channelCount <= 0 || !instance->channels) return;
  const Ag2dImage image(instance->holder);
  // Ascending order: a parent with a lower index is evaluated before its
  // children.
  for (int32_t i = 0; i < instance->channelCount; ++i) {
    const Ag2dChannelRecord& record = instance->channels[i];
    if (record.descriptor == 0) continue;
    const int16_t kind = int16_t(image.BE16(record.descriptor + kKind));
    if (kind <= 1)
      Ag2dEvaluateKind1Channel(instance, i);
    else if (kind == 2)
      Ag2dEvaluateKind2Channel(instance, i);
    else
      Ag2dEvaluateTrackChannel(instance, i);
  }
}
