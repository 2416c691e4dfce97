/*
 * Builds a stage from pack bytes on a second thread while the test's own thread polls ArenaObject
 * like a game loop, then runs the finished stage's handlers by hand. The loader thread selects its
 * heap, hands the pack to resource_.OnData and sets an atomic flag last. Until that flag is seen,
 * the polling side reads nothing but atomics and expects the stage's parts to be switched off.
 * After the join the arena switches are turned on and the results are counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/thread_heap.h"
#include "match/arena/tests/stage_build_support.h"
#include "tools/fixtures/model_data_writer.h"

namespace {

using stage_test::gTrace;
using stage_test::StageBuildTest;

TEST_F(StageBuildTest, TheStageIsBuiltOnALoaderThreadWhileFramesRun) {
  std::vector<uint8_t> pack = Pack();
  std::atomic<bool> done{false};
  std::thread loader([&] {
    SetThreadHeap(0);
    resource_.OnData(pack.data(), uint32_t(pack.size()));
    done = true;
  });
  // The game thread's frames: nothing of the stage runs until it is switched on.
  int frames = 0;
  // At least three polls are made even when the loader finishes first, so the switched-off checks
  // also run on a finished stage.
  while (!done.load() || frames < 3) {
    if (TaskgSTG* stage = ArenaObject.load()) {
      EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled.load(), 0u);
      EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled.load(), 0u);
    }
    ++frames;
    std::this_thread::yield();
  }
  // The draw trace and frameCounter are read after the join, which orders them behind the loader's
  // writes.
  loader.join();
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(gTrace.draws.empty());
  EXPECT_EQ(stage->frameCounter, 0u);
  SetArenaDrawEnabled(0, 1);
  for (int f = 0; f < 3; ++f) List(stage, "SDTR")->Run();
  // Three runs of the SDTR list with two traced draws each.
  EXPECT_EQ(gTrace.draws.size(), 6u);
}

TEST_F(StageBuildTest, AStageWithItsModelsIsBuiltOnALoaderThreadWhileFramesRun) {
  // The stage's own loaders: object and ring models, single models, the
  // configuration text.
  gStageObjectModelLoader = nullptr;
  gStageNodePorts = StageNodePorts{};  // the tracing ports know only the test's nodes
  fixtures::StagePackSpec recipe;
  recipe.layoutText = fixtures::WriteLayoutText({{2, {"s"}}, {5, {"a"}}});
  recipe.configText = fixtures::WriteStageConfigText({{"wall", 2}});
  fixtures::ModelNodeDataSpec model;
  model.batches = {fixtures::SimpleModelBatch(4, "stage")};
  const std::vector<uint8_t> modelFile = fixtures::WriteModelDataFile(model);
  // Keys 2 and 5 fill the object slots of the same number, checked below through nodeA.
  for (uint16_t key : {2, 5, 953, 960, 5000}) recipe.otherEntries.push_back({key, modelFile});
  std::vector<uint8_t> pack = fixtures::WriteStagePack(recipe);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    SetThreadHeap(0);
    resource_.OnData(pack.data(), uint32_t(pack.size()));
    done = true;
  });
  while (!done.load()) {
    if (TaskgSTG* stage = ArenaObject.load()) {
      EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled.load(), 0u);
    }
    std::this_thread::yield();
  }
  loader.join();
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_NE(stage->nodeA[2], nullptr);
  EXPECT_NE(stage->nodeA[5], nullptr);
  EXPECT_EQ(stage->ringBuilt, 1u);
  SetArenaUpdateEnabled(0, 1);
  SetArenaDrawEnabled(0, 1);
  for (int f = 0; f < 3; ++f) {
    static_cast<StageFramePart*>(stage)->Run();
    List(stage, "SDL0")->Run();
    List(stage, "SDTA")->Run();
  }
  EXPECT_EQ(stage->frameCounter, 3u);
}

}  // namespace
