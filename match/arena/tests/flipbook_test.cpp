// The arena flipbooks: their timelines' end times and total, the advance by
// the frame step with its wrap, the entry shown at each time, and the draw
// gates of the shown part.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/flow_statics.h"
#include "match/tasks/stage_anim_object.h"
#include "render/display_timing.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"

namespace {

using arena_test::ArenaTest;

// The draw port is a plain function pointer, so the lambda put there can't capture the fixture and
// records into this global instead. Clear it before each draw that is to be checked, or earlier
// draws count too.
std::vector<ModelRenderNode*> gFlipbookDrawn;

class FlipbookTest : public ArenaTest {
 protected:
  FlipbookTest() {
    SetThreadHeap(kStageHeapIndex);
    const uintptr_t params[3] = {kStageCreationFixedWords[0], kStageCreationFixedWords[1], 0};
    stage_ = NewHeapObject<TaskgSTG>(3u, params);
    ResetStageTables(stage_);
    savedStep_ = gDisplayTiming.frameStep;
    savedDraw_ = gStageNodePorts.draw;
    gStageNodePorts.draw = [](ModelRenderNode* n) { gFlipbookDrawn.push_back(n); };
    gFlipbookDrawn.clear();
  }
  // The ports, the timing and the mode words are globals shared with other tests, so they are put
  // back here. The slots 3, 5 and 7 are emptied before the stage is deleted because they may point
  // at nodes_, which are members of the fixture and not heap objects.
  ~FlipbookTest() override {
    gStageNodePorts.draw = savedDraw_;
    gDisplayTiming.frameStep = savedStep_;
    GameModeWord = 0;
    DrawEnableWordA = 0;
    DrawEnableWordB = 0;
    for (int i : {3, 5, 7}) stage_->nodeA[i] = nullptr;
    DeleteTaskgSTG(stage_, 1);
    SetThreadHeap(0);
  }
  // Entries 3, 5, 7 lasting 3, 2 and 5 frames.
  StageAnimObject* Make() {
    const int32_t indices[] = {3, 5, 7};
    const int32_t durations[] = {3, 2, 5};
    // book_ owns the object, so a second call destroys the first book and makes the pointer
    // returned earlier invalid.
    book_ = std::make_unique<StageAnimObject>(stage_, 3, indices, durations, 3, 1u);
    return book_.get();
  }

  TaskgSTG* stage_ = nullptr;
  std::unique_ptr<StageAnimObject> book_;
  ModelRenderNode nodes_[3];
  float savedStep_ = 0.0f;
  void (*savedDraw_)(ModelRenderNode*) = nullptr;
};

TEST_F(FlipbookTest, EndTimesAndTheEntryOfEachTime) {
  StageAnimObject* book = Make();
  EXPECT_EQ(book->entryCount, 3);
  // The end times are running sums of the durations: 3, then 3 + 2 = 5, then 5 + 5 = 10. The last
  // one is also the total.
  EXPECT_EQ((std::vector<int>{book->entryEnd[0], book->entryEnd[1], book->entryEnd[2]}),
            (std::vector<int>{3, 5, 10}));
  EXPECT_EQ(book->totalTime, 10);
  EXPECT_EQ(book->currentTime, 0);
  // An end time is exclusive: time 2 still shows entry 0, while time 3 already shows entry 1, and
  // time 5 shows entry 2.
  const int expected[10] = {0, 0, 0, 1, 1, 2, 2, 2, 2, 2};
  for (int t = 0; t < 10; ++t) {
    book->currentTime = uint16_t(t);
    EXPECT_EQ(ArenaFlipbookEntry(book), expected[t]) << t;
  }
  // More than 24 entries: the first 24; none: nothing to show.
  std::vector<int32_t> many(30, 1);
  // The same array of ones serves as indices and as durations. With one frame per entry the total
  // equals the number of entries kept, so both checks expect the limit.
  StageAnimObject big(stage_, 30, many.data(), many.data(), 3, 1u);
  EXPECT_EQ(big.entryCount, kStageAnimPairLimit);
  EXPECT_EQ(big.totalTime, kStageAnimPairLimit);
  StageAnimObject empty(stage_, 0, nullptr, nullptr, 3, 1u);
  EXPECT_EQ(ArenaFlipbookEntry(&empty), -1);
  empty.Advance();
  EXPECT_EQ(empty.currentTime, 0);
  empty.Draw();
  EXPECT_TRUE(gFlipbookDrawn.empty());
}

TEST_F(FlipbookTest, TheFrameStepAdvancesInWholeFramesAndWrapsToZero) {
  StageAnimObject* book = Make();
  struct Case {
    float step;
    uint16_t from;
    uint16_t to;
  };
  // The step is cut to whole frames before it is added: 2.7 from 4 gives 6, and 0.5 leaves the
  // time alone. Reaching the total goes back to zero without carrying the excess: 9 + 3 = 12 gives
  // 0, not 2.
  const Case cases[] = {{1.0f, 0, 1}, {1.0f, 9, 0}, {2.7f, 4, 6}, {0.5f, 4, 4}, {3.0f, 9, 0}, {3.0f, 8, 0}};
  for (const Case& c : cases) {
    gDisplayTiming.frameStep = c.step;
    book->currentTime = c.from;
    // The cast picks which Run is meant: the frame part's advances the time, the job part's draws.
    static_cast<StageAnimFramePart*>(book)->Run();
    EXPECT_EQ(book->currentTime, c.to) << c.step << " from " << c.from;
  }
  book->currentTime = 6;
  ResetAnimObject(book);
  EXPECT_EQ(book->currentTime, 0);
}

TEST_F(FlipbookTest, OnlyTheShownEntryIsDrawnAndItsGatesHold) {
  StageAnimObject* book = Make();
  // Slot 5 is left without a node, which gives entry 1 nothing to draw.
  stage_->nodeA[3] = &nodes_[0];
  stage_->nodeA[7] = &nodes_[2];
  book->currentTime = 1;
  static_cast<StageAnimJobPart*>(book)->Run();
  EXPECT_EQ(gFlipbookDrawn, std::vector<ModelRenderNode*>{&nodes_[0]});
  gFlipbookDrawn.clear();
  book->currentTime = 3;  // entry 1: no drawable, nothing drawn
  book->Draw();
  EXPECT_TRUE(gFlipbookDrawn.empty());
  book->currentTime = 6;  // entry 2 (index 7)
  struct Case {
    uint8_t gates;
    uint32_t mode;
    uint32_t enableA;
    uint32_t enableB;
    bool drawn;
  };
  // In these rows 0x08 stops mode 0, 0x01 stops mode 1, 0x04 stops mode 0 unless word A is set,
  // and 0x02 stops mode 4 unless word B is set.
  const Case cases[] = {
      {0x00, 0, 0, 0, true},  {0x08, 0, 0, 0, false}, {0x08, 1, 0, 0, true},  {0x08, 4, 0, 0, true},
      {0x01, 1, 0, 0, false}, {0x01, 2, 0, 0, true},  {0x04, 0, 0, 0, false}, {0x04, 0, 1, 0, true},
      {0x02, 4, 0, 0, false}, {0x02, 4, 0, 1, true},  {0x02, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The gates are looked up by the entry's index, 7, and not by its position in the book, 2.
    stage_->partRecords[7].gateFlags = c.gates;
    GameModeWord = c.mode;
    DrawEnableWordA = c.enableA;
    DrawEnableWordB = c.enableB;
    gFlipbookDrawn.clear();
    book->Draw();
    EXPECT_EQ(gFlipbookDrawn.size(), c.drawn ? 1u : 0u) << int(c.gates) << " mode " << c.mode;
  }
  // A thread that draws for another pass (render word B) draws nothing.
  stage_->partRecords[7].gateFlags = 0;
  SetThreadRenderWordB(gRenderer.load(), 1);
  gFlipbookDrawn.clear();
  book->Draw();
  EXPECT_TRUE(gFlipbookDrawn.empty());
  SetThreadRenderWordB(gRenderer.load(), 0);
}

}  // namespace
