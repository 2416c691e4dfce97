// The named parameter block as a menu listens with it: two scripted pads,
// the quiet frame, the gates, the sources, the first handler and the cursor
// axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "ui/input/input_focus.h"
#include "ui/input/listener_input.h"
#include "ui/input/named_param_block.h"
#include "ui/input/tests/listener_test_support.h"

namespace {

using input_test::RecordingBlock;
using ListenerTest = input_test::ListenerFixture;

TEST_F(ListenerTest, TwoPadsSourcesQuietFrameAndFirstHandler) {
  RecordingBlock block(-1);
  EXPECT_EQ(block.controllerMask, 0xFFFFFFFFu);
  block.StartListening();
  // The frame that starts listening reads nothing and dispatches nothing.
  Frame2(0x0010, 0x0010);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.listenState, 2);
  EXPECT_EQ(block.pressed, 0u);
  EXPECT_EQ(block.quietDispatches, 0);
  // Both pads press START: one bit, the lower pad its source.
  Frame2(0, 0);
  Frame2(0x0010, 0x0010);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.pressed, 0x4000u);
  EXPECT_EQ(block.sourceController[14], 0);
  // Pad 1 alone presses START again: now its own source.
  Frame2(0, 0);
  Frame2(0, 0x0010);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.sourceController[14], 1);
  // Pad 0 confirms while pad 1 cancels: only the first handler of the table
  // runs, with its code.
  block.log.clear();
  Frame2(0, 0);
  Frame2(0x1000, 0x2000);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.pressed, 0x10u | 0x20u);
  EXPECT_EQ(block.sourceController[4], 0);
  EXPECT_EQ(block.sourceController[5], 1);
  EXPECT_EQ(block.log, (std::vector<std::string>{"confirm", "ok 16"}));
  // A refused check runs only the refusal.
  block.allowed = 0;
  block.log.clear();
  Frame2(0, 0);
  Frame2(0x2000, 0);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.log, std::vector<std::string>{"no 32"});
  // No handler matched: the no-handler check runs.
  Frame2(0, 0);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.quietDispatches, 1);
}

TEST_F(ListenerTest, GatesProfileHandlerStateAndLevel) {
  RecordingBlock block(0);
  block.listenState = 2;
  block.inputLevel = 1;
  InputFocusLevel.store(2);
  Frame2(0x1000, 0);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.pressed, 0u);  // below the front end's level
  EXPECT_TRUE(block.log.empty());
  block.inputLevel = 2;
  UpdateListenerInput(&block);
  EXPECT_EQ(block.pressed, 0x10u);
  InputFocusLevel.store(0);
  // A block listening to pad 1 does not hear pad 0.
  RecordingBlock other(1);
  other.listenState = 2;
  UpdateListenerInput(&other);
  EXPECT_EQ(other.pressed, 0u);
  // A mask of no pad still dispatches.
  other.controllerMask = 0;
  UpdateListenerInput(&other);
  EXPECT_EQ(other.quietDispatches, 2);
}

// The console's system UI as its query reports it.
int32_t gSystemUiShowing = 0;
int32_t SystemUiShowing() { return gSystemUiShowing; }

TEST_F(ListenerTest, NothingIsHeardWhileTheInstalledQuerySaysTheSystemUiShows) {
  RecordingBlock block(0);
  block.listenState = 2;
  SetSystemUiQuery(nullptr);
  Frame2(0x1000, 0);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.pressed, 0x10u);  // no query: the UI is not showing
  SetSystemUiQuery(&SystemUiShowing);
  for (int32_t showing : {1, 0}) {
    gSystemUiShowing = showing;
    UpdateListenerInput(&block);
    EXPECT_EQ(IsSystemUiShowing(), showing);
    EXPECT_EQ(block.pressed, showing != 0 ? 0u : 0x10u) << showing;
  }
  SetSystemUiQuery(nullptr);
  gSystemUiShowing = 0;
}

TEST_F(ListenerTest, AxesMoveWrapAndRefuseAtTheEdges) {
  RecordingBlock block(0);
  block.axisA = ListenerAxis{0, 3, 1, 1};
  block.axisB = ListenerAxis{2, 3, 0, 1};
  block.cursorSet = 4;  // D-pad and stick; the first axis vertical
  block.pressed = 0x1;  // up: back on the first axis
  NamedParamBlockUpdate(&block);
  EXPECT_EQ(block.axisA.cursor, 2);
  block.pressed = 0x2;  // down from 2 wraps to 0
  NamedParamBlockUpdate(&block);
  EXPECT_EQ(block.axisA.cursor, 0);
  block.moved = 0;
  block.pressed = 0x8;  // right: forward on the second axis, at its end
  NamedParamBlockUpdate(&block);
  EXPECT_EQ(block.axisB.cursor, 2);
  EXPECT_EQ(block.moved, 0u);
  EXPECT_EQ(block.log, (std::vector<std::string>{"ok 1", "moved", "ok 2", "moved", "no 8"}));
  block.axisA.enabled = 0;
  block.pressed = 0x1;
  NamedParamBlockUpdate(&block);
  EXPECT_EQ(block.axisA.cursor, 0);
}

// The game manager's menus move their own cursors and end their frame with
// Update: it reads the pads for their next frame.
TEST_F(ListenerTest, TheEndOfAMenusFrameReadsThePadsForTheNext) {
  RecordingBlock block(0);
  block.InputOn();
  Frame2(0x1000, 0);
  block.moved = 0x2;
  block.Update();  // notifies the frame's move, then the quiet frame
  EXPECT_EQ(block.log, std::vector<std::string>{"moved"});
  EXPECT_EQ(block.listenState, 2);
  EXPECT_EQ(block.pressed, 0u);
  Frame2(0, 0);
  Frame2(0x1000, 0);
  block.Update();
  EXPECT_EQ(block.pressed, 0x10u);
  EXPECT_EQ(block.moved, 0u);
}

TEST_F(ListenerTest, ControllerMaskOperations) {
  RecordingBlock block(0);
  EXPECT_EQ(block.controllerMask, 1u);
  AddListenerController(&block, 2);
  EXPECT_EQ(block.controllerMask, 0x5u);
  EXPECT_EQ(IsListenerController(&block, -1), 0);
  block.controllerMask = 0x7;
  EXPECT_EQ(IsListenerController(&block, -1), 0);
  block.controllerMask = 0xF;
  EXPECT_EQ(IsListenerController(&block, -1), 1);
  SetListenerController(&block, -1);
  EXPECT_EQ(IsListenerController(&block, 3), 1);
  SetListenerController(&block, 32);
  EXPECT_EQ(block.controllerMask, 0u);
  RecordingBlock two(2);
  EXPECT_EQ(two.controllerMask, 0x4u);
  ASSERT_NE(two.ticker, nullptr);
  EXPECT_EQ(two.ticker->owner, &two);
}

// The dispatcher's closing sweep deletes the frame handlers still
// registered group by group: a block owned by a handler of a later group
// (a screen's panel) loses its ticker before its owner goes.
TEST_F(ListenerTest, ABlockWhoseTickerWentFirstDoesNotDeleteItAgain) {
  auto* block = NewHeapObject<RecordingBlock>(0);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->ticker, nullptr);
  DeleteFrameHandler(block->ticker, 1);  // as the sweep deletes it
  EXPECT_EQ(block->ticker, nullptr);
  DeleteHeapObject(block, 1);  // its destructor finds no ticker to delete
  // A block that goes first still takes its ticker with it.
  RecordingBlock other(1);
  EXPECT_NE(other.ticker, nullptr);
}

}  // namespace
