/*
 * Drives a list state panel through its four states against a real display slot hub holding a
 * generated pack. Giving the panel a value starts the opening, Run moves it on once the animation
 * of the current state reports that it has finished, and closing follows the same path back to
 * closed. The tests stand in for time by setting that finished flag by hand. Results are read from
 * the panel's words, from the hidden flags and contents of the hub object's nodes, and from a log
 * of draw calls.
 */
#include "screens/frontend/list_state_panel.h"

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

class ListStatePanelTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    MakeHub();
    texts_.texts[30100] = "Searching";
    texts_.texts[30101] = "Joining";
    // The draw log outlives a single test, so it is emptied here; tests that expect no draws would
    // otherwise count earlier ones.
    ClearDraw2DObjectCalls();
  }
  // The order matters: delivering the pack gives the slot its object, the animation list is hung
  // on that object, and the base slot is built last. It is also called in the middle of a test to
  // bring up a second hub.
  void MakeHub() {
    CreateDisplaySlotHub(LastHeapIndex());
    fixtures::HubPackSpec recipe;
    // Indexes count from 0, so holding the last value node takes its index plus one elements; the
    // part count follows the same rule.
    recipe.elementCount = uint32_t(fd::kPanelValueNodes[1]) + 1;
    recipe.partCount = uint32_t(fd::kListStatePanelPart) + 1;
    recipe.partStates = 1;
    manager_test::Deliver(gDisplaySlotHub, fixtures::WriteHubPack(recipe));
    if (withAnimations_) Display()->imageList = &animation_.list;
    BuildBaseSlotWhenReady(gDisplaySlotHub);
  }
  Object2D* Display() { return GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot); }
  Scene2DElement* Node(int32_t n) { return Object2DElement(Display(), n); }
  // The index is a position in the state node table: 0 is the opening, 1 the closing and 2 the
  // open state. The panel itself changes at its next Run, not here. Without an animation instance
  // for the node this does nothing.
  void Finish(int32_t state) {
    if (Ag2dInstance* a = LookupKeyedRecord(Display(), fd::kStateNodeTable[state])) a->finished = 1;
  }
  // SetUp reads this through MakeHub, so a derived fixture has to change it in its constructor;
  // its own SetUp body would be too late if it called the base first.
  bool withAnimations_ = true;
  // The hub's object keeps a pointer to the list inside this member, so the member has to live as
  // long as the object uses it.
  draw2d_test::LoopAnimationList animation_;
};

class ListStatePanelNoAnimationTest : public ListStatePanelTest {
 protected:
  ListStatePanelNoAnimationTest() { withAnimations_ = false; }
};

// A hidden node answers an empty text even if it still has content, so comparing with a word
// checks both the binding and the visibility. It also keeps a null pointer out of the string
// comparison.
const char* Shown(Scene2DElement* e) { return e->hidden == 0 && e->content != nullptr ? e->content : ""; }

TEST_F(ListStatePanelTest, StartsClosedWithEveryNodeHidden) {
  // Every node is made visible first, so the hidden flags checked below must come from the panel's
  // constructor.
  for (int32_t n = fd::kStateNodeTable[0]; n <= fd::kPanelValueNodes[1]; ++n) Node(n)->hidden = 0;
  ListStatePanel panel(3);
  EXPECT_EQ(panel.display, Display());
  EXPECT_EQ(panel.state, ListStatePanel::kClosed);
  EXPECT_EQ(panel.value, fd::kListStatePanelNoValue);
  for (int32_t n = fd::kStateNodeTable[0]; n <= fd::kPanelValueNodes[1]; ++n)
    EXPECT_EQ(Node(n)->hidden, 1u) << n;
  DrawListStatePanel(&panel);
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

// A panel kept while the hub it was made on goes and a new one comes up
// takes the new hub's object, closed; on its own hub it stays as it is.
TEST_F(ListStatePanelTest, APanelThatOutlivesItsHubTakesTheNewOne) {
  ListStatePanel panel(3);
  SetListStateArg(&panel, 30100);
  // The hub is still the one the panel was made on, so the opening under way must survive this
  // call.
  RebindListStatePanel(&panel);
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  EXPECT_EQ(panel.display, Display());
  DestroyDisplaySlotHub();
  RebindListStatePanel(&panel);
  EXPECT_EQ(panel.display, nullptr);
  EXPECT_EQ(panel.state, ListStatePanel::kClosed);
  MakeHub();
  // Shown by hand on the new hub, so that finding it hidden proves the rebind hides nodes even
  // though the panel was closed already.
  Node(fd::kPanelValueNodes[0])->hidden = 0;
  RebindListStatePanel(&panel);
  EXPECT_EQ(panel.display, Display());
  EXPECT_EQ(panel.state, ListStatePanel::kClosed);
  EXPECT_EQ(Node(fd::kPanelValueNodes[0])->hidden, 1u);
  SetListStateArg(&panel, 30101);
  // This has to follow the new value: starting an opening clears the finished flag, so setting it
  // earlier would be lost.
  Finish(0);
  panel.Run();
  EXPECT_EQ(panel.state, ListStatePanel::kOpen);
  for (int32_t n : fd::kPanelValueNodes) EXPECT_STREQ(Shown(Node(n)), "Joining");
  RebindListStatePanel(nullptr);  // no panel: nothing
}

TEST_F(ListStatePanelTest, OpensShowingTheValueOnceTheOpeningEnds) {
  ListStatePanel panel(3);
  SetListStateArg(&panel, 30100);
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  EXPECT_EQ(Node(fd::kStateNodeTable[0])->hidden, 0u);
  EXPECT_EQ(Node(fd::kPanelValueNodes[0])->hidden, 1u);
  // A Run before the animation has finished must leave the panel opening.
  panel.Run();
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  Finish(0);
  panel.Run();
  EXPECT_EQ(panel.state, ListStatePanel::kOpen);
  EXPECT_EQ(Node(fd::kStateNodeTable[0])->hidden, 1u);
  EXPECT_EQ(Node(fd::kStateNodeTable[2])->hidden, 0u);
  for (int32_t n : fd::kPanelValueNodes) EXPECT_STREQ(Shown(Node(n)), "Searching");
  // A new value while open rebinds both value nodes only.
  SetListStateArg(&panel, 30101);
  EXPECT_EQ(panel.state, ListStatePanel::kOpen);
  for (int32_t n : fd::kPanelValueNodes) EXPECT_STREQ(Shown(Node(n)), "Joining");
}

TEST_F(ListStatePanelTest, AValueWhileOpeningDoesNotRestartTheOpening) {
  ListStatePanel panel(3);
  SetListStateArg(&panel, 30100);
  Finish(0);
  SetListStateArg(&panel, 30101);
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  // The flag set by Finish is still there. A restarted opening would have put it back to 0, as the
  // reopening test shows.
  EXPECT_EQ(LookupKeyedRecord(Display(), fd::kStateNodeTable[0])->finished, 1);
  // Shown answers a text for a visible node only, so the second value also brought the value node
  // into view before the panel is open.
  EXPECT_STREQ(Shown(Node(fd::kPanelValueNodes[0])), "Joining");
}

TEST_F(ListStatePanelTest, ClosesOnceAndShowsTheLastValueGivenOnReopening) {
  ListStatePanel panel(3);
  SetListStateArg(&panel, 30100);
  Finish(0);
  panel.Run();
  CloseListStatePanel(&panel);
  EXPECT_EQ(panel.state, ListStatePanel::kClosing);
  EXPECT_EQ(Node(fd::kStateNodeTable[1])->hidden, 0u);
  for (int32_t n : fd::kPanelValueNodes) EXPECT_EQ(Node(n)->hidden, 1u);
  // Closing again touches nothing, not even the value nodes.
  Node(fd::kPanelValueNodes[0])->hidden = 0;
  CloseListStatePanel(&panel);
  EXPECT_EQ(panel.state, ListStatePanel::kClosing);
  EXPECT_EQ(Node(fd::kPanelValueNodes[0])->hidden, 0u);
  Finish(1);
  panel.Run();
  EXPECT_EQ(panel.state, ListStatePanel::kClosed);
  CloseListStatePanel(&panel);
  EXPECT_EQ(panel.state, ListStatePanel::kClosed);

  SetListStateArg(&panel, 30101);
  EXPECT_EQ(panel.value, 30101);
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  EXPECT_EQ(LookupKeyedRecord(Display(), fd::kStateNodeTable[0])->finished, 0);  // restarted
  Finish(0);
  panel.Run();
  EXPECT_STREQ(Shown(Node(fd::kPanelValueNodes[1])), "Joining");
}

TEST_F(ListStatePanelTest, DrawsInOpeningClosingAndOpenOnly) {
  ListStatePanel panel(3);
  struct Case {
    int32_t state;
    size_t draws;
  };
  for (const Case& c : {Case{ListStatePanel::kOpening, 1}, Case{ListStatePanel::kClosing, 1},
                        Case{ListStatePanel::kOpen, 1}, Case{ListStatePanel::kClosed, 0}}) {
    SCOPED_TRACE(c.state);
    ClearDraw2DObjectCalls();
    // The state is written directly, without the calls that lead to it, so the draw depends on
    // this word alone.
    panel.state = c.state;
    DrawListStatePanel(&panel);
    const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
    // A wrong count ends the test here, which keeps the access to the first call below within
    // range.
    ASSERT_EQ(calls.size(), c.draws);
    if (c.draws) {
      EXPECT_EQ(calls[0].object, Display());
      EXPECT_EQ(calls[0].nodeIndex, fd::kListStatePanelPart);
    }
  }
}

TEST_F(ListStatePanelNoAnimationTest, WithoutAnOpeningAnimationThePanelStaysOpening) {
  ListStatePanel panel(3);
  SetListStateArg(&panel, 30100);
  // With no animation instance to report an end, any number of Runs leaves the state alone; the
  // same holds for the closing below.
  for (int32_t i = 0; i < 3; ++i) panel.Run();
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  CloseListStatePanel(&panel);
  panel.Run();
  EXPECT_EQ(panel.state, ListStatePanel::kClosing);
}

TEST_F(ListStatePanelTest, WithoutAHubThePanelKeepsItsWordsAndDrawsNothing) {
  DestroyDisplaySlotHub();
  ListStatePanel panel(3);
  EXPECT_EQ(panel.display, nullptr);
  // The state word moves on although there is no object whose nodes could be shown; every later
  // call in this test has to cope with the null display.
  SetListStateArg(&panel, 30100);
  EXPECT_EQ(panel.state, ListStatePanel::kOpening);
  panel.Run();
  DrawListStatePanel(&panel);
  CloseListStatePanel(&panel);
  EXPECT_EQ(panel.state, ListStatePanel::kClosing);
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

}  // namespace
