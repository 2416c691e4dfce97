// The names other code uses for the sound system (match/sound/): the record
// host is the sound system, its percentage slots the category percentages,
// its activation the music request, its queries the cue facade.
#pragma once

#include "match/sound/sound_system.h"

inline SoundSystem*& gRecordHost = gSoundSystem;

inline SoundSystem* GetRecordHost() { return gSoundSystem; }
// The record host's state block: the running word and the two levels the
// round break lowers and restores. The sound system keeps no such block,
// so the words live beside it.
struct RecordHostStateBlock {
  uint32_t hostRunning = 1;
  int32_t hostLevelTotal = 0;
  int32_t hostLevel = 0;
};
inline RecordHostStateBlock gRecordHostState;
// The record host's sub-object: the engagement mark (1 while an engagement
// runs) and the award totals, running and shown, that an engagement's award
// is added to. The sound system has no such object, so its words live
// beside it, as the state block's do.
struct RecordHostSubObject {
  uint32_t engagementMark = 0;
  uint32_t runningTotal = 0;
  uint32_t shownTotal = 0;
};
inline RecordHostSubObject gRecordHostSubObject;
// SetEngagementMark: the engagement mark.
inline void SetEngagementMark(RecordHostSubObject* object, uint32_t value) {
  if (object != nullptr) object->engagementMark = value;
}
// The award at the end of an engagement: the running total grows by the
// amount and the shown total becomes the running one.
inline void AddRecordHostAward(RecordHostSubObject* object, uint32_t amount) {
  if (object == nullptr) return;
  object->runningTotal += amount;
  object->shownTotal = object->runningTotal;
}
inline uint32_t SetPercentSlot(SoundManager* host, uint32_t slot, uint32_t value) {
  return SetUserPercent(host, int32_t(slot), value);
}
inline uint32_t SetPercentSlotB(SoundManager* host, uint32_t slot, uint32_t value) {
  return SetScenePercent(host, int32_t(slot), value);
}
inline uint32_t GetPercentSlot(const SoundManager* host, uint32_t slot) {
  return GetScenePercent(host, int32_t(slot));
}
inline uint32_t RecordHostQuery(uint32_t cueId) { return PlayCue(int32_t(cueId)); }
inline uint32_t RecordHostActivate(uint32_t cueId, uint32_t repeat) {
  return RequestMusic(int32_t(cueId), repeat);
}

// The in-game screens' calls on the facade. The action check is a cue
// query with the value and, while a music request is pending, that request
// cleared; the cue calls start a cue (its handle, kNoCue without the
// system), ask whether one still runs and stop one.
inline void FacadeActionCheck(SoundSystem* host, uint32_t value) {
  if (host == nullptr) return;
  SystemPlayCue(host, int32_t(value));
  if (host->musicRequested != 0) CancelMusic();
}
inline uint32_t HostPlayCue(SoundSystem* host, uint32_t id) {
  return host != nullptr ? SystemPlayCue(host, int32_t(id)) & 0xFFFFu : kNoCue;
}
inline uint32_t HostIsCueActive(SoundSystem* host, uint32_t handle) {
  return host != nullptr ? SystemIsCueActive(host, handle) : 0;
}
inline void HostStopCue(SoundSystem* host, uint32_t handle, uint32_t flag) {
  if (host != nullptr) SystemStopCue(host, handle, flag);
}
