// Screen set B's top-level sequence (id 13): the front end's mode switch
// enters it with the player index and its two mode words. A stand-in until
// the screen set's scene, flow and panels are written: the sequence only
// keeps what it was entered with.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

class ScreenSetBSequence final : public Sequence {
 public:
  ScreenSetBSequence(int32_t playerIndex, int32_t a, int32_t b);

  int32_t playerIndex;
  int32_t a;
  int32_t b;
};

// ScreenSetBEnter (object, player index, a, b): constructs the sequence in
// the given memory (it becomes the current sequence).
void ScreenSetBEnter(void* object, int32_t playerIndex, int32_t a, int32_t b);
