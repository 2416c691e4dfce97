// The stage's frame on one core: the stage root's frame update (its part
// list and the steps of 399 object nodes) and the five draw lists over 399
// objects with a stub node draw, as one frame; and one stage build of 399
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
#include "match/arena/stage/task_gstg.h"
#include "render/passes/node/model_render_node.h"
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
    // A layout that spreads the objects over the five lists and 40 registry slots.
    std::vector<fixtures::LayoutLine> lines;
    const char* letters[] = {"", "s", "a", "i", "j"};
    for (int32_t id = 0; id < kStageObjectCount; ++id) {
      fixtures::LayoutLine line{id, {}};
      if (letters[id % 5][0] != '\0') line.words.push_back(letters[id % 5]);
      lines.push_back(line);
    }
    fixtures::StagePackSpec spec;
    spec.layoutText = fixtures::WriteLayoutText(lines);
    for (int32_t id = 0; id < kStageObjectCount; ++id)
      spec.otherEntries.push_back({uint16_t(id), {uint8_t(id), 1, 2, 3}});
    pack = fixtures::WriteStagePack(spec);
    gArenaPartPorts.loadObjectModel = LoadStubModel;
    gStageNodePorts.draw = [](ModelRenderNode* n) {
      benchmark::DoNotOptimize(++static_cast<StubNode*>(n)->draws);
    };
    gStageNodePorts.frameStep = [](ModelRenderNode* n) {
      benchmark::DoNotOptimize(++static_cast<StubNode*>(n)->steps);
    };
  }
  std::vector<uint8_t> pack;
};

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
  std::vector<StageDrawList*> lists;
  for (uint32_t tag : {FourCC("SDL0"), FourCC("SDTR"), FourCC("SDTA"), FourCC("CSDP"), FourCC("SDPC")})
    lists.push_back(static_cast<StageDrawList*>(static_cast<StagePartMember*>(FindTaskByTag(stage, tag))));
  for (auto _ : state) {
    static_cast<StageFramePart*>(stage)->Run();
    for (StageDrawList* list : lists) list->Run();
  }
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

}  // namespace

BENCHMARK_MAIN();
