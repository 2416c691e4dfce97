// The sound manager's loader member: loads the sound pack by name and, when
// its bytes arrive (on the I/O thread), starts the cue engine with the
// pack's settings, creates the in-memory wave bank, opens the streaming
// wave bank and waits (bounded) until it is prepared, creates the sound
// bank and copies the cue names into the bank set. Its ready word is the
// sound manager's signal that the data is loaded.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class SoundBankSet;

class SoundResource : public ResourceHandle {
 public:
  SoundResource();  // SoundResourceInit
  ~SoundResource() override;

  // Stores the set and the heap, then loads the named file.
  virtual void Load(const char* name, SoundBankSet* set, uint32_t heap);

  SoundBankSet* bankSet = nullptr;
  uint32_t heapCategory = 0;
};

class SoundPackResource final : public SoundResource {
 public:
  ~SoundPackResource() override;
  // Builds the sound data from the pack; always answers 0.
  uint32_t OnData(uint8_t* data, uint32_t size) override;
};

// Allocates (current heap) and constructs the loader; null without room.
SoundPackResource* CreateSoundPackResource();
SoundPackResource* SoundPackResourceDelete(SoundPackResource* resource, uint32_t flags);
// 1 once the pack has been processed (the handle's ready word).
inline uint32_t IsSoundDataLoaded(const SoundResource* resource) {
  return resource != nullptr ? resource->ready.load() : 0;
}
// The build itself, for the resource and for tests: the pack's bytes into
// the set under the heap. Answers 0.
uint32_t BuildSoundData(SoundBankSet* set, uint32_t heap, const uint8_t* data, uint32_t size);
