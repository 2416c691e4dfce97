/*
 * Constructs the front-end sequence in the caller's memory, which must fit and align it.
 */
#include "screens/frontend/flow_sequences.h"

#include <new>

void ConstructFrontEndSequence(void* memory, int32_t a, int32_t b) { new (memory) FrontEndSequence(a, b); }
