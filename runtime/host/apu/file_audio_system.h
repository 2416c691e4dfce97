// The audio output of a process test that listens: the mix goes into a WAV
// file (16-bit stereo at the mixer's rate) instead of the host's device, and
// plays at the console clock's pace, not the host's. Under the fixed clock
// (ZORN_TEST_CLOCK=fixed) the file is then the same on every run: its
// sample n is the sound of console time n / 48000 s after the clock's start,
// so game frame F's sound begins at sample F x 800. Where the mixer falls
// behind the clock, the file gets silence, as a device would play.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/host/apu/audio_system.h"

namespace zorn {

// The test facility's variable: ZORN_TEST_AUDIO_FILE=FILE.
inline constexpr const char* kAudioFileVariable = "ZORN_TEST_AUDIO_FILE";
// The file's format.
inline constexpr uint32_t kAudioFileBitsPerSample = 16;
inline constexpr uint32_t kAudioFileHeaderBytes = 44;

// The file the environment asks for, none when the variable is unset.
std::optional<std::string> TestAudioFileFromEnvironment();

class FileAudioSystem final : public AudioSystem {
 public:
  // Null when the file cannot be written.
  static std::unique_ptr<AudioSystem> Create(const std::string& path);
  ~FileAudioSystem() override;

  uint32_t sample_rate() const override { return SDLAudioSystem::kSampleRate; }
  uint32_t channel_count() const override { return SDLAudioSystem::kChannelCount; }
  bool is_silent() const override { return false; }
  void SubmitFrames(const float* interleaved, size_t frameCount) override;
  // The frames written ahead of the console clock.
  size_t QueuedFrames() const override;
  // The file keeps to the console clock throughout: nothing pauses it.
  void Pause() override {}
  void Resume() override {}

  // Frames written so far, silence included.
  uint64_t WrittenFrames() const;

 private:
  FileAudioSystem(std::FILE* file, uint64_t origin);
  // The console clock's frames since the output opened.
  uint64_t PlayedFrames() const;
  void WriteSilence(uint64_t frames);
  void WriteSamples(const int16_t* samples, size_t frameCount);
  void UpdateHeader();

  mutable std::mutex mutex_;
  std::FILE* file_;
  uint64_t origin_;  // the console clock's frames when the output opened
  uint64_t written_ = 0;
  bool full_ = false;  // the WAV size limit was reached: nothing more is written
};

}  // namespace zorn
