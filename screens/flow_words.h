// The two one-word flow objects of the boot; the shutdown leaves them.
#pragma once

#include <cstdint>

struct FlowWord {
  uint32_t word;
};

// Null while absent.
extern FlowWord* gFlowWordA;
extern FlowWord* gFlowWordB;

// Sets the first word of a one-word object to 0.
void ClearFirstWord(void* object);
// Boot creators: allocate, clear the word, store (null when the allocation fails).
void CreateFlowWordA();
void CreateFlowWordB();
