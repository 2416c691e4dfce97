#include "flow/flow_sequences.h"

#include <new>

FrontEndSequence::FrontEndSequence(int32_t a, int32_t b) : Sequence(4), startA(a), startB(b) {}

MatchControlSequence::MatchControlSequence(int32_t id, int32_t mode) : Sequence(id), mode(mode) {}

void ConstructSequence4(void* memory, int32_t a, int32_t b) { new (memory) FrontEndSequence(a, b); }
void CreateSequence10(void* memory, int32_t mode) { new (memory) MatchControlSequence(10, mode); }
void CreateSequence11(void* memory) { new (memory) MatchControlSequence(11, 0); }
void CreateSequence22(void* memory) { new (memory) MatchControlSequence(22, 0); }
