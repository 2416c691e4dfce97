/*
 * Builds the sequence by placement new in memory the caller has already obtained; with a null
 * pointer nothing is constructed.
 */
#include "ui/screen_set_a/screen_set_a_sequence.h"

#include <new>

ScreenSetASequence::ScreenSetASequence(int32_t flag, int32_t playerIndex, int32_t argument)
    : Sequence(12), flag(flag), playerIndex(playerIndex), argument(argument) {}

void ScreenSetAEnter(void* object, int32_t flag, int32_t playerIndex, int32_t argument) {
  if (object != nullptr) new (object) ScreenSetASequence(flag, playerIndex, argument);
}
