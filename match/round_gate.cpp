/*
 * Holds the two global match objects and treats a missing gate as open: a null gate answers 1 to
 * the query and a reset of it does nothing.
 */
#include "match/round_gate.h"

#include "engine/core/heap_object.h"

RoundGateObject* RoundGate = nullptr;
NetMatchObjectRecord* NetMatchObject = nullptr;

uint32_t RoundGateQuery(const RoundGateObject* gate) { return gate != nullptr ? gate->openWord : 1u; }

void RoundGateReset(RoundGateObject* gate, uint32_t value) {
  if (gate == nullptr) return;
  for (uint32_t& w : gate->words) w = value;
  ++gate->resets;
}

void EnsureNetMatchObject() { NetMatchObject = NewHeapObject<NetMatchObjectRecord>(); }

void ReleaseNetMatchObject() {
  DeleteHeapObject(NetMatchObject, 1);
  NetMatchObject = nullptr;
}
