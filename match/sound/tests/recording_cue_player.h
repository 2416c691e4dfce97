// A cue player for tests of code that plays cues through the sound system:
// it records the cue ids it is asked to play and answers handle 0.
#pragma once

#include <cstdint>
#include <vector>

#include "match/sound/cue_player.h"

class RecordingCuePlayer final : public CuePlayerBase {
 public:
  void Update(SoundBankSet*) override {}
  uint32_t Play(SoundBankSet*, int32_t cueId) override {
    played.push_back(cueId);
    return 0;
  }
  uint32_t IsActive(SoundBankSet*, uint32_t) override { return 0; }
  void StopAll(SoundBankSet*, uint32_t) override {}
  void Stop(SoundBankSet*, uint32_t handle, uint32_t quick) override { stopped.push_back({handle, quick}); }
  void Pause(SoundBankSet*, uint32_t) override {}
  void Resume(SoundBankSet*, uint32_t) override {}
  uint32_t IsPaused(SoundBankSet*, uint32_t) override { return 0; }
  uint32_t Fade(SoundBankSet*, uint32_t, uint32_t) override { return 1; }
  uint32_t SetVolume(SoundBankSet*, uint32_t, int32_t) override { return 1; }

  struct StopCall {
    uint32_t handle, quick;
    bool operator==(const StopCall&) const = default;
  };
  std::vector<int32_t> played;
  std::vector<StopCall> stopped;
};
