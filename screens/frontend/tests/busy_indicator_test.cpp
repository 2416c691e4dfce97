/*
 * Tests the busy mark on a display hub built from a generated pack. The fixture supplies an object
 * just large enough for the mark's element and part, an animation list and a render interface. The
 * tests then watch the element's hidden flag, the animation's finished flag and the log of draw
 * calls to see what the indicator did.
 */
#include "screens/frontend/busy_indicator.h"

#include <gtest/gtest.h>

#include "render/context/render_interface.h"
#include "screens/frontend/frontend_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace fd = frontend_data;

namespace {

class BusyIndicatorTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateDisplaySlotHub(LastHeapIndex());
    fixtures::HubPackSpec recipe;
    // Indices start at 0, so a count of the highest index plus one is the smallest that contains
    // it.
    recipe.elementCount = uint32_t(fd::kBusyIndicatorNode) + 1;
    recipe.partCount = uint32_t(fd::kBusyIndicatorPart) + 1;
    recipe.partStates = 1;
    manager_test::Deliver(gDisplaySlotHub, fixtures::WriteHubPack(recipe));
    // Attached before the slot is built; the restart test relies on the mark's node having an
    // animation instance.
    GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot)->imageList = &animation_.list;
    BuildBaseSlotWhenReady(gDisplaySlotHub);
    gRenderInterface = &renderInterface_;
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    // The global points at a member of the fixture, so it is cleared before that member goes away.
    gRenderInterface = nullptr;
    ManagerFixture::TearDown();
  }
  Scene2DElement* Mark() {
    return Object2DElement(GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot),
                           fd::kBusyIndicatorNode);
  }
  RenderInterface renderInterface_{nullptr};
  draw2d_test::LoopAnimationList animation_;
};

TEST_F(BusyIndicatorTest, StartsHiddenShowsAndHides) {
  ASSERT_NE(Mark(), nullptr);
  // Shown by hand first, so the hidden flag seen after construction must come from the
  // constructor.
  Mark()->hidden = 0;
  BusyIndicator indicator;
  EXPECT_EQ(indicator.display, GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot));
  EXPECT_EQ(indicator.group, fd::kBusyIndicatorJobGroup);
  EXPECT_EQ(Mark()->hidden, 1u);
  ShowBusyIndicator(&indicator);
  EXPECT_EQ(Mark()->hidden, 0u);
  ShowBusyIndicator(&indicator);
  EXPECT_EQ(Mark()->hidden, 0u);
  HideBusyIndicator(&indicator);
  EXPECT_EQ(Mark()->hidden, 1u);
}

TEST_F(BusyIndicatorTest, ShowingRestartsTheAnimationOnlyOfAHiddenMark) {
  BusyIndicator indicator;
  Ag2dInstance* animation = LookupKeyedRecord(indicator.display, fd::kBusyIndicatorNode);
  ASSERT_NE(animation, nullptr);
  // Used as a marker: a restart sets it back to 0, while a call that leaves the animation alone
  // keeps the 1.
  animation->finished = 1;
  ShowBusyIndicator(&indicator);
  EXPECT_EQ(animation->finished, 0);  // restarted
  animation->finished = 1;
  ShowBusyIndicator(&indicator);
  EXPECT_EQ(animation->finished, 1);  // a shown mark keeps running
}

TEST_F(BusyIndicatorTest, DrawsTheMarksPartOnlyWithARenderContext) {
  BusyIndicator indicator;
  indicator.Run();
  const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].object, indicator.display);
  EXPECT_EQ(calls[0].nodeIndex, fd::kBusyIndicatorPart);
  EXPECT_EQ(calls[0].advance, 1);
  EXPECT_EQ(calls[0].layer, 0);
  // Emptied so that the final check sees just the second Run.
  ClearDraw2DObjectCalls();
  gRenderInterface = nullptr;
  indicator.Run();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

TEST_F(BusyIndicatorTest, WithoutAHubNothingIsShownOrDrawn) {
  // The hub goes before the indicator is constructed, which leaves display null; showing, hiding
  // and running must all cope with that.
  DestroyDisplaySlotHub();
  BusyIndicator indicator;
  EXPECT_EQ(indicator.display, nullptr);
  ShowBusyIndicator(&indicator);
  HideBusyIndicator(&indicator);
  indicator.Run();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

}  // namespace
