/*
 * Creates and destroys the single cue-state service, ties it to players held in static storage,
 * and passes the game code's cue requests on to it. A request goes through Record first, which
 * notes it on the service; only a noted request is then played, through the bank or as an event
 * cue. The remaining forwarders work on slot 0 of the slot player, the current cue object or the
 * service's own words. Until CreateCueStateService has run, the forwarders answer a fixed default.
 */
#include "match/cue_service.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/sound/named_sound_cue.h"
#include "match/sound/sound_system.h"

CueStateService* gCueService = nullptr;

namespace {

constexpr uint32_t kDeferredCueId = 100092;

// The gate shared by the three request functions: 1 lets the caller play the cue, 0 means there is
// no service. Only the newest id and option are kept, so two requests in a row leave the second
// one's values and a count raised by 2.
uint32_t Record(uint32_t cueId, uint32_t option) {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 0;
  s->lastRequestId = cueId;
  s->lastRequestOption = option;
  ++s->requestCount;
  return 1;
}

// Stands in for the sound system on hosts that made none (a sound system
// of the same answers): every state code is taken (1), it is never busy,
// its sound data has no remap table and it has no sound output.
class BootCueSoundSystem final : public CueSoundSystem {
 public:
  int32_t StateHook(int32_t) override { return 1; }
  int32_t StatusQuery(uint32_t* out) override {
    *out = 0;
    return 0;
  }
  void Release(uint32_t) override {}
};

// The service holds just the addresses of these objects. They keep their contents when it is
// destroyed, so a later creation has to reset handles and flags before handing them out again.
BootCueSoundSystem gBootCueSoundSystem;
GameMusicPlayer gGameMusicPlayer;
GameCueSlotPlayer gGameCueSlotPlayer;
GameStreamPlayer gGameStreamPlayer;
GameCueBank gGameCueBank;
GameEventCuePlayer gGameEventCuePlayer;
CueSoundData gBootCueRemapData;

}  // namespace

CueStateService* GetCueService() { return gCueService; }

void CreateCueStateService(uint32_t heapIndex) {
  // A repeated call leaves the existing service alone; going on would reset the handles of cues
  // that may still be playing.
  if (gCueService != nullptr) return;
  // Has to be in force before the creation below, which is given no heap index of its own.
  ScopedThreadHeap heap(heapIndex);
  if (CreateHeapSingleton(gCueService) == nullptr) return;
  gBootCueSoundSystem.data = &gBootCueRemapData;
  // The boot makes the sound system first: the service plays through it.
  if (SoundSystem* system = GetSoundSystem()) {
    gCueService->soundSystem = system;
  } else {
    gCueService->soundSystem = &gBootCueSoundSystem;
  }
  gGameMusicPlayer.main.handle = gGameMusicPlayer.second.handle = kNoCue;
  gGameMusicPlayer.active = 0;
  gCueService->musicPlayer = &gGameMusicPlayer;
  for (NamedSoundCue& cue : gGameCueSlotPlayer.cues) cue.handle = kNoCue;
  gGameCueSlotPlayer.slot0StartRequest = gGameCueSlotPlayer.slot5StartRequest = 0;
  gGameCueSlotPlayer.slot5Companion = gGameCueSlotPlayer.stopMark = 0;
  gCueService->slotPlayer = &gGameCueSlotPlayer;
  gGameStreamPlayer.request = gGameStreamPlayer.active = gGameStreamPlayer.enabled = 0;
  gGameStreamPlayer.secondVoice = 0;
  gCueService->streamPlayer = &gGameStreamPlayer;
  gCueService->bank = &gGameCueBank;
  gGameEventCuePlayer.Reset();
  gCueService->eventPlayer = &gGameEventCuePlayer;
}

void DestroyCueStateService() {
  // The stream player is static, so its buffer does not go away with the service and is released
  // here. This comes first because the check reads `streamPlayer` through the service.
  if (gCueService != nullptr && gCueService->streamPlayer == &gGameStreamPlayer)
    gGameStreamPlayer.ReleaseBuffer();
  if (gCueService != nullptr) gCueService->~CueStateService();
  DestroyHeapSingleton(gCueService);
}

uint32_t CueRequestA(uint32_t cueId, uint32_t option) {
  const uint32_t recorded = Record(cueId, option);
  // Only the id reaches the player; the option stays in the record. The answer says that the
  // request was noted, not that a cue started.
  if (recorded != 0) PlayBankCue(cueId);
  return recorded;
}
uint32_t CueRequestB(uint32_t cueId, uint32_t option) {
  const uint32_t recorded = Record(cueId, option);
  if (recorded != 0) PlayEventCue(cueId);
  return recorded;
}
uint32_t CueServiceRequest(uint32_t cueId, uint32_t option) {
  const uint32_t recorded = Record(cueId, option);
  if (recorded != 0) PlayEventCue(cueId);
  return recorded;
}

// Bits are added and none cleared: flags 5 with mask 3 become 7. A mask of 0 changes nothing and
// still answers 1.
uint32_t CueServiceOrFlags(CueStateService* service, uint32_t mask) {
  if (service == nullptr) return 0;
  service->flags |= mask;
  return 1;
}

// `*out` is written without a service too, so callers test the pointer; the constant answer 0 does
// not tell whether an object was found.
uint32_t GetCurrentCueObject(CueStateService* service, CueObject** out) {
  *out = service != nullptr ? service->currentObject : nullptr;
  return 0;
}

void CueServiceCurrentWord(CueStateService* service, uint32_t* out) {
  *out = service != nullptr ? service->currentWord : 0;
}

// Notes the word and starts nothing itself; the two options are ignored.
uint32_t CueServiceRun(uint32_t cueWord, uint32_t, uint32_t) {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 0;
  s->lastRunWord = cueWord;
  return 1;
}

uint32_t CueObjectOpA(CueObject* object, uint32_t index) {
  return object != nullptr ? object->OpA(index) : 0;
}
uint32_t CueObjectOpB(CueObject* object, uint32_t code, uint32_t zero) {
  return object != nullptr ? object->OpB(code, zero) : 0;
}

uint32_t CueCallA(uint32_t cueId) { return CueRequestA(cueId, 0); }
uint32_t RequestDeferredCue() { return CueRequestB(kDeferredCueId, 0); }
uint32_t CueCallB(uint32_t cueId) { return CueServiceRequest(cueId, 0); }

uint32_t CueServiceSetFlags(uint32_t mask) {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 0;
  CueServiceOrFlags(s, mask);
  return 1;
}

uint32_t CueServiceCallA() {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 0;
  CueObject* object = nullptr;
  GetCurrentCueObject(s, &object);
  // The slot player is asked only while no current object is set; an object takes its place
  // entirely.
  if (object == nullptr) return IsCueSlotPlaying(s->slotPlayer, 0);
  return CueObjectOpA(object, 0);
}

uint32_t CueServiceCallB() {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 1;
  CueObject* object = nullptr;
  GetCurrentCueObject(s, &object);
  if (object == nullptr) return StopCueSlot(s->slotPlayer, 0, 0);
  return CueObjectOpB(object, 0, 0);
}

uint32_t CueServiceCallC() {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 1;
  // Here the slot player comes first and the current object is not consulted. The word path below
  // runs only while `slotPlayer` is null: word 0 answers 1 with nothing noted, word 7 is stored as
  // `lastRunWord`.
  if (s->slotPlayer != nullptr) return StartCueSlot(s->slotPlayer, 0, 0);
  uint32_t word = 0;
  CueServiceCurrentWord(s, &word);
  if (word == 0) return 1;
  return CueServiceRun(word, 0, 0);
}
