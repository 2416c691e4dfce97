// The ring's and the rope's drawing on two job workers at once, each with
// its own render context: the ring's job and the rope's second pass draw
// their own models, and each worker's render states come back as it set
// them. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/heap_object.h"
#include "match/arena/stage/stage_model.h"
#include "match/ring/ring_drawing.h"
#include "match/ring/rope_passes.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/ring_data.h"
#include "match/tests/fighter_test_support.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"

namespace {

constexpr int kRounds = 200;

class RingDrawThreadsTest : public fighter_test::FighterTest {
 protected:
  RingDrawThreadsTest() {
    renderer_ = std::make_unique<Renderer>();
    gRenderer.store(renderer_.get());
    stagePartTable = ConstructStagePartTable(AllocHeapBlock(sizeof(StagePartTable), kAllocObject), nullptr);
    for (int k = 0; k < 4; ++k) {
      stagePartTable->ropeModels[k] = &ropes_[k];
      stagePartTable->sideModels[k] = &sides_[k];
      stagePartTable->cornerModels[k] = &corners_[k];
    }
    // The rope reads the table's rope models in its constructor, so the table has to be filled
    // before this.
    rope_ = ConstructTaskROPE(AllocHeapBlock(sizeof(TaskROPE), kAllocObject));
    ring_ = ConstructTaskRING(AllocHeapBlock(sizeof(TaskRING), kAllocObject));
    SetRopeDrawEnabled(rope_, 1);
    for (int k = 0; k < 4; ++k) {
      // A fade of 0.5 puts ropes and sides in the fading layer, the one the rope's second pass
      // draws; at 1.0 that pass would skip them and the counts would stay at zero.
      rope_->partFade[k].fade = 0.5f;
      rope_->sideFade[k] = 0.5f;
    }
  }
  ~RingDrawThreadsTest() override {
    // Both tasks go before the stage part table; the models are members and outlive this whole
    // body.
    DeleteTaskRING(ring_, 1);
    DeleteTaskROPE(rope_, 1);
    DeleteStagePartTable(stagePartTable, 1);
    gRenderer.store(nullptr);
  }
  std::unique_ptr<Renderer> renderer_;
  StageModel ropes_[4];
  StageModel sides_[4];
  StageModel corners_[4];
  TaskROPE* rope_ = nullptr;
  TaskRING* ring_ = nullptr;
};

TEST_F(RingDrawThreadsTest, TwoWorkersDrawTheRingAndTheRopesTogether) {
  std::atomic<int> ready{0};
  std::atomic<uint32_t> ropeStates{0};
  std::atomic<uint32_t> ringStates{0};
  std::thread ropeWorker([&] {
    RenderContext context;
    SetThreadRenderContext(nullptr, &context);
    // The two workers use different values, 5 here and 6 in the other, so a state leaking from one
    // context to the other would show up in the final comparison.
    context.depthWrite = 5;
    ready.fetch_add(1);
    // Each worker reports in and spins until both have, so that the two drawing loops overlap
    // instead of running one after the other.
    while (ready.load() < 2) {
    }
    for (int i = 0; i < kRounds; ++i) rope_->drawJob->Run();
    // Read on the worker itself, while its context is still attached, because the render state
    // belongs to the thread.
    ropeStates = DepthWrite(gRenderInterface);
    // The context is a local of this lambda, so it is detached before it goes out of scope.
    SetThreadRenderContext(nullptr, nullptr);
  });
  std::thread ringWorker([&] {
    RenderContext context;
    SetThreadRenderContext(nullptr, &context);
    context.depthWrite = 6;
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    for (int i = 0; i < kRounds; ++i) RingJobDraw(ring_);
    ringStates = DepthWrite(gRenderInterface);
    SetThreadRenderContext(nullptr, nullptr);
  });
  ropeWorker.join();
  ringWorker.join();
  EXPECT_EQ(ropeStates.load(), 5u);
  EXPECT_EQ(ringStates.load(), 6u);
  for (int k = 0; k < 4; ++k) {
    // Exactly one draw per round: a lower count means a lost draw, a higher one a model drawn
    // twice.
    EXPECT_EQ(ropes_[k].drawCount, uint32_t(kRounds));
    EXPECT_EQ(sides_[k].drawCount, uint32_t(kRounds));
    EXPECT_EQ(corners_[k].drawCount, uint32_t(kRounds));
  }
}

}  // namespace
