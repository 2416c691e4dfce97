/*
 * Runs BuildSoundData on packs written in memory and checks which banks, buffers and tables end up
 * in the set. The build opens the streaming file midway: the in-memory bank is made before that,
 * the sound bank, remap table and names after it. The point of failure therefore decides how much
 * the set holds, and a test that wants a streaming file must write it before building.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/boot/sound/sound_engines.h"
#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/console_path.h"
#include "sdk/audio/audio_trace.h"
#include "tools/fixtures/sound_pack_writer.h"

namespace {

class SoundLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xaudio::ClearAudioFailures();
    xaudio::SetStreamingPrepareWork(2);
    dir = std::filesystem::temp_directory_path() / ("gorvane_sound_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sound");
    zorn::xapi::MountVolume("game", dir);
    StartAudioEngines(&members);
    // The build takes no engine parameter and reaches the engines through this global.
    gSoundEngineMembers = &members;
    set = CreateSoundBankSet();
  }
  void TearDown() override {
    // The set goes first, while the engine that made its banks is still running.
    SoundBankSetDelete(set, 1);
    gSoundEngineMembers = nullptr;
    ShutDownSoundEngines(&members);
    zorn::xapi::UnmountVolume("game");
    std::filesystem::remove_all(dir);
    // This setting is global and outlives the fixture, so later tests in the process start from 1.
    xaudio::SetStreamingPrepareWork(1);
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // following Build opens it.
  void WriteStream(const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / "sound" / "stream.xwb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The pack's bytes are gone when this returns, so whatever a test reads from the set afterwards
  // has to be a copy.
  void Build(const fixtures::SoundPackSpec& plan) {
    const std::vector<uint8_t> pack = fixtures::WriteSoundPack(plan);
    EXPECT_EQ(BuildSoundData(set, 1, pack.data(), uint32_t(pack.size())), 0u);
  }
  engine_test::ArenaHeaps heaps{size_t(8) << 20, 1, 2048};
  std::filesystem::path dir;
  SoundEngineMembers members;
  SoundBankSet* set = nullptr;
};

TEST_F(SoundLoaderTest, AWholePackMakesEveryBankAndTheNames) {
  WriteStream(fixtures::WriteWaveBank({fixtures::ToneSpec{}}));
  Build(fixtures::ToneSoundPack(4, 2, 0));
  EXPECT_EQ(members.enginesReady.load(), 1u);
  EXPECT_NE(set->settingsBuffer, nullptr);
  EXPECT_NE(set->inMemoryWaveBank.load(), nullptr);
  EXPECT_NE(set->streamingWaveBank.load(), nullptr);
  ASSERT_NE(set->soundBank.load(), nullptr);
  EXPECT_EQ(set->cueNameCount, 4u);
  EXPECT_STREQ(set->cueNames[3], "cue_3");
  EXPECT_EQ(HeapIndexOfBlock(set->soundBankBuffer), 1u);
  EXPECT_EQ(GetThreadHeap(), 0u);
}

// The sound data's cue remap table comes with the names: its pairs as the
// pack holds them; without one the table stays empty.
TEST_F(SoundLoaderTest, TheRemapTableIsLoadedBesideTheNames) {
  WriteStream(fixtures::WriteWaveBank({fixtures::ToneSpec{}}));
  fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(4, 2, 0);
  plan.cueRemap = {{100001, 100001}, {100002, 8002}, {100003, 100003}};
  Build(plan);
  ASSERT_EQ(set->cueRemap.count, 3u);
  ASSERT_NE(set->cueRemap.entries, nullptr);
  // Pairs lie flat, pair i at entries[2i] and entries[2i + 1], so 2 and 3 hold the second pair.
  EXPECT_EQ(set->cueRemap.entries[2], 100002u);
  EXPECT_EQ(set->cueRemap.entries[3], 8002u);
  EXPECT_EQ(set->cueRemap.entries[5], 100003u);
  EXPECT_EQ(HeapIndexOfBlock(set->cueRemap.entries), 1u);
  // The second build needs a fresh set to show an empty table; TearDown deletes this new one.
  SoundBankSetDelete(set, 1);
  set = CreateSoundBankSet();
  Build(fixtures::ToneSoundPack(4, 2, 0));
  EXPECT_EQ(set->cueRemap.count, 0u);
  EXPECT_EQ(set->cueRemap.entries, nullptr);
}

// A remap table that announces more pairs than its entry holds is skipped
// (no pair read past the entry's end); the names still load.
TEST_F(SoundLoaderTest, ARemapCountPastTheEntryIsSkipped) {
  WriteStream(fixtures::WriteWaveBank({fixtures::ToneSpec{}}));
  fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(4, 2, 0);
  plan.cueRemap = {{100001, 8001}};
  // 0x20000000 pairs of 8 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic. The loader
  // divides instead: a one-pair entry of 12 bytes allows (12 - 4) / 8 = 1 pair.
  plan.remapCountWord = 0x20000000u;
  Build(plan);
  EXPECT_EQ(set->cueRemap.count, 0u);
  EXPECT_EQ(set->cueRemap.entries, nullptr);
  EXPECT_EQ(set->cueNameCount, 4u);
}

TEST_F(SoundLoaderTest, MissingPiecesSkipWhatNeedsThem) {
  // No streaming file: the engine starts and the in-memory bank exists; the
  // sound bank and the names are skipped.
  fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(2, 1, 0);
  // Without a settings entry the runtime parameters keep a null settings buffer, and the engine
  // must start all the same.
  plan.settings = false;
  Build(plan);
  EXPECT_EQ(members.enginesReady.load(), 1u);
  EXPECT_EQ(set->settingsBuffer, nullptr);
  EXPECT_NE(set->inMemoryWaveBank.load(), nullptr);
  EXPECT_EQ(set->streamingWaveBank.load(), nullptr);
  EXPECT_EQ(set->soundBank.load(), nullptr);
  EXPECT_EQ(set->cueNameCount, 0u);
}

TEST_F(SoundLoaderTest, ABankThatIsNeverPreparedEndsTheLoad) {
  // Three bytes are enough for the file to open, so the load reaches the streaming bank, gives up
  // on it, closes the file and returns before the sound bank. The in-memory bank was made earlier
  // and stays.
  WriteStream({'b', 'a', 'd'});
  Build(fixtures::ToneSoundPack(2, 1, 0));
  EXPECT_EQ(set->streamingWaveBank.load(), nullptr);
  EXPECT_EQ(set->soundBank.load(), nullptr);
  EXPECT_NE(set->inMemoryWaveBank.load(), nullptr);
}

TEST_F(SoundLoaderTest, ANameCountPastTheEntryIsSkipped) {
  WriteStream(fixtures::WriteWaveBank({fixtures::ToneSpec{}}));
  fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(2, 1, 0);
  // Two names take 4 + 2 * 32 = 68 bytes, so (68 - 4) / 32 = 2 is the limit and 3 is refused. The
  // sound bank is made before the names are read.
  plan.nameCountWord = 3;
  Build(plan);
  EXPECT_NE(set->soundBank.load(), nullptr);
  EXPECT_EQ(set->cueNameCount, 0u);
  EXPECT_EQ(set->cueNames, nullptr);
}

TEST_F(SoundLoaderTest, AFailedStartMakesNoBanks) {
  WriteStream(fixtures::WriteWaveBank({fixtures::ToneSpec{}}));
  // The streaming file is present, so the missing banks come from the failed start alone.
  xaudio::InjectAudioFailure(xaudio::AudioCall::Initialize);
  Build(fixtures::ToneSoundPack(2, 1, 0));
  EXPECT_EQ(members.enginesReady.load(), 0u);
  EXPECT_EQ(set->inMemoryWaveBank.load(), nullptr);
  EXPECT_EQ(set->soundBank.load(), nullptr);
}

TEST_F(SoundLoaderTest, WithoutTheSoundSystemOnlyTheSettingsAreKept) {
  // Settings are copied before the null check on the engines, so they survive. TearDown still
  // shuts the engines down through the fixture's own member.
  gSoundEngineMembers = nullptr;
  Build(fixtures::ToneSoundPack(2, 1, 0));
  EXPECT_NE(set->settingsBuffer, nullptr);
  EXPECT_EQ(set->inMemoryWaveBank.load(), nullptr);
}

}  // namespace
