// The fighter code's forwarders to the sound system's facade (match/sound/)
// and to the packs.
// Each asks the always-on switch first and then makes one call with fixed
// arguments; a missing service gives a fixed answer. The cue forwarders are
// with the cue service (match/cue_service.h).
#pragma once

#include <cstdint>

struct PachHandle;

// The switch the facade forwarders ask first is ReturnTrue, the game's
// always-true switch (match/events/s4at_event_operations.h).

// PlayCue(cue id): the cue's handle, 0xFFFF without the sound system.
uint32_t FacadePlayCue(uint32_t code);
// IsCueActive(handle): 0xFFFF without the sound system.
uint32_t FacadeIsCueActive(uint32_t code);
// StopCue(handle, quick); no result.
void FacadeStopCue(uint32_t a, uint32_t b);
// enable non-zero: RequestMusic(cue id valueA, repeat valueB), else
// CancelMusic(); 1 when the sound system exists.
uint32_t FacadeSelect(uint32_t enable, uint32_t valueA, uint32_t valueB);
// StartActorSounds, StopActorSounds, ResetActorSounds; 1 with the sound
// system.
uint32_t FacadeCallA();
uint32_t FacadeCallB();
uint32_t FacadeCallC();

// The bytes of the pack's entry for key, or null when the pack has none.
const uint8_t* FindPackName(const PachHandle* pack, uint32_t key);
