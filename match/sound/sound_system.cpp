/*
 * Owns the objects that make sound and offers the game a facade of free functions over one global
 * instance. Play, stop and fade calls go straight to the cue player, while music calls only record
 * a request that the next frame start acts on. Each frame has two passes: music and level fading
 * at the start, then cue, bank and engine work after the frame groups, once the sound data is
 * loaded. The facade tolerates a missing system, mostly by returning kNoCue or 0.
 */
#include "match/sound/sound_system.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/pad_cursor_panel.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/engine_heap.h"
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/sound/actor_sound_table.h"
#include "match/sound/cue_player.h"
#include "match/sound/cue_state_data.h"
#include "match/sound/event_cues.h"
#include "match/sound/feedback_cues.h"

namespace bd = boot_data;

// Assigned only after construction finishes, so facade calls made while the system is being built
// find no system.
SoundSystem* gSoundSystem = nullptr;

namespace {

constexpr int32_t kDefaultKindKey = 600;
// Indexed by kind / 10; kinds 20 and 30 share a key.
constexpr int32_t kKindKeys[4] = {700, 701, 702, 702};

CuePlayerBase* PlayerOf(const SoundManager* s) { return s != nullptr ? s->cuePlayer : nullptr; }

}  // namespace

SoundManager::SoundManager(uint32_t heap)
    : heapCategory(heap), musicLevel(bd::kLevelFull), fadeStep(bd::kLevelFloor) {
  {
    // Directs the allocations of the create calls, which take no heap argument, to this heap. The
    // scope ends before the feedback set-up.
    ScopedThreadHeap scope(heap);
    bankSet = CreateSoundBankSet();
    dataLoader = CreateSoundPackResource();
    cuePlayer = CreateCuePlayer();
    actorSounds = NewHeapObject<ActorSoundTable>(heap);
  }
  // The feedback id table and the sink: the front end's feedback plays
  // through this system's cues.
  SetUpFeedback(&PlayFeedbackCue);
  for (uint32_t i = 0; i < kSoundCategoryCount; ++i) {
    scenePercent[i] = kScenePercentStart;
    userPercent[i] = kUserPercentStart;
  }
  cursorPanel = CreatePadCursorPanel(0, heap);
}

SoundManager::~SoundManager() {
  if (cuePlayer != nullptr) CuePlayerDelete(cuePlayer, 1);
  cuePlayer = nullptr;
  if (dataLoader != nullptr) SoundPackResourceDelete(dataLoader, 1);
  dataLoader = nullptr;
  if (bankSet != nullptr) SoundBankSetDelete(bankSet, 1);
  bankSet = nullptr;
  if (actorSounds != nullptr) {
    // The switches are cleared while the table still exists.
    ClearSoundTableSwitches(actorSounds);
    DeleteHeapObject(actorSounds, 1);
  }
  actorSounds = nullptr;
  // Removes the sink only while it is still this one, so a callback installed later by other code
  // survives.
  if (FeedbackCueCallback == &PlayFeedbackCue) RemoveFeedback();
  DestroyPadCursorPanel();
  cursorPanel = nullptr;
}

void SoundManager::OnFrameStart() { UpdateMusicAndFade(this); }
void SoundManager::OnAfterFrameGroups() { ServiceSoundBanks(this); }
void SoundManager::EngineHookA() {}
void SoundManager::EngineHookB() {}
// The base answer means the game controls playback, so the music updater does not lower music for
// the user's own soundtrack unless a derived class overrides this.
uint32_t SoundManager::HasPlaybackControl() { return 1; }

SoundSystem::SoundSystem(uint32_t heap) : SoundManager(heap) {
  // The base constructor has already made the bank set. The pointer refers to a table inside it
  // and is valid only as long as the bank set lives.
  if (bankSet != nullptr) remapData.remap = &bankSet->cueRemap;
  data = &remapData;
  gSoundEngineMembers = &engines;
  StartAudioEngines(&engines);
}

SoundSystem::~SoundSystem() {
  // Runs before the base destructor deletes the cue player and bank set, so the engines are shut
  // down while both still exist.
  ShutDownSoundEngines(&engines);
  // Cleared only if it still refers to this object's engines.
  if (gSoundEngineMembers == &engines) gSoundEngineMembers = nullptr;
  // The dispatcher's teardown deletes its phase handlers: the singleton
  // must not outlive the object.
  if (gSoundSystem == this) gSoundSystem = nullptr;
}

void SoundSystem::EngineHookB() { CueEngineWork(&engines); }
// The leading :: selects the free function; without it the member would call itself forever.
uint32_t SoundSystem::HasPlaybackControl() { return ::HasPlaybackControl(); }

void CreateSoundSystem(uint32_t heap) {
  if (gSoundSystem != nullptr) return;
  ScopedThreadHeap scope(heap);
  gSoundSystem = NewHeapObject<SoundSystem>(heap);
}

void DestroySoundSystem() {
  if (gSoundSystem != nullptr) SoundManagerDelete(gSoundSystem, 1);
  gSoundSystem = nullptr;
}

SoundManager* SoundManagerDelete(SoundManager* manager, uint32_t flags) {
  return DeleteHeapObject(manager, flags);
}

void LoadSoundData(SoundManager* s, const char* packName) {
  // Only the first call loads. The mark is set before the loader is checked and is not cleared
  // here, so a second pack name is ignored.
  if (s == nullptr || s->dataLoadStarted != 0) return;
  s->dataLoadStarted = 1;
  if (s->dataLoader != nullptr) s->dataLoader->Load(packName, s->bankSet, s->heapCategory);
}

void ServiceSoundBanks(SoundManager* s) {
  if (s == nullptr || s->bankSet == nullptr || s->dataLoader == nullptr || s->cuePlayer == nullptr) return;
  // Until the data is loaded, neither the cues, the banks nor the engine hook get any work.
  if (IsSoundDataLoaded(s->dataLoader) == 0) return;
  s->cuePlayer->Update(s->bankSet);
  s->bankSet->Service();
  s->EngineHookB();
}

// Returns the handle needed to stop, fade or query the cue, or kNoCue without a player.
uint32_t SystemPlayCue(SoundManager* s, int32_t cueId) {
  CuePlayerBase* p = PlayerOf(s);
  if (p == nullptr) return kNoCue;
  const uint32_t handle = p->Play(s->bankSet, cueId);
  EngineLog().debug(LOGLINE_SOUND_CUE_PLAYS({}) " (handle {}){}", cueId, handle, ScriptFrameNote());
  return handle;
}

uint32_t PlayCue(int32_t cueId) { return SystemPlayCue(gSoundSystem, cueId); }

uint32_t SystemIsCueActive(SoundManager* s, uint32_t handle) {
  CuePlayerBase* p = PlayerOf(s);
  return p != nullptr ? p->IsActive(s->bankSet, handle) : 0;
}

// Compare the result with 1, not with zero: without a sound system it is kNoCue, which is nonzero,
// while a system without a player gives 0.
uint32_t IsCueActive(uint32_t handle) {
  if (gSoundSystem == nullptr) return kNoCue;
  return SystemIsCueActive(gSoundSystem, handle);
}

// A nonzero quick stops at once; zero asks for the timed fade-out.
void SystemStopCue(SoundManager* s, uint32_t handle, uint32_t quick) {
  if (CuePlayerBase* p = PlayerOf(s)) p->Stop(s->bankSet, handle, quick);
}

void StopCue(uint32_t handle, uint32_t quick) { SystemStopCue(gSoundSystem, handle, quick); }

void FadeCueDown(SoundManager* s, uint32_t handle) {
  if (handle == kNoCue) return;
  // Fade direction 1 is down and 2 is up, as in the music updater.
  if (CuePlayerBase* p = PlayerOf(s)) p->Fade(s->bankSet, handle, 1);
}

void FadeCueUp(SoundManager* s, uint32_t handle) {
  if (handle == kNoCue) return;
  if (CuePlayerBase* p = PlayerOf(s)) p->Fade(s->bankSet, handle, 2);
}

void SetCueVolume(SoundManager* s, uint32_t handle, int32_t percent) {
  if (CuePlayerBase* p = PlayerOf(s)) p->SetVolume(s->bankSet, handle, percent);
}

// The handle is dropped, so a feedback cue cannot be stopped individually by its caller.
void PlayFeedbackCue(int32_t cueId, int32_t) { PlayCue(cueId); }

// The table and actor do not affect the sound. Without a system the result is 0, where PlayCue
// would give kNoCue.
uint32_t PlayActorCue(ActorSoundTable*, Actor*, int32_t cueId) {
  return gSoundSystem != nullptr ? PlayCue(cueId) : 0;
}

void StopAllCues(SoundManager* s, uint32_t quick) {
  if (s == nullptr) return;
  CuePlayerBase* p = PlayerOf(s);
  if (p != nullptr) p->StopAll(s->bankSet, quick);
  // In state 2 the fader has finished lowering and may have paused the player, so it is resumed
  // here. Zeroing lastFadeWord makes a SceneHoldWord that is still nonzero look like a change, and
  // the next frame fades again.
  if (s->fadeState == 2) {
    s->lastFadeWord = 0;
    if (p != nullptr) p->Resume(s->bankSet, kNoCue);
  }
  s->fadeState = 0;
}

// The key is the single byte after the first, so code needs at least two bytes and keys end at
// 255. The result is -1 whether or not a cue plays.
int32_t PlayEventCueByteKey(Actor* actor, const uint8_t* code) {
  SoundSystem* s = gSoundSystem;
  if (s == nullptr || s->bankSet == nullptr || code == nullptr) return -1;
  const int32_t id = SelectCue(s->bankSet, code[1], actor);
  // Ids in this range take the actor path and stay silent when there is no actor sound table.
  if (id >= 30000 && id <= 39999) {
    if (s->actorSounds != nullptr) PlayActorCue(s->actorSounds, actor, id);
  } else {
    SystemPlayCue(s, id);
  }
  return -1;
}

int32_t PlayEventCueWideKey(Actor* actor, const uint8_t* code) {
  SoundSystem* s = gSoundSystem;
  if (s == nullptr || s->bankSet == nullptr || code == nullptr) return -1;
  // Low byte first: bytes 0x08 and 0x07 give 0x0708, which is 1800, the crowd-call key that a
  // one-byte key cannot express. The code needs at least three bytes.
  const uint32_t key = uint32_t(code[1]) | (uint32_t(code[2]) << 8);
  SystemPlayCue(s, SelectCue(s->bankSet, key, actor));
  return -1;
}

// Plays a cue for actorA, with its key chosen by kind and by what actorB is doing. Kind 20 is slot
// 2: it uses actorA's soundKeys[2], or 702 while actorB is in a throw action. A kind such as 5 has
// no slot and uses 600.
int32_t PlayActorKindCue(Actor* actorA, Actor* actorB, int32_t kind) {
  SoundSystem* s = gSoundSystem;
  if (actorA == nullptr || actorB == nullptr || s == nullptr || s->bankSet == nullptr) return -1;
  int32_t slot = -1;
  // The exact values are tested before dividing, since 15 / 10 would otherwise pass as slot 1.
  if (kind == 0 || kind == 10 || kind == 20 || kind == 30) slot = kind / 10;
  uint32_t key = uint32_t(slot >= 0 ? kKindKeys[slot] : kDefaultKindKey);
  if (slot >= 0 && IsThrowAction(actorB, ThrowSide::kFirst) == 0 &&
      IsThrowAction(actorB, ThrowSide::kSecond) == 0) {
    key = actorA->soundKeys[slot];
  }
  SystemPlayCue(s, SelectCue(s->bankSet, key, actorA));
  return -1;
}

// Nothing starts here; the music updater plays the cue from its frame pass. The latest request
// replaces an earlier one.
uint32_t RequestMusic(int32_t cueId, uint32_t repeat) {
  SoundSystem* s = gSoundSystem;
  if (s == nullptr) return 0;
  s->musicCueId = cueId;
  s->musicRepeat = repeat;
  s->musicRequested = 1;
  // Without this reset, a new non-repeating request could be taken for one that has already
  // played, and be closed unheard.
  s->musicStarted = 0;
  return 1;
}

uint32_t CancelMusic() {
  if (gSoundSystem == nullptr) return 0;
  // The music updater sees the cleared flag and stops the cue with the timed fade-out.
  gSoundSystem->musicRequested = 0;
  return 1;
}

// A result of 1 means the system exists, even if it has no actor sound table to start.
uint32_t StartActorSounds() {
  if (gSoundSystem == nullptr) return 0;
  if (gSoundSystem->actorSounds != nullptr) {
    StartActorSoundTable(gSoundSystem->actorSounds);
    EngineLog().debug(LOGLINE_ACTOR_SOUNDS_STARTED "{}", ScriptFrameNote());
  }
  return 1;
}

uint32_t StopActorSounds() {
  if (gSoundSystem == nullptr) return 0;
  if (gSoundSystem->actorSounds != nullptr) StopActorSoundTable(gSoundSystem->actorSounds);
  return 1;
}

uint32_t ResetActorSounds() {
  if (gSoundSystem == nullptr) return 0;
  if (gSoundSystem->actorSounds != nullptr) ResetActorSoundTable(gSoundSystem->actorSounds);
  return 1;
}

uint32_t SetUserPercent(SoundManager* s, int32_t index, uint32_t value) {
  // Accepts 0 to 100 for a valid category. A refused call returns 0 and leaves the old value in
  // place.
  if (s == nullptr || index >= int32_t(kSoundCategoryCount) || index < 0 || value > 100) return 0;
  s->userPercent[index] = value;
  return 1;
}

uint32_t SetScenePercent(SoundManager* s, int32_t index, uint32_t value) {
  if (s == nullptr || index >= int32_t(kSoundCategoryCount) || index < 0 || value > 100) return 0;
  s->scenePercent[index] = value;
  return 1;
}

uint32_t GetScenePercent(const SoundManager* s, int32_t index) {
  // Negative indices are refused too, not read before the array.
  if (s == nullptr || index < 0 || index > 3) return 0;
  return s->scenePercent[index];
}

// Mode 0 returns the stored percentage; other modes below 7 scale it by the fading music level.
// The fraction is dropped: if the factor came to 0.5, a percentage of 75 would give 37.
uint32_t ScaledUserPercent(const SoundManager* s, int32_t index, int32_t mode) {
  if (s == nullptr || mode >= 7 || index < 0 || index > 3) return 0;
  if (mode == 0) return s->userPercent[index];
  const float factor = bd::kPercentScale * s->musicLevel;
  return uint32_t(uint64_t(TruncateSaturating64(float(s->userPercent[index]) * factor)));
}

uint32_t ScaledUserPercentAt(const SoundManager* s, int32_t index) {
  if (s == nullptr || index >= 4) return 0;
  // Category 0 is returned unscaled and so does not follow the music level; categories 1 to 3 pass
  // their index as a nonzero mode and are scaled.
  if (index <= 0) return index == 0 ? s->userPercent[0] : 0;
  return ScaledUserPercent(s, index, index);
}

int32_t CueBlock(int32_t id) {
  // 35000 gives 3 - 1 = 2, and the range yields blocks 1 to 6. Ids below 20000 or from 80000 up
  // share block 0.
  if (id >= 20000 && id <= 79999) return id / 10000 - 1;
  return 0;
}

// 45000 gives 3, 65000 gives 2 and 75000 gives 1. Ids from 50000 to 59999 fall to category 0 with
// the rest, so the category cannot be derived from the block by a simple offset.
int32_t CueCategory(int32_t id) {
  if (id >= 40000 && id <= 49999) return 3;
  if (id >= 60000 && id <= 69999) return 2;
  if (id >= 70000 && id <= 79999) return 1;
  return 0;
}
