/*
 * Constructs the sequence by placement new in the caller's memory, passing id 13 to the base; null
 * memory is ignored.
 */
#include "ui/screen_set_b/screen_set_b_sequence.h"

#include <new>

ScreenSetBSequence::ScreenSetBSequence(int32_t playerIndex, int32_t a, int32_t b)
    : Sequence(13), playerIndex(playerIndex), a(a), b(b) {}

void ScreenSetBEnter(void* object, int32_t playerIndex, int32_t a, int32_t b) {
  if (object != nullptr) new (object) ScreenSetBSequence(playerIndex, a, b);
}
