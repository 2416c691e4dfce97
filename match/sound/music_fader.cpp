// The sound system's per-frame music request and music level fader.
#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "match/sound/actor_sound_table.h"
#include "match/sound/cue_player.h"
#include "match/sound/sound_system.h"
#include "match/steps/in_game_flow_port.h"
#include "match/tasks/scene_hold.h"
#include "render/display_timing.h"

namespace bd = boot_data;

namespace {

// Uses the timed fade-out. The handle is given up at once, so the cue fading away is no longer
// tracked as the music.
void MusicStop(SoundManager* s) {
  CuePlayerBase* p = s->cuePlayer;
  if (p != nullptr && p->IsActive(s->bankSet, s->musicHandle) != 0) {
    p->Stop(s->bankSet, s->musicHandle, 0);
    s->musicHandle = kNoCue;
  }
}

// Brings the playing music in line with the request, once per frame. Without a request the music
// stops; while its cue is active, only its fade and identity are checked; once it is inactive, the
// cue is started or a finished request is closed.
void UpdateMusicRequest(SoundManager* s) {
  CuePlayerBase* p = s->cuePlayer;
  const uint32_t h = s->musicHandle;
  if (s->musicRequested == 0) {
    if (h != kNoCue) MusicStop(s);
    return;
  }
  if (p != nullptr && p->IsActive(s->bankSet, h) != 0) {
    CueRecord* rec = s->bankSet != nullptr ? GetCueRecord(s->bankSet, h) : nullptr;
    if (rec == nullptr) return;
    const uint32_t control = s->HasPlaybackControl();
    const uint32_t state = rec->state;
    if (control != 0) {
      // Fades up only what this function faded down itself, as musicFadedForUser records, so a cue
      // lowered through FadeCueDown stays low.
      if ((state == kCueStateFadedDown || state == kCueStateFadingDown) && s->musicFadedForUser != 0) {
        s->musicFadedForUser = 0;
        if (h != kNoCue) p->Fade(s->bankSet, h, 2);
      }
    } else if (state == kCueStatePlaying || state == kCueStateFadingUp) {
      s->musicFadedForUser = 1;
      if (h != kNoCue) p->Fade(s->bankSet, h, 1);
    }
    // A different cue was requested. The old one is released here and the new one starts on a
    // later frame, through the path below. A request for the cue already playing does not restart
    // it.
    if (CueIdToIndex(s->musicCueId) != rec->cueIndex) MusicStop(s);
    return;
  }
  // A non-repeating cue that was started and is no longer active has finished, so the request ends
  // instead of playing it again.
  if (s->musicStarted != 0 && s->musicRepeat == 0) {
    s->musicRequested = 0;
    if (h != kNoCue) {
      if (p != nullptr) p->Stop(s->bankSet, h, 0);
      s->musicHandle = kNoCue;
    }
    return;
  }
  s->musicHandle = p != nullptr ? p->Play(s->bankSet, s->musicCueId) : kNoCue;
  if (s->HasPlaybackControl() == 0 && s->bankSet != nullptr) {
    if (CueRecord* rec = GetCueRecord(s->bankSet, s->musicHandle)) {
      // The user's soundtrack plays: the new cue starts faded down.
      rec->level = bd::kLevelFloor;
      rec->step = bd::kLevelFloor;
      rec->fadeMode = 1;
      rec->state = kCueStateFadedDown;
    }
  }
  // Set even when Play gave no handle: a non-repeating request gets one attempt, a repeating one
  // tries again on later frames.
  s->musicStarted = 1;
}

// Moves musicLevel when SceneHoldWord changes. fadeState is 0 at rest, 1 while falling, 2 once
// down and 3 while rising.
void UpdateFader(SoundManager* s) {
  const uint32_t g = SceneHoldWord;
  const bool holderPresent = InGameFlow().Current() != nullptr;
  const float rate = gDisplayTiming.rateConstantB;
  if (g != s->lastFadeWord) {
    s->lastFadeWord = g;
    if (g != 0) {
      s->fadeState = 1;
      s->fadeKeepsSounds = holderPresent ? 1 : 0;
      // The step is a share of the present level, so a fade-out from half level takes as many
      // frames as one from full level. If rate were 60 and the fade rate 2, either would take
      // about 30 frames.
      const float perFrame = s->musicLevel / rate;
      s->fadeStep = (holderPresent ? bd::kFlowFadeRate : bd::kFadeRate) * perFrame;
    } else {
      s->lastFadeWord = 0;
      s->fadeState = 3;
      const float perFrame = bd::kLevelFull / rate;
      s->fadeStep = bd::kFadeRate * perFrame;
      // Resumed before the level rises, so that the cues are heard during the fade-in.
      if (s->cuePlayer != nullptr) s->cuePlayer->Resume(s->bankSet, kNoCue);
    }
  }
  // Compared widened to double: a NaN level ends either fade.
  if (s->lastFadeWord == 0 && s->fadeState == 3) {
    if (double(s->musicLevel) < double(bd::kLevelFull)) {
      s->musicLevel += s->fadeStep;
    } else {
      s->fadeState = 0;
    }
  } else if (s->lastFadeWord != 0 && s->fadeState == 1) {
    if (double(s->musicLevel) > double(bd::kLevelFloor)) {
      s->musicLevel -= s->fadeStep;
    } else {
      s->fadeState = 2;
      // With a flow object present when the fade began, the level still falls but the player is
      // not paused.
      if (s->fadeKeepsSounds == 0) {
        s->lastFadeWord = 1;
        if (s->cuePlayer != nullptr) s->cuePlayer->Pause(s->bankSet, kNoCue);
      }
    }
  }
}

}  // namespace

void UpdateMusicAndFade(SoundManager* s) {
  if (s == nullptr) return;
  s->EngineHookA();
  UpdateMusicRequest(s);
  UpdateFader(s);
  if (s->actorSounds != nullptr) UpdateActorSoundTable(s->actorSounds);
}
