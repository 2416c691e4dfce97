/*
 * Drives the audio engine through cue stops, pauses, mixing, bank loading and refused input, with
 * a fake clock and no real output. Time is a counter the test advances by hand, one tick per mixed
 * frame, so lengths are checked to the exact frame. Stops reach a callback from within DoWork and
 * are appended to a global list; tests therefore move the clock, call DoWork, then look at the
 * list. The mixing test attaches a capturing sink and drains that by hand instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "runtime/xapi/console_path.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xtime.h"
#include "sdk/audio/audio_sink.h"
#include "sdk/audio/audio_trace.h"
#include "sdk/audio/bank_formats.h"
#include "sdk/audio/xact3.h"
#include "tools/fixtures/sound_pack_writer.h"

namespace {

using namespace xaudio;

class FakeClock : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return counter; }
  uint64_t PerformanceFrequency() override { return kMixRate; }  // one tick per mixed frame
  uint32_t TickCount() override { return uint32_t(counter / 48); }
  SYSTEMTIME SystemTime() override { return {}; }
  SYSTEMTIME LocalTime() override { return {}; }
  uint64_t counter = 1000;
};

// Records the mix and plays it at a pace the test sets.
class CaptureSink : public AudioSink {
 public:
  void SubmitFrames(const float* interleaved, size_t frameCount) override {
    // Two floats per frame. samples keeps the whole run while queued falls with Play, so frame
    // numbers in the tests count from the first frame submitted.
    samples.insert(samples.end(), interleaved, interleaved + frameCount * 2);
    queued += frameCount;
  }
  size_t QueuedFrames() const override { return queued; }
  size_t TargetQueuedFrames() const override { return 480; }
  // Clamped so that playing more than is queued leaves 0 rather than wrapping the unsigned count.
  void Play(size_t frames) { queued -= std::min(queued, frames); }
  // Looks at the first channel only. The range is cut at the end of the recording, and a range
  // wholly past it answers 0.
  float PeakIn(size_t first, size_t count) const {
    float peak = 0.0f;
    for (size_t f = first; f < first + count && f * 2 < samples.size(); ++f)
      peak = std::max(peak, std::fabs(samples[f * 2]));
    return peak;
  }
  std::vector<float> samples;
  size_t queued = 0;
};

struct Stop {
  void* context;
  IXACT3Cue* cue;
};
std::vector<Stop> gStops;
void RecordStop(const XACT_NOTIFICATION* n) { gStops.push_back({n->pvContext, n->pCue}); }

class AudioEngineTest : public ::testing::Test {
 protected:
  // Injected failures, prepare work and the clock source are set outside the engine object, so
  // they are put back before each test; the streaming test, for one, leaves prepare work at 3.
  void SetUp() override {
    gStops.clear();
    ClearAudioFailures();
    SetStreamingPrepareWork(1);
    clock = std::make_shared<FakeClock>();
    zorn::xapi::SetClockSource(clock);
    ASSERT_EQ(XACT3CreateEngine(0, &engine), kOk);
  }
  // Banks go before the engine, and tests that made none leave the pointers null. The sink is a
  // fixture member, so it is detached before the fixture is destroyed.
  void TearDown() override {
    if (soundBank != nullptr) soundBank->Destroy();
    if (waveBank != nullptr) waveBank->Destroy();
    engine->ShutDown();
    SetAudioSink(nullptr);
    zorn::xapi::SetClockSource(nullptr);
  }
  // An engine with the writer's banks: cue i plays tone i; cue 1 loops.
  void Load(uint32_t releaseMs, uint32_t toneFrames = 4800) {
    const fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(3, 3, releaseMs, {1}, toneFrames);
    waves = fixtures::WriteWaveBank(plan.memoryWaves);
    sounds = fixtures::WriteSoundBank(plan.cues);
    XACT_RUNTIME_PARAMETERS p{};
    p.fnNotificationCallback = &RecordStop;
    ASSERT_EQ(engine->Initialize(&p), kOk);
    ASSERT_EQ(engine->CreateInMemoryWaveBank(waves.data(), uint32_t(waves.size()), 0, 0, &waveBank), kOk);
    ASSERT_EQ(engine->CreateSoundBank(sounds.data(), uint32_t(sounds.size()), 0, 0, &soundBank), kOk);
  }
  // Registering after Play misses nothing, since a stop is reported only from DoWork. The context
  // pointer tells the cues apart in gStops.
  IXACT3Cue* PlayRegistered(uint16_t index, void* context) {
    IXACT3Cue* cue = nullptr;
    EXPECT_EQ(soundBank->Play(index, 0, 0, &cue), kOk);
    XACT_NOTIFICATION_DESCRIPTION d{};
    d.type = kNotifyCueStop;
    d.flags = kNotifyFlagPersist;
    d.pCue = cue;
    d.cueIndex = 0xFFFF;
    d.pvContext = context;
    EXPECT_EQ(engine->RegisterNotification(&d), kOk);
    return cue;
  }
  std::shared_ptr<FakeClock> clock;
  CaptureSink sink;
  IXACT3Engine* engine = nullptr;
  IXACT3WaveBank* waveBank = nullptr;
  IXACT3SoundBank* soundBank = nullptr;
  std::vector<uint8_t> waves, sounds;
};

TEST_F(AudioEngineTest, ACueEndsAfterItsWaveAndIsReportedOnlyInDoWork) {
  Load(0);
  int context = 0;
  IXACT3Cue* cue = PlayRegistered(0, &context);
  clock->counter += 4799;
  engine->DoWork();
  EXPECT_TRUE(gStops.empty());
  clock->counter += 1;
  EXPECT_TRUE(gStops.empty());  // noticed only by DoWork
  engine->DoWork();
  ASSERT_EQ(gStops.size(), 1u);
  EXPECT_EQ(gStops[0].context, &context);
  EXPECT_EQ(gStops[0].cue, cue);
  engine->DoWork();
  EXPECT_EQ(gStops.size(), 1u);  // once per cue
  EXPECT_EQ(cue->Destroy(), kOk);
  XACT_NOTIFICATION_DESCRIPTION d{};
  d.type = kNotifyCueStop;
  d.pCue = cue;
  EXPECT_EQ(engine->UnRegisterNotification(&d), kOk);  // harmless after Destroy
  EXPECT_EQ(engine->LiveCueCount(), 0u);
}

TEST_F(AudioEngineTest, StopsPausesAndLoops) {
  Load(100, 48000);  // 100 ms = 4800 frames of release; one-second tones
  int a = 0, b = 0, c = 0;
  IXACT3Cue* released = PlayRegistered(0, &a);
  IXACT3Cue* looping = PlayRegistered(1, &b);
  IXACT3Cue* paused = PlayRegistered(2, &c);
  // Paused before the clock moves, so all 48000 frames are still to play on resume.
  paused->Pause(1);
  clock->counter += 2000;
  // The release counts from this call, 2000 frames in, not from the next DoWork, so it ends at
  // 6800.
  released->Stop(kStopRelease);
  clock->counter += 4799;
  engine->DoWork();
  EXPECT_TRUE(gStops.empty());  // the release runs its 4800 frames
  clock->counter += 1;
  engine->DoWork();
  ASSERT_EQ(gStops.size(), 1u);
  EXPECT_EQ(gStops[0].context, &a);
  clock->counter += 100000;  // the loop and the frozen cue go on
  engine->DoWork();
  EXPECT_EQ(gStops.size(), 1u);
  paused->Pause(0);
  // By now 106800 frames have passed since Play, yet the resumed cue needs its full 48000 from
  // here.
  clock->counter += 48000 - 1;
  engine->DoWork();
  EXPECT_EQ(gStops.size(), 1u);
  clock->counter += 1;
  engine->DoWork();
  ASSERT_EQ(gStops.size(), 2u);
  EXPECT_EQ(gStops[1].context, &c);
  looping->Stop(kStopImmediate);
  engine->DoWork();
  ASSERT_EQ(gStops.size(), 3u);
  EXPECT_EQ(gStops[2].context, &b);
}

TEST_F(AudioEngineTest, DestroyDropsAPendingReport) {
  Load(0);
  int context = 0;
  IXACT3Cue* cue = PlayRegistered(0, &context);
  // The stop is still waiting for DoWork when Destroy comes, so the cue must go without a
  // callback.
  cue->Stop(kStopImmediate);
  cue->Destroy();
  engine->DoWork();
  EXPECT_TRUE(gStops.empty());
}

TEST_F(AudioEngineTest, TheMixFollowsTheVolumeVariableAndTheRelease) {
  SetAudioSink(&sink);
  Load(10);  // 480 frames of release
  IXACT3Cue* cue = nullptr;
  ASSERT_EQ(soundBank->Play(1, 0, 0, &cue), kOk);  // the looping tone, amplitude 0.5
  cue->SetVariable(kCueVolumeVariable, kCueVolumeFullScale / 2);
  engine->DoWork();
  // The queue starts empty, so the first DoWork fills it to the target of 480 stereo frames,
  // though the clock stands still. Half volume on amplitude 0.5 then gives the 0.25 below.
  ASSERT_EQ(sink.samples.size(), 480u * 2);
  EXPECT_NEAR(sink.PeakIn(0, 480), 0.25f, 0.01f);
  // Draining makes room for the next 480 frames, so each round fills one window: from 0 half
  // volume, from 480 full, from 960 the release, from 1440 silence.
  sink.Play(480);
  cue->SetVariable(kCueVolumeVariable, kCueVolumeFullScale);
  engine->DoWork();
  EXPECT_NEAR(sink.PeakIn(480, 480), 0.5f, 0.01f);
  sink.Play(480);
  cue->Stop(kStopRelease);
  engine->DoWork();  // mixes the release
  sink.Play(480);
  engine->DoWork();
  EXPECT_GT(sink.PeakIn(960, 100), 0.3f);
  // A straight fade from 0.5 would have 80 of its 480 frames left here, about 0.083, just under
  // the bound.
  EXPECT_LT(sink.PeakIn(960 + 400, 80), 0.1f);
  EXPECT_EQ(sink.PeakIn(1440, 480), 0.0f);
  sink.Play(480);
  engine->DoWork();
  // The cue has run out but still counts as live until Destroy.
  ASSERT_EQ(engine->LiveCueCount(), 1u);
  cue->Destroy();
}

TEST_F(AudioEngineTest, StreamingBankIsPreparedAfterItsHeaderIsRead) {
  const auto dir = std::filesystem::temp_directory_path() / "gorvane_audio_stream";
  std::filesystem::create_directories(dir);
  zorn::xapi::MountVolume("snd", dir);
  const std::vector<uint8_t> good = fixtures::WriteWaveBank({fixtures::ToneSpec{}});
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // opened below.
  std::ofstream(dir / "good.xwb", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
  std::ofstream(dir / "bad.xwb", std::ios::binary) << "not a wave bank";
  XACT_RUNTIME_PARAMETERS p{};
  ASSERT_EQ(engine->Initialize(&p), kOk);
  SetStreamingPrepareWork(3);
  struct Case {
    const char* path;
    bool prepared;
  };
  for (const Case c : {Case{"snd:\\good.xwb", true}, Case{"snd:\\bad.xwb", false}}) {
    HANDLE file = CreateFileA(c.path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0x60000000u, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.path;
    XACT_STREAMING_PARAMETERS sp{};
    sp.file = file;
    sp.packetSize = 32;
    IXACT3WaveBank* bank = nullptr;
    // Creation succeeds for both files; the bad header shows only in that bank not becoming
    // prepared.
    ASSERT_EQ(engine->CreateStreamingWaveBank(&sp, &bank), kOk);
    uint32_t state = 0;
    // With prepare work at 3, two rounds are too few; the five after them make seven, enough for
    // the good bank.
    for (int i = 0; i < 2; ++i) {
      engine->DoWork();
      bank->GetState(&state);
      EXPECT_EQ(state & kWaveBankPrepared, 0u) << c.path << i;
    }
    for (int i = 0; i < 5; ++i) engine->DoWork();
    bank->GetState(&state);
    EXPECT_EQ((state & kWaveBankPrepared) != 0, c.prepared) << c.path;
    bank->Destroy();
    CloseHandle(file);
  }
  zorn::xapi::UnmountVolume("snd");
  std::filesystem::remove_all(dir);
}

TEST_F(AudioEngineTest, MalformedDataIsRefused) {
  const std::vector<uint8_t> badSettings = {1, 2, 3};
  XACT_RUNTIME_PARAMETERS p{};
  p.pGlobalSettingsBuffer = const_cast<uint8_t*>(badSettings.data());
  p.globalSettingsBufferSize = uint32_t(badSettings.size());
  EXPECT_EQ(engine->Initialize(&p), kFail);
  // The injected failure is spent on one call: the same valid settings fail, then succeed, and a
  // further call is refused because the engine is already initialised.
  InjectAudioFailure(AudioCall::Initialize);
  const std::vector<uint8_t> settings = fixtures::WriteGlobalSettings();
  p.pGlobalSettingsBuffer = const_cast<uint8_t*>(settings.data());
  p.globalSettingsBufferSize = uint32_t(settings.size());
  EXPECT_EQ(engine->Initialize(&p), kFail);
  EXPECT_EQ(engine->Initialize(&p), kOk);
  EXPECT_EQ(engine->Initialize(&p), kInvalidCall);

  std::vector<uint8_t> wave = fixtures::WriteWaveBank({fixtures::ToneSpec{}});
  std::vector<uint8_t> sound = fixtures::WriteSoundBank({fixtures::SoundCueSpec{}});
  std::vector<uint8_t> tooMany =
      fixtures::WriteSoundBank(std::vector<fixtures::SoundCueSpec>(kMaxSoundBankCues + 1));
  std::vector<uint8_t> shortWave(wave.begin(), wave.end() - 2);
  std::vector<uint8_t> hugeCount = wave;
  // Only the 32-bit word at byte 4 changes, to about 268 million; the rest stays well formed, so
  // the refusal must come from that word.
  StoreLE32(hugeCount.data() + 4, 0x10000000u);
  IXACT3WaveBank* w = nullptr;
  IXACT3SoundBank* s = nullptr;
  EXPECT_EQ(engine->CreateInMemoryWaveBank(shortWave.data(), uint32_t(shortWave.size()), 0, 0, &w), kFail);
  EXPECT_EQ(engine->CreateInMemoryWaveBank(hugeCount.data(), uint32_t(hugeCount.size()), 0, 0, &w), kFail);
  EXPECT_EQ(engine->CreateSoundBank(tooMany.data(), uint32_t(tooMany.size()), 0, 0, &s), kFail);
  EXPECT_EQ(engine->CreateSoundBank(sound.data(), uint32_t(sound.size() - 1), 0, 0, &s), kFail);
  EXPECT_EQ(engine->CreateSoundBank(sound.data(), uint32_t(sound.size()), 0, 0, &soundBank), kOk);
  IXACT3Cue* cue = nullptr;
  EXPECT_EQ(soundBank->Play(0, 0, 0, &cue), kFail);  // no wave bank yet
  // The bank holds one cue, so index 1 is the first out of range and gets a different answer from
  // the valid index 0.
  EXPECT_EQ(soundBank->Play(1, 0, 0, &cue), kInvalidArg);
  EXPECT_EQ(cue, nullptr);
}

TEST_F(AudioEngineTest, CallsAreRecorded) {
  // Cleared after SetUp has created the engine, so that the trace begins with Initialize.
  ClearAudioCallTrace();
  Load(0);
  const std::vector<std::string> trace = AudioCallTrace();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "Initialize settings=0 lookAhead=0");
  EXPECT_EQ(trace[1].rfind("CreateInMemoryWaveBank", 0), 0u);
  EXPECT_EQ(trace[2].rfind("CreateSoundBank", 0), 0u);
}

}  // namespace
