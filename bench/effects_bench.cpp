// The effect data loader: 8 loaders of 4 camera-facing groups, each group
// 256 live items with an emission, acceleration, fade, spin, drift and
// colour ramp element and a trail of one copy, all inside the view: a
// frame's passes (the swaps, the group steps and the buffer fills) and a
// frame's draws (every loader's renderers into a command buffer sized for
// them). Targets: the passes under 2 ms and the draws under 2 ms a frame
// on one core (about 250 ns an item).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_render_world.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/display_timing.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/tests/named_game_effect.h"
#include "render/views/view_camera.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/trace.h"
#include "tools/fixtures/ctrp_writer.h"

namespace {

constexpr size_t kHeapBytes = size_t(256) << 20;
constexpr uint32_t kFrameBlockUnits = (16u << 20) / 16;
constexpr uint32_t kLoaders = 8;
constexpr uint32_t kGroups = 4;
constexpr uint16_t kItems = 256;

std::vector<uint8_t> EffectFile() {
  using fixtures::CtrpElement;
  fixtures::CtrpFileSpec file;
  for (uint32_t g = 0; g < kGroups; ++g) {
    fixtures::CtrpGroupSpec group;
    group.drawMode = 0;
    group.itemCapacity = kItems;
    group.trailCopyCount = 1;
    group.trailSpacing = 0.5f;
    // Every item born in the first frame, living far longer than the run.
    group.elements = {CtrpElement(0, 0, 1, {kItems, 0, 60000, 0, 0.001f, 0, 30, 0}),
                      CtrpElement(1, 0, 60000, {0, 0.0001f, 0, 0, 0, 0}),
                      CtrpElement(2, 0, 60000, {10, 0, 5, 255, 200, 10}),
                      CtrpElement(5, 0, 60000, {5, 2, 0.1f, 0.05f, 0, 0, 0, 0}),
                      CtrpElement(18, 0, 60000, {0.001f, 0, 0.001f, 0.001f, 0.001f, 0.001f, 30, 0}),
                      CtrpElement(19, 0, 60000, {0, 60000, 255, 200, 100, 0, 100, 200})};
    file.groups.push_back(group);
  }
  file.resourceNames = {"spark.tga"};
  return fixtures::WriteCtrp(file);
}

// The heaps' sizes.
constexpr uint32_t kHeapSizes[] = {65536, 1024, 65536, 65536, kHeapSizeListEnd};

struct World : bench_support::RenderWorld {
  World() : RenderWorld({kHeapBytes, kHeapSizes, 8}, 400, kFrameBlockUnits) {
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 8);
    ResetShaderLibraryEffects(library, 1);
    RegisterNamedGameEffect(library, 0, kCtrpTextureParameterName);
    CreateEffectSharedResources();
    MatrixIdentity(&camera.view);
    MatrixIdentity(&camera.projection);
    MultiplyThreadMatrix(renderer, &camera);
    const std::vector<uint8_t> file = EffectFile();
    for (uint32_t i = 0; i < kLoaders; ++i) {
      DataFileLoader* loader = NewHeapObject<DataFileLoader>();
      loader->LoadDataFile(file.data(), uint32_t(file.size()), 3);
      loader->StartEffect(0, 0);
      loaders.push_back(loader);
    }
    // Two frames: the start delivered, every item born and filled.
    for (int f = 0; f < 3; ++f) Pass();
    ResetCommandBuffers(rt);
  }
  void Pass() {
    for (DataFileLoader* loader : loaders) {
      SwapEffectFrame(loader);
      RunEffectPass(loader);
    }
  }
  ShaderLibrary* library = nullptr;
  ViewCamera camera;
  std::vector<DataFileLoader*> loaders;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_EffectPasses(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.Pass();
  state.counters["items"] = double(kLoaders * kGroups * kItems);
  state.counters["ns_per_item"] =
      benchmark::Counter(double(kLoaders * kGroups * kItems) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EffectPasses)->Unit(benchmark::kMicrosecond);

void BM_EffectDraws(benchmark::State& state) {
  World& w = TheWorld();
  uint64_t units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetCommandBuffers(w.rt);
    state.ResumeTiming();
    for (DataFileLoader* loader : w.loaders) loader->DrawEffect();
    state.PauseTiming();
    const CommandBuffer& b = w.rt->buffers[0];
    units = b.position - b.start;
    state.ResumeTiming();
  }
  state.counters["items"] = double(kLoaders * kGroups * kItems);
  // Two copies of six 24-byte vertices per item, in 16-byte units.
  state.counters["command_units"] = double(units);
  state.counters["ns_per_item"] =
      benchmark::Counter(double(kLoaders * kGroups * kItems) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EffectDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
