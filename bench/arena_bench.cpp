// The stage's frame on one core: the stage root's frame update (its part
// list and the steps of 399 object nodes) and the five draw lists over 399
// objects with a stub node draw, and the ten-spot map recorded into an
// empty sink (no render thread takes the records), as one frame; and one stage build of 399
// objects from a pack made by the stage-pack writer (the models are stub
// nodes: the model loaders are not part of this figure).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/arena_parts.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_draw_list.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/contacts/task_ligx.h"
#include "match/tests/light_set_test_support.h"
#include "render/passes/node/model_render_node.h"
#include "render/resources/graphics_resource.h"
#include "render/scene/render_view_state.h"
#include "render/views/render_settings_words.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

class StubNode : public ModelRenderNode {
 public:
  uint32_t draws = 0;
  uint32_t steps = 0;
};

bool LoadStubModel(TaskgSTG* stage, int32_t h, const uint8_t*, uint32_t) {
  stage->nodeA[h] = NewHeapObject<StubNode>();
  return stage->nodeA[h] != nullptr;
}

struct World {
  World() {
    static std::vector<uint8_t> arena(size_t(96) << 20);
    std::vector<uint32_t> sizes(12, 4096);
    sizes.push_back(kHeapSizeListEnd);
    const auto start = reinterpret_cast<uintptr_t>(arena.data());
    HeapRegion regions[] = {{start, start + arena.size(), sizes.data()}, kHeapRegionEnd};
    CreateHeaps(regions, 13);
    SetThreadHeap(0);
    CreateRenderViewState(1);  // the spot map's drawn word lives in the thread's view record
    // A layout that spreads the objects over the five lists and 40 registry slots.
    std::vector<fixtures::LayoutLine> lines;
    const char* letters[] = {"", "s", "a", "i", "j"};
    for (int32_t id = 0; id < kStageObjectCount; ++id) {
      fixtures::LayoutLine line{id, {}};
      if (letters[id % 5][0] != '\0') line.words.push_back(letters[id % 5]);
      lines.push_back(line);
    }
    fixtures::StagePackSpec recipe;
    recipe.layoutText = fixtures::WriteLayoutText(lines);
    for (int32_t id = 0; id < kStageObjectCount; ++id)
      recipe.otherEntries.push_back({uint16_t(id), {uint8_t(id), 1, 2, 3}});
    pack = fixtures::WriteStagePack(recipe);
    // The same stage with a small model behind every object, for the
    // stage's own model loader.
    fixtures::ModelNodeDataSpec model;
    model.batches = {fixtures::SimpleModelBatch(4, "stage")};
    const std::vector<uint8_t> modelFile = fixtures::WriteModelDataFile(model);
    for (auto& entry : recipe.otherEntries) entry.second = modelFile;
    modelPack = fixtures::WriteStagePack(recipe);
    gStageObjectModelLoader = LoadStubModel;
    gStageNodePorts.draw = [](ModelRenderNode* n) {
      benchmark::DoNotOptimize(++static_cast<StubNode*>(n)->draws);
    };
    gStageNodePorts.frameStep = [](ModelRenderNode* n) {
      benchmark::DoNotOptimize(++static_cast<StubNode*>(n)->steps);
    };
  }
  std::vector<uint8_t> pack;
  std::vector<uint8_t> modelPack;
};

// Ten lit spots on the plain spot set and the map resource in a resource
// table of its own.
GraphicsResource* gBenchMapTable = nullptr;

void InstallSpotMapWorld() {
  static RendererArray items;
  InstallRenderItemTable(&items, 0, 40, 0);
  static GraphicsResource table;
  GraphicsResourceAllocArray(&table, 1);
  GraphicsResourceAddNamed(&table, 0, kSpotMapName, nullptr, 0, 0, 0);
  gBenchMapTable = &table;
  gStageResourceTable = [](TaskgSTG*) { return gBenchMapTable; };
  // The key registry holds the plain spot set's key in slot 0; its light
  // set task carries the spots.
  light_set_test::MakeLightSets({kSpotSetKeyPlain});
  TaskLIGX* lights = GetLightSetLigx(gBootRegistry, 0);
  if (lights == nullptr) return;
  for (int32_t i = 0; i < kSpotCount; ++i) {
    lights->registryTenVectorsB[i] = Vector4{float(30 * i - 150), 0.0f, float(150 - 30 * i), 1.0f};
    lights->registryTenVectorsA[i] = Vector4{0.0f, 0.0f, 0.1f * float(i), 0.0f};
    lights->registryFurtherChannels[i] = Vector4{1.0f, 0.5f, 0.25f, 1.0f};
  }
}

World& TheWorld() {
  static World world;
  return world;
}

void BM_StageFrame(benchmark::State& state) {
  World& world = TheWorld();
  StageResource resource(nullptr, 1, 0, 0);
  resource.OnData(world.pack.data(), uint32_t(world.pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  for (int32_t id = 0; id < kStageObjectCount; ++id) stage->registryIndex[id] = id / 10;
  SetStageUpdateEnabled(stage, 1);
  SetStageDrawEnabled(stage, 1);
  InstallSpotMapWorld();
  auto* spots = static_cast<TaskSPDS*>(static_cast<StagePartMember*>(FindTaskByTag(stage, FourCC("SPDS"))));
  if (spots != nullptr) spots->mapRequest = 1;
  std::vector<StageDrawList*> lists;
  for (uint32_t tag : {FourCC("SDL0"), FourCC("SDTR"), FourCC("SDTA"), FourCC("CSDP"), FourCC("SDPC")})
    lists.push_back(static_cast<StageDrawList*>(static_cast<StagePartMember*>(FindTaskByTag(stage, tag))));
  for (auto _ : state) {
    static_cast<StageFramePart*>(stage)->Run();
    if (spots != nullptr) spots->SpotMapJob::Run();
    for (StageDrawList* list : lists) list->Run();
  }
  // 1 when the spot map drew its spots (not a skipped job).
  state.counters["spot_map_drawn"] = double(ThreadRenderWordAB());
  ArenaObject = nullptr;
  DeleteTaskgSTG(stage, 1);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_StageBuild399(benchmark::State& state) {
  World& world = TheWorld();
  StageResource resource(nullptr, 1, 0, 0);
  for (auto _ : state) {
    resource.OnData(world.pack.data(), uint32_t(world.pack.size()));
    state.PauseTiming();
    DeleteTaskgSTG(ArenaObject.exchange(nullptr), 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StageBuild399)->Unit(benchmark::kMicrosecond);

// The build with 399 real model entries loaded by the stage's own loader.
void BM_StageBuild399Models(benchmark::State& state) {
  World& world = TheWorld();
  StageResource resource(nullptr, 1, 0, 0);
  gStageObjectModelLoader = nullptr;
  for (auto _ : state) {
    resource.OnData(world.modelPack.data(), uint32_t(world.modelPack.size()));
    state.PauseTiming();
    DeleteTaskgSTG(ArenaObject.exchange(nullptr), 1);
    state.ResumeTiming();
  }
  gStageObjectModelLoader = LoadStubModel;
}
BENCHMARK(BM_StageBuild399Models)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
