// The ring's per-frame work: nine actors' condition ('CHP ') and shape-set
// updates, the match camera's update and the rope object's two drawing
// passes (which draw nothing yet). The budget is 40 microseconds a frame on
// one core, with no allocation after the first frame (counted here).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/bench_heaps.h"
#include "bench/counted_news.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/camera/ring_camera.h"
#include "match/condition/task_chp.h"
#include "match/motion/shared_frame.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_rope.h"
#include "match/shapes/actor_shape_set_base.h"
#include "match/view/managed_object_host.h"
#include "render/display_timing.h"

namespace {

constexpr size_t kHeapBytes = size_t(32) << 20;
constexpr int kActors = 9;

// Owns the joint matrices by value while the actors hold pointers into them, so a Scene must stay
// at one address once built.
struct Scene {
  Actor* actors[kActors];
  TaskCHP* chp[kActors];
  ActorShapeSetBase* shapes[kActors];
  Matrix4 joints[kActors][25];
  RingCamera* camera;
  TaskROPE* rope;
  ManagedObjectHost manager;
};

// The heaps come first because the NewHeapObject calls after them need somewhere to allocate. The
// Scene itself comes from plain new and is not deleted here.
Scene* BuildScene() {
  bench_support::CreateBenchHeaps(kHeapBytes, bench_support::kOneHeap, 1);
  SetFrameRateConstants(60);
  MatchFrameCounter = 1;
  Scene* scene = new Scene();
  for (int i = 0; i < kActors; ++i) {
    Actor* a = NewHeapObject<Actor>();
    scene->actors[i] = a;
    // Spreads the actors along x from -4 to 4 with z cycling through 0, 1 and 2, so actor 5 stands
    // at (1, 0, 2).
    a->position = a->trackedPoint = {float(i) - 4.0f, 0.0f, float(i % 3), 1.0f};
    a->statusRecord.recordPresent = a->statusRecord.bodyPresent = 1;
    a->stateRecord.windowFlags = 0xFFFFFu;
    a->shrinkStateWord = 1;
    a->shrinkFactor = 1.0f;
    for (int j = 0; j < 25; ++j) {
      MatrixIdentity(&scene->joints[i][j]);
      // Only x is moved off the identity: joint 24 of actor 0 lands at -4 + 0.24 = -3.76.
      scene->joints[i][j].at(3, 0) = a->position.x + 0.01f * float(j);
      a->bonePointersB[j] = &scene->joints[i][j];
    }
    scene->chp[i] = NewHeapObject<TaskCHP>(a, 0u);
    // The actor's link and the scene's array must name the same task, as Frame updates through the
    // array.
    a->taskLinks[kTaskLinkCHP] = scene->chp[i];
    scene->shapes[i] = NewHeapObject<ActorShapeSetBase>(a);
    SetActorTableEntry(i, a);
  }
  stagePartTable = NewHeapObject<StagePartTable>(nullptr);
  scene->rope = NewHeapObject<TaskROPE>();
  scene->camera = NewHeapObject<RingCamera>();
  uint32_t descriptor[2];
  InitSetupDescriptor(descriptor);
  SetupManagedObjectHost(&scene->manager, descriptor);
  AddViewSource(&scene->manager, 0, scene->camera, 1);
  scene->manager.currentSource = scene->camera;
  scene->camera->cameraId = 0;
  gCameraManager = &scene->manager;
  return scene;
}

Scene* TheScene() {
  // Built on the first call and shared by all four benchmarks, so the heaps are created once
  // whichever benchmark runs first, and actor and camera state carries over from one to the next.
  static Scene* scene = BuildScene();
  return scene;
}

void Frame(Scene* scene) {
  for (int i = 0; i < kActors; ++i) {
    TaskCHPUpdate(scene->chp[i]);
    UpdateActorShapeSet(scene->shapes[i]);
  }
  scene->camera->Update();
  // The qualified name picks this base's Run without virtual dispatch; the second pass goes
  // through the separate drawJob object.
  scene->rope->RopeJobPart::Run();
  scene->rope->drawJob->Run();
}

void BM_RingFrame(benchmark::State& state) {
  Scene* scene = TheScene();
  bench_support::FramesAfterTheFirst(state, [scene] {
    Frame(scene);
    // Keeps the compiler from discarding the camera's result as unused.
    benchmark::DoNotOptimize(scene->camera->viewBlock.viewMatrix);
  });
}
BENCHMARK(BM_RingFrame)->Unit(benchmark::kMicrosecond);

// One iteration updates all nine actors, so the reported time is for the set, comparable with its
// share of BM_RingFrame.
void BM_NineConditions(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state)
    for (int i = 0; i < kActors; ++i) TaskCHPUpdate(scene->chp[i]);
}
BENCHMARK(BM_NineConditions)->Unit(benchmark::kMicrosecond);

void BM_NineShapeSets(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state)
    for (int i = 0; i < kActors; ++i) UpdateActorShapeSet(scene->shapes[i]);
}
BENCHMARK(BM_NineShapeSets)->Unit(benchmark::kMicrosecond);

void BM_Camera(benchmark::State& state) {
  Scene* scene = TheScene();
  for (auto _ : state) scene->camera->Update();
}
BENCHMARK(BM_Camera)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
