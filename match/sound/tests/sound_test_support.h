// A sound system over the writer's sound pack for the sound tests: engine
// heaps, a fake console clock, a 60 Hz display, the streaming wave bank in
// a game folder of the test's own, and the cue records to look at.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actor_table.h"
#include "match/sound/cue_player.h"
#include "match/sound/sound_system.h"
#include "match/tasks/scene_hold.h"
#include "render/display_timing.h"
#include "runtime/xapi/console_path.h"
#include "runtime/xapi/xmp.h"
#include "runtime/xapi/xtime.h"
#include "sdk/audio/audio_trace.h"
#include "tools/fixtures/sound_pack_writer.h"

namespace sound_test {

class FakeClock : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return counter; }
  uint64_t PerformanceFrequency() override { return xaudio::kMixRate; }
  uint32_t TickCount() override { return uint32_t(counter / 48); }
  SYSTEMTIME SystemTime() override { return {}; }
  SYSTEMTIME LocalTime() override { return {}; }
  uint64_t counter = 0;
};

inline constexpr uint32_t kSoundHeap = 1;
// Cue 10000 + i plays tone i % 2 (0.1 s); cues 1 and 3, the actors' loops
// (91 to 93) and the crowd loops (97 to 106, 117) loop.
inline constexpr uint32_t kPackCues = 222;
inline constexpr uint32_t kToneFrames = 4800;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xaudio::ClearAudioFailures();
    zorn::xapi::SetTitleHasPlaybackControl(true);
    clock = std::make_shared<FakeClock>();
    zorn::xapi::SetClockSource(clock);
    SetFrameRateConstants(60);
    SceneHoldWord = 0;
    ClearActorTable();
    dir = std::filesystem::temp_directory_path() / ("gorvane_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sound");
    zorn::xapi::MountVolume("game", dir);
    const std::vector<uint8_t> stream = fixtures::WriteWaveBank({fixtures::ToneSpec{}});
    std::ofstream(dir / "sound" / "stream.xwb", std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
  }
  void TearDown() override {
    DestroySoundSystem();
    ClearActorTable();
    SceneHoldWord = 0;
    zorn::xapi::UnmountVolume("game");
    std::filesystem::remove_all(dir);
    zorn::xapi::SetClockSource(nullptr);
  }
  // Creates the sound system and builds the pack into it as its loader
  // would, then marks the data loaded.
  SoundSystem* Load(const fixtures::SoundPackSpec& plan) { return LoadPack(fixtures::WriteSoundPack(plan)); }
  SoundSystem* LoadPack(const std::vector<uint8_t>& pack) {
    CreateSoundSystem(kSoundHeap);
    SoundSystem* s = GetSoundSystem();
    EXPECT_NE(s, nullptr);
    BuildSoundData(s->bankSet, s->heapCategory, pack.data(), uint32_t(pack.size()));
    s->dataLoader->ready = 1;
    return s;
  }
  SoundSystem* LoadTones() {
    std::vector<uint16_t> loops = {1, 3, 91, 92, 93, 117};
    for (uint16_t i = 97; i <= 106; ++i) loops.push_back(i);
    return Load(fixtures::ToneSoundPack(kPackCues, 2, 0, loops, kToneFrames));
  }
  // One frame of the sound system: music and fader, then the bank service.
  void Frame(SoundSystem* s, uint64_t clockFrames = xaudio::kMixRate / 60) {
    clock->counter += clockFrames;
    UpdateMusicAndFade(s);
    ServiceSoundBanks(s);
  }
  CueRecord* Record(SoundSystem* s, uint32_t handle) { return GetCueRecord(s->bankSet, handle); }
  uint32_t ActiveRecords(SoundSystem* s) {
    uint32_t n = 0;
    for (const CueRecord& r : s->bankSet->records) n += r.active;
    return n;
  }

  engine_test::ArenaHeaps heaps{size_t(16) << 20, 1, 8192};
  std::shared_ptr<FakeClock> clock;
  std::filesystem::path dir;
};

}  // namespace sound_test
