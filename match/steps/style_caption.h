// The style caption: the in-game display's caption that names a fighter's
// style, started by the fighter's condition cues. Nothing in the in-game
// display shows the caption yet: the last request is kept (the caption id of
// the style table row, the display slot and the duration) and counted.
#pragma once

#include <cstdint>

class Actor;

inline constexpr int32_t kStyleCaptionFrames = 90;

struct StyleCaptionRequest {
  uint32_t count;     // requests so far
  int32_t slot;       // the fighter's display slot (0 or 1)
  int16_t captionId;  // byte 10 of the style table row
  int32_t frames;
};
extern StyleCaptionRequest gStyleCaption;

// When the actor's style code is non-zero and its slot index is 0 or 1:
// the caption of its style-table row (0 without the table) on that slot for
// kStyleCaptionFrames; otherwise nothing.
void StartStyleCaption(const Actor* actor);
