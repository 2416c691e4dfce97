// The figure set's teardown while the render side runs its frame jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/skin_sub_mesh.h"
#include "match/figures/task_cmad.h"
#include "match/tests/figure_test_support.h"
#include "render/renderer.h"
#include "sdk/d3d/recording_device.h"
#include "tools/fixtures/figure_mesh_writer.h"

namespace {

// A worker thread loops the three frame jobs over a one-mesh figure set while the main thread
// destroys that set. The test passes only if teardown returns, the jobs keep cycling on the
// emptied set, and the pointers and counters end cleared.
TEST(FigureThreadsTest, TeardownDuringTheFrameJobWaitsAndStopsTheJobs) {
  engine_test::ArenaHeaps heaps(size_t(32) << 20, 14, 1024);
  figure_test::DeviceRig rig;
  d3d::RecordingDevice& device = rig.device;

  fixtures::SkinSubMeshSpec recipe;
  fixtures::SkinVertexSpec v;
  v.bones[0] = 0;
  recipe.vertices = {v, v, v};
  recipe.boneList = {0};
  recipe.strips = {{0, 1, 2}};
  FigureSceneData data;
  TaskCMAD figure(nullptr);
  data.figures[0] = &figure;
  auto** meshes =
      static_cast<FigureMesh**>(AllocHeapBlock(sizeof(FigureMesh*) * kFigureMeshSlots, kAllocArray));
  // Only slot 0 gets a mesh below, so the other slots must already read as null.
  std::memset(static_cast<void*>(meshes), 0, sizeof(FigureMesh*) * kFigureMeshSlots);
  meshes[0] = new FigureMesh();
  // A failed ASSERT returns from the test at once, so it belongs before the thread starts:
  // destroying a joinable std::thread terminates the program.
  ASSERT_TRUE(ParseFigureMesh(meshes[0], fixtures::WriteFigureMesh({recipe})));
  data.figureMeshes = meshes;
  data.poseBlock = static_cast<FigurePoseRecord*>(
      AllocHeapBlock(sizeof(FigurePoseRecord) * kFigureMeshSlots, kAllocArray));
  for (int32_t i = 0; i < kFigureMeshSlots; ++i)
    for (Matrix4& m : data.poseBlock[i].matrices) MatrixIdentity(&m);
  BuildFigureMeshBuffers(&data, &device);
  data.readyFlag = 1;
  data.writeSetSelector = 0;

  std::atomic<bool> stop{false};
  std::atomic<int> runs{0};
  std::thread job([&] {
    FigureSceneData* holder = &data;
    while (!stop.load()) {
      PrepareFigureWriteBuffers(&holder);
      SkinFigureMeshes(&holder);
      SwapFigureBufferSets(&holder);
      runs.fetch_add(1);
    }
  });
  while (runs.load() < 3) std::this_thread::yield();
  // Three finished rounds show that the jobs are cycling, so teardown can fall at any point of a
  // round.
  DestroyFigureMeshes(&data);
  // The jobs that run after the teardown find nothing to do.
  const int after = runs.load();
  while (runs.load() < after + 3) std::this_thread::yield();
  // If after was 10, the wait ended at 13: round 11 may have begun before the count was read, but
  // 12 and 13 began after teardown. Stop must be set before the join, or the loop never ends.
  stop = true;
  job.join();
  EXPECT_EQ(data.figureMeshes, nullptr);
  EXPECT_EQ(data.poseBlock, nullptr);
  EXPECT_EQ(data.readyFlag.load(), 0u);
  EXPECT_EQ(data.pendingJobs.load(), 0u);
}

}  // namespace
