// The front end's feedback sounds: the table of the nine feedback cue ids
// (written by the sound system when it is made) and the callback through
// which the front end's feedback emitter plays one (the sound system's
// feedback player; null without it).
#pragma once

#include <cstdint>

inline constexpr uint32_t kFeedbackIdCount = 9;
extern int32_t FeedbackIdTable[kFeedbackIdCount];

using FeedbackCuePlayer = void (*)(int32_t cueId, uint32_t unused);
extern FeedbackCuePlayer FeedbackCueCallback;
