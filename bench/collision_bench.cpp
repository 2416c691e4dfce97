// The fighters' collision per frame: two bodies of 21 elements (14 in use)
// posed on their skeletons, bounded and resolved against each other, with
// about ten element pairs touching (budget 5 microseconds) and with all 196
// overlapping (budget 50 microseconds); the stage pass of their 28 elements
// against 512 'TRIP' regions through index lists of 16 (budget 20
// microseconds); and the whole collision pass with both. No allocation per
// frame (counted here).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/bench_heaps.h"
#include "bench/bench_stage.h"
#include "bench/counted_news.h"
#include "engine/core/engine_heap.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/collision/shape_set.h"
#include "match/collision/stage_collision.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/collision/task_trip.h"
#include "match/task_tags.h"
#include "tools/fixtures/trip_data_writer.h"

namespace {

constexpr size_t kHeapBytes = size_t(32) << 20;
constexpr int kFighters = 2;
constexpr int kRegions = 512;
constexpr int kListLength = 16;
constexpr int kLists = kRegions / kListLength;

struct Fighter {
  Actor* actor = nullptr;
  TaskREFL* body = nullptr;
  Matrix4 nodes[kReflElementsInUse];
  Vector4 home{};
};

struct Scene {
  Fighter fighters[kFighters];
  bench_support::BenchStage collision;
};

void MakeHeaps() {
  static bool made = false;
  if (made) return;
  made = true;
  bench_support::CreateBenchHeaps(kHeapBytes, bench_support::kOneHeap, 1);
}

// Fighter f's skeleton: a column of 14 nodes 6 units apart at (x, z); each
// element a sphere of the radius on its node.
void PoseFighter(Fighter* f, float x, float z, float radius) {
  for (int i = 0; i < kReflElementsInUse; ++i) {
    MatrixIdentity(&f->nodes[i]);
    f->nodes[i].at(3, 0) = x;
    f->nodes[i].at(3, 1) = 6.0f * float(i);
    f->nodes[i].at(3, 2) = z;
    ReflShapeDef& def = f->body->shapeDefs[i];
    def.jointSlot = i;
    def.shapeSize = radius;
    def.localOffset[0] = def.localOffset[1] = def.localOffset[2] = 0.0f;
    def.localOffset[3] = 1.0f;
    def.offSwitch = 0;
    def.flagWord = 0;
  }
  f->home = {x, 0.0f, z, 1.0f};
}

Scene* BuildScene() {
  MakeHeaps();
  Scene* scene = new Scene();
  scene->collision.InstallTaskList();
  for (int k = 0; k < kFighters; ++k) {
    Fighter& f = scene->fighters[k];
    f.actor = NewHeapObject<Actor>();
    f.actor->motionMode = 0;
    for (int i = 0; i < kReflElementsInUse; ++i) f.actor->bonePointersA[i] = &f.nodes[i];
    f.body = NewHeapObject<TaskREFL>(&f.actor->taskRoot, f.actor, uint32_t(kReflElementSlots), kTagREFL);
    f.body->Restart();
    RegisterReflWithRctl(f.body);
    f.body->active = 1;
  }
  // The stage: 512 surface triangles on a 32 x 16 grid of 8-unit cells
  // around the ring's centre; list l holds the 16 regions of grid row l.
  std::vector<fixtures::TripRegionSpec> regions(kRegions);
  for (int r = 0; r < kRegions; ++r) {
    fixtures::TripRegionSpec& s = regions[size_t(r)];
    const float x = float(r % kListLength) * 8.0f - 64.0f, z = float(r / kListLength) * 8.0f - 128.0f;
    s.matrix[12] = -x;
    s.matrix[13] = -6.0f;  // the surface at height 6: the lowest spheres lie under it
    s.matrix[14] = -z;
    const float t[6] = {0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 8.0f};
    for (int i = 0; i < 6; ++i) s.triangle[i] = t[i];
    s.halfSize = 8.0f;
    s.kind = 3;
  }
  scene->collision.InstallStage(regions, [](int b) {
    return ArenaBand{uint16_t((b % kLists) * kListLength), kListLength};
  });
  return scene;
}

Scene* TheScene() {
  static Scene* scene = BuildScene();
  return scene;
}

// Both owners back home, so that each frame resolves the same contact.
void RestoreOwners(Scene* scene) {
  for (Fighter& f : scene->fighters) {
    f.actor->position = f.home;
    f.actor->bodyCorrection = {0.0f, 0.0f, 0.0f, 0.0f};
  }
}

void PairFrame(Scene* scene) {
  RestoreOwners(scene);
  for (Fighter& f : scene->fighters) {
    UpdateTaskREFL(f.body);
    FloatKernelU(&f.body->shapes);
  }
  ResolveReflContact(scene->fighters[0].body, scene->fighters[1].body);
}

int TouchingPairs(Scene* scene) {
  int n = 0;
  const ShapeSet& a = scene->fighters[0].body->shapes;
  const ShapeSet& b = scene->fighters[1].body->shapes;
  for (int i = 0; i < kReflElementsInUse; ++i) {
    for (int j = 0; j < kReflElementsInUse; ++j) {
      const ShapeElement& p = a.elements[i];
      const ShapeElement& q = b.elements[j];
      if (p.size <= 0.0f || q.size <= 0.0f) continue;
      const float dx = p.centre.x - q.centre.x, dy = p.centre.y - q.centre.y, dz = p.centre.z - q.centre.z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) < p.size + q.size) ++n;
    }
  }
  return n;
}

void RunPair(benchmark::State& state, float separation, float radius) {
  Scene* scene = TheScene();
  PoseFighter(&scene->fighters[0], 0.0f, 0.0f, radius);
  PoseFighter(&scene->fighters[1], separation, 0.0f, radius);
  PairFrame(scene);  // the first frame
  RestoreOwners(scene);
  for (Fighter& f : scene->fighters) UpdateTaskREFL(f.body);
  state.counters["touchingPairs"] = double(TouchingPairs(scene));
  const uint64_t before = bench_support::CountedNews();
  for (auto _ : state) {
    PairFrame(scene);
    benchmark::DoNotOptimize(scene->fighters[0].actor->position);
  }
  state.counters["allocationsPerFrame"] =
      double(bench_support::CountedNews() - before) / double(state.iterations());
}

// About ten pairs: the columns 7.5 apart, spheres of 4 (neighbouring rows
// stay apart; the ground and chest rules switch a few off).
void BM_TwoBodiesTouching(benchmark::State& state) { RunPair(state, 7.5f, 4.0f); }
BENCHMARK(BM_TwoBodiesTouching)->Unit(benchmark::kMicrosecond);

// Every pair: large spheres on nearly the same place.
void BM_TwoBodiesAllOverlapping(benchmark::State& state) { RunPair(state, 1.0f, 100.0f); }
BENCHMARK(BM_TwoBodiesAllOverlapping)->Unit(benchmark::kMicrosecond);

// The 28 elements against the stage's regions, each through one list of 16.
void BM_TripPass(benchmark::State& state) {
  Scene* scene = TheScene();
  PoseFighter(&scene->fighters[0], 0.0f, 0.0f, 4.0f);
  PoseFighter(&scene->fighters[1], 20.0f, 4.0f, 4.0f);
  RestoreOwners(scene);
  for (Fighter& f : scene->fighters) UpdateTaskREFL(f.body);
  const uint64_t before = bench_support::CountedNews();
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int k = 0; k < kFighters; ++k) {
      ShapeSet& set = scene->fighters[k].body->shapes;
      for (int e = 0; e < kReflElementsInUse; ++e) {
        ShapeElement element = set.elements[e];  // the pass moves the sphere
        // The list of the grid row under the element.
        int list = int((element.centre.z + 128.0f) / 8.0f);
        list = list < 0 ? 0 : (list >= kLists ? kLists - 1 : list);
        if (TestTripShapes(scene->collision.regions, &element,
                           &scene->collision.indices[size_t(list * kListLength)], kListLength) != 0)
          ++hits;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  const uint64_t news = bench_support::CountedNews() - before;
  state.counters["elements"] = double(kFighters * kReflElementsInUse);
  state.counters["hits"] = double(hits);
  state.counters["allocationsPerFrame"] = double(news) / double(state.iterations());
}
BENCHMARK(BM_TripPass)->Unit(benchmark::kMicrosecond);

// The collision pass as the game runs it: poses, bounds, the pair, the
// stage pass through the bands and the owners' shifts.
void BM_CollisionPassTwoFighters(benchmark::State& state) {
  Scene* scene = TheScene();
  PoseFighter(&scene->fighters[0], 0.0f, 0.0f, 4.0f);
  PoseFighter(&scene->fighters[1], 7.5f, 0.0f, 4.0f);
  const uint64_t before = bench_support::CountedNews();
  for (auto _ : state) {
    RestoreOwners(scene);
    for (Fighter& f : scene->fighters) UpdateTaskREFL(f.body);
    RctlUpdate(scene->collision.rctl);
    benchmark::DoNotOptimize(scene->fighters[0].actor->position);
  }
  state.counters["allocationsPerFrame"] =
      double(bench_support::CountedNews() - before) / double(state.iterations());
}
BENCHMARK(BM_CollisionPassTwoFighters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
