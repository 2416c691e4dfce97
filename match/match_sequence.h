// The match's top-level sequence (id 6) and the intro's hand-over to it.
// The sequence becomes current when constructed; the match it runs is
// built by later subsystems.
#pragma once

#include "engine/core/sequence.h"

class MatchSequence6 final : public Sequence {
 public:
  MatchSequence6();
};

void CreateSequence6(void* memory);
// The statics' memory-layout word while a match runs.
inline constexpr uint32_t kMatchMemoryLayout = 2;

// The id-3 hand-over to the id-6 sequence after the intro: copies the root
// slot table's first array (all 33 entries) over its second, sets the
// statics' memory-layout word to the match's, selects heap 0 for the
// calling thread and creates the id-6 sequence in it.
void TransitionCallbackC();
