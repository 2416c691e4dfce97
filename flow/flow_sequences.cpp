/*
 * Builds flow sequences by placement new in storage the caller supplies, so nothing here allocates
 * and the block must already fit and align the object.
 */
#include "flow/flow_sequences.h"

#include <new>

MatchControlSequence::MatchControlSequence(int32_t id, int32_t mode) : Sequence(id), mode(mode) {}

void ConstructSequence4(void* memory, int32_t a, int32_t b) { new (memory) Sequence4(a, b); }
void CreateSequence10(void* memory, int32_t mode) { new (memory) MatchControlSequence(10, mode); }
void CreateSequence11(void* memory) { new (memory) MatchControlSequence(11, 0); }
void CreateSequence22(void* memory) { new (memory) MatchControlSequence(22, 0); }
