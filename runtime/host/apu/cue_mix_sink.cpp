/*
 * Filters, scales and clamps a copy of each mixed block, then hands it to the audio output, which
 * it uses but does not own. The filter's history carries over from block to block, so blocks must
 * arrive in playing order. With no output, blocks are dropped and the queue reads as empty.
 */
#include "runtime/host/apu/cue_mix_sink.h"

#include <algorithm>
#include <cmath>

#include "runtime/host/apu/audio_system.h"
#include "runtime/runtime_flags.h"
#include "sdk/audio/xaudio2.h"

namespace zorn {

CueMixSink::Settings CueMixSink::FromFlags() {
  Settings s;
  s.gain = FLAGS_audio_output_gain_storage_();
  s.highpassHz = FLAGS_audio_highpass_hz_storage_();
  s.maxQueuedFrames = FLAGS_audio_maxqframes_storage_();
  return s;
}

CueMixSink::CueMixSink(AudioSystem* output, const Settings& settings) : output_(output), settings_(settings) {
  if (settings_.highpassHz > 0) {
    const double rc = 1.0 / (2.0 * 3.14159265358979323846 * settings_.highpassHz);
    const double dt = 1.0 / xaudio::kMixRate;
    highpassAlpha_ = float(rc / (rc + dt));
  }
}

void CueMixSink::SubmitFrames(const float* interleaved, size_t frameCount) {
  if (output_ == nullptr || interleaved == nullptr || frameCount == 0) return;
  scratch_.assign(interleaved, interleaved + frameCount * xaudio::kMixChannels);
  const float gain = float(settings_.gain);
  for (size_t f = 0; f < frameCount; ++f) {
    for (uint32_t c = 0; c < xaudio::kMixChannels; ++c) {
      float& sample = scratch_[f * xaudio::kMixChannels + c];
      if (settings_.highpassHz > 0) {
        // A steady input fades away: with alpha 0.9 and a constant 1.0 from rest, the outputs are
        // 0.9, 0.81, 0.729.
        const float out = highpassAlpha_ * (previousOut_[c] + sample - previousIn_[c]);
        previousIn_[c] = sample;
        previousOut_[c] = out;
        sample = out;
      }
      // Gain comes after the history is saved, so clamping never feeds back into the filter.
      sample = std::clamp(sample * gain, -1.0f, 1.0f);
    }
  }
  output_->SubmitFrames(scratch_.data(), frameCount);
}

size_t CueMixSink::QueuedFrames() const { return output_ != nullptr ? output_->QueuedFrames() : 0; }

size_t CueMixSink::TargetQueuedFrames() const {
  // Negative settings also become 0, rather than wrapping to a huge size_t.
  return settings_.maxQueuedFrames > 0 ? size_t(settings_.maxQueuedFrames) : 0;
}

}  // namespace zorn
