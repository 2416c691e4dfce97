// The two category menus: opening on the remembered page, sub-pages and
// their cursors, the leaves' selection numbers, variants and next kinds in
// both configurations, the way back, and what the display shows on the
// main page and with a sub-page open.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/overlay_anim.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"
#include "screens/set_b/panels/entry_menu_panel.h"
#include "screens/set_b/panels/paged_menu_panel.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

class PagedMenuTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
  }
  void TearDown() override {
    DeleteHeapObject(menu_, 1);
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  PagedMenuPanel* Open(const sbd::MenuConfig& config) {
    DeleteHeapObject(menu_, 1);
    menu_ = NewPanel<PagedMenuPanel>(config.panelId, config);
    return menu_;
  }
  void MoveTo(int32_t cursor) { menu_->namedParams.axisA.cursor = cursor; }

  PagedMenuPanel* menu_ = nullptr;
};

TEST_F(PagedMenuTest, AFreshMenuOpensOnTheMainPageAtItemZero) {
  for (const sbd::MenuConfig* c : {&sbd::kShopMenu, &sbd::kOwnedMenu}) {
    SCOPED_TRACE(c->panelId);
    Open(*c);
    EXPECT_EQ(menu_->page, 0);
    EXPECT_EQ(menu_->namedParams.axisA.cursor, 0);
    EXPECT_EQ(menu_->namedParams.axisA.count, c->mainCount);
    EXPECT_EQ(menu_->namedParams.axisA.wrap, 1);
    EXPECT_EQ(menu_->ownDesc.panelId, c->elementIndex);
    EXPECT_NE(menu_->namedParams.buttonMask & sbd::kMenuButtonBit, 0u);
  }
}

TEST_F(PagedMenuTest, ASubPageKeepsItsCursorAndBackReturnsToItsOpener) {
  Open(sbd::kShopMenu);
  SetKindTableWord(gScreenSetBController, 2, 1, 1);  // sub-page 1 was left on row 1
  MoveTo(2);
  menu_->ConfirmMenuItem();
  EXPECT_EQ(menu_->page, 1);
  EXPECT_EQ(menu_->namedParams.axisA.cursor, 1);
  EXPECT_EQ(menu_->namedParams.axisA.count, 2);
  menu_->BackOutOfMenu();
  EXPECT_EQ(menu_->page, 0);
  EXPECT_EQ(menu_->namedParams.axisA.cursor, 2);
}

TEST_F(PagedMenuTest, LeavesHandOnTheirSelectionAndLeadToTheirList) {
  struct Case {
    const sbd::MenuConfig* config;
    int32_t opener, row;
    int32_t selection, variant, next;
  };
  for (const Case c : {Case{&sbd::kShopMenu, 5, 1, 10, 0, 12}, Case{&sbd::kOwnedMenu, 5, 1, 10, 0, 26},
                       Case{&sbd::kShopMenu, 6, 0, 11, 1, 13}, Case{&sbd::kShopMenu, 6, 1, 11, 2, 14},
                       Case{&sbd::kShopMenu, -1, 4, 2, 0, 5}, Case{&sbd::kOwnedMenu, -1, 0, 3, 0, 17}}) {
    SCOPED_TRACE(testing::Message() << c.config->panelId << " " << c.opener << " " << c.row);
    DeleteHeapObject(menu_, 1);  // (its destructor keeps its page)
    menu_ = nullptr;
    ResetControllerKindTable(gScreenSetBController);
    Open(*c.config);
    if (c.opener >= 0) {
      MoveTo(c.opener);
      menu_->ConfirmMenuItem();
    }
    MoveTo(c.row);
    menu_->ConfirmMenuItem();
    EXPECT_EQ(gScreenSetBController->sharedRow[0], c.selection);
    EXPECT_EQ(gScreenSetBController->sharedRow[3], c.variant);
    EXPECT_EQ(menu_->handoverDesc.kind, c.next);
    EXPECT_EQ(menu_->handoverDesc.argD, 0);
    EXPECT_EQ(menu_->state, StateObject::kObjectClosingConfirmed);  // leaving forward
    EXPECT_EQ(menu_->Result(), 1);
  }
}

TEST_F(PagedMenuTest, BackOnTheMainPageLeavesToTheEntryPanel) {
  Open(sbd::kOwnedMenu);
  MoveTo(4);
  menu_->BackOutOfMenu();
  EXPECT_EQ(menu_->handoverDesc.kind, sbd::kEntryPanelKind);
  EXPECT_EQ(menu_->handoverDesc.argD, 1);
  EXPECT_EQ(menu_->state, StateObject::kObjectClosingDismissed);
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, 16, 0), 0);  // the main cursor is not kept
}

TEST_F(PagedMenuTest, TheOpenPageSurvivesThePanel) {
  Open(sbd::kShopMenu);
  MoveTo(3);
  menu_->ConfirmMenuItem();  // sub-page 2
  MoveTo(1);
  menu_->ConfirmMenuItem();  // remembers row 1 of page 2, leaves
  Open(sbd::kShopMenu);
  EXPECT_EQ(menu_->page, 2);
  EXPECT_EQ(menu_->namedParams.axisA.cursor, 1);
  // A stale page word: nothing to move over, the main page shown.
  SetKindTableWord(gScreenSetBController, 2, sbd::kMenuOpenPageWord, 9);
  DeleteHeapObject(menu_, 1);
  menu_ = nullptr;
  SetKindTableWord(gScreenSetBController, 2, sbd::kMenuOpenPageWord, 9);
  Open(sbd::kShopMenu);
  EXPECT_EQ(menu_->namedParams.axisA.count, 0);
  menu_->ConfirmMenuItem();
  EXPECT_EQ(menu_->state, StateObject::kObjectIdle);
}

TEST_F(PagedMenuTest, TheMainPageHighlightsTheItemUnderTheCursor) {
  Open(sbd::kShopMenu);
  MoveTo(3);
  menu_->RefreshMenuPanel();
  const float grey = float(GetFloatParamKeyInt(&menu_->paramKeys, 0)) * scd::kTintScale;
  for (int32_t i = 0; i < sbd::kShopMenu.mainCount; ++i) {
    SCOPED_TRACE(i);
    const bool on = i == 3;
    EXPECT_EQ(Rec(menu_->MainRow(i, 0)).hidden, on ? 1u : 0u);
    EXPECT_EQ(Rec(menu_->MainRow(i, 1)).hidden, on ? 0u : 1u);
    EXPECT_FLOAT_EQ(Rec(menu_->MainRow(i, 1)).tint[0], grey);
    EXPECT_EQ(Rec(menu_->MainRow(i, 4)).hidden, 0u);
    EXPECT_EQ(menu_->items[i].selected, on ? 1 : 0);
  }
  for (int32_t k = 0; k < sbd::kShopMenu.pages; ++k)
    EXPECT_EQ(panel_elements::Group(SetBScene(), sbd::kShopMenu.pageLayers[k])->hidden, 1u);
}

TEST_F(PagedMenuTest, WithASubPageOpenItsOpenerStaysLitAndTheOthersDim) {
  Open(sbd::kShopMenu);
  MoveTo(2);
  menu_->ConfirmMenuItem();
  MoveTo(1);
  menu_->RefreshMenuPanel();
  float dim[3], normal[3];
  panel_elements::RecordColour(2, scd::kTintScale, dim);
  panel_elements::RecordColour(0, scd::kTintScale, normal);
  for (int32_t i = 0; i < sbd::kShopMenu.mainCount; ++i) {
    SCOPED_TRACE(i);
    const bool opener = i == 2;
    EXPECT_EQ(Rec(menu_->MainRow(i, 1)).hidden, opener ? 0u : 1u);
    EXPECT_FLOAT_EQ(Rec(menu_->MainRow(i, 1)).tint[0], float(sbd::kMenuFrozenGrey) * scd::kTintScale);
    EXPECT_FLOAT_EQ(Rec(menu_->MainRow(i, 4)).tint[0], opener ? normal[0] : dim[0]);
  }
  EXPECT_EQ(menu_->items[1].selected, 1);  // the sub-page cursor counts on the main items too
  EXPECT_EQ(Rec(menu_->SubRow(1, 1, 1)).hidden, 0u);
  EXPECT_EQ(Rec(menu_->SubRow(1, 0, 1)).hidden, 1u);
  EXPECT_EQ(panel_elements::Group(SetBScene(), sbd::kShopMenu.pageLayers[0])->hidden, 0u);
}

TEST_F(PagedMenuTest, TheHostBuildsTheMenusByKind) {
  ScopedThreadHeap heap{uint32_t(sbd::kSceneHeap)};  // its frames and deletion too
  ScreenSetBHostPanel* host = MakeHostPanel(16);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->child, nullptr);
  EXPECT_EQ(typeid(*host->child), typeid(PagedMenuPanel));
  EXPECT_EQ(&static_cast<PagedMenuPanel*>(host->child)->config, &sbd::kOwnedMenu);
  DeleteHeapObject(host, 1);
}

}  // namespace

namespace {

TEST_F(PagedMenuTest, TheHostBuildsTheEntryPanelForKindZero) {
  ScopedThreadHeap heap{uint32_t(sbd::kSceneHeap)};  // its frames and deletion too
  ScreenSetBHostPanel* host = MakeHostPanel(0);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->child, nullptr);
  EXPECT_EQ(typeid(*host->child), typeid(EntryMenuPanel));
  for (int32_t f = 0; f < 30; ++f) Frame();
  EXPECT_EQ(host->IsFinished(), 0);
  EXPECT_EQ(host->child->state, 2);
  DeleteHeapObject(host, 1);
}

}  // namespace

namespace {

class EntryMenuTest : public PagedMenuTest {
 protected:
  void TearDown() override {
    DeleteHeapObject(entry_, 1);
    entry_ = nullptr;
    if (gSystemTaskManager != nullptr) gSystemTaskManager->downloadFailed = 0;
    PagedMenuTest::TearDown();
  }
  EntryMenuPanel* OpenEntry() {
    DeleteHeapObject(entry_, 1);
    entry_ = NewPanel<EntryMenuPanel>(sbd::kEntryPanelKind);
    return entry_;
  }
  EntryMenuPanel* entry_ = nullptr;
};

TEST_F(EntryMenuTest, TheSubPageLeadsToTheTwoCategoryMenus) {
  OpenEntry();
  EXPECT_EQ(entry_->page, 0);
  EXPECT_EQ(entry_->namedParams.axisA.count, 2);
  EXPECT_EQ(entry_->ownDesc.panelId, sbd::kEntryElementIndex);
  entry_->namedParams.axisA.cursor = 0;
  entry_->ConfirmEntryMenuItem();
  EXPECT_EQ(entry_->page, 1);
  entry_->RefreshEntryMenu();  // as its live frame does
  EXPECT_EQ(panel_elements::Group(SetBScene(), sbd::kEntrySubPageLayer)->hidden, 0u);
  entry_->namedParams.axisA.cursor = 1;
  entry_->ConfirmEntryMenuItem();
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, 0, 1), 1);
  EXPECT_EQ(entry_->handoverDesc.kind, sbd::kOwnedMenuKind);
  EXPECT_EQ(entry_->handoverDesc.argD, 0);
  EXPECT_EQ(entry_->Result(), 1);
}

TEST_F(EntryMenuTest, TheHubItemShowsAMessageWithoutAProfileOrWhileATaskHoldsTheFrontEnd) {
  OpenEntry();
  EXPECT_EQ(entry_->items[1].enabled, IsProfileSlotReady() != 0 ? 1 : 0);
  entry_->namedParams.axisA.cursor = 1;
  if (IsProfileSlotReady() == 0) {
    entry_->ConfirmEntryMenuItem();
    EXPECT_EQ(entry_->pendingRequest, sbd::kEntryNoProfileTag);
    EXPECT_TRUE(HubShowsText(sbd::kEntryNoProfileMessage));
    EXPECT_EQ(entry_->state, StateObject::kObjectIdle);  // not leaving
    entry_->pendingRequest = sbd::kNoPendingRequest;
  }
  // The task manager holds its content list and download image (a quarter
  // of a megabyte): made beside the scene's heaps, not in them.
  auto manager = std::make_unique<SystemTaskManager>();
  gSystemTaskManager = manager.get();
  gSystemTaskManager->downloadFailed = 1;
  entry_->RefreshEntryMenu();
  EXPECT_EQ(entry_->items[1].enabled, 0);
  AnswerHub(true);
  Frame();
  entry_->ConfirmEntryMenuItem();
  EXPECT_EQ(entry_->pendingRequest, sbd::kEntryTaskBusyTag);
  EXPECT_TRUE(HubShowsText(sbd::kEntryTaskBusyMessage));
  gSystemTaskManager->downloadFailed = 0;
  gSystemTaskManager = nullptr;
}

TEST_F(EntryMenuTest, BackOnTheMainPageLeavesTheSet) {
  OpenEntry();
  entry_->BackOutOfEntryMenu();
  EXPECT_EQ(entry_->handoverDesc.kind, sbd::kLeaveSetKind);
  EXPECT_EQ(entry_->handoverDesc.argD, 1);
  EXPECT_EQ(entry_->state, StateObject::kObjectClosingDismissed);
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, 0, 0), 0);
}

// Leaving the set after a sale or purchase starts the save of the player's
// data on the panel's flow host (with argument 0), and the panel stays,
// faded out, until that save has ended: deleting it sooner would drop the
// save. Leaving with nothing changed starts no save and ends with the fade.
TEST_F(EntryMenuTest, LeavingWithTheInventoryChangedSavesBeforeThePanelEnds) {
  for (const int32_t changed : {0, 1}) {
    SCOPED_TRACE(changed);
    gScreenSetBController->changedFlag = changed;
    OpenEntry();
    for (int32_t f = 0; f < 120 && entry_->state != 2; ++f) Frame();
    ASSERT_EQ(entry_->state, StateObject::kObjectActive);
    entry_->BackOutOfEntryMenu();
    EXPECT_EQ(entry_->flowHost.IsSaveFlowRunning(), uint32_t(changed));
    EXPECT_EQ(GetFlowArgument(&entry_->flowHost), 0);
    for (int32_t f = 0; f < 200 && entry_->IsFinished() == 0; ++f) Frame();
    EXPECT_EQ(entry_->IsFinished(), changed != 0 ? 0 : 1);
    if (changed == 0) continue;
    EXPECT_EQ(entry_->state, StateObject::kObjectClosingDismissed);
    entry_->flowHost.saveState = 10;  // the save ended
    for (int32_t f = 0; f < 20 && entry_->IsFinished() == 0; ++f) Frame();
    EXPECT_EQ(entry_->IsFinished(), 1);
  }
  gScreenSetBController->changedFlag = 0;
}

// Moving between the entry panel's pages does not leave the set.
TEST_F(EntryMenuTest, BackOnTheSubPageStartsNoSave) {
  gScreenSetBController->changedFlag = 1;
  OpenEntry();
  entry_->SwitchEntryMenuPage(1, 1);
  entry_->BackOutOfEntryMenu();
  EXPECT_EQ(entry_->flowHost.IsSaveFlowRunning(), 0u);
  EXPECT_EQ(entry_->state, StateObject::kObjectIdle);
  gScreenSetBController->changedFlag = 0;
}

}  // namespace

// Without the current slot's figure the entry panel starts the player steps
// and opens (state 1) only once they reached their wait and the record was
// chosen or prepared; with it the panel opens on its first frame.
TEST_F(EntryMenuTest, WithoutTheSlotsFigureThePanelOpensAfterThePlayerSteps) {
  gScreenSetBController->playerIndex = 1;
  EntryMenuPanel* p = OpenEntry();
  EXPECT_EQ(p->flowHost.IsSelectFlowRunning(), 1u);
  DispatchObjectState(p);
  EXPECT_EQ(p->state, 0);  // the choice has not reached its wait
  p->flowHost.selectState = 4;
  p->flowHost.recordPresent[1] = 1;
  DispatchObjectState(p);
  EXPECT_EQ(p->flowHost.selectState, 5);  // the player's record chosen
  EXPECT_EQ(p->state, 1);

  MakeStateWithSlotEntry();
  if (HasFatalFailure()) return;
  p = OpenEntry();
  EXPECT_EQ(p->flowHost.IsSelectFlowRunning(), 0u);
  DispatchObjectState(p);
  EXPECT_EQ(p->state, 1);
}

// The entry panel's resume finishes the front end's overlay and refreshes
// the menu only once the game state is ready.
TEST_F(EntryMenuTest, ResumeFinishesTheOverlayOnceTheStateIsReady) {
  CreateOverlayAnim(3, 50, int32_t(LastHeapIndex()));
  struct OverlayGone {
    ~OverlayGone() { DestroyOverlayAnim(); }
  } gone;
  ASSERT_NE(gOverlayAnim, nullptr);
  EntryMenuPanel* p = OpenEntry();
  gOverlayAnim->state = OverlayAnim::kOverlayCovering;  // the overlay holds
  p->ArmedStep();
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayCovering);  // no game state yet: nothing
  MakeStateWithSlotEntry();
  if (HasFatalFailure()) return;
  p->ArmedStep();
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayOutro);  // finished
}
