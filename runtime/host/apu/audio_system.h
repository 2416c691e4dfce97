// Audio output: the guest's mixed samples go to the host's audio device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zorn {

class FunctionDispatcher;

class AudioSystem {
 public:
  virtual ~AudioSystem();

  // Output format of SubmitFrames.
  virtual uint32_t sample_rate() const = 0;
  virtual uint32_t channel_count() const = 0;
  // True when no device opened: samples are accepted and dropped.
  virtual bool is_silent() const = 0;

  // Any thread: queues interleaved float frames for playback.
  virtual void SubmitFrames(const float* interleaved, size_t frameCount) = 0;
  // Frames queued and not yet played.
  virtual size_t QueuedFrames() const = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

class SDLAudioSystem final : public AudioSystem {
 public:
  static constexpr uint32_t kSampleRate = 48000;  // the console's mixer rate
  static constexpr uint32_t kChannelCount = 2;

  // Opens SDL audio; with no audio device it still works as a silent sink.
  static std::unique_ptr<AudioSystem> Create(FunctionDispatcher* dispatcher);
  ~SDLAudioSystem() override;

  uint32_t sample_rate() const override { return kSampleRate; }
  uint32_t channel_count() const override { return kChannelCount; }
  bool is_silent() const override { return device_ == 0; }
  void SubmitFrames(const float* interleaved, size_t frameCount) override;
  size_t QueuedFrames() const override;
  void Pause() override;
  void Resume() override;

 private:
  explicit SDLAudioSystem(FunctionDispatcher* dispatcher);
  bool OpenDevice();

  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when silent
  bool subsystemStarted_ = false;
};

}  // namespace zorn
