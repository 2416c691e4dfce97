// Motion figures: one frame of motion data and motion holder for two
// fighters and 52 stage figures playing a written motion bank (target:
// under 0.5 ms per frame), and skinned vertices per second of the
// four-influence kernel (target: 20 million per core).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_motion_bank.h"
#include "bench/motion_heaps.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/fighter/keyed_tables.h"
#include "match/fighter/motion_object.h"
#include "match/figures/figure_data.h"
#include "match/figures/skin_sub_mesh.h"
#include "match/figures/skinning_kernels.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/tests/motion_step_actor.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/figure_mesh_writer.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

using BenchModel = motion_test::BoneMapModel;

// One playing figure: a model, its motion state and the four tasks that move it, strung on a root
// task of its own. The TaskCMMD is made first because the TaskMCTL takes it, and the last two
// tasks are constructed with the root they are then appended to.
struct Character {
  explicit Character(const MotionTable* table) : root(0) {
    owner.motionMode = 0;
    owner.actionId = 2300;
    cmmd = NewHeapObject<TaskCMMD>(&model);
    TaskAppend(&root, cmmd);
    mctl = NewHeapObject<TaskMCTL>(&owner, cmmd);
    TaskAppend(&root, mctl);
    moho = ConstructTaskMoHo(AllocHeapBlock(sizeof(TaskMoHo), kAllocObject), &root, kMoHoJointCount, 1);
    TaskAppend(&root, moho);
    modt = ConstructTaskMoDt(AllocHeapBlock(sizeof(TaskMoDt), kAllocObject), &root, table);
    TaskAppend(&root, modt);
  }
  // The tasks are deleted through the list, so no task field is deleted by itself. The destructor
  // body runs before the members are destroyed, so the model and owner are still alive while the
  // tasks go.
  ~Character() { DeleteTaskList(&root); }
  BenchModel model;
  MotionObject owner;
  TaskBase root;
  TaskCMMD* cmmd;
  TaskMCTL* mctl;
  TaskMoHo* moho;
  TaskMoDt* modt;
};

void BM_MotionFrame54Characters(benchmark::State& state) {
  bench_support::EnsureMotionHeaps();
  const std::vector<uint8_t> bytes = bench_support::BenchMotionBank();
  MotionBank bank;
  // The bytes, the bank and the table are declared before the characters, so they are destroyed
  // after them.
  FillSkmySbmyRecord(&bank, bytes);
  MotionTable table;
  table.banks[0] = &bank;
  std::vector<std::unique_ptr<Character>> characters;
  for (int i = 0; i < 2 + kFigureCount; ++i) characters.push_back(std::make_unique<Character>(&table));
  for (auto _ : state) {
    for (auto& c : characters) {
      // Starts the motion over once its time has passed 1900, so a run of any number of iterations
      // stays within the same stretch of motion.
      if (c->owner.requestTime > 1900.0f) c->owner.requestTime = 0.0f;
      // The motion data is stepped before the holder is updated, character by character.
      StepTaskMoDt(c->modt);
      UpdateTaskMoHo(c->moho);
    }
  }
}
BENCHMARK(BM_MotionFrame54Characters)->Unit(benchmark::kMicrosecond);

void BM_SkinFourInfluences(benchmark::State& state) {
  bench_support::EnsureMotionHeaps();
  fixtures::SkinSubMeshSpec recipe;
  recipe.influences = 4;
  recipe.boneList = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 4096; ++i) {
    fixtures::SkinVertexSpec v;
    v.position[0] = float(i);
    v.position[1] = 1.0f;
    v.normal[1] = 1.0f;
    for (int j = 0; j < 4; ++j) {
      // The four bones wrap round the list of eight: vertex 6 uses 6, 7, 0 and 1. The weights are
      // 0.25 each and add up to 1.
      v.bones[j] = uint8_t((i + j) % 8);
      v.weights[j] = 0.25f;
    }
    recipe.vertices.push_back(v);
  }
  FigureMesh mesh;
  ParseFigureMesh(&mesh, fixtures::WriteFigureMesh({recipe}));
  std::vector<Matrix4> palette(8);
  for (Matrix4& m : palette) MatrixIdentity(&m);
  std::vector<uint8_t> out(recipe.vertices.size() * kSkinVertexBytes);
  for (auto _ : state) {
    // The template argument must match the recipe's influences, 4. The output buffer has
    // kSkinVertexBytes for each vertex.
    SkinFigureVertices<4>(nullptr, &mesh.subMeshes[0], palette.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // Counts 4096 items an iteration, so the reported items per second are vertices per second.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(recipe.vertices.size()));
}
BENCHMARK(BM_SkinFourInfluences);

}  // namespace

BENCHMARK_MAIN();
