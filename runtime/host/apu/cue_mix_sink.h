// The cue engine's output on the host: the audio stand-in's sink
// (sdk/audio/audio_sink.h) over the host audio system. It applies the
// launcher's audio flags on the way: the output gain, a high-pass filter
// and the most frames kept queued. The mix is already stereo, so the
// stereo and front-speaker flags have nothing left to change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/audio/audio_sink.h"

namespace zorn {

class AudioSystem;

class CueMixSink final : public xaudio::AudioSink {
 public:
  struct Settings {
    double gain = 1.0;
    int32_t highpassHz = 0;       // 0: off
    int32_t maxQueuedFrames = 0;  // 0: the engine's choice
  };
  // The settings from the flags.
  static Settings FromFlags();

  CueMixSink(AudioSystem* output, const Settings& settings);
  void SubmitFrames(const float* interleaved, size_t frameCount) override;
  size_t QueuedFrames() const override;
  size_t TargetQueuedFrames() const override;

 private:
  AudioSystem* output_;
  Settings settings_;
  float highpassAlpha_ = 0.0f;
  float previousIn_[2] = {};
  float previousOut_[2] = {};
  std::vector<float> scratch_;
};

}  // namespace zorn
