// The top-level sequences of the front-end flow (id 4) and of match control
// (ids 10, 11 and 22). Each becomes current when constructed; the states
// they run are built by later subsystems.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

class FrontEndSequence final : public Sequence {  // id 4
 public:
  FrontEndSequence(int32_t a, int32_t b);
  int32_t startA;
  int32_t startB;
};

class MatchControlSequence final : public Sequence {  // ids 10, 11, 22
 public:
  MatchControlSequence(int32_t id, int32_t mode);
  int32_t mode;
};

void ConstructSequence4(void* memory, int32_t a, int32_t b);
void CreateSequence10(void* memory, int32_t mode);
void CreateSequence11(void* memory);
void CreateSequence22(void* memory);

// Deletes the object held in the word through its deleting destructor
// (argument 1) and clears the word. The word holds no object until the
// system services put one there.
void ReleaseOwnedObject(void** word);
