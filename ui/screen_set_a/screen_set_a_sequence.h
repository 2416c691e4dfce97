// Screen set A's top-level sequence (id 12): the front end's mode switch
// enters it with its three arguments. A stand-in until the screen set's
// scene, flow and panels are written: the sequence only keeps what it was
// entered with.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

class ScreenSetASequence final : public Sequence {
 public:
  ScreenSetASequence(int32_t flag, int32_t playerIndex, int32_t argument);

  int32_t flag;
  int32_t playerIndex;
  int32_t argument;
};

// ScreenSetAEnter (object, flag, player index, 0): constructs the sequence
// in the given memory (it becomes the current sequence).
void ScreenSetAEnter(void* object, int32_t flag, int32_t playerIndex, int32_t argument);
