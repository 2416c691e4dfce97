// The sound system: the one object through which the game makes sound. The
// video boot creates it (heap 5) and it lives for the run in one global. It
// owns the bank set (the loaded cue data and the 100 cue records whose
// indices are the cue handles), the cue player, the sound data loader, the
// per-actor sound table and the pad cursor panel, the category percentages,
// the music request and the music level fader; the concrete class adds the
// console's audio and cue engines. It is a frame-phase handler: each frame
// it drives the music, the fader and the actor sounds, then services the
// banks and lets the cue engine do its work.
//
// Every facade operation tests the singleton first and answers its
// no-result value (0xffff, 0 or -1) without it. A cue handle of 0xffff
// means no cue and every cue operation accepts it.
#pragma once

#include <cstdint>

#include "engine/boot/sound/sound_engines.h"
#include "engine/core/handlers.h"
#include "match/sound/cue_state_service.h"

class SoundBankSet;
class SoundPackResource;
class CuePlayerBase;
class ActorSoundTable;
class PadCursorPanel;
class Actor;
class TaskBase;

inline constexpr uint32_t kSoundCategoryCount = 4;
inline constexpr uint32_t kNoCue = 0xFFFF;

class SoundManager : public FramePhaseHandler {
 public:
  explicit SoundManager(uint32_t heapCategory);  // SoundManagerInit
  ~SoundManager() override;                      // SoundManagerDtor

  // The frame-phase operations: the music and fader first in the frame,
  // the bank service after the frame groups.
  void OnFrameStart() override;        // UpdateMusicAndFade
  void OnAfterFrameGroups() override;  // ServiceSoundBanks
  // Engine hooks A (first in the music update) and B (last in the bank
  // service); the base class gives them no work.
  virtual void EngineHookA();
  virtual void EngineHookB();
  // Non-zero while the game, not the user's own soundtrack, controls music.
  virtual uint32_t HasPlaybackControl();

  SoundBankSet* bankSet = nullptr;
  SoundPackResource* dataLoader = nullptr;
  CuePlayerBase* cuePlayer = nullptr;  // a CuePlayer (tests may put in another player)
  ActorSoundTable* actorSounds = nullptr;
  uint32_t dataLoadStarted = 0;
  uint32_t heapCategory;
  uint32_t userPercent[kSoundCategoryCount] = {};
  uint32_t scenePercent[kSoundCategoryCount] = {};
  float musicLevel;
  float fadeStep;
  uint32_t lastFadeWord = 0;
  uint32_t fadeState = 0;
  int32_t musicCueId = 0;
  uint32_t musicHandle = kNoCue;
  uint32_t musicRequested = 0;
  uint32_t musicRepeat = 0;
  uint32_t musicStarted = 0;
  uint32_t musicFadedForUser = 0;
  uint32_t fadeKeepsSounds = 0;
  PadCursorPanel* cursorPanel = nullptr;
};

// The sound system is also the cue-state service's sound system: it takes
// every state code (1), is never busy, its sound data's remap table is the
// one the sound pack loads into the bank set (empty without one), it
// has no sound output (the stream stays off) and no loaded entries to
// release.
class SoundSystem final : public SoundManager, public CueSoundSystem {
 public:
  explicit SoundSystem(uint32_t heapCategory);  // SoundSystemInit (starts the engines)
  ~SoundSystem() override;                      // SoundSystemDtor
  // Hook B: the cue engine's periodic work (one thread: the frame's).
  void EngineHookB() override;
  uint32_t HasPlaybackControl() override;
  int32_t StateHook(int32_t) override { return 1; }
  int32_t StatusQuery(uint32_t* out) override {
    *out = 0;
    return 0;
  }
  void Release(uint32_t) override {}
  CueSoundData remapData;  // the bank set's remap table

  // cueEngine, audioEngine, masteringVoice, enginesReady.
  SoundEngineMembers engines;
};

// The singleton, null until CreateSoundSystem succeeds.
extern SoundSystem* gSoundSystem;
inline SoundSystem* GetSoundSystem() { return gSoundSystem; }
// Does nothing when the singleton exists; otherwise allocates it on heap
// `heapCategory` and constructs it (null when the heap has no room).
void CreateSoundSystem(uint32_t heapCategory);
// Deletes the singleton and clears it (the run never does; the shutdown and
// tests do).
void DestroySoundSystem();
SoundManager* SoundManagerDelete(SoundManager* manager, uint32_t flags);

// Loads the sound pack once (dataLoadStarted 1); later calls do nothing.
void LoadSoundData(SoundManager* system, const char* packName);
// The frame's operations, callable on their own.
void UpdateMusicAndFade(SoundManager* system);
void ServiceSoundBanks(SoundManager* system);

// --- Cues (the plain forms use the singleton).
uint32_t PlayCue(int32_t cueId);
uint32_t SystemPlayCue(SoundManager* system, int32_t cueId);
uint32_t IsCueActive(uint32_t handle);  // 0xffff without the singleton
uint32_t SystemIsCueActive(SoundManager* system, uint32_t handle);
void StopCue(uint32_t handle, uint32_t quick);
void SystemStopCue(SoundManager* system, uint32_t handle, uint32_t quick);
void FadeCueDown(SoundManager* system, uint32_t handle);
void FadeCueUp(SoundManager* system, uint32_t handle);
void SetCueVolume(SoundManager* system, uint32_t handle, int32_t percent);
void PlayFeedbackCue(int32_t cueId, int32_t unused);
uint32_t PlayActorCue(ActorSoundTable* table, Actor* actor, int32_t cueId);
// Quick (non-zero) or timed fade-out of every cue; resumes a faded-out
// scene; the fader goes idle.
void StopAllCues(SoundManager* system, uint32_t quick);

// --- Event cues (each answers -1). `code` points at the task's byte code.
int32_t PlayEventCueByteKey(Actor* actor, const uint8_t* code);
int32_t PlayEventCueWideKey(Actor* actor, const uint8_t* code);
int32_t PlayActorKindCue(Actor* actorA, Actor* actorB, int32_t kind);

// --- Music.
uint32_t RequestMusic(int32_t cueId, uint32_t repeat);
uint32_t CancelMusic();

// --- Actor sounds (1 with the singleton, else 0).
uint32_t StartActorSounds();
uint32_t StopActorSounds();
uint32_t ResetActorSounds();
// The crowd switch of the match code (0 or 1); nothing without the table.
void SetCrowdSwitch(ActorSoundTable* table, uint32_t value);

// --- Percentages (words 0..100 of four categories).
uint32_t SetUserPercent(SoundManager* system, int32_t index, uint32_t value);
uint32_t SetScenePercent(SoundManager* system, int32_t index, uint32_t value);
uint32_t GetScenePercent(const SoundManager* system, int32_t index);
uint32_t ScaledUserPercent(const SoundManager* system, int32_t index, int32_t mode);
uint32_t ScaledUserPercentAt(const SoundManager* system, int32_t index);

// --- Cue id classes.
int32_t CueBlock(int32_t id);
int32_t CueCategory(int32_t id);
