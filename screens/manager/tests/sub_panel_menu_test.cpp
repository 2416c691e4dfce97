/*
 * Drives the three-item sub-panel menu by hand, with no frame loop: the tests set the menu's
 * fields, make a call and read back its cursor and state words, the manager task and the request
 * hub. Two fixtures build the menu. The first gives it a task and a request hub and covers
 * selection, confirming, sub-panels and leaving. The second puts a built scene and a resource
 * table in place beforehand, so that the placing of the choices can be measured. Item states steer
 * most outcomes: 0 can be chosen, 1 and 2 refuse in different ways, and 3 is skipped by the
 * cursor.
 */
#include "screens/manager/sub_panel_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "engine/files/resource_handle.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_sub_panels.h"
#include "screens/manager/states/tests/reporting_page.h"
#include "screens/manager/states/tests/scene_probe_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/input_data.h"
#include "ui/object2d/object2d_services.h"

namespace {

namespace md = manager_data;

class SubPanelMenuTest : public manager_test::ManagerFixture {
 protected:
  // The task and the request hub come before the menu, because constructing the menu already
  // changes the manager's state id and the task's target text.
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    menu_ = NewHeapObject<HmclSubPanelMenu>(md::kSubPanelHeap, 4, 0, 0, 0);
  }
  void TearDown() override {
    DeleteHeapObject(menu_, 1);
    ManagerFixture::TearDown();
  }
  // Holds the mask for a single cursor step and clears it afterwards, so that one press cannot
  // leak into the next. Masks may be combined to press both directions at once.
  void Press(uint32_t mask) {
    menu_->pressed = mask;
    MoveSubPanelMenuCursor(menu_);
    menu_->pressed = 0;
  }
  HmclSubPanelMenu* menu_ = nullptr;
};

// Taken from row 0 of the button table, so the tests keep no mask values of their own.
constexpr uint32_t kPrevious = front_end_helpers_data::kButtonMaskTable[0][0];
constexpr uint32_t kNext = front_end_helpers_data::kButtonMaskTable[0][2];

TEST_F(SubPanelMenuTest, OpeningAsksForTheMenuStateAndTargetsTheFirstItem) {
  EXPECT_EQ(GetHmclStateId(), md::kSubPanelState);
  EXPECT_EQ(menu_->state, 1);
  EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, md::kSubPanelTargetIds[0]);
}

TEST_F(SubPanelMenuTest, SelectionWrapsFirstAndMakesOneLap) {
  struct Case {
    int32_t states[3];
    int32_t start;
    int32_t selected;
  } cases[] = {
      {{0, 3, 3}, 1, 0},                      // choices 1 and 2 hidden: from 1 lands on 0
      {{0, 0, 0}, 5, 0},                      // a start above 2 wraps to 0 before the test
      {{3, 0, 0}, -4, 1},                     // a negative start too
      {{0, 0, 0}, 2, 2},  {{3, 3, 3}, 2, 2},  // all hidden: one lap, the start stays
  };
  // An out-of-range start is reset to 0, not reduced modulo 3. Start 5 would otherwise give the
  // visible item 2, but 0 is expected. Start -4 becomes 0, which is hidden in that row, so the
  // search moves on to 1.
  for (const Case& c : cases) {
    std::copy(std::begin(c.states), std::end(c.states), menu_->itemStates);
    ChoicePanelSelect(menu_, 3, c.start);
    EXPECT_EQ(menu_->CurrentItem(), c.selected);
    EXPECT_EQ(menu_->axisA.count, 3);
  }
}

TEST_F(SubPanelMenuTest, CursorSkipsHiddenItemsAndAllHiddenStays) {
  menu_->listenState = 2;  // the menu listens (its activation switches input on)
  menu_->itemStates[1] = 3;
  menu_->itemStates[2] = 3;
  menu_->cursor = 0;
  // From 0 the step passes the hidden items 1 and 2 and comes round to 0. Ending where it began
  // does not count as a move, so moved stays 0.
  Press(kNext);
  EXPECT_EQ(menu_->cursor, 0);
  EXPECT_EQ(menu_->moved, 0u);
  Press(kPrevious);
  EXPECT_EQ(menu_->cursor, 0);
  menu_->itemStates[1] = 0;
  Press(kNext);
  EXPECT_EQ(menu_->cursor, 1);
  // Tests just the one bit, leaving the rest of the word open. The task's target text has to
  // follow the cursor as well.
  EXPECT_EQ(menu_->moved & 2u, 2u);
  EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, md::kSubPanelTargetIds[1]);
  menu_->itemStates[0] = menu_->itemStates[1] = menu_->itemStates[2] = 3;
  // The successful press above left its bit in moved; without this reset the final check would
  // read that old bit.
  menu_->moved = 0;
  Press(kNext | kPrevious);
  EXPECT_EQ(menu_->cursor, 1);
  EXPECT_EQ(menu_->moved, 0u);
}

TEST_F(SubPanelMenuTest, ConfirmPostsTheUnavailableItemsMessage) {
  menu_->cursor = 0;
  menu_->itemStates[0] = 1;
  EXPECT_EQ(ChoicePanelConfirm(menu_), 0u);  // confirming does nothing
  EXPECT_EQ(gRequestHub->state, 0);
  menu_->itemStates[0] = 0;
  EXPECT_EQ(ChoicePanelConfirm(menu_), 1u);  // available: the item is chosen
  menu_->itemStates[0] = 2;
  // States 1 and 2 both make the confirm return 0. What separates them is the side effect: with
  // this word at 0, state 2 posts the text to the hub and sets awaitingHub, while state 1 leaves
  // the hub at rest.
  GetGameRoot()->head.words[RootHeadWord::kGated] = 0;
  EXPECT_EQ(ChoicePanelConfirm(menu_), 0u);
  EXPECT_EQ(menu_->awaitingHub, 1);
  EXPECT_EQ(menu_->confirmed, 1);
  EXPECT_EQ(gRequestHub->textId, md::kSubPanelUnavailableText);
  EXPECT_EQ(gRequestHub->state, 1);
}

TEST_F(SubPanelMenuTest, SubPanelIsRunUntilItEndsAndReplacedWhenOpenedAgain) {
  // The cursor decides the panel's class: item 2 gives HmclStateClassC, item 1 gives
  // HmclStateClassB.
  menu_->cursor = 2;
  OpenSubPanel(menu_);
  HmclPanelState* panel = menu_->subPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(dynamic_cast<HmclStateClassC*>(panel), nullptr);
  menu_->cursor = 1;
  OpenSubPanel(menu_);
  ASSERT_NE(menu_->subPanel, nullptr);
  EXPECT_NE(dynamic_cast<HmclStateClassB*>(menu_->subPanel), nullptr);  // the old one was deleted first
  struct Case {
    uint32_t accepted;
    int notAccepted;
  } cases[] = {{0, 1}, {1, 0}};
  for (const Case& c : cases) {
    panel_test::RunReportingPageOut(&menu_->subPanel, HandlerGroup(4), c.accepted, c.notAccepted,
                                    [this] { RunSubPanelMenu(menu_); });
    // Whichever way the page ended, accepted or not, the manager's state id must be back at the
    // menu's own.
    EXPECT_EQ(GetHmclStateId(), md::kSubPanelState);
  }
}

// Once faded in the menu listens to the pad: back leaves it, and it fades
// out and ends, not confirmed.
TEST_F(SubPanelMenuTest, TheFadedInMenuLeavesOnBack) {
  // The limit of 100 turns a fade that never ends into a failed assertion instead of a hang. The
  // qualified call runs StateObject's own Run without virtual dispatch.
  for (int32_t i = 0; i < 100 && menu_->state == 1; ++i) {
    menu_->fade.Run();
    menu_->StateObject::Run();
  }
  ASSERT_EQ(menu_->state, 2);
  EXPECT_NE(menu_->listenState, 0);
  menu_->pressed = input_data::kButtonHandlerTable[1].mask;
  menu_->DispatchListenerButtons();
  // Leaving takes effect in two stages: input and the manager's state id are given up at once in
  // state 4, and state 5 follows after the fade has run out.
  EXPECT_EQ(menu_->state, 4);
  EXPECT_EQ(menu_->listenState, 0);
  EXPECT_EQ(GetHmclStateId(), 0);
  for (int32_t i = 0; i < 100 && menu_->state == 4; ++i) {
    menu_->fade.Run();
    menu_->StateObject::Run();
  }
  EXPECT_EQ(menu_->state, 5);
  EXPECT_EQ(menu_->stateFlag, 0);
}

// The faded-in menu's confirm opens the current item's panel and stops
// listening while it is open; an item that needs its message shows the
// message and opens nothing.
TEST_F(SubPanelMenuTest, ConfirmOpensTheCurrentItemsPanel) {
  for (int32_t i = 0; i < 100 && menu_->state == 1; ++i) {
    menu_->fade.Run();
    menu_->StateObject::Run();
  }
  ASSERT_EQ(menu_->state, 2);
  const uint32_t confirm = input_data::kButtonHandlerTable[0].mask;
  menu_->cursor = 1;
  menu_->itemStates[1] = 2;
  GetGameRoot()->head.words[RootHeadWord::kGated] = 0;
  menu_->pressed = confirm;
  menu_->DispatchListenerButtons();
  EXPECT_EQ(menu_->subPanel, nullptr);
  EXPECT_EQ(menu_->awaitingHub, 1);
  EXPECT_EQ(gRequestHub->textId, md::kSubPanelUnavailableText);
  menu_->itemStates[1] = 0;
  // Pressed is set again so that the second dispatch does not depend on what the first one left in
  // it.
  menu_->pressed = confirm;
  menu_->DispatchListenerButtons();
  ASSERT_NE(menu_->subPanel, nullptr);
  EXPECT_NE(dynamic_cast<HmclStateClassB*>(menu_->subPanel), nullptr);
  EXPECT_EQ(menu_->listenState, 0);
}

TEST_F(SubPanelMenuTest, LeavingResetsTheTargetsAndTheManager) {
  ChoicePanelLeave(menu_);
  EXPECT_EQ(menu_->state, 4);
  EXPECT_EQ(menu_->listenState, 0);
  EXPECT_EQ(GetHmclStateId(), 0);
  EXPECT_EQ(GetHmclTask()->targetSet.resets, 1u);
}

TEST_F(SubPanelMenuTest, ForwardersWaitForTheirGate) {
  menu_->ForwardA();
  menu_->ForwardB();
  EXPECT_EQ(menu_->forwards, 0u);
  menu_->fadeGateWord = 1;
  menu_->ForwardA();
  EXPECT_EQ(menu_->forwards, 1u);
}

}  // namespace

namespace {

// The three-choice layout on a scene whose help part has the three choice
// states.
class ChoicePanelLayoutTest : public manager_test::ManagerFixture {
 protected:
  // The scene and the resource table must be ready before the menu is constructed, since the tests
  // use its sceneObject without any step in between.
  void SetUp() override {
    ManagerFixture::SetUp();
    // Without a game manager root the base slot is built as soon as its
    // scene is there; the last heap has room for a scene this size.
    CreateDisplaySlotHub(LastHeapIndex());
    fixtures::HubPackSpec recipe;
    recipe.elementCount = 4;
    // Counts are the highest index used plus one: the help part itself, and its three choice
    // states starting at kSubPanelHelpState.
    recipe.partCount = uint32_t(md::kSubPanelHelpPart) + 1;
    recipe.partStates = uint32_t(md::kSubPanelHelpState + md::kSubPanelItems);
    manager_test::Deliver(gDisplaySlotHub, fixtures::WriteHubPack(recipe));
    BuildBaseSlotWhenReady(gDisplaySlotHub);
    // Record 0 places the current choice, record 2 the others.
    for (int32_t c = 0; c < 3; ++c) {
      // Big-endian words at byte offsets 0, 4 and 8: record 0 becomes 10, 20, 30 and record 2
      // becomes -5, -10, -15 in two's complement. Record 1 stays zero.
      StoreBE32(records_[0].bytes + 4 * c, uint32_t(10 * (c + 1)));
      StoreBE32(records_[2].bytes + 4 * c, uint32_t(-5 * (c + 1)));
    }
    SetResourceTable(records_, 3);
    menu_ = NewHeapObject<HmclSubPanelMenu>(md::kSubPanelHeap, 4, 0, 0, 1);
  }
  void TearDown() override {
    DeleteHeapObject(menu_, 1);
    // The table points at records_, a member of this fixture, so it is taken out before the
    // fixture object is destroyed.
    SetResourceTable(nullptr, 0);
    ManagerFixture::TearDown();
  }
  Scene2DElement* Choice(int32_t k) {
    return Object2DPartState(menu_->sceneObject, md::kSubPanelHelpPart, md::kSubPanelHelpState + k);
  }
  ResourceRecord records_[3] = {};
  HmclSubPanelMenu* menu_ = nullptr;
};

TEST_F(ChoicePanelLayoutTest, TheLayoutPlacesEveryChoiceAtRecordZeroAndShowsTheCurrentOne) {
  ASSERT_NE(menu_->sceneObject, nullptr);
  ASSERT_EQ(GetBaseSlotBuilt(gDisplaySlotHub), 1u);
  for (int32_t k = 0; k < 3; ++k) ASSERT_NE(Choice(k), nullptr);
  ASSERT_EQ(menu_->CurrentItem(), 1);
  ChoicePanelLayout(menu_);
  EXPECT_EQ(menu_->laidOut, 1);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(Choice(k)->positionX, 10.0f * md::kSubPanelLayoutScale) << k;
    EXPECT_FLOAT_EQ(Choice(k)->positionY, 20.0f * md::kSubPanelLayoutScale) << k;
    EXPECT_FLOAT_EQ(Choice(k)->animatedOffset.z, 30.0f * md::kSubPanelLayoutScale) << k;
    EXPECT_EQ(Choice(k)->hidden, k == 1 ? 0u : 1u) << k;
  }
  // The second function separates the choices: item 1 keeps record 0 (x 10, depth 30), the others
  // move to record 2 (x -5, depth -15), and all three end hidden.
  ChoicePanelPlaceChoices(menu_);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(Choice(k)->hidden, 1u) << k;
    EXPECT_FLOAT_EQ(Choice(k)->positionX, (k == 1 ? 10.0f : -5.0f) * md::kSubPanelLayoutScale) << k;
    EXPECT_FLOAT_EQ(Choice(k)->depth, (k == 1 ? 30.0f : -15.0f) * md::kSubPanelLayoutScale) << k;
  }
}

TEST_F(ChoicePanelLayoutTest, WithoutASceneTheLayoutOnlyMarksItself) {
  menu_->sceneObject = nullptr;
  ChoicePanelLayout(menu_);
  ChoicePanelPlaceChoices(menu_);
  EXPECT_EQ(menu_->laidOut, 1);
  ChoicePanelLayout(nullptr);
  ChoicePanelPlaceChoices(nullptr);
}

}  // namespace

namespace {

TEST_F(SubPanelMenuTest, TheBackgroundsAreDrawnAtTheMenusOpacity) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, 0);
  ASSERT_NE(scene, nullptr);
  // Sized by the second background's index, so that index must be the larger of the two.
  std::vector<Scene2DNode> nodes(size_t(md::kSubPanelBackgrounds[1]) + 1);
  scene_probe::PictureProbe backgrounds[2];
  for (int i = 0; i < 2; ++i) backgrounds[i].PlaceIn(nodes[size_t(md::kSubPanelBackgrounds[i])]);
  scene->nodeTable = nodes.data();
  scene->nodeCount = int32_t(nodes.size());
  scene->builtFlag = 1;
  menu_->sceneObject = scene;
  manager_test::TestRenderContext render;
  FloatParamInitFrom(&menu_->fade, FloatParamDescriptor{0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f});
  DrawSubPanelMenu(menu_);
  for (const scene_probe::PictureProbe& background : backgrounds) {
    ASSERT_EQ(background.view.alphas.size(), 1u);
    // The fade's 0.5 is multiplied by the opacity scale first, then by 255, and the product is
    // truncated, not rounded.
    EXPECT_EQ(background.view.alphas[0], int32_t(255.0f * (0.5f * md::kSubPanelOpacityScale)));
  }
  // The render context and the node vector are locals, so the globals and the scene let go of them
  // before they are destroyed.
  gRenderInterface = nullptr;
  SetThreadRenderContext(nullptr, nullptr);
  scene->nodeTable = nullptr;
  scene->nodeCount = 0;
  scene->builtFlag = 0;
}

}  // namespace
