/*
 * Drives a four-item menu from its opening to its deletion and checks what it leaves in the
 * scene's records, the task's target text and the global state id. No scheduler runs here: the
 * tests step the menu's fade and handler by hand. In these checks state 1 is opening, 2 active, 3
 * a page opened from an item, 4 closing and 5 ended. An item's own state is 0 when selectable, 1
 * when refused, 2 when it first needs a service request and 3 when hidden. Most of these item
 * states are settled while the menu is built, so flags and gates are set before Make.
 */
#include "screens/manager/states/menu_state_object.h"

#include <gtest/gtest.h>

#include "screens/front_end_helpers_data.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_sub_panels.h"
#include "screens/manager/states/hmcl_system_panel.h"
#include "screens/manager/states/tests/menu_scene_support.h"
#include "screens/manager/states/tests/panel_test_support.h"
#include "screens/manager/states/tests/reporting_page.h"

namespace {

namespace hd = hmcl_data;

using menu_test::kNext;
using menu_test::kPrevious;

// Owns at most one menu at a time. A test that deletes the menu itself sets menu_ to null, so that
// TearDown does not delete it a second time.
class MenuStateObjectTest : public panel_test::PanelFixture {
 protected:
  void TearDown() override {
    // Must come before the base TearDown: deleting the menu writes saved values back into the
    // scene's layers, and the base then releases the scene's tables.
    DeleteHeapObject(menu_, 1);
    menu_ = nullptr;
    PanelFixture::TearDown();
  }
  // Deletes the previous menu first, so one test can build several in turn. A failed assertion in
  // here only leaves this helper; the calling test goes on.
  void Make(int32_t start = 0) {
    DeleteHeapObject(menu_, 1);
    menu_ = NewHeapObject<MenuStateObject>(0, 3, 0, 1, start);
    ASSERT_NE(menu_, nullptr);
  }
  // One frame of the menu: its fade, then its state's handler.
  void Frame() {
    menu_->fade.Run();
    // The qualified name calls the base's Run directly, without virtual dispatch.
    menu_->HmclStateClass::Run();
  }
  // Bounded to 100 frames, so a menu that never becomes active fails the assertion instead of
  // hanging the test.
  void FrameUntilActive() {
    for (int n = 0; n < 100 && menu_->state != 2; ++n) Frame();
    ASSERT_EQ(menu_->state, 2);
  }
  // Moves the cursor without running a frame, then clears both words so that the next press starts
  // fresh. A test that wants to see `moved` has to call MoveMenuCursor itself.
  void Press(uint32_t mask) {
    menu_->pressed = mask;
    MoveMenuCursor(menu_);
    menu_->pressed = 0;
    menu_->moved = 0;
  }
  // Record 0 of each cursor element decides whether it counts as shown. The result is 1 while the
  // menu is active and 0 while a page is open.
  int32_t ShownCursorElements() {
    int32_t shown = 0;
    for (int32_t i = 0; i < hd::kMenuItems; ++i)
      shown += Part(hd::kMenuCursorElement + i, 0).hidden == 0 ? 1 : 0;
    return shown;
  }
  int32_t Target() { return GetHmclTask()->targetSet.targetTextId; }
  MenuStateObject* menu_ = nullptr;
};

// Starts on item 1, not 0, so that a start value that was ignored would show up in the item, the
// target text and the cursor element.
TEST_F(MenuStateObjectTest, OpeningHoldsTheMenuStateTargetsTheStartAndPlacesTheTexts) {
  Make(1);
  EXPECT_EQ(menu_->state, 1);
  EXPECT_EQ(GetHmclStateId(), hd::kMenuHmclState);
  EXPECT_EQ(menu_->CurrentItem(), 1);
  EXPECT_EQ(Target(), hd::kMenuTargetBase + 1);
  // Texts are placed for items that are not current as well: items 3 and 2 are looked at while
  // item 1 is current.
  EXPECT_EQ(Part(hd::kMenuCursorElement + 3, 3).contentId, hd::kMenuItemTextIds[3]);
  EXPECT_EQ(Part(hd::kMenuLabelElement + 2, 1).contentId, hd::kMenuItemTextIds[2]);
  EXPECT_EQ(ShownCursorElements(), 1);
  EXPECT_EQ(Part(hd::kMenuCursorElement + 1, 0).hidden, 0u);
  FrameUntilActive();
  EXPECT_EQ(menu_->listenState, 1);
}

// With the store flag clear item 3 is hidden, whatever the gate says. With it set, the gate picks
// between selectable (0) and needing a request (2). An item needing a request still counts as
// shown, so the first two cases share the four-item frame.
TEST_F(MenuStateObjectTest, ItemThreeFollowsTheStoreFlagAndTheGateAndSetsTheFrame) {
  struct Case {
    uint32_t storeFlag;
    uint32_t gate;
    int32_t itemThree;
    int32_t frame;
  } cases[] = {
      {1, 1, 0, hd::kMenuFrameEntries[2]},
      {1, 0, 2, hd::kMenuFrameEntries[2]},
      {0, 1, 3, hd::kMenuFrameEntries[1]},
      {0, 0, 3, hd::kMenuFrameEntries[1]},  // hidden wins over the request
  };
  for (const Case& c : cases) {
    SetKeyedRecordStoreFlag(c.storeFlag);
    GetGameRoot()->head.words[RootHeadWord::kGated] = c.gate;
    // Cleared for each case, so a 1 found afterwards was written during this case and not left by
    // the one before. The fourth case depends on this, as the third also hides the layers.
    Layer(hd::kMenuLayerA + 3).hidden = 0;
    Layer(hd::kMenuLayerB + 3).hidden = 0;
    Make();
    EXPECT_EQ(menu_->itemStates[3], c.itemThree);
    EXPECT_EQ(menu_->itemStates[0] + menu_->itemStates[1] + menu_->itemStates[2], 0);
    EXPECT_EQ(menu_->frameEntry, c.frame);
    const uint32_t hidden = c.itemThree == 3 ? 1u : 0u;
    EXPECT_EQ(Layer(hd::kMenuLayerA + 3).hidden, hidden);
    EXPECT_EQ(Layer(hd::kMenuLayerB + 3).hidden, hidden);
  }
}

// From two shown items on, the frame's index is the number shown minus 2; below that there is no
// frame and the entry is -1. With three shown the states are {0, 0, 0, 3} and the entry is
// kMenuFrameEntries[1].
TEST_F(MenuStateObjectTest, FrameEntryByTheShownItems) {
  Make();
  const int32_t expected[5] = {-1, -1, hd::kMenuFrameEntries[0], hd::kMenuFrameEntries[1],
                               hd::kMenuFrameEntries[2]};
  for (int32_t shown = 0; shown <= 4; ++shown) {
    for (int32_t i = 0; i < 4; ++i) menu_->itemStates[i] = i < shown ? 0 : 3;
    ChooseMenuFrame(menu_);
    EXPECT_EQ(menu_->frameEntry, expected[shown]) << shown;
  }
}

// With item 3 hidden the cursor walks a ring of three. Going on from 2 it passes over 3 to 0, and
// going back from 0 it passes over 3 to 2.
TEST_F(MenuStateObjectTest, CursorSkipsHiddenItemsBothWays) {
  SetKeyedRecordStoreFlag(0);
  Make();
  for (int32_t expected : {1, 2, 0}) {
    Press(kNext);
    EXPECT_EQ(menu_->CurrentItem(), expected);
    EXPECT_EQ(menu_->axisA.cursor, expected);
    EXPECT_EQ(Target(), hd::kMenuTargetBase + 0);  // the caption follows through RefreshMenuItems only
  }
  for (int32_t expected : {2, 1, 0}) {
    Press(kPrevious);
    EXPECT_EQ(menu_->CurrentItem(), expected);
  }
}

TEST_F(MenuStateObjectTest, OnlyTheCurrentItemShownOrEveryItemHiddenKeepsTheCursor) {
  Make();
  menu_->itemStates[1] = menu_->itemStates[2] = menu_->itemStates[3] = 3;
  menu_->moved = 0;
  // Calls MoveMenuCursor directly because Press would clear `moved`, the word under test. Both
  // directions are pressed at once, and neither has another shown item to go to.
  menu_->pressed = kNext | kPrevious;
  MoveMenuCursor(menu_);
  EXPECT_EQ(menu_->CurrentItem(), 0);
  EXPECT_EQ(menu_->moved, 0u);  // no move reported
  for (int32_t& s : menu_->itemStates) s = 3;
  MoveMenuCursor(menu_);  // one lap at most
  EXPECT_EQ(menu_->CurrentItem(), 0);
  EXPECT_EQ(menu_->moved, 0u);
}

// The states are written straight into the menu, which allows mixes the flag and gate cannot give,
// such as a hidden item 0. In the second case the search starts on hidden item 0 and ends on 1.
TEST_F(MenuStateObjectTest, SelectionStartsOnTheNextShownItem) {
  Make();
  struct Case {
    int32_t states[4];
    int32_t start;
    int32_t selected;
  } cases[] = {
      {{0, 0, 0, 3}, 3, 0},  // wraps from 3 to 0
      {{3, 0, 0, 0}, 0, 1},
      {{0, 0, 0, 0}, 7, 0},  // a start outside the items
      {{3, 3, 3, 3}, 2, 2},  // all hidden: one lap, the start stays
  };
  for (const Case& c : cases) {
    std::copy(std::begin(c.states), std::end(c.states), menu_->itemStates);
    SelectMenuItem(menu_, 4, c.start);
    EXPECT_EQ(menu_->CurrentItem(), c.selected);
    EXPECT_EQ(menu_->axisA.count, 4);
    // Selecting an item also moves the target text, unlike a cursor move through MoveMenuCursor,
    // which leaves it alone.
    EXPECT_EQ(Target(), hd::kMenuTargetBase + c.selected);
  }
}

// Takes each item through a full round trip. The page must come from the right class, the menu
// must stop listening and hide its cursor meanwhile, and one frame after the page ends everything
// must be back on the same item.
TEST_F(MenuStateObjectTest, EachPageIsOpenedAndReturnedFrom) {
  for (int32_t item = 0; item < hd::kMenuItems; ++item) {
    Make(item);
    FrameUntilActive();
    ASSERT_EQ(menu_->CurrentItem(), item);
    ASSERT_EQ(CanActivateMenuItem(menu_), 1u);
    ActivateMenuItem(menu_);
    ASSERT_NE(menu_->page, nullptr) << item;
    EXPECT_EQ(menu_->state, 3);
    EXPECT_EQ(menu_->listenState, 0);
    EXPECT_EQ(ShownCursorElements(), 0);
    if (item < 3) {
      HmclPanelState* page = menu_->page;
      const bool rightClass = item == 0   ? dynamic_cast<HmclStateClassA*>(page) != nullptr
                              : item == 1 ? dynamic_cast<HmclStateClassB*>(page) != nullptr
                                          : dynamic_cast<HmclStateClassC*>(page) != nullptr;
      EXPECT_TRUE(rightClass) << item;
      Frame();
      EXPECT_EQ(menu_->page, page);  // still running
      page->EnterClosed();           // ends unconfirmed
    } else {
      auto* page = dynamic_cast<HmclSystemPanel*>(menu_->page);
      ASSERT_NE(page, nullptr);
      // The system panel puts its own id in the global state id, so the menu has to set its own
      // again on return.
      EXPECT_EQ(GetHmclStateId(), hd::kSystemHmclState);
      SystemPanelBack(page);
      // This page ends only after its own frames, which the test runs here without the menu's. The
      // menu therefore first meets the finished page in the Frame that follows.
      for (int n = 0; n < 100 && page->IsFinished() == 0; ++n) page->fade.Run(), page->HmclStateClass::Run();
      ASSERT_EQ(page->IsFinished(), 1u);
    }
    Frame();
    EXPECT_EQ(menu_->page, nullptr) << item;
    EXPECT_EQ(menu_->state, 2);
    EXPECT_EQ(menu_->doneWord, 0u);
    EXPECT_EQ(menu_->listenState, 1);
    EXPECT_EQ(GetHmclStateId(), hd::kMenuHmclState);
    EXPECT_EQ(Target(), hd::kMenuTargetBase + item);
    EXPECT_EQ(ShownCursorElements(), 1);
    EXPECT_EQ(Part(hd::kMenuCursorElement + item, 0).hidden, 0u);
    EXPECT_EQ(menu_->IsFinished(), 0u);
  }
}

// Each case pairs the page's accepted word with the number of not-accepted calls expected: one for
// 0, none for 1. The menu becomes active again either way.
TEST_F(MenuStateObjectTest, UnacceptedPageHearsItAndAcceptedDoesNot) {
  struct Case {
    uint32_t accepted;
    int notAccepted;
  } cases[] = {{0, 1}, {1, 0}};
  for (const Case& c : cases) {
    Make(0);
    FrameUntilActive();
    ActivateMenuItem(menu_);
    panel_test::RunReportingPageOut(&menu_->page, HandlerGroup(3), c.accepted, c.notAccepted,
                                    [this] { UpdateItemMenu(menu_); });
    EXPECT_EQ(menu_->state, 2);
  }
}

TEST_F(MenuStateObjectTest, CompletedSettingsPageSetsTheDoneWordAndStays) {
  Make(3);
  FrameUntilActive();
  ActivateMenuItem(menu_);
  auto* page = dynamic_cast<HmclSystemPanel*>(menu_->page);
  ASSERT_NE(page, nullptr);
  // Committing is not enough to finish the menu; this word must be set too. The second half
  // commits without it and lands back in state 2.
  page->completionWord = 1;
  SystemPanelCommit(page);
  for (int n = 0; n < 100 && page->IsFinished() == 0; ++n) page->fade.Run(), page->HmclStateClass::Run();
  Frame();
  EXPECT_EQ(menu_->doneWord, 1u);
  EXPECT_EQ(menu_->page, page);  // kept
  EXPECT_EQ(menu_->state, 3);
  // The menu counts as finished while still in state 3, so IsFinished does not depend on reaching
  // state 5.
  EXPECT_EQ(menu_->IsFinished(), 1u);
  EXPECT_EQ(menu_->IsConfirmed(), 1u);
  Frame();
  EXPECT_EQ(menu_->page, page);
  // Confirmed without completion: back to the menu.
  Make(3);
  FrameUntilActive();
  ActivateMenuItem(menu_);
  page = dynamic_cast<HmclSystemPanel*>(menu_->page);
  ASSERT_NE(page, nullptr);
  SystemPanelCommit(page);
  for (int n = 0; n < 100 && page->IsFinished() == 0; ++n) page->fade.Run(), page->HmclStateClass::Run();
  Frame();
  EXPECT_EQ(menu_->doneWord, 0u);
  EXPECT_EQ(menu_->page, nullptr);
  EXPECT_EQ(menu_->state, 2);
}

TEST_F(MenuStateObjectTest, ItemNeedingAServiceAsksTheHubAndWaitsForItsAnswer) {
  GetGameRoot()->head.words[RootHeadWord::kGated] = 0;
  Make(3);
  FrameUntilActive();
  ASSERT_EQ(menu_->itemStates[3], 2);
  // More than a query: for an item in state 2 it sends the request to the hub, marks the menu as
  // waiting and answers 0, so no page is opened.
  EXPECT_EQ(CanActivateMenuItem(menu_), 0u);
  EXPECT_EQ(menu_->page, nullptr);
  EXPECT_EQ(menu_->servicePending, 1);
  EXPECT_EQ(menu_->inputState, 0);
  EXPECT_EQ(gRequestHub->textId, hd::kMenuServiceTextId);
  EXPECT_EQ(gRequestHub->state, 1);
  Frame();
  EXPECT_EQ(menu_->servicePending, 1);  // no answer yet
  // Stands in for the hub's answer. With the hub in state 1 the menu went on waiting; on 5 it
  // stops and listens again.
  gRequestHub->state = 5;
  Frame();
  EXPECT_EQ(menu_->servicePending, 0);
  EXPECT_EQ(menu_->state, 2);
  EXPECT_EQ(menu_->listenState, 1);
}

// An item in state 1 is turned down without a request, unlike one in state 2: the hub stays at 0.
TEST_F(MenuStateObjectTest, NotSelectableItemIsRefused) {
  Make();
  menu_->itemStates[0] = 1;
  EXPECT_EQ(CanActivateMenuItem(menu_), 0u);
  EXPECT_EQ(menu_->servicePending, 0);
  EXPECT_EQ(gRequestHub->state, 0);
}

TEST_F(MenuStateObjectTest, PageThatCannotBeMadeEndsTheWaitWithoutResult) {
  Make(1);
  FrameUntilActive();
  {
    // The shortage lasts only to the closing brace, so just the activation runs without memory.
    // The menu still enters state 3 with a null page, and the next frame treats that as a page
    // that has ended.
    panel_test::LastHeapExhausted full;
    ActivateMenuItem(menu_);
  }
  EXPECT_EQ(menu_->page, nullptr);
  EXPECT_EQ(menu_->state, 3);
  EXPECT_EQ(menu_->IsFinished(), 0u);
  Frame();
  EXPECT_EQ(menu_->state, 2);
  EXPECT_EQ(menu_->listenState, 1);
  EXPECT_EQ(GetHmclStateId(), hd::kMenuHmclState);
  EXPECT_EQ(Target(), hd::kMenuTargetBase + 1);
}

TEST_F(MenuStateObjectTest, ClosingFadesOutAndEndsWithoutResult) {
  Make();
  FrameUntilActive();
  CloseItemMenu(menu_);
  EXPECT_EQ(menu_->state, 4);
  // The global state id is given up as soon as closing starts, but the menu is not finished until
  // the fade has run out.
  EXPECT_EQ(GetHmclStateId(), 0);
  EXPECT_EQ(menu_->IsFinished(), 0u);
  for (int n = 0; n < 100 && menu_->state != 5; ++n) Frame();
  EXPECT_EQ(menu_->state, 5);
  EXPECT_EQ(menu_->IsFinished(), 1u);
  EXPECT_EQ(menu_->IsConfirmed(), 0u);
}

TEST_F(MenuStateObjectTest, DrawWritesTheOpacityAboveTheThresholdAndRestoresTheWords) {
  Make();
  // Two different values, so that swapping the two words or restoring a fixed value would be
  // noticed.
  SetDepthWrite(&renderInterface_, 7);
  SetDepthEnable(&renderInterface_, 9);
  Layer(hd::kMenuFixedEntry).colourFactors[3] = -1.0f;
  // Opacity exactly at the threshold still counts as not drawn, so the -1 marker has to survive.
  menu_->fade.current = hd::kStateOpacityThreshold / hd::kStateOpacityScale;  // at the threshold: nothing
  DrawItemMenu(menu_);
  EXPECT_EQ(Layer(hd::kMenuFixedEntry).colourFactors[3], -1.0f);
  EXPECT_EQ(DepthWrite(&renderInterface_), 7u);
  EXPECT_EQ(DepthEnable(&renderInterface_), 9u);
  menu_->fade.current = 0.5f;
  menu_->JobRun();
  EXPECT_FLOAT_EQ(Layer(hd::kMenuFixedEntry).colourFactors[3], HmclOpacity(0.5f));
  EXPECT_FLOAT_EQ(Layer(menu_->frameEntry).colourFactors[3], HmclOpacity(0.5f));
  EXPECT_EQ(DepthWrite(&renderInterface_), 7u);
  EXPECT_EQ(DepthEnable(&renderInterface_), 9u);
  // With drawing disabled JobRun must leave the marker alone, although the fade is still at 0.5.
  menu_->drawEnable = 0;
  Layer(hd::kMenuFixedEntry).colourFactors[3] = -1.0f;
  menu_->JobRun();
  EXPECT_EQ(Layer(hd::kMenuFixedEntry).colourFactors[3], -1.0f);
}

TEST_F(MenuStateObjectTest, LabelsTakeTheirColoursAndTheLayerValuesComeBack) {
  for (int32_t i = 0; i < 4; ++i) {
    // Gives the B layers 0.25, 0.5, 0.75 and 1.0, and the A layers a 9 that must not survive.
    // Building the menu copies B's values to A, and deleting it brings back those values, not the
    // 9.
    Layer(hd::kMenuLayerB + i).colourFactors[3] = 0.25f * float(i + 1);
    Layer(hd::kMenuLayerA + i).colourFactors[3] = 9.0f;
  }
  GetGameRoot()->head.words[RootHeadWord::kGated] = 0;  // item 3 needs a request: the other colour
  Make();
  float normal[3], other[3];
  panel_scene::RecordColour(hd::kNormalColourRecord, normal);
  panel_scene::RecordColour(hd::kOtherColourRecord, other);
  EXPECT_FLOAT_EQ(Part(hd::kMenuLabelElement + 0, 1).tint[0], normal[0]);
  EXPECT_FLOAT_EQ(Part(hd::kMenuLabelElement + 3, 3).tint[0], other[0]);
  EXPECT_FLOAT_EQ(Layer(hd::kMenuLayerA + 2).colourFactors[3], 0.75f);
  // Overwritten so that the values found after the deletion can only have been written by it.
  for (int32_t i = 0; i < 4; ++i) Layer(hd::kMenuLayerA + i).colourFactors[3] = 5.0f;
  DeleteHeapObject(menu_, 1);
  menu_ = nullptr;
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(Layer(hd::kMenuLayerA + i).colourFactors[3], 0.25f * float(i + 1));
}

// The menu has several base classes, and a pointer to one of them need not be the start of the
// block. Deleting through each must still destroy the whole object and free the block from its
// real start.
TEST_F(MenuStateObjectTest, DeletedThroughAnyPartFreesTheWholeMenuOnce) {
  EXPECT_EQ(ConstructHmclItemMenu(nullptr, 0, 3, 0, 1, 0), nullptr);
  for (int part = 0; part < 3; ++part) {
    void* memory = AllocHeapBlock(uint32_t(sizeof(MenuStateObject)), kAllocObject);
    ASSERT_NE(memory, nullptr);
    MenuStateObject* menu = ConstructHmclItemMenu(memory, 0, 3, 0, 1, 0);
    ASSERT_NE(menu, nullptr);
    ActivateMenuItem(menu);  // with a page to delete too
    if (part == 0) DeleteHmclItemMenu(menu, 1);
    if (part == 1) DeleteHeapObject(static_cast<NamedParamBlock*>(menu), 1);
    if (part == 2) DeleteHeapObject(static_cast<JobHandler*>(menu), 1);
    // The block is free again: the same size fits in its place.
    void* again = AllocHeapBlock(uint32_t(sizeof(MenuStateObject)), kAllocObject);
    EXPECT_EQ(again, memory) << part;
    HeapFree(again, kAllocObject);
  }
}

TEST_F(MenuStateObjectTest, WithoutASceneNothingIsWritten) {
  Object2D* saved = gDisplaySlotHub->slotObject[0];
  gDisplaySlotHub->slotObject[0] = nullptr;
  Make();
  EXPECT_EQ(menu_->object2D, nullptr);
  FrameUntilActive();
  ActivateMenuItem(menu_);
  DrawItemMenu(menu_);
  // Deleted while the slot is still empty, so the write-back on deletion is also tried without a
  // scene. The slot is refilled afterwards because TearDown finds the scene tables through it.
  DeleteHeapObject(menu_, 1);
  menu_ = nullptr;
  gDisplaySlotHub->slotObject[0] = saved;
}

}  // namespace
