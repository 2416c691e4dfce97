// The 'AG2D' player: 200 instances of 20 channels each, one evaluator kind
// per run (kind 1, kind 2 with short and with long keys, key tracks, the
// legacy layout), updated and drawn into attached objects per frame. The
// goal is a frame under one millisecond on one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/ag2d_writer.h"
#include "ui/ag2d/ag2d_player.h"

namespace {

// With 20 channels each this makes 4000 attached objects per frame.
constexpr int kInstances = 200;
constexpr int kChannels = 20;

// Children hang off the channel before them, so parents are used too.
std::vector<uint8_t> MagicAsset(int kind, uint8_t keyForm) {
  fixtures::Ag2dAssetSpec recipe;
  recipe.version = 1;
  recipe.endFrame = 60;
  for (int i = 0; i < kChannels; ++i) {
    fixtures::Ag2dChannelSpec c;
    c.kind = int16_t(kind);
    // Parents form chains of four: channel 0 is a root, 1 hangs off 0, 2 off 1, 3 off 2, and
    // channel 4 starts the next chain.
    c.parent = int16_t(i % 4 == 0 ? -1 : i - 1);
    c.keyForm = keyForm;
    c.animFlags = 0x7F | 0x200 | 0x1C00;
    c.start.rotation = 10.0f;
    c.start.keyFlags = keyForm == 1 ? 0x3 : 0;
    c.end.frame = 60;
    c.end.position[0] = 100.0f;
    c.end.rotation = 80.0f;
    c.end.scale[0] = 2.0f;
    // From kind 3 on, the flags above are replaced and the channel gets a track of eleven keys, at
    // frames 0, 6 and so on to 60.
    if (kind >= 3) {
      c.animFlags = 0x1 | 0x2 | 0x4 | 0x8;
      for (int k = 0; k <= 60; k += 6)
        c.track.push_back(
            {k,
             {fixtures::Ag2dWord(float(k)), fixtures::Ag2dWord(float(i)), fixtures::Ag2dWord(float(k)),
              fixtures::Ag2dWord(1.0f), fixtures::Ag2dWord(1.5f), 0xFF8040C0u, 0x0A0Au}});
    }
    recipe.channels.push_back(c);
    // One entry per channel, which is why UpdateAndDraw can size the entry tables by kChannels.
    recipe.entries.push_back({i, i, -1, i});
  }
  return fixtures::WriteAg2dAsset(recipe);
}

std::vector<uint8_t> LegacyAsset() {
  fixtures::Ag2dLegacyAssetSpec recipe;
  recipe.endFrame = 60;
  for (int i = 0; i < kChannels; ++i) {
    std::vector<fixtures::Ag2dLegacyTrackSpec> tracks;
    // Eight tracks of eleven keys per channel, 1760 keys in all. Each key fills both the pair and
    // the colour, whatever the track's type.
    for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 16u}) {
      fixtures::Ag2dLegacyTrackSpec t{type, {}};
      for (int k = 0; k <= 60; k += 6) {
        fixtures::Ag2dLegacyKeySpec key;
        key.frame = k;
        key.pair[0] = float(k);
        key.pair[1] = 1.0f;
        // The last key gives 60 * 4 = 240, which still fits the byte; a frame above 63 would wrap.
        key.colour[3] = uint8_t(k * 4);
        t.keys.push_back(key);
      }
      tracks.push_back(t);
    }
    recipe.channels.push_back({i % 4 == 0 ? -1 : i - 1, tracks});
    recipe.entries.push_back({i, i, -1, i});
  }
  return fixtures::WriteAg2dLegacyAsset(recipe);
}

void UpdateAndDraw(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  // Declared first so that the heaps exist before the asset loads and are destroyed after the
  // vectors below.
  engine_test::ArenaHeaps heaps{size_t(32) << 20};
  Ag2dAssetHolder holder{};
  Ag2dHolderLoad(&holder, bytes.data(), uint32_t(bytes.size()), nullptr);
  if (!holder.prepared) {
    state.SkipWithError("asset not prepared");
    return;
  }
  std::vector<Ag2dInstance> instances(kInstances);
  // Sized once up front: the instances are handed pointers into this vector, and growing it later
  // would leave them dangling.
  std::vector<Ag2dEntryObject> objects(size_t(kInstances) * kChannels);
  for (int n = 0; n < kInstances; ++n) {
    Ag2dInstance& instance = instances[size_t(n)];
    Ag2dInstanceConstruct(&instance, 0, nullptr);
    Ag2dBindAsset(&instance, &holder);
    Ag2dResizeEntryTables(&instance, kChannels);
    instance.loop = 1;
    // Start times are spread over 0 to 59, so one frame covers the whole animation instead of 200
    // copies of the same moment.
    instance.time = float(n % 60);
    // Each instance owns a run of kChannels objects: instance 3, entry 5 gets object 65.
    for (int e = 0; e < kChannels; ++e) Ag2dSetEntryObject(&instance, e, &objects[size_t(n * kChannels + e)]);
  }
  // Loading, binding and attaching are done by now, so only updates and draws are timed.
  for (auto _ : state) {
    for (Ag2dInstance& instance : instances) {
      Ag2dUpdate(&instance);
      Ag2dDraw(&instance);
    }
    benchmark::DoNotOptimize(objects.data());
  }
  // The instances are bound to the holder's asset, so they go before it is released.
  for (Ag2dInstance& instance : instances) Ag2dInstanceDestroy(&instance);
  Ag2dAssetRelease(&holder);
}

// The asset is built before UpdateAndDraw starts its timed loop. The second argument picks the key
// form, where 1 means long keys.
void BM_Ag2dKind1(benchmark::State& state) { UpdateAndDraw(state, MagicAsset(1, 0)); }
void BM_Ag2dKind2Short(benchmark::State& state) { UpdateAndDraw(state, MagicAsset(2, 0)); }
void BM_Ag2dKind2Long(benchmark::State& state) { UpdateAndDraw(state, MagicAsset(2, 1)); }
void BM_Ag2dKeyTrack(benchmark::State& state) { UpdateAndDraw(state, MagicAsset(3, 0)); }
void BM_Ag2dLegacy(benchmark::State& state) { UpdateAndDraw(state, LegacyAsset()); }

BENCHMARK(BM_Ag2dKind1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ag2dKind2Short)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ag2dKind2Long)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ag2dKeyTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ag2dLegacy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
