// The boot-created subsystems' per-frame costs: a sound frame (the music
// and fader update, the cue player's update of 100 records, the cue
// engine's work and the mix of one 60 Hz frame, 800 frames of 48 kHz
// stereo, for 32 playing voices, the other 68 paused) into a sink that
// plays as fast as it is fed; the shadow transforms' update in warp mode;
// and the two rendering services' job runs (the off-screen view passes
// without job groups to re-run, the fighter effects with glare) into a
// command buffer. Targets: under 0.5 ms, 50 us and 50 us.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_heaps.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "match/sound/cue_player.h"
#include "match/sound/sound_system.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/scene/render_view_state.h"
#include "render/scene/scene_data.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/screen_effect_service.h"
#include "runtime/xapi/console_path.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"
#include "sdk/audio/audio_sink.h"
#include "sdk/d3d/trace.h"
#include "tools/fixtures/sound_pack_writer.h"

namespace {

constexpr size_t kHeapBytes = size_t(256) << 20;

void Heaps() {
  static const bool made = [] {
    static const uint32_t sizes[] = {32768, 32768, 65536, 1024, 1024, 16384, kHeapSizeListEnd};
    bench_support::CreateBenchHeaps(kHeapBytes, sizes, 48);
    const uint32_t parameters[8] = {0x40, 0, 60, 0, 0, 0, 1, 0};
    ApplyDisplayParameters(parameters);
    return true;
  }();
  (void)made;
}

class FakeClock : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return counter; }
  uint64_t PerformanceFrequency() override { return 48000; }
  uint32_t TickCount() override { return uint32_t(counter / 48); }
  SYSTEMTIME SystemTime() override { return {}; }
  SYSTEMTIME LocalTime() override { return {}; }
  uint64_t counter = 0;
};

// Plays everything it is given at once.
class DrainingSink : public xaudio::AudioSink {
 public:
  void SubmitFrames(const float* interleaved, size_t frameCount) override {
    for (size_t i = 0; i < frameCount * 2; i += 97) sum += interleaved[i];
    frames += frameCount;
  }
  size_t QueuedFrames() const override { return 0; }
  size_t TargetQueuedFrames() const override { return 800; }
  float sum = 0.0f;
  size_t frames = 0;
};

void BM_SoundFrame(benchmark::State& state) {
  Heaps();
  auto clock = std::make_shared<FakeClock>();
  zorn::xapi::SetClockSource(clock);
  DrainingSink sink;
  xaudio::SetAudioSink(&sink);
  // The streaming wave bank the loader opens beside the pack.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gorvane_bench_sound_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sound");
  zorn::xapi::MountVolume("game", dir);
  const std::vector<uint8_t> stream = fixtures::WriteWaveBank({fixtures::ToneSpec{}});
  std::ofstream(dir / "sound" / "stream.xwb", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
  CreateSoundSystem(1);
  SoundSystem* s = GetSoundSystem();
  std::vector<uint16_t> loops;
  for (uint16_t i = 0; i < 222; ++i) loops.push_back(i);
  const std::vector<uint8_t> pack =
      fixtures::WriteSoundPack(fixtures::ToneSoundPack(222, 8, 100, loops, 48000));
  BuildSoundData(s->bankSet, 1, pack.data(), uint32_t(pack.size()));
  s->dataLoader->ready = 1;
  std::vector<uint32_t> handles;
  for (int32_t i = 0; i < 100; ++i) {
    const uint32_t h = PlayCue(10000 + i);
    handles.push_back(h);
    if (i >= 32) s->cuePlayer->Pause(s->bankSet, h);
  }
  for (auto _ : state) {
    clock->counter += 800;
    UpdateMusicAndFade(s);
    ServiceSoundBanks(s);
  }
  benchmark::DoNotOptimize(sink.sum);
  // What the frames did: frames mixed per frame and the cues still playing.
  uint32_t active = 0;
  for (uint32_t h : handles) active += IsCueActive(h) != 0 && IsCueActive(h) != 0xffff ? 1 : 0;
  state.counters["frames_per_iteration"] = double(sink.frames) / double(state.iterations());
  state.counters["cues_active"] = active;
  DestroySoundSystem();
  zorn::xapi::UnmountVolume("game");
  std::filesystem::remove_all(dir);
  xaudio::SetAudioSink(nullptr);
  zorn::xapi::SetClockSource(nullptr);
}
BENCHMARK(BM_SoundFrame)->Unit(benchmark::kMicrosecond);

struct RenderWorld {
  RenderWorld() {
    Heaps();
    d3d::SetDefaultTraceSink(std::make_shared<d3d::NullTraceSink>());
    InstallRenderItemTable(&items, 0, 40, 0);
    InstallEffectHandleTable(&effects, 0, 60, 0);
    InstallRegistryHandleTable(&registry, 0, 40, 0);
    rt = CreateRenderThread(0, 2, 11, 2, (8u << 20) / 16, nullptr, GetCurrentThreadId(), nullptr);
    renderer = CreateRenderer();
    CreateRenderSupportObjects(rt);
    ResetCommandBuffers(rt);
    renderer->targetWidth = 1280;
    renderer->targetHeight = 720;
    CreateRenderViewState(kRenderViewRecordCount);
    MultiplyThreadMatrix(renderer, &camera);
  }
  RendererArray items{}, effects{}, registry{};
  RenderThread* rt = nullptr;
  Renderer* renderer = nullptr;
  ViewCamera camera;
};

RenderWorld& World() {
  static RenderWorld* world = new RenderWorld();
  return *world;
}

void BM_ShadowTransforms(benchmark::State& state) {
  RenderWorld& w = World();
  (void)w;
  OffscreenViewPass pass;
  pass.resourceState = 1;
  pass.passMode = 1;
  for (auto _ : state) UpdateShadowTransforms(&pass);
  benchmark::DoNotOptimize(pass.trapezoidMatrix);
}
BENCHMARK(BM_ShadowTransforms)->Unit(benchmark::kMicrosecond);

void BM_ServiceJobRuns(benchmark::State& state) {
  RenderWorld& w = World();
  OffscreenViewPass pass;
  CreateOffscreenTargets(&pass);
  // The game's glare: this world has no shader library, so the definition
  // is configured here as the constructor does with one.
  ScreenEffectService effects(22, 0);
  FillNamedSpacedSetFromDesc(&effects.glareDefinition, &kFixedGlareDescription);
  CreateScreenEffectTargets(&effects);
  for (auto _ : state) {
    ResetCommandBuffers(w.rt);
    OffscreenViewPassJobRun(&pass);
    RunFighterEffects(&effects);
  }
}
BENCHMARK(BM_ServiceJobRuns)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
