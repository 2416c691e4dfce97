// The tests' call log of Draw2DObject: the calls that drew, in order, with
// their arguments; calls on an object that could not be built are left
// out, and the drawing itself still runs.
#include "ui/draw2d/tests/draw2d_call_log.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"

namespace {

TEST(Draw2DCallLog, NotesTheCallsThatDrewInOrder) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  Object2D built(0);
  built.builtFlag = 1;  // no nodes: drawn, nothing shows
  built.textAlphaFactor = 0.5f;
  built.groupDepth = 3;
  Object2D unbuilt(0);  // no image list: it cannot be built
  ClearDraw2DObjectCalls();
  Draw2DObject(&built, 7, 1, 0);
  Draw2DObject(&unbuilt, 3, 1, 0);
  Draw2DObject(nullptr, 4, 1, 0);
  Draw2DObject(&built, -1, 0, 2);
  const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].object, &built);
  EXPECT_EQ(calls[0].nodeIndex, 7);
  EXPECT_EQ(calls[0].advance, 1);
  EXPECT_EQ(calls[0].layer, 0);
  EXPECT_EQ(calls[1].nodeIndex, -1);
  EXPECT_EQ(calls[1].advance, 0);
  EXPECT_EQ(calls[1].layer, 2);
  EXPECT_EQ(unbuilt.builtFlag, 0u);
  // The real drawing ran: it reset the drawn object's draw state.
  EXPECT_EQ(built.groupDepth, 0);
  EXPECT_EQ(built.textAlphaFactor, draw2d_data::kUnitConstant);
  ClearDraw2DObjectCalls();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

}  // namespace
