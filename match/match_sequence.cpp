#include "match/match_sequence.h"

#include <algorithm>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"

MatchSequence6::MatchSequence6() : Sequence(6) {}

void CreateSequence6(void* memory) { new (memory) MatchSequence6(); }

void TransitionCallbackC() {
  // The match starts from the slots the intro committed: the first array of
  // the root's slot table becomes the second, and the statics switch to the
  // match's memory layout.
  if (gGameRoot != nullptr) {
    RootSlotEntry* first = GetRootSlot(0);
    std::copy(first, first + kRootSlotCount, GetEntryB(GetRootTable(), 0));
  }
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, kMatchMemoryLayout);
  SetThreadHeap(0);
  if (void* memory = AllocHeapBlock(sizeof(MatchSequence6), kAllocObject)) CreateSequence6(memory);
}
