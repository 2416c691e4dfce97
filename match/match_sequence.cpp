#include "match/match_sequence.h"

#include "engine/heap_object.h"
#include "engine/thread_heap.h"

MatchSequence6::MatchSequence6() : Sequence(6) {}

void CreateSequence6(void* memory) { new (memory) MatchSequence6(); }

void TransitionCallbackC() {
  SetThreadHeap(0);
  if (void* memory = AllocHeapBlock(sizeof(MatchSequence6), kAllocObject)) CreateSequence6(memory);
}
