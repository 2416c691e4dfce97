// Ten float values, each animated along four keys in time (`KeyframeChannelSet`):
// a frame handler that advances every running channel by its step each
// frame. The information pages use channel 0 for their blinking and
// fading; the owners copy prepared channel records in, rewind and read
// them. Channel records are plain data.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/set_common/screen_set_common_data.h"

struct KeyframeKey {
  float keyValue = 0.0f;    // the value at the key
  float keyElapsed = 0.0f;  // time spent in the segment that starts at the key
  float keyDuration = 0.0f;
};

struct KeyframeChannel {
  KeyframeKey keys[4];
  int32_t curve = 1;  // 0 linear, 1 eased
  float step = 0.0f;  // time added to the running key each frame
  int32_t keyIndex = 0;
  int32_t loopCount = 0;
  int32_t loop = 1;
  int32_t paused = 1;
  float value = 0.0f;
};

class KeyframeChannelSet : public FrameHandler {
 public:
  // ConstructKeyframeChannelSet (set, group): every channel as
  // InitKeyframeChannel leaves it (paused).
  explicit KeyframeChannelSet(HandlerGroup group);
  ~KeyframeChannelSet() override;
  void Run() override;  // UpdateKeyframeChannels

  KeyframeChannel channels[screen_set_common_data::kKeyframeChannels];
};

KeyframeChannelSet* ConstructKeyframeChannelSet(void* memory, HandlerGroup group);
void DestroyKeyframeChannelSet(KeyframeChannelSet* set);
KeyframeChannelSet* DeleteKeyframeChannelSet(KeyframeChannelSet* set, uint32_t flags);
void UpdateKeyframeChannels(KeyframeChannelSet* set);
void ResetKeyframeKey(KeyframeKey* key);
// Keys at zero, eased, the engine's frame step, key 0, no loops, looping,
// paused, value zero.
void InitKeyframeChannel(KeyframeChannel* channel);
// Rewinds channel i to key 0 (value, key index, loop count and the keys'
// elapsed times at zero); whether it runs, its loop, curve, step and keys
// are kept. A channel outside 0..9 is ignored.
void ResetKeyframeChannel(KeyframeChannelSet* set, int32_t i);
// Copies the record into channel i and starts it (paused 0).
void SetKeyframeChannel(KeyframeChannelSet* set, int32_t i, const KeyframeChannel& source);
// Channel i; null outside 0..9.
KeyframeChannel* GetKeyframeChannel(KeyframeChannelSet* set, int32_t i);
// One frame of one channel (the set's frame runs it for each).
void StepKeyframeChannel(KeyframeChannel* channel);
