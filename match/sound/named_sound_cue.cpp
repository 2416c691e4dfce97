/*
 * Resolves cue names to indices in the bank set's name table and plays them through the global
 * sound system. NamedSoundCue keeps the handle for its later calls, while the bank and event
 * players share PlayNamedCue and store handles in the caller's word or in a ring. A name that is
 * not found leaves the player silent.
 */
#include "match/sound/named_sound_cue.h"

#include <cstring>

#include "engine/boot/sound/sound_bank_set.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "match/sound/cue_state_data.h"
#include "match/sound/sound_system.h"

int32_t FindCueIndexByName(const char* name) {
  SoundSystem* system = GetSoundSystem();
  if (name == nullptr || name[0] == 0 || system == nullptr || system->bankSet == nullptr) return -1;
  const CueRecordTable* table = system->bankSet;
  if (table->cueNames == nullptr) return -1;
  // Both lengths are bounded because a name may fill its array without a terminator. Equal lengths
  // are required, so a prefix does not match; of duplicate names the first wins.
  const size_t length = strnlen(name, sizeof(CueName::name));
  for (uint32_t i = 0; i < table->cueNameCount; ++i) {
    const char* slot = table->cueNames[i];
    if (strnlen(slot, kCueNameSlotBytes) == length && std::memcmp(slot, name, length) == 0) return int32_t(i);
  }
  return -1;
}

// Keeps at most 15 characters and a terminator. The handle is untouched, so a playing cue must be
// stopped before its object is renamed.
void NamedSoundCue::SetName(const char* cueName) {
  std::memset(name.name, 0, sizeof name.name);
  if (cueName != nullptr) std::strncpy(name.name, cueName, sizeof name.name - 1);
}

int32_t NamedSoundCue::Play() {
  const int32_t index = FindCueIndexByName(name.name);
  if (index < 0) return 1;
  // Overwrites the handle without stopping an earlier cue, which could then no longer be stopped
  // from here.
  handle = PlayCue(index);
  return handle != kNoCue ? 0 : 1;
}

int32_t NamedSoundCue::Stop(uint32_t flags) {
  if (handle != kNoCue) StopCue(handle, flags & 1u);
  handle = kNoCue;
  return 0;
}

void NamedSoundCue::Level(float level) {
  if (handle == kNoCue) return;
  // The fraction is dropped: 0.999 gives 99. A level set while silent is not remembered for the
  // next Play.
  SetCueVolume(GetSoundSystem(), handle, TruncateSaturating(level * kSoundCueLevelPercent));
}

int32_t NamedSoundCue::QueryState(uint32_t* out) {
  *out = handle != kNoCue && IsCueActive(handle) == 1 ? kSoundCuePlayingBit : 0;
  return 0;
}

// The base pointers refer to this object's own members, so a copied object would still point into
// the original.
GameMusicPlayer::GameMusicPlayer() {
  mainCue = &main;
  secondCue = &second;
}

void GameMusicPlayer::StartByKind(uint32_t kind) {
  for (const MusicKindCue& k : kMusicKindCues) {
    // A kind without a table entry leaves the current music playing.
    if (k.kind != kind) continue;
    main.Stop(1);
    main.SetName(k.name);
    main.Play();
    return;
  }
}

GameCueSlotPlayer::GameCueSlotPlayer() {
  for (int32_t n = 0; n < kCueSlotCount; ++n) slots[n] = &cues[n];
}

void GameCueSlotPlayer::NameSlot(int32_t n, const char* cueName) {
  if (n < 0 || n >= kCueSlotCount) return;
  cues[n].Stop(1);
  cues[n].SetName(cueName);
}

namespace {

// The handle of the named cue once started, kNoCue when silent.
uint32_t PlayNamedCue(const CueName* name) {
  if (name == nullptr) return kNoCue;
  const int32_t index = FindCueIndexByName(name->name);
  if (index < 0) return kNoCue;
  EngineLog().debug(LOGLINE_SOUND_CUE_NAMED({}) "{}", name->name, index);
  return PlayCue(index);
}

}  // namespace

void GameCueBank::Play(const CueName* name) { PlayNamedCue(name); }

void GameCueBank::PlayInto(uint32_t* handle, const CueName* name) {
  const uint32_t started = PlayNamedCue(name);
  // An earlier handle in the word is replaced, not stopped.
  if (handle != nullptr) *handle = started != kNoCue ? started + 1 : 0;
}

void GameCueBank::StopHandle(uint32_t* handle) {
  if (handle == nullptr || *handle == 0) return;
  StopCue(*handle - 1, 1);
  *handle = 0;
}

uint32_t GameCueBank::HandleActive(uint32_t* handle) {
  return handle != nullptr && *handle != 0 && IsCueActive(*handle - 1) == 1 ? 1 : 0;
}

int32_t GameEventCuePlayer::Play(const CueName* name) {
  const uint32_t started = PlayNamedCue(name);
  if (started == kNoCue) return 1;
  handles[next] = started;
  // Once the ring is full, the oldest handle is overwritten and StopAll no longer reaches that
  // cue.
  next = (next + 1) % kEventCueHandleCount;
  return 0;
}

void GameEventCuePlayer::StopAll() {
  for (uint32_t& handle : handles) {
    // Tested against 1 because IsCueActive returns kNoCue, which is nonzero, when there is no
    // sound system.
    if (handle != kNoCue && IsCueActive(handle) == 1) StopCue(handle, 1);
    handle = kNoCue;
  }
}

void GameEventCuePlayer::Reset() {
  for (uint32_t& handle : handles) handle = kNoCue;
  next = 0;
}

void GameStreamPlayer::ReleaseBuffer() { FreeStreamRecordBuffer(&streamRecord); }
