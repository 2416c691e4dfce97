#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/thread_heap.h"
#include "match/arena/tests/stage_build_support.h"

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
  while (!done.load() || frames < 3) {
    if (TaskgSTG* stage = ArenaObject.load()) {
      EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled.load(), 0u);
      EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled.load(), 0u);
    }
    ++frames;
    std::this_thread::yield();
  }
  loader.join();
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(gTrace.draws.empty());
  EXPECT_EQ(stage->frameCounter, 0u);
  SetArenaDrawEnabled(0, 1);
  for (int f = 0; f < 3; ++f) List(stage, "SDTR")->Run();
  EXPECT_EQ(gTrace.draws.size(), 6u);
}

}  // namespace
