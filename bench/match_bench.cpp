// Match scene figures: the per-frame bone work of nine actors, each with the
// full set of 70 aiming pairs ('CYLN') and 8 attached sub-models of 30 bones
// each ('SUBM'), run through the two tasks' frame handlers as the dispatcher
// runs them (groups 24 and 25). The budget is 1% of a 60 Hz frame
// (167 microseconds) for all nine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_heaps.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_cyln.h"
#include "match/contacts/task_subm.h"
#include "match/match_scene_data.h"
#include "match/state/sub_model_provider.h"
#include "render/models/skeleton_model.h"

namespace {

// Times the per-frame bone work of the nine actors' TaskSUBM and TaskCYLN objects, first together
// and then each kind alone. All three benchmarks take their scene from TheScene, which builds it
// on the first call and hands out the same one afterwards. The bone matrices therefore carry over
// from one iteration, and from one benchmark, to the next. In the combined run an actor's
// sub-models go before its aiming pairs. The scene is not torn down; it lives until the process
// ends.
constexpr size_t kHeapBytes = size_t(64) << 20;
constexpr int kActors = 9;
constexpr int kSubModels = 8;
constexpr int kSubModelBones = 30;

class BenchModel : public SkeletonModel {
 public:
  // The base class's matrix pointers are aimed into this object's own vectors, and each bone keeps
  // a c_str() of an entry in names_. None of these vectors may be resized after construction, and
  // a copied model would still point into the original.
  explicit BenchModel(std::vector<std::string> names) : names_(std::move(names)) {
    const size_t n = names_.size();
    for (std::vector<Matrix4>* a : {&local_, &world_, &skin_, &bind_}) a->resize(n);
    bones_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      for (std::vector<Matrix4>* a : {&local_, &world_, &skin_, &bind_}) MatrixIdentity(&(*a)[i]);
      // Row 3 gets a position that differs from bone to bone: bone 15 gets (1, 4, 2). As 7, 11 and
      // 13 share no factor, the pattern repeats only after 1001 bones.
      world_[i].at(3, 0) = float(i % 7);
      world_[i].at(3, 1) = float(i % 11);
      world_[i].at(3, 2) = float(i % 13);
      // The bones form one chain: bone 0 has parent -1 and bone i has parent i - 1, so a parent
      // stands before its child.
      bones_[i] = SkeletonBone{{0, 0, 0, 1}, {0, 0, 0, 0}, i == 0 ? -1 : int32_t(i - 1), names_[i].c_str()};
    }
    localMatrices = local_.data();
    worldMatrices = world_.data();
    skinMatrices = skin_.data();
    inverseBindMatrices = bind_.data();
  }
  int32_t FindBoneByName(const char* name) override {
    // A linear search by text; with duplicate names the lowest index wins.
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return int32_t(i);
    return -1;
  }
  int32_t BoneCount() override { return int32_t(names_.size()); }
  // The index must lie in 0 to BoneCount() - 1, so a -1 from FindBoneByName has to be caught
  // before it gets here.
  const SkeletonBone* GetBone(int32_t i) override { return &bones_[size_t(i)]; }

 private:
  std::vector<std::string> names_;
  std::vector<Matrix4> local_, world_, skin_, bind_;
  std::vector<SkeletonBone> bones_;
};

std::vector<std::string> ActorBoneNames() {
  std::vector<std::string> names{"Root"};
  char name[32];
  // Adds two names for one index: the formatted one, then the same text with its third character
  // replaced by 'B'. A format must therefore keep its side letter at position 2. push_back copies
  // the buffer, so reusing it for the second name is fine.
  auto pair = [&](const char* format, int i) {
    std::snprintf(name, sizeof(name), format, i);
    names.push_back(name);
    name[2] = 'B';
    names.push_back(name);
  };
  for (int i = 0; i < kCylnPairNamesA; ++i) pair(kCylnPairNameFormatA, i);
  for (int i = 0; i < kCylnPairNamesB; ++i) pair(kCylnPairNameFormatB, i);
  for (const auto& row : kCylnFixedPairNames) names.insert(names.end(), {row[0], row[1]});
  return names;
}

class BenchProvider : public SubModelProvider {
 public:
  // Ignores its arguments, so every entry of the descriptor gets a model with the same bones.
  // Names run "Root", "sub1", the actor's name 2, "sub3" and so on, which needs at least 29 names
  // from ActorBoneNames.
  SkeletonModel* CreateModel(int32_t, const RenderNodeEntry*, const RenderNodePlayRecord*) override {
    std::vector<std::string> names;
    const std::vector<std::string> actor = ActorBoneNames();
    // Half the bones follow the actor's, half are computed from their parents.
    for (int b = 0; b < kSubModelBones; ++b)
      names.push_back(b % 2 == 0 ? actor[size_t(b)] : "sub" + std::to_string(b));
    return NewHeapObject<BenchModel>(names);
  }
};

struct Scene {
  BenchModel* models[kActors];
  Actor* actors[kActors];
  TaskCYLN* cyln[kActors];
  TaskSUBM* subm[kActors];
};

Scene* BuildScene() {
  // The heaps must exist before the first NewHeapObject below.
  bench_support::CreateBenchHeaps(kHeapBytes, bench_support::kOneHeap, 1);
  static BenchProvider provider;
  static RenderNodeEntry items[kSubModels];
  for (int k = 0; k < kSubModels; ++k) items[k] = {nullptr, uint16_t(100 + k)};
  // Static, like the provider and the items it points to, because the tasks are handed its address
  // and run long after this function returns.
  static SubModelDescriptor descriptor{0, items, kSubModels, &provider};
  Scene* scene = new Scene();
  for (int i = 0; i < kActors; ++i) {
    scene->models[i] = new BenchModel(ActorBoneNames());
    scene->actors[i] = NewHeapObject<Actor>();
    Actor* a = scene->actors[i];
    a->skeletonModel = scene->models[i];
    // Model and control record are filled in before the two tasks are constructed on the actor.
    a->controlRecord[kActiveMirror] = 1;
    a->controlRecord[kControlEnabled] = 1;
    scene->cyln[i] = NewHeapObject<TaskCYLN>(a);
    scene->subm[i] = NewHeapObject<TaskSUBM>(nullptr, &descriptor, a);
  }
  return scene;
}

// One scene on one set of heaps for every benchmark.
Scene* TheScene() {
  static Scene* scene = BuildScene();
  return scene;
}

void BM_NineActorsBoneTasks(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < kActors; ++i) {
      scene->subm[i]->Run();
      scene->cyln[i]->Run();
    }
    benchmark::DoNotOptimize(scene->models[0]->worldMatrices[1]);
  }
  // Read from actor 0, as all nine are built alike. The counters show that the timed work had its
  // full size; a count that came out low would make the time look better than it is.
  state.counters["pairs"] = double(scene->cyln[0]->pairCount);
  state.counters["subModels"] = double(scene->subm[0]->EntryCount());
}
BENCHMARK(BM_NineActorsBoneTasks)->Unit(benchmark::kMicrosecond);

// The two parts apart.
void BM_NineActorsAiming(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < kActors; ++i) scene->cyln[i]->Run();
    benchmark::DoNotOptimize(scene->models[0]->worldMatrices[1]);
  }
}
BENCHMARK(BM_NineActorsAiming)->Unit(benchmark::kMicrosecond);

void BM_NineActorsSubModels(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < kActors; ++i) scene->subm[i]->Run();
    benchmark::DoNotOptimize(scene->models[0]->worldMatrices[1]);
  }
}
BENCHMARK(BM_NineActorsSubModels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
