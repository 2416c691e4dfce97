#include "title/scene_end.h"

#include <gtest/gtest.h>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "match/arena/arena_object.h"
#include "render/services/render_task_list.h"
#include "title/tests/title_test_support.h"

namespace {

int gEnded = 0;

class EndingSequence : public Sequence {
 public:
  explicit EndingSequence(int32_t id) : Sequence(id) {}
  ~EndingSequence() override { ++gEnded; }
};

// A sequence whose end hands over to the next one, as a fight's end makes
// the front end current; `more` hand-overs follow it.
class HandingOverSequence final : public EndingSequence {
 public:
  HandingOverSequence(int32_t id, int32_t more) : EndingSequence(id), more(more) {}
  ~HandingOverSequence() override {
    if (more > 0)
      NewHeapObject<HandingOverSequence>(id + 1, more - 1);
    else
      NewHeapObject<EndingSequence>(id + 1);
  }
  int32_t more;
};

class SceneEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDispatcher();
    gEnded = 0;
  }
  void TearDown() override { DestroyEventDispatcher(); }
};

TEST_F(SceneEndTest, WithNoSceneNothingIsDeleted) {
  ASSERT_EQ(ArenaObject.load(), nullptr);
  EXPECT_EQ(EndCurrentScene(), 0u);
  EXPECT_EQ(gEnded, 0);
}

// The sequence a player's close finds current is deleted, and so is the
// one its end made current: none is left for the dispatcher.
TEST_F(SceneEndTest, TheCurrentSequenceAndTheOneItHandsOverToAreDeleted) {
  NewHeapObject<HandingOverSequence>(30, 0);
  EXPECT_EQ(EndCurrentScene(), 2u);
  EXPECT_EQ(gEnded, 2);
  EXPECT_EQ(NoCurrentSequence(), 1u);
}

// A chain of hand-overs that would not end is cut after a few: the one
// still current is left to the dispatcher's teardown, which deletes it.
TEST_F(SceneEndTest, AHandOverChainThatDoesNotEndIsCut) {
  NewHeapObject<HandingOverSequence>(40, 100);
  EXPECT_EQ(EndCurrentScene(), 4u);
  EXPECT_EQ(gEnded, 4);
  EXPECT_EQ(NoCurrentSequence(), 0u);
  EXPECT_EQ(CurrentSequenceId(), 44);
}

// A close in a match finds the render task list its scene load made, which
// only the match set-up's release destroys: the scene's end destroys it,
// with its request and its capture sync, before the renderer's tear-down.
TEST_F(SceneEndTest, AMatchsRenderTaskListGoesWithTheScene) {
  const RenderTaskListDescriptor descriptor{42};
  ASSERT_NE(CreateRenderTaskList(&descriptor), nullptr);
  ASSERT_NE(gRenderTaskSync.load(), nullptr);
  EndCurrentScene();
  EXPECT_EQ(gRenderTaskList.load(), nullptr);
  EXPECT_EQ(gRenderTaskRequest.load(), nullptr);
  EXPECT_EQ(gRenderTaskSync.load(), nullptr);
}

}  // namespace
