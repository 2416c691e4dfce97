// The actor parameter record (the 80-byte record of an actor slot that the
// builders and the character take an actor's set-up from). This form holds
// the two fields the character construction reads; the record's other
// fields, its defaults and its table belong to the slot set-up, which is not
// built yet.
#pragma once

#include <cstdint>

struct ParamRecord {
  uint8_t jobGroupOffset = 0;  // the character's job handler runs in group 13 + this
  uint32_t heapIndex = 0;      // the heap the fighter set-up selects
};
