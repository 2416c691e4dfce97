// 2D scenes: a scene of about 5,000 elements read with the instance
// expansion (mode 1): a layer of 1,000 placements of one four-element
// group, so that 999 copies are made through the chunk lists. The goal is
// a read under five milliseconds on one core. The same scene as stored
// (mode 0) for comparison.
//
// Drawing: Draw2DObject of a built scene of 1,000 elements (100 group
// placements of nine images each) with a view that counts its draws, so
// that the 2D layer's own work (the walk, the draw state, each image's
// colour, size, flips, placement and rotation) is what is measured. The
// goal is under half a millisecond.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "render/views/sprite_view.h"
#include "tools/fixtures/scene2d_pictures.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

std::vector<uint8_t> PlacedScene() {
  fixtures::Scene2DSpec recipe;
  recipe.nodes = {
      {0, kScene2DNodeLayer, 0, "layer"}, {1, kScene2DNodePlaceGroup, 1, "button"}, {2, 1, 0, "image"}};
  std::vector<fixtures::Scene2DElementSpec> layer(1000);
  for (auto& e : layer) e.nodeIndex = 1;
  std::vector<fixtures::Scene2DElementSpec> button(4);
  for (auto& e : button) {
    e.nodeIndex = 2;
    e.shortName = "piece";
    e.longName = "button piece";
  }
  recipe.groups = {layer, button};
  return fixtures::WriteScene2D(recipe);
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

class CountingView : public SpriteView {
 public:
  void Draw() override { ++draws; }
  uint64_t draws = 0;
};

std::vector<uint8_t> DrawnScene() {
  fixtures::Scene2DSpec recipe;
  recipe.nodes = {
      {0, kScene2DNodeLayer, 0, "layer"}, {1, kScene2DNodePlaceGroup, 1, "row"}, {2, 3, 0, "image"}};
  std::vector<fixtures::Scene2DElementSpec> layer(100);
  for (size_t i = 0; i < layer.size(); ++i) {
    layer[i].id = 9000;
    layer[i].nodeIndex = 1;
    layer[i].position[1] = float(i) * 4.0f;
  }
  std::vector<fixtures::Scene2DElementSpec> row(9);
  for (size_t i = 0; i < row.size(); ++i) {
    row[i].id = 3000;
    row[i].nodeIndex = 2;
    row[i].position[0] = float(i) * 10.0f;
    row[i].rotation = float(i);
    row[i].shortName = i % 2 ? "a" : "b";
    row[i].extensionBytes[0] = uint8_t(i % 4);  // every flip
    row[i].anchorMode = int32_t(i % 5);
  }
  recipe.groups = {layer, row};
  return fixtures::WriteScene2D(recipe);
}

void BM_Draw2DObject(benchmark::State& state) {
  engine_test::ArenaHeaps heaps{size_t(16) << 20};
  const std::vector<uint8_t> scene = DrawnScene();
  CountingView view;
  Scene2DResource list;
  list.built = 1;
  fixtures::Scene2DPictures pictures(&list, {"a", "b"}, &view);
  Object2D object(0);
  // Expanded: every placement has its own nine images.
  Parse2DSceneData(&object, scene.data(), uint32_t(scene.size()), 1);
  object.imageList = &list;
  Draw2DObject(&object, -1, 1, 0);
  view.draws = 0;
  for (auto _ : state) Draw2DObject(&object, -1, 1, 0);
  state.counters["elements"] = double(object.elementCount);
  state.counters["drawn per frame"] = double(view.draws) / double(state.iterations());
}

BENCHMARK(BM_Draw2DObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene2DParseExpanded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene2DParseStored)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
