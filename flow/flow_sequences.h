// The top-level sequences of the front-end flow (id 4) and of match control
// (ids 10, 11 and 22). Each becomes current when constructed; the states
// they run are built by later subsystems.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/heap_object.h"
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

// Deletes the object held in the word through its virtual deleting
// destructor (argument 1: the object's block goes back to its own heap as an
// object allocation, as NewHeapObject made it) and clears the word; an empty
// word is only cleared.
template <typename T>
void ReleaseOwnedObject(T** word) {
  static_assert(std::has_virtual_destructor_v<T>,
                "an owned object is deleted through its virtual destructor");
  if (*word != nullptr) DeleteHeapObject(*word, 1);
  *word = nullptr;
}
