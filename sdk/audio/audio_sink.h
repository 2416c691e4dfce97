// Where the cue engine's mix goes. The program installs its host audio
// output (through an adapter of its own: this folder never sees the host
// part); tests install a capturing sink. Without a sink the engine mixes
// nothing and runs its cues on the console clock instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace xaudio {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Interleaved stereo float frames at kMixRate, in order.
  virtual void SubmitFrames(const float* interleaved, size_t frameCount) = 0;
  // Frames submitted and not yet played.
  virtual size_t QueuedFrames() const = 0;
  // Frames the engine keeps queued ahead of what has played (0: the
  // engine's default).
  virtual size_t TargetQueuedFrames() const { return 0; }
};

// Installs the sink (null removes it). The sink must outlive its use: remove
// it before destroying it. Engines created later and running ones both use
// the sink installed when they mix.
// SetAudioSink waits while an engine uses the sink: once it returns, the
// sink it replaced is no longer touched.
void SetAudioSink(AudioSink* sink);
AudioSink* GetAudioSink();
// Held by the engines around every use of the sink (taken before their own
// lock), and by SetAudioSink.
std::recursive_mutex& AudioSinkLock();

}  // namespace xaudio
