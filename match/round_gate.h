// The round gate and the network match object: global objects of the
// match's task code that the match-flow steps test and reset. Their classes
// are not built yet; least forms that keep the words asked for. Null until
// their owners make them (nothing does yet). Game thread.
#pragma once

#include <cstdint>

struct RoundGateObject {
  uint32_t openWord = 1;  // what RoundGateQuery answers
  uint32_t words[3] = {};
  uint32_t resets = 0;  // RoundGateReset calls, for the steps' tests
};
extern RoundGateObject* RoundGate;

// Non-zero lets a fight start.
uint32_t RoundGateQuery(const RoundGateObject* gate);
// Resets the gate's words (the steps pass 0).
void RoundGateReset(RoundGateObject* gate, uint32_t value);

struct NetMatchObjectRecord {
  uint32_t word = 0;
};
extern NetMatchObjectRecord* NetMatchObject;
// Allocates `NetMatchObject` (object allocation, current heap) and stores
// it; null when the allocation fails.
void EnsureNetMatchObject();
// Frees the object and clears the global (the scene tear-down).
void ReleaseNetMatchObject();
