// The cue-state service's global and its forwarders of the fighter code
// (the service itself: match/sound/cue_state_service.h). The forwarders
// still record the requests they are given on the service.
#pragma once

#include <cstdint>

#include "match/sound/cue_state_service.h"

// The current cue object: two operations the forwarders reach.
class CueObject {
 public:
  virtual ~CueObject() = default;
  virtual uint32_t OpA(uint32_t index) = 0;
  virtual uint32_t OpB(uint32_t code, uint32_t zero) = 0;
};

// Null while the service does not exist.
extern CueStateService* gCueService;
// The boot makes the service after the sound system, on the sound heap,
// and the shutdown deletes it before the sound system. The service is made
// with the game's music, cue-slot, stream and event-cue players and its cue
// bank, and plays through the boot's sound system (without one, through a
// silent one that takes every state code and is never busy).
void CreateCueStateService(uint32_t heapIndex);
void DestroyCueStateService();

// The service's operations (no service: nothing, 0). The requests are
// recorded and played: A through the cue bank, B and the service request
// as event cues.
uint32_t CueRequestA(uint32_t cueId, uint32_t option);
uint32_t CueRequestB(uint32_t cueId, uint32_t option);
uint32_t CueServiceRequest(uint32_t cueId, uint32_t option);
uint32_t CueServiceOrFlags(CueStateService* service, uint32_t mask);
// Writes the current cue object into *out; answers 0.
uint32_t GetCurrentCueObject(CueStateService* service, CueObject** out);
// Writes the current cue word (0 = none) into *out.
void CueServiceCurrentWord(CueStateService* service, uint32_t* out);
uint32_t CueServiceRun(uint32_t cueWord, uint32_t optionA, uint32_t optionB);
uint32_t CueObjectOpA(CueObject* object, uint32_t index);
uint32_t CueObjectOpB(CueObject* object, uint32_t code, uint32_t zero);

// Forwarders of the fighter code (each one call; a missing service gives
// the default of its row).
uint32_t CueCallA(uint32_t cueId);  // CueRequestA(id, 0)
uint32_t RequestDeferredCue();      // CueRequestB(100092, 0)
uint32_t CueCallB(uint32_t cueId);  // CueServiceRequest(id, 0)
// ORs the mask into the flag word: 1, or 0 without the service.
uint32_t CueServiceSetFlags(uint32_t mask);
// CueObjectOpA(current object, 0); without an object, whether slot 0 of
// the cue-slot player plays; 0 without the service.
uint32_t CueServiceCallA();
// CueObjectOpB(current object, 0, 0); without an object, slot 0 of the
// cue-slot player stopped; 1 without the service.
uint32_t CueServiceCallB();
// Slot 0 of the cue-slot player started; without a player
// CueServiceRun(current word, 0, 0); 1 without the service or a cue.
uint32_t CueServiceCallC();
