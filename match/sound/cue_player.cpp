/*
 * Plays XACT cues through the fixed table of cue records in a bank set. Play starts a cue and
 * fills a record; for an unpaused cue, Stop and Fade then set the record's state and step, and
 * Update moves the level by that step and writes the resulting volume. Ending a cue takes two
 * stages: the cue is told to stop, and a later Update that finds the record stopped destroys the
 * cue and frees the record. Steps are worked out from the display rate, so fade lengths hold only
 * if Update runs once per displayed frame.
 */
#include "match/sound/cue_player.h"

#include <cmath>
#include <limits>

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/core/heap_object.h"
#include "engine/math/saturating_truncate.h"
#include "match/sound/sound_system.h"
#include "match/tasks/scene_hold.h"
#include "render/display_timing.h"

namespace bd = boot_data;

namespace {

// The display's frames per second.
float FramesPerSecond() { return gDisplayTiming.rateConstantB; }

// A record's active flag stays set until Update releases it, so it also covers a cue that has
// already stopped. This narrower test leaves out states 0 and 6.
bool IsActiveState(uint32_t state) {
  return state == kCueStatePlaying || state == kCueStateFadingToStop || state == kCueStateFadingDown ||
         state == kCueStateFadedDown || state == kCueStateFadingUp;
}

// Starts from the full level whatever the record's level is, so a cue already faded part way
// reaches the cut sooner. Doubling fadeTime halves the step.
float TimedStopStep(const CueRecord& r) {
  const float perFrame = bd::kLevelFull / FramesPerSecond();
  return (perFrame * bd::kFadeTimeScale) / float(r.fadeTime);
}
float QuickStopStep() { return (bd::kLevelFull / FramesPerSecond()) * bd::kFadeRate; }
// Taken from the level at the time of the call, so the ramp to zero lasts the same number of
// frames from any level: at 60 frames per second and a rate of 2 it would take 30 frames, from 100
// or from 40.
float FadeDownStep(const CueRecord& r) { return (r.level / FramesPerSecond()) * bd::kFadeRate; }
float DimStep(const CueRecord& r) {
  const float f = (r.level / FramesPerSecond()) * bd::kDimFadeRate;
  return float(double(f) * bd::kDimRampFactor);
}
// The dim mark scales the step by the factor DimStep uses, so Fade has to call this before it
// clears dimMark.
float FadeUpStep(const CueRecord& r) {
  const float f = (bd::kLevelFull / FramesPerSecond()) * bd::kFadeRate;
  return r.dimMark != 0 ? float(double(f) * bd::kDimRampFactor) : f;
}

// The volume Play writes before the first Update. It needs category and block already in the
// record and leaves out level and volumePercent, which FrameVolume brings in.
int32_t StartVolume(const CueRecord& r) {
  const SoundSystem* s = GetSoundSystem();
  const uint32_t u = ScaledUserPercent(s, r.category, r.block);
  const uint32_t sc = GetScenePercent(s, r.category);
  const float a = float(sc) * bd::kPercentScale;
  const float b = bd::kPercentScale * float(u);
  return SaturatingInt32(bd::kLevelFull * (a * b));
}

// Level, the cue's own percentage, the scene's and the user's are multiplied, so a zero in one of
// them gives volume 0. The fraction is dropped at the end, so a small level change can yield the
// same integer, and Update then skips the write.
int32_t FrameVolume(const CueRecord& r) {
  const SoundSystem* s = GetSoundSystem();
  const uint32_t u = ScaledUserPercentAt(s, r.category);
  const uint32_t sc = GetScenePercent(s, r.category);
  const float level = r.level * bd::kPercentScale;
  const float volume = float(r.volumePercent) * bd::kPercentScale * level;
  const float scene = float(sc) * bd::kPercentScale * volume;
  const float user = float(u) * bd::kPercentScale * scene;
  return SaturatingInt32(bd::kLevelFull * user);
}

xaudio::IXACT3Engine* CueEngineOfSystem() {
  xaudio::IXACT3Engine* engine = nullptr;
  if (SoundSystem* s = GetSoundSystem()) GetCueEngine(&s->engines, &engine);
  return engine;
}

CueRecord* ActiveRecord(SoundBankSet* set, uint32_t handle) {
  CueRecord* r = GetCueRecord(set, handle);
  return r != nullptr && r->active != 0 ? r : nullptr;
}

bool HasSoundBank(const SoundBankSet* set) { return set != nullptr && set->soundBank.load() != nullptr; }

void BeginStop(CueRecord& r, uint32_t quick) {
  r.state = kCueStateFadingToStop;
  r.step = quick != 0 ? QuickStopStep() : TimedStopStep(r);
}

// visit(record) for the handle's cue, or every cue for kNoCueHandle, that
// is active and holds a cue.
template <typename Visit>
void ForEachPlayingCue(SoundBankSet* set, uint32_t handle, Visit visit) {
  // Pause and Resume take kNoCueHandle as all cues, whereas IsActive and IsPaused answer 0 for it.
  // A single handle becomes a range of one.
  const uint32_t first = handle == kNoCueHandle ? 0 : handle;
  const uint32_t last = handle == kNoCueHandle ? kCueRecordCount - 1 : handle;
  for (uint32_t i = first; i <= last; ++i) {
    CueRecord* r = ActiveRecord(set, i);
    if (r == nullptr || r->cue == nullptr) continue;
    visit(*r);
  }
}

// No fade is possible here: Update holds the stop ramp still while paused is set, so a paused cue
// would not reach the cut. The state is left alone, and the record stays taken until Update finds
// it stopped.
void StopPausedAtOnce(CueRecord& r) {
  if (r.cue == nullptr) return;
  r.paused = 0;
  r.cue->Stop(xaudio::kStopImmediate);
}

}  // namespace

int32_t SaturatingInt32(float value) { return TruncateSaturating(value); }

CuePlayer* CreateCuePlayer() { return NewHeapObject<CuePlayer>(); }

CuePlayerBase* CuePlayerDelete(CuePlayerBase* player, uint32_t flags) {
  return DeleteHeapObject(player, flags);
}

uint32_t CuePlayer::Play(SoundBankSet* set, int32_t cueId) {
  if (set == nullptr || IsValidCueId(cueId) == 0 || !HasSoundBank(set)) return kNoCueHandle;
  const uint32_t index = CueIdToIndex(cueId);
  xaudio::IXACT3Cue* cue = nullptr;
  if (set->soundBank.load()->Play(uint16_t(index), 0, 0, &cue) < 0 || cue == nullptr) return kNoCueHandle;
  const uint16_t h = set->AllocateCueRecord();
  CueRecord* rec = GetCueRecord(set, h);
  if (GetSoundSystem() == nullptr || rec == nullptr) {
    // A cue no record keeps would play on untracked: end it here instead.
    if (rec != nullptr) rec->active = 0;
    cue->Stop(xaudio::kStopImmediate);
    cue->Destroy();
    return kNoCueHandle;
  }
  rec->cueIndex = index;
  rec->state = kCueStatePlaying;
  rec->cue = cue;
  rec->category = CueCategory(cueId);
  rec->block = CueBlock(cueId);
  const int32_t v = StartVolume(*rec);
  cue->SetVariable(xaudio::kCueVolumeVariable, float(v));
  // Remembered so that the first Update writes the variable again only if its own result differs.
  rec->lastVolume = v;
  // The registration persists and carries the record as its context, so it has to be withdrawn
  // when the record is given back; Update does that.
  rec->stopNotification.type = bd::kCueStopNotification;
  rec->stopNotification.flags = xaudio::kNotifyFlagPersist;
  rec->stopNotification.pCue = cue;
  rec->stopNotification.cueIndex = 0xFFFF;
  rec->stopNotification.pvContext = rec;
  if (xaudio::IXACT3Engine* engine = CueEngineOfSystem())
    engine->RegisterNotification(&rec->stopNotification);
  return h;
}

void CuePlayer::Update(SoundBankSet* set) {
  if (!HasSoundBank(set)) return;
  xaudio::IXACT3Engine* engine = CueEngineOfSystem();
  for (uint32_t i = 0; i < kCueRecordCount; ++i) {
    CueRecord& r = set->records[i];
    if (r.active == 0) continue;
    if (r.state == kCueStateStopped) {
      // Without an engine the notification cannot be withdrawn, so the record stays taken and is
      // tried again on the next Update.
      if (engine != nullptr) {
        r.active = 0;
        if (r.cue != nullptr) r.cue->Destroy();
        engine->UnRegisterNotification(&r.stopNotification);
      }
      continue;
    }
    if (r.state == kCueStateFadingToStop && r.paused == 0) {
      r.level = r.level - r.step;
      if (r.level < bd::kLevelCut && r.cue != nullptr) r.cue->Stop(xaudio::kStopImmediate);
    }
    if (r.fadeMode == 1 && r.state != kCueStateFadedDown) {
      r.level = r.level - r.step;
      // The target has to be passed, not just met, and the level is not set back to it. From level
      // 100 with step 3 and target 0, 33 updates leave 1 and the 34th gives -2, which ends the
      // fade.
      if (r.target > r.level) {
        r.state = kCueStateFadedDown;
        r.fadeMode = 0;
      }
    }
    if (r.fadeMode == 2 && r.state != kCueStatePlaying) {
      r.level = r.level + r.step;
      if (r.target < r.level) {
        r.state = kCueStatePlaying;
        r.fadeMode = 0;
      }
    }
    const int32_t v = FrameVolume(r);
    if (v != r.lastVolume) {
      if (r.cue != nullptr) r.cue->SetVariable(xaudio::kCueVolumeVariable, float(v));
      r.lastVolume = v;
    }
  }
}

uint32_t CuePlayer::IsActive(SoundBankSet* set, uint32_t handle) {
  if (set == nullptr || handle == kNoCueHandle) return 0;
  const CueRecord* r = ActiveRecord(set, handle);
  return r != nullptr && IsActiveState(r->state) ? 1 : 0;
}

void CuePlayer::Stop(SoundBankSet* set, uint32_t handle, uint32_t quick) {
  if (!HasSoundBank(set)) return;
  CueRecord* r = ActiveRecord(set, handle);
  if (r == nullptr) return;
  if (r->paused == 0) {
    // A record that is already stopped must not return to the fading state, or Update would not
    // release it. A cue still fading to its stop does pass, and a second call replaces its step.
    if (IsActive(set, handle) == 1) BeginStop(*r, quick);
  } else {
    StopPausedAtOnce(*r);
  }
}

void CuePlayer::StopAll(SoundBankSet* set, uint32_t quick) {
  if (!HasSoundBank(set)) return;
  for (uint32_t i = 0; i < kCueRecordCount; ++i) {
    CueRecord& r = set->records[i];
    if (r.active == 0) continue;
    // While SceneHoldWord is nonzero, unpaused cues are also ended at once and quick has no
    // effect.
    if (r.paused == 0 && SceneHoldWord == 0) {
      if (IsActive(set, i) == 1) BeginStop(r, quick);
    } else {
      StopPausedAtOnce(r);
    }
  }
}

void CuePlayer::Pause(SoundBankSet* set, uint32_t handle) {
  if (!HasSoundBank(set)) return;
  ForEachPlayingCue(set, handle, [](CueRecord& r) {
    r.paused = 1;
    r.cue->Pause(1);
  });
}

void CuePlayer::Resume(SoundBankSet* set, uint32_t handle) {
  if (!HasSoundBank(set)) return;
  ForEachPlayingCue(set, handle, [](CueRecord& r) {
    r.cue->Pause(0);
    r.paused = 0;
  });
}

uint32_t CuePlayer::IsPaused(SoundBankSet* set, uint32_t handle) {
  if (!HasSoundBank(set) || handle == kNoCueHandle) return 0;
  const CueRecord* r = ActiveRecord(set, handle);
  return r != nullptr ? r->paused : 0;
}

// Only stores the percentage; the next Update that handles the record applies it. Neither a sound
// bank nor an active record is required, so a result of 1 says only that the handle names a
// record.
uint32_t CuePlayer::SetVolume(SoundBankSet* set, uint32_t handle, int32_t percent) {
  CueRecord* r = GetCueRecord(set, handle);
  if (r == nullptr) return 0;
  r->volumePercent = percent;
  return 1;
}

// Answers 0 only without a sound bank or a record. An idle record, an unsuitable state or an
// unknown mode still gives 1, so the result does not prove that a fade began.
uint32_t CuePlayer::Fade(SoundBankSet* set, uint32_t handle, uint32_t mode) {
  if (!HasSoundBank(set)) return 0;
  CueRecord* r = GetCueRecord(set, handle);
  if (r == nullptr) return 0;
  if (r->active == 0) return 1;
  switch (mode) {
    case 1:
      if (r->state == kCueStatePlaying && r->fadeMode != 1) {
        r->fadeMode = 1;
        r->state = kCueStateFadingDown;
        r->target = bd::kLevelFloor;
        r->step = FadeDownStep(*r);
      }
      break;
    case 3:
      // Set even when the state below refuses the fade, so a later mode 2 rises only to the dim
      // level.
      r->dimMark = 1;
      if (r->state == kCueStatePlaying && r->fadeMode != 1) {
        r->fadeMode = 1;
        r->state = kCueStateFadingDown;
        r->target = bd::kLevelDim;
        r->step = DimStep(*r);
      }
      break;
    case 2:
    case 4:
      // A rise starts only from the faded-down state: a request that arrives during the fade down
      // is dropped, not queued.
      if (r->state == kCueStateFadedDown && r->fadeMode != 2) {
        r->fadeMode = 2;
        r->state = kCueStateFadingUp;
        r->step = FadeUpStep(*r);
        r->target = mode == 2 && r->dimMark != 0 ? bd::kLevelDim : bd::kLevelFull;
        if (mode == 4) r->dimMark = 0;
      }
      break;
    default:
      break;
  }
  return 1;
}
