// The fighter code's forwarders to the record host facade and to the packs.
// Each asks the always-on switch first and then makes one call with fixed
// arguments; a missing service gives a fixed answer. The cue forwarders are
// with the cue service (match/cue_service.h).
#pragma once

#include <cstdint>

struct PachHandle;

// The switch the facade forwarders ask first is ReturnTrue, the game's
// always-true switch (match/events/s4at_event_operations.h).

// `FacadeQuery` of the record queries: the host's answer for the code,
// 0xFFFF when the host or its interface is missing.
uint32_t FacadeQuerySlot2(uint32_t code);
// `FacadeQueryB`: the interface's second query; 0xFFFF without it.
uint32_t FacadeQuerySlot3(uint32_t code);
// The forwarded query of the host's interface with (a, b); no result.
void FacadeQuerySlot5(uint32_t a, uint32_t b);
// enable non-zero: activate the host with (valueA, valueB), else deactivate
// it; 1 when the host exists.
uint32_t FacadeSelect(uint32_t enable, uint32_t valueA, uint32_t valueB);
// The host member's three steps; 1 when the host exists.
uint32_t FacadeCallA();
uint32_t FacadeCallB();
uint32_t FacadeCallC();

// The bytes of the pack's entry for key, or null when the pack has none.
const uint8_t* FindPackName(const PachHandle* pack, uint32_t key);
