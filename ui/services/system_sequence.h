// The system services' top-level sequence (id 8, the sequence-select menu)
// and the listener the boot registers for sequence changes. The sequence
// becomes current when constructed; its menu is built by a later subsystem.
#pragma once

#include "engine/core/sequence.h"

class SystemSequence8 final : public Sequence {
 public:
  SystemSequence8();
};

void ConstructSequence8(void* memory);
// The front end's name for the same constructor (its mode switch, mode 7).
inline void CreateSequence8(void* memory) { ConstructSequence8(memory); }

class SystemSequenceListener final : public SequenceListener {
 public:
  void OnSequenceChange() override {}
};
