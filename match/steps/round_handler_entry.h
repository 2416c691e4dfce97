// The plain entry a fight step adds to the round handler list (the scene's
// handler chain, match/arena/bout/handler_chain.h): a handler node with a key
// and a value, and the push at the head of the chain. Game thread.
#pragma once

#include <cstdint>

#include "match/arena/bout/handler_chain.h"

// `RoundHandlerEntry`: `nextEntry` is the node's `next`.
class RoundHandlerEntry : public HandlerNode {
 public:
  // ConstructRoundHandlerEntry: unlinked, key -1, value 0.
  RoundHandlerEntry() = default;
  int32_t entryKey = -1;
  int32_t entryValue = 0;
};

// `PushRoundHandlerEntry`: links the entry first in the scene's round
// handler list and answers it; without a list (or an entry) nothing is
// linked and the answer is null. The first argument is not used.
RoundHandlerEntry* PushRoundHandlerEntry(void* ignored, RoundHandlerEntry* entry);
