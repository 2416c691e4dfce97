// The round gate and the network match object: global objects of the
// match's task code that the match-flow steps test and reset, each keeping
// the words asked for. The match flow's early step makes the network match
// object; nothing in the game makes the round gate, so it stays null and a
// fight start is never held by it. Game thread.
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
