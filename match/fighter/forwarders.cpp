/*
 * Passes sound requests and pack look-ups on to the services that do the work, keeping no state
 * between calls. While ReturnTrue answers zero, the sound calls reach nothing and hand back a
 * fixed value.
 */
#include "match/fighter/forwarders.h"

#include "engine/files/pach.h"
#include "match/events/s4at_event_operations.h"
#include "match/sound/sound_system.h"

uint32_t FacadePlayCue(uint32_t code) { return ReturnTrue() != 0 ? PlayCue(int32_t(code)) : 0xFFFF; }

uint32_t FacadeIsCueActive(uint32_t code) { return ReturnTrue() != 0 ? IsCueActive(code) : 0; }

void FacadeStopCue(uint32_t a, uint32_t b) {
  if (ReturnTrue() != 0) StopCue(a, b);
}

uint32_t FacadeSelect(uint32_t enable, uint32_t valueA, uint32_t valueB) {
  if (ReturnTrue() == 0) return 0;
  return enable != 0 ? RequestMusic(int32_t(valueA), valueB) : CancelMusic();
}

uint32_t FacadeCallA() { return ReturnTrue() != 0 ? StartActorSounds() : 0; }
uint32_t FacadeCallB() { return ReturnTrue() != 0 ? StopActorSounds() : 0; }
uint32_t FacadeCallC() { return ReturnTrue() != 0 ? ResetActorSounds() : 0; }

const uint8_t* FindPackName(const PachHandle* pack, uint32_t key) {
  const int32_t index = PachFindEntry(pack, key);
  // PachFindEntry reports a missing key as -1, which must not reach PachEntryData as an index.
  if (index == -1) return nullptr;
  return PachEntryData(pack, index);
}
