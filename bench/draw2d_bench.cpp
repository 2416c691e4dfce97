// 2D scenes: a scene of about 5,000 elements read with the instance
// expansion (mode 1): a layer of 1,000 placements of one four-element
// group, so that 999 copies are made through the chunk lists. The goal is
// a read under five milliseconds on one core. The same scene as stored
// (mode 0) for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/draw2d/object2d.h"

namespace {

std::vector<uint8_t> PlacedScene() {
  fixtures::Scene2DSpec spec;
  spec.nodes = {
      {0, kScene2DNodeLayer, 0, "layer"}, {1, kScene2DNodePlaceGroup, 1, "button"}, {2, 1, 0, "image"}};
  std::vector<fixtures::Scene2DElementSpec> layer(1000);
  for (auto& e : layer) e.nodeIndex = 1;
  std::vector<fixtures::Scene2DElementSpec> button(4);
  for (auto& e : button) {
    e.nodeIndex = 2;
    e.shortName = "piece";
    e.longName = "button piece";
  }
  spec.groups = {layer, button};
  return fixtures::WriteScene2D(spec);
}

void Parse(benchmark::State& state, uint32_t mode) {
  engine_test::ArenaHeaps heaps{size_t(64) << 20};
  const std::vector<uint8_t> scene = PlacedScene();
  int32_t elements = 0;
  for (auto _ : state) {
    Object2D object(0);
    Parse2DSceneData(&object, scene.data(), uint32_t(scene.size()), mode);
    elements = object.elementCount;
    benchmark::DoNotOptimize(object.elementTable);
  }
  state.counters["elements"] = double(elements);
}

void BM_Scene2DParseExpanded(benchmark::State& state) { Parse(state, 1); }
void BM_Scene2DParseStored(benchmark::State& state) { Parse(state, 0); }

BENCHMARK(BM_Scene2DParseExpanded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene2DParseStored)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
