// The cue player: all cue playback of the game on the bank set it is
// given. It starts cues from the sound bank into cue records, fades them
// down, up and out, pauses and resumes them, releases them once their cue
// has stopped, and each frame writes each cue's volume (from its level and
// the sound system's category percentages) into the cue's volume variable.
// It has no data of its own; the handle Play answers is the record's index.
//
// Record states: 0 allocated, 3 playing, 5 fading to stop, 6 stopped, 7
// fading down, 8 faded down, 9 fading up. Active: 3, 5, 7, 8, 9.
#pragma once

#include <cstdint>

class SoundBankSet;

inline constexpr uint32_t kCueStatePlaying = 3;
inline constexpr uint32_t kCueStateFadingToStop = 5;
inline constexpr uint32_t kCueStateStopped = 6;
inline constexpr uint32_t kCueStateFadingDown = 7;
inline constexpr uint32_t kCueStateFadedDown = 8;
inline constexpr uint32_t kCueStateFadingUp = 9;

class CuePlayerBase {
 public:
  virtual ~CuePlayerBase() = default;  // CuePlayerBaseDtor
  virtual void Update(SoundBankSet* set) = 0;
  virtual uint32_t Play(SoundBankSet* set, int32_t cueId) = 0;
  virtual uint32_t IsActive(SoundBankSet* set, uint32_t handle) = 0;
  virtual void StopAll(SoundBankSet* set, uint32_t quick) = 0;
  virtual void Stop(SoundBankSet* set, uint32_t handle, uint32_t quick) = 0;
  virtual void Pause(SoundBankSet* set, uint32_t handle) = 0;
  virtual void Resume(SoundBankSet* set, uint32_t handle) = 0;
  virtual uint32_t IsPaused(SoundBankSet* set, uint32_t handle) = 0;
  virtual uint32_t Fade(SoundBankSet* set, uint32_t handle, uint32_t mode) = 0;
  virtual uint32_t SetVolume(SoundBankSet* set, uint32_t handle, int32_t percent) = 0;
};

class CuePlayer final : public CuePlayerBase {
 public:
  void Update(SoundBankSet* set) override;
  uint32_t Play(SoundBankSet* set, int32_t cueId) override;
  uint32_t IsActive(SoundBankSet* set, uint32_t handle) override;
  void StopAll(SoundBankSet* set, uint32_t quick) override;
  void Stop(SoundBankSet* set, uint32_t handle, uint32_t quick) override;
  void Pause(SoundBankSet* set, uint32_t handle) override;
  void Resume(SoundBankSet* set, uint32_t handle) override;
  uint32_t IsPaused(SoundBankSet* set, uint32_t handle) override;
  uint32_t Fade(SoundBankSet* set, uint32_t handle, uint32_t mode) override;
  uint32_t SetVolume(SoundBankSet* set, uint32_t handle, int32_t percent) override;
};

// Allocates (current heap) and constructs a player; null without room.
CuePlayer* CreateCuePlayer();
CuePlayerBase* CuePlayerDelete(CuePlayerBase* player, uint32_t flags);
// Truncates toward zero, saturating at the 32-bit limits; NaN gives the
// smallest value.
int32_t SaturatingInt32(float value);
