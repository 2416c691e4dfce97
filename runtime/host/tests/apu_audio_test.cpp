#include <gtest/gtest.h>

#include <cstdlib>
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
