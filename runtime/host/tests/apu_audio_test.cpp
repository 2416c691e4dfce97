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

// The mix written into a WAV file at the console clock's pace: what is
// written ahead of the clock is queued, the clock's frames that nothing was
// written for become silence, and the file reads whole at every moment.
#include "runtime/host/apu/file_audio_system.h"
#include "runtime/xapi/xtime.h"

namespace zorn {
namespace {

struct WavFile {
  uint32_t riffBytes = 0, channels = 0, rate = 0, bits = 0, dataBytes = 0;
  std::vector<int16_t> samples;
};
WavFile ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavFile w;
  if (b.size() < kAudioFileHeaderBytes) return w;
  const auto le16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
  const auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
  w.riffBytes = le32(4);
  w.channels = le16(22);
  w.rate = le32(24);
  w.bits = le16(34);
  w.dataBytes = le32(40);
  for (size_t at = kAudioFileHeaderBytes; at + 1 < b.size(); at += 2) w.samples.push_back(int16_t(le16(at)));
  return w;
}

class FileAudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xapi::SetClockSource(xapi::MakeFixedClock());
    xapi::SetFixedClockFrame(0);
    path_ = std::filesystem::temp_directory_path() /
            ("gorvane_audio_file_" + std::to_string(::getpid()) + ".wav");
  }
  void TearDown() override {
    xapi::SetFixedClockFrame(0);
    xapi::SetClockSource(nullptr);
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
};

TEST_F(FileAudioSystemTest, TheFileKeepsToTheFixedClockAndFillsWhatWasNotWrittenWithSilence) {
  constexpr size_t kFrame = SDLAudioSystem::kSampleRate / 60;  // one fixed-clock frame
  auto audio = FileAudioSystem::Create(path_.string());
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->is_silent());
  EXPECT_EQ(audio->QueuedFrames(), 0u);
  const std::vector<float> half(3 * kFrame * 2, 0.5f);
  audio->SubmitFrames(half.data(), 3 * kFrame);  // three frames ahead of the clock
  EXPECT_EQ(audio->QueuedFrames(), 3 * kFrame);
  xapi::SetFixedClockFrame(1);
  EXPECT_EQ(audio->QueuedFrames(), 2 * kFrame);
  // Read now, the file is whole: its sizes say what it holds.
  WavFile w = ReadWav(path_);
  EXPECT_EQ(w.channels, 2u);
  EXPECT_EQ(w.rate, 48000u);
  EXPECT_EQ(w.bits, 16u);
  EXPECT_EQ(w.dataBytes, 3 * kFrame * 4);
  EXPECT_EQ(w.riffBytes, w.dataBytes + 36);
  // Ten frames on, the clock has gone seven frames past what was written:
  // they are silence, and the next frames follow them (clipped to full
  // scale).
  xapi::SetFixedClockFrame(10);
  EXPECT_EQ(audio->QueuedFrames(), 0u);
  const std::vector<float> loud = {2.0f, -2.0f};
  audio->SubmitFrames(loud.data(), 1);
  EXPECT_EQ(audio->QueuedFrames(), 1u);
  audio.reset();
  w = ReadWav(path_);
  ASSERT_EQ(w.samples.size(), (10 * kFrame + 1) * 2);
  EXPECT_EQ(w.dataBytes, (10 * kFrame + 1) * 4);
  EXPECT_EQ(w.samples[0], 16384);  // 0.5 of full scale
  EXPECT_EQ(w.samples[3 * kFrame * 2 - 1], 16384);
  EXPECT_EQ(*std::max_element(w.samples.begin() + 3 * kFrame * 2, w.samples.end() - 2), 0);
  EXPECT_EQ(*std::min_element(w.samples.begin() + 3 * kFrame * 2, w.samples.end() - 2), 0);
  EXPECT_EQ(w.samples[10 * kFrame * 2], 32767);
  EXPECT_EQ(w.samples[10 * kFrame * 2 + 1], -32767);
}

TEST_F(FileAudioSystemTest, AFileThatCannotBeWrittenGivesNoOutputAndTheVariableNamesTheFile) {
  EXPECT_EQ(FileAudioSystem::Create((path_.parent_path() / "no_such_folder_here" / "a.wav").string()),
            nullptr);
  ::unsetenv(kAudioFileVariable);
  EXPECT_FALSE(TestAudioFileFromEnvironment().has_value());
  ::setenv(kAudioFileVariable, path_.c_str(), 1);
  EXPECT_EQ(TestAudioFileFromEnvironment(), path_.string());
  ::unsetenv(kAudioFileVariable);
}

}  // namespace
}  // namespace zorn
