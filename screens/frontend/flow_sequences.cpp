#include "screens/frontend/flow_sequences.h"

#include <new>

void ConstructSequence4(void* memory, int32_t a, int32_t b) { new (memory) Sequence4(a, b); }
