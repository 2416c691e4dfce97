// The actors' per-frame work: nine actors' pad updates (each sampling a
// device of the registry) and frame runs, then the collision pass over nine
// 21-element bodies against a stage of 120 bands. The budget is 100
// microseconds a frame on one core, with no allocation after the first
// frame (counted here). Also a full load of the game data tables from the
// sample pack (budget 1 millisecond).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

#include "bench/bench_heaps.h"
#include "bench/bench_stage.h"
#include "bench/counted_news.h"
#include "engine/core/engine_heap.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_runs.h"
#include "match/collision/stage_collision.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/pad/task_gpad.h"
#include "match/task_tags.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/trip_data_writer.h"

namespace {

constexpr size_t kHeapBytes = size_t(32) << 20;
constexpr int kActors = 9;
constexpr int kElements = 21;
// Four regions for each of the 120 bands; the band layout in BuildScene depends on this ratio.
constexpr int kStaticSpheres = 480;

// A pad whose buttons change every frame and whose stick turns.
class TurningDevice : public ButtonState {
 public:
  // Button k follows bit k & 7 of the frame counter, inverted for odd k. Button 0 flips on each
  // frame, button 3 once in eight; frame 5 with k = 2 gives (1 ^ 2) & 1 = 1.
  uint32_t ButtonDown(uint32_t k) const override { return ((frame >> (k & 7)) ^ k) & 1; }
  // One axis climbs in sevenths from 0 to 6/7 and drops back to 0 on each seventh frame; the
  // others rest at 0.
  float AxisValue(uint32_t id) const override { return id == 0x12 ? float(frame % 7) / 7.0f : 0.0f; }
  uint32_t frame = 0;
};

// Its visit only bumps a counter, so the cost measured is that of reaching the task rather than of
// work inside it.
class Probe : public TaskBase {
 public:
  Probe() : TaskBase(FourCC("PROB")) {}
  void Visit() override { ++visits; }
  uint32_t visits = 0;
};

// The registry points at entries and entries point at devices, all inside this object, so it must
// stay at one address while the registry is in use.
struct Scene {
  Actor* actors[kActors];
  TaskgPAD* pads[kActors];
  TaskREFL* bodies[kActors];
  TurningDevice devices[kActors];
  ButtonState* entries[kActors];
  IndexedRegistry registry{nullptr};
  bench_support::BenchStage collision;
};

Scene* BuildScene() {
  // The heaps are set up before the NewHeapObject calls below.
  bench_support::CreateBenchHeaps(kHeapBytes, bench_support::kOneHeap, 1);
  Scene* scene = new Scene();
  scene->collision.InstallTaskList();
  for (int i = 0; i < kActors; ++i) scene->entries[i] = &scene->devices[i];
  scene->registry.entries = scene->entries;
  scene->registry.config.count = kActors;
  // The global keeps pointing into the scene, so the scene has to outlive each pad update.
  gIndexedRegistry = &scene->registry;
  // The stage: 480 small regions along z, four to a band.
  std::vector<fixtures::TripRegionSpec> stageRegions(kStaticSpheres);
  for (int k = 0; k < kStaticSpheres; ++k) {
    fixtures::TripRegionSpec& r = stageRegions[size_t(k)];
    // k / 4 is an integer division, so four neighbours share one z while x cycles through seven
    // columns. Region 9 lands at x = 2 * 40 - 120 = -40 and z = 2 * 4 - 240 = -232.
    const float x = float(k % 7) * 40.0f - 120.0f, z = float(k / 4) * 4.0f - 240.0f;
    r.matrix[12] = -x;  // world to local: the region's corner at (x, z)
    r.matrix[14] = -z;
    const float t[6] = {0.0f, 0.0f, 6.0f, 0.0f, 0.0f, 6.0f};
    std::copy(std::begin(t), std::end(t), r.triangle);
    r.halfSize = 6.0f;
    r.kind = 3;
  }
  // Band b takes four regions from index 4 * b, matching the k / 4 above: band 2 holds regions 8
  // to 11, all at z = -232.
  scene->collision.InstallStage(stageRegions, [](int b) { return ArenaBand{uint16_t(4 * b), 4}; });
  for (int i = 0; i < kActors; ++i) {
    Actor* a = NewHeapObject<Actor>();
    scene->actors[i] = a;
    a->slotStyle = uint32_t(i);
    a->tableIndex = i;
    a->statusRecord.recordPresent = a->statusRecord.bodyPresent = 1;
    a->position = {float(i) * 12.0f - 48.0f, 0.0f, float(i % 3) * 10.0f, 1.0f};
    // The source points into the actor itself, so the actor must not be moved.
    a->positionSource = &a->position;
    a->gridByte = 1;
    TaskgPAD* pad = CreateTaskgPAD(a);
    // The pad is reachable in three ways: through the actor's task list, through its link slot,
    // and through the scene for direct updates.
    TaskAppend(&a->taskRoot, pad);
    scene->pads[i] = pad;
    a->taskLinks[kTaskLinkgPAD] = pad;
    for (int t = 0; t < 6; ++t) TaskAppend(&a->taskRoot, NewHeapObject<Probe>());
    auto* body = NewHeapObject<TaskREFL>(&a->taskRoot, a, uint32_t(kElements), kTagREFL);
    TaskAppend(&a->taskRoot, body);
    body->active = 1;
    body->shapes.strength = 1.0f;
    body->shapes.elementCount = kElements;
    for (int e = 0; e < kElements; ++e) {
      // Three columns 3 apart, each element one unit below the last: element 20 sits at x + 6, y =
      // -30. With size 4 the neighbours lie close together.
      body->shapes.elements[e].centre = {a->position.x + float(e % 3) * 3.0f, -10.0f - float(e),
                                         a->position.z, 1.0f};
      body->shapes.elements[e].size = 4.0f;
    }
    RegisterReflWithRctl(body);
    scene->bodies[i] = body;
    SetActorTableEntry(i, a);
  }
  return scene;
}

// The static is built on the first call and then shared, so each benchmark starts from the state
// the one before it left.
Scene* TheScene() {
  static Scene* scene = BuildScene();
  return scene;
}

// The order matters: a device advances before its pad samples it, all pads are updated before the
// first actor runs, and the collision pass comes after the last actor.
void Frame(Scene* scene) {
  for (int i = 0; i < kActors; ++i) {
    ++scene->devices[i].frame;
    GpadUpdate(scene->pads[i]);
  }
  for (int i = 0; i < kActors; ++i) ActorFrameRun(scene->actors[i]);
  RctlUpdate(scene->collision.rctl);
}

void BM_ActorFrame(benchmark::State& state) {
  Scene* scene = TheScene();
  bench_support::FramesAfterTheFirst(state, [scene] {
    Frame(scene);
    benchmark::DoNotOptimize(scene->actors[0]->position);
  });
}
BENCHMARK(BM_ActorFrame)->Unit(benchmark::kMicrosecond);

// The devices' frame counters are not advanced here, so each pass samples the same input; only the
// updates themselves are timed.
void BM_NinePadUpdates(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state)
    for (int i = 0; i < kActors; ++i) GpadUpdate(scene->pads[i]);
}
BENCHMARK(BM_NinePadUpdates)->Unit(benchmark::kMicrosecond);

// No actor runs between passes, so this is the collision share of the frame alone.
void BM_CollisionPass(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state) RctlUpdate(scene->collision.rctl);
}
BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);

void BM_LoadGameDataTables(benchmark::State& state) {
  TheScene();  // the heaps
  static const std::vector<uint8_t> pack = fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec());
  // The library may call this function several times while it settles the iteration count, so the
  // tables are created only when missing and the pack is a static.
  if (gSlotDataTables == nullptr) CreateGameDataTables();
  for (auto _ : state) {
    LoadGameDataTables(pack.data(), uint32_t(pack.size()));
    benchmark::DoNotOptimize(gSlotDataTables->levelTable);
  }
  state.counters["packBytes"] = double(pack.size());
}
BENCHMARK(BM_LoadGameDataTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
