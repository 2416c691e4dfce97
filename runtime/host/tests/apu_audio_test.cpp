#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/host/apu/audio_system.h"

namespace zorn {
namespace {

TEST(SDLAudioSystemTest, WithoutAnAudioDeviceItIsASilentSink) {
  // A driver name that does not exist leaves SDL without a device.
  ::setenv("SDL_AUDIODRIVER", "gorvane-no-such-driver", 1);
  auto audio = SDLAudioSystem::Create(nullptr);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->is_silent());
  EXPECT_EQ(audio->sample_rate(), SDLAudioSystem::kSampleRate);
  EXPECT_EQ(audio->channel_count(), SDLAudioSystem::kChannelCount);
  std::vector<float> samples(480 * SDLAudioSystem::kChannelCount, 0.25f);
  audio->SubmitFrames(samples.data(), 480);
  audio->SubmitFrames(nullptr, 10);
  EXPECT_EQ(audio->QueuedFrames(), 0u);
  audio->Pause();
  audio->Resume();
}

TEST(SDLAudioSystemTest, TheDummyDriverQueuesSamples) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = SDLAudioSystem::Create(nullptr);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(audio, nullptr);
  if (audio->is_silent()) {
    GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  audio->Pause();
  std::vector<float> samples(480 * SDLAudioSystem::kChannelCount, 0.0f);
  audio->SubmitFrames(samples.data(), 480);
  EXPECT_EQ(audio->QueuedFrames(), 480u);
}

}  // namespace
}  // namespace zorn

// The cue engine's mix through SDL's disk driver, which writes what it
// plays into a file at the device's pace: a looping tone is heard, and
// once stopped it fades over its release and the output falls silent.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/host/apu/cue_mix_sink.h"
#include "sdk/audio/xact3.h"
#include "tools/fixtures/sound_pack_writer.h"

namespace zorn {
namespace {

std::vector<float> ReadFloats(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

int gCueStops = 0;
void CountStop(const xaudio::XACT_NOTIFICATION*) { ++gCueStops; }

TEST(CueMixSinkTest, APlayedCuesToneReachesTheOutputAndEndsAfterItsRelease) {
  const auto file =
      std::filesystem::temp_directory_path() / ("gorvane_disk_audio_" + std::to_string(::getpid()));
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  auto audio = SDLAudioSystem::Create(nullptr);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  if (audio->is_silent()) GTEST_SKIP() << "SDL has no disk audio driver here";
  CueMixSink sink(audio.get(), CueMixSink::Settings{});
  xaudio::SetAudioSink(&sink);
  xaudio::IXACT3Engine* engine = nullptr;
  ASSERT_EQ(xaudio::XACT3CreateEngine(0, &engine), xaudio::kOk);
  xaudio::XACT_RUNTIME_PARAMETERS params{};
  params.fnNotificationCallback = &CountStop;
  ASSERT_EQ(engine->Initialize(&params), xaudio::kOk);
  const fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(1, 1, 100, {0});  // looping, 100 ms release
  const std::vector<uint8_t> waves = fixtures::WriteWaveBank(plan.memoryWaves);
  const std::vector<uint8_t> sounds = fixtures::WriteSoundBank(plan.cues);
  xaudio::IXACT3WaveBank* waveBank = nullptr;
  xaudio::IXACT3SoundBank* soundBank = nullptr;
  ASSERT_EQ(engine->CreateInMemoryWaveBank(waves.data(), uint32_t(waves.size()), 0, 0, &waveBank),
            xaudio::kOk);
  ASSERT_EQ(engine->CreateSoundBank(sounds.data(), uint32_t(sounds.size()), 0, 0, &soundBank), xaudio::kOk);
  xaudio::IXACT3Cue* cue = nullptr;
  ASSERT_EQ(soundBank->Play(0, 0, 0, &cue), xaudio::kOk);
  xaudio::XACT_NOTIFICATION_DESCRIPTION d{};
  d.type = xaudio::kNotifyCueStop;
  d.pCue = cue;
  engine->RegisterNotification(&d);
  gCueStops = 0;
  const auto run = [&](std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      engine->DoWork();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  };
  run(std::chrono::milliseconds(250));
  cue->Stop(xaudio::kStopRelease);
  for (int i = 0; i < 200 && gCueStops == 0; ++i) run(std::chrono::milliseconds(10));
  EXPECT_EQ(gCueStops, 1);
  run(std::chrono::milliseconds(150));  // silence after the end
  cue->Destroy();
  soundBank->Destroy();
  waveBank->Destroy();
  engine->ShutDown();
  xaudio::SetAudioSink(nullptr);
  audio.reset();

  const std::vector<float> samples = ReadFloats(file);
  std::filesystem::remove(file);
  ASSERT_GT(samples.size(), 48000u / 2);
  size_t first = samples.size(), last = 0;
  float peak = 0.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float a = std::fabs(samples[i]);
    peak = std::max(peak, a);
    if (a > 0.05f && first == samples.size()) first = i;
    if (a > 1e-4f) last = i;
  }
  EXPECT_NEAR(peak, 0.5f, 0.02f);  // the tone's amplitude at full level
  ASSERT_LT(first, last);
  // The release fades: its last 20 ms are far softer than the tone.
  float tail = 0.0f;
  for (size_t i = last > 1920 ? last - 1920 : 0; i <= last; ++i) tail = std::max(tail, std::fabs(samples[i]));
  EXPECT_LT(tail, 0.2f);
  EXPECT_GT(samples.size() - last, 48000u / 20 * 2);  // and silence follows it
}

}  // namespace
}  // namespace zorn
