/*
 * Plays sets of four-key value curves, advanced once per run of the frame handler. Channels start
 * paused; SetKeyframeChannel copies a prepared record in and starts it, and each step then moves
 * the elapsed time of the current key and blends its value toward the next key's. Four keys make
 * three segments, and the last key serves only as an end value.
 */
#include "screens/set_common/keyframe_channel_set.h"

#include <cmath>
#include <new>

#include "engine/core/heap_object.h"
#include "render/display_timing.h"

namespace scd = screen_set_common_data;

KeyframeChannelSet::KeyframeChannelSet(HandlerGroup group) : FrameHandler(group, 1, 1) {
  for (KeyframeChannel& c : channels) InitKeyframeChannel(&c);
}

KeyframeChannelSet::~KeyframeChannelSet() = default;

void KeyframeChannelSet::Run() { UpdateKeyframeChannels(this); }

KeyframeChannelSet* ConstructKeyframeChannelSet(void* memory, HandlerGroup group) {
  return memory != nullptr ? new (memory) KeyframeChannelSet(group) : nullptr;
}

void DestroyKeyframeChannelSet(KeyframeChannelSet* set) {
  if (set != nullptr) set->~KeyframeChannelSet();
}

KeyframeChannelSet* DeleteKeyframeChannelSet(KeyframeChannelSet* set, uint32_t flags) {
  return DeleteHeapObject(set, flags);
}

void ResetKeyframeKey(KeyframeKey* key) {
  if (key == nullptr) return;
  key->keyValue = scd::kFadeZero;
  key->keyElapsed = scd::kFadeZero;
  key->keyDuration = scd::kFadeZero;
}

void InitKeyframeChannel(KeyframeChannel* c) {
  if (c == nullptr) return;
  for (KeyframeKey& k : c->keys) ResetKeyframeKey(&k);
  c->curve = 1;
  c->step = gDisplayTiming.frameStep;
  c->keyIndex = 0;
  c->loopCount = 0;
  c->loop = 1;
  c->paused = 1;
  c->value = scd::kFadeZero;
}

KeyframeChannel* GetKeyframeChannel(KeyframeChannelSet* set, int32_t i) {
  if (set == nullptr || i < 0 || i >= scd::kKeyframeChannels) return nullptr;
  return &set->channels[i];
}

// Key values, durations and the paused state are kept, so a running channel starts over and a
// stopped one stays stopped.
void ResetKeyframeChannel(KeyframeChannelSet* set, int32_t i) {
  KeyframeChannel* c = GetKeyframeChannel(set, i);
  if (c == nullptr) return;
  c->value = scd::kFadeZero;
  c->keyIndex = 0;
  c->loopCount = 0;
  for (KeyframeKey& k : c->keys) k.keyElapsed = scd::kFadeZero;
}

void SetKeyframeChannel(KeyframeChannelSet* set, int32_t i, const KeyframeChannel& source) {
  KeyframeChannel* c = GetKeyframeChannel(set, i);
  if (c == nullptr) return;
  *c = source;
  // The copy brings the source's own paused mark along, so it is cleared afterwards.
  c->paused = 0;
}

void StepKeyframeChannel(KeyframeChannel* c) {
  if (c == nullptr || c->paused != 0) return;
  // A key index outside the keys (a copied record) is taken as the end.
  if (c->keyIndex < 0 || c->keyIndex > 3) return;
  const int32_t k = c->keyIndex;
  KeyframeKey& key = c->keys[k];
  key.keyElapsed = key.keyElapsed + c->step;
  if (key.keyElapsed >= key.keyDuration) {
    // Time past the end is carried into the next key. With 0.9 elapsed, a step of 0.2 and a
    // duration of 1.0, the next key starts at 0.1. A step moves on by one key at most, however
    // large the excess.
    const float excess = key.keyElapsed - key.keyDuration;
    c->keyIndex = k + 1;
    if (k + 1 < 3) {
      c->keys[k + 1].keyElapsed = excess;
    } else {
      // The pass is counted whether or not the channel loops, and the count returns to 0 on
      // reaching the wrap limit.
      c->loopCount = c->loopCount + 1 >= scd::kLoopCountWrap ? 0 : c->loopCount + 1;
      if (c->loop != 0) {
        c->keyIndex = 0;
        c->keys[0].keyElapsed = excess;
      } else {
        c->paused = 1;
        // A channel that does not loop ends exactly on the last key's value, without blending.
        c->value = c->keys[3].keyValue;
        return;
      }
    }
  }
  const KeyframeKey& now = c->keys[c->keyIndex];
  const float duration = std::fabs(now.keyDuration);
  // A duration near zero gives a ratio of 0 instead of a division by zero.
  const float r = duration < scd::kKeyDurationEpsilon ? scd::kFadeZero : now.keyElapsed / duration;
  // A copied record may stand on key 3, which has no following key to blend toward.
  if (c->keyIndex >= 3) return;
  const float a = now.keyValue;
  const float b = c->keys[c->keyIndex + 1].keyValue;
  if (c->curve == 0) {
    const float t = r * (b - a);
    c->value = a + t;
  } else if (c->curve == 1) {
    // The ratio is eased as (square factor - cube factor * r) * r * r before blending. A curve
    // other than 0 or 1 leaves the value unchanged.
    const float e = scd::kEaseSquareFactor - scd::kEaseCubeFactor * r;
    const float er = e * r;
    const float err = er * r;
    const float t = err * (b - a);
    c->value = a + t;
  }
}

void UpdateKeyframeChannels(KeyframeChannelSet* set) {
  if (set == nullptr) return;
  for (KeyframeChannel& c : set->channels) StepKeyframeChannel(&c);
}
