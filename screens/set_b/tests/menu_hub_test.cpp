// The menu hub (kind 27): opening on the remembered page, its leaves'
// next kinds, selection numbers and variants, sub-pages and back, which
// main items the catalogue's content enables, and its start-up and exit
// steps (waiting for the catalogue, the empty and dirty messages).
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/match_hub.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/menu_hub_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;

class KindEntry final : public CatalogueEntry {
 public:
  explicit KindEntry(int32_t kind) : kind(kind) {}
  uint32_t Id(int32_t) override { return 900; }
  const char* Name(int32_t) override { return "kind entry"; }
  int32_t QueryA(int32_t) override { return 0; }
  int32_t Category(int32_t) override { return kind; }
  int32_t Value(int32_t) override { return 0; }
  int32_t QueryWithArg(int32_t x) override { return x; }
  int32_t QueryB(int32_t) override { return 0; }
  int32_t kind;
};

class MenuHubTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
    if (withState_) MakeStateWithSlotEntry();
    if (HasFatalFailure()) return;
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
  }
  void TearDown() override {
    DeleteHeapObject(hub_, 1);
    DeleteCatalogue();
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // The catalogue settled with one entry of each kind.
  void Holds(std::initializer_list<int32_t> kinds) {
    ScopedThreadHeap heap{LastHeapIndex()};
    for (const int32_t k : kinds) AddCatalogueEntry(gScreenSetBCatalogue, NewHeapObject<KindEntry>(k));
    gScreenSetBCatalogue->runState = 10;
  }
  MenuHubPanel* Open() {
    DeleteHeapObject(hub_, 1);
    hub_ = NewPanel<MenuHubPanel>(sbd::kMenuHubKind);
    return hub_;
  }
  void MoveTo(int32_t cursor) { hub_->namedParams.axisA.cursor = cursor; }

  MenuHubPanel* hub_ = nullptr;
};

using MenuHubPlayerStepsTest = set_b_test::WithoutGameState<MenuHubTest>;

TEST_F(MenuHubTest, AFreshControllerOpensTheMainPageOnItemZero) {
  Open();
  EXPECT_EQ(hub_->page, 0);
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepInactive);
  EXPECT_EQ(hub_->namedParams.axisA.cursor, 0);
  EXPECT_EQ(hub_->namedParams.axisA.count, sbd::kHubMainCount);
  EXPECT_EQ(hub_->ownDesc.panelId, sbd::kHubElementIndex);
  EXPECT_NE(hub_->namedParams.buttonMask & sbd::kMenuButtonBit, 0u);
  for (const int32_t layer : sbd::kHubPageLayers)
    EXPECT_EQ(panel_elements::Group(SetBScene(), layer)->hidden, 1u);
}

TEST_F(MenuHubTest, LeavesHandOnTheirSelectionAndLeadToTheirPanel) {
  for (const sbd::HubLeaf& leaf : sbd::kHubLeaves) {
    SCOPED_TRACE(testing::Message() << leaf.page << "/" << leaf.cursor);
    DeleteHeapObject(hub_, 1);  // it remembers its open page
    hub_ = nullptr;
    SetKindTableWord(gScreenSetBController, sbd::kMenuHubKind, sbd::kMenuOpenPageWord, 0);
    Open();
    if (leaf.page != 0) {
      MoveTo(sbd::kHubOpeners[leaf.page - 1]);
      hub_->ConfirmMenuHubItem();
      ASSERT_EQ(hub_->page, leaf.page);
    }
    MoveTo(leaf.cursor);
    hub_->ConfirmMenuHubItem();
    EXPECT_EQ(hub_->handoverDesc.kind, leaf.next);
    EXPECT_EQ(hub_->handoverDesc.argD, 0);
    EXPECT_EQ(gScreenSetBController->sharedRow[0], leaf.selection);
    EXPECT_EQ(gScreenSetBController->sharedRow[3], leaf.variant);
    EXPECT_EQ(hub_->state, StateObject::kObjectClosingConfirmed);
  }
  // The two named in the menu's description.
  EXPECT_EQ(sbd::kHubLeaves[0].next, sbd::kRegistryListKind);
}

TEST_F(MenuHubTest, BackOnASubPageKeepsItsCursorAndReturnsToTheMainPage) {
  Open();
  SetKindTableWord(gScreenSetBController, sbd::kMenuHubKind, 0, 4);
  MoveTo(4);
  hub_->ConfirmMenuHubItem();
  ASSERT_EQ(hub_->page, 2);
  MoveTo(1);
  hub_->BackOutOfMenuHub();
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kMenuHubKind, 2), 1);
  EXPECT_EQ(hub_->page, 0);
  EXPECT_EQ(hub_->namedParams.axisA.cursor, 4);
  // The open page survives the panel.
  MoveTo(6);
  hub_->ConfirmMenuHubItem();
  Open();
  EXPECT_EQ(hub_->page, 3);
  EXPECT_EQ(hub_->namedParams.axisA.count, 3);
}

TEST_F(MenuHubTest, BackOnTheMainPageLeavesToTheEntryPanelOrOutOfTheSet) {
  for (const int32_t closes : {0, 1}) {
    SCOPED_TRACE(closes);
    gScreenSetBController->deepVariantFlag = closes;
    Open();
    hub_->BackOutOfMenuHub();
    EXPECT_EQ(hub_->handoverDesc.kind, closes != 0 ? sbd::kLeaveSetKind : sbd::kEntryPanelKind);
    EXPECT_EQ(hub_->handoverDesc.argD, 1);
    EXPECT_EQ(hub_->state, StateObject::kObjectClosingDismissed);
  }
}

TEST_F(MenuHubTest, AvailabilityFollowsTheCatalogue) {
  // Not ready: every item stays enabled.
  Open();
  hub_->RefreshMenuHubDisplay();
  for (const MenuItemState& s : hub_->items) EXPECT_EQ(s.enabled, 1);
  // Kind 15 without 14: item 3 disabled, its sub-page still confirmable.
  Holds({21, 15, 11, sbd::kHubGalleryKinds[3]});
  hub_->RefreshMenuHubDisplay();
  const int32_t want[sbd::kHubMainCount] = {1, 0, 1, 0, 0, 0, 0, 0, 1};
  for (int32_t i = 0; i < sbd::kHubMainCount; ++i) EXPECT_EQ(hub_->items[i].enabled, want[i]) << i;
  MoveTo(3);
  EXPECT_EQ(hub_->CanConfirm(), 0);
  MoveTo(2);
  EXPECT_EQ(hub_->CanConfirm(), 1);
  hub_->page = 1;
  MoveTo(0);
  EXPECT_EQ(hub_->CanConfirm(), 1);
}

TEST_F(MenuHubTest, StartUpWaitsForTheCatalogueThenTakesInput) {
  Open();
  hub_->MenuHubActivate();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepResetCatalogue);  // not ready
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitCatalogue);
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitCatalogue);
  Holds({21});
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepShowHub);
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepListening);
  EXPECT_EQ(hub_->namedParams.holdWord, 1);
}

// The hub's frame refreshes the menu and runs the current state's handler
// behind the profile gate: in the live state the start-up steps begin.
TEST_F(MenuHubTest, TheFrameRunsTheLiveStateBehindTheProfileGate) {
  Holds({21});
  Open();
  hub_->ObjectFrameRun();  // state 0: the panel opens, no step yet
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepInactive);
  hub_->state = 2;
  hub_->ObjectFrameRun();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepListening);  // activated (7), then the menu takes input
}

TEST_F(MenuHubTest, AnEmptyCatalogueShowsItsMessageAndLeaves) {
  gScreenSetBCatalogue->runState = 10;  // settled, no entries
  Open();
  hub_->MenuHubActivate();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepShowHub);
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepAskEmpty);
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitEmptyMessage);
  for (int32_t f = 0; f < 600 && IsServiceMessageShowing() != 0; ++f) RunFrame();
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->state, StateObject::kObjectClosingDismissed);
  EXPECT_EQ(hub_->handoverDesc.kind, sbd::kEntryPanelKind);
}

TEST_F(MenuHubTest, BackWithADirtyCatalogueShowsTheMessageFirst) {
  Holds({21});
  gScreenSetBCatalogue->wordA = 1;
  Open();
  hub_->BackOutOfMenuHub();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepAskDirty);
  EXPECT_NE(hub_->state, StateObject::kObjectClosingDismissed);
  hub_->MenuHubStep();
  EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitDirtyMessage);
  for (int32_t f = 0; f < 600 && IsServiceMessageShowing() != 0; ++f) RunFrame();
  hub_->MenuHubStep();
  EXPECT_EQ(gScreenSetBCatalogue->wordA, 0);
  EXPECT_EQ(hub_->state, StateObject::kObjectClosingDismissed);
}

}  // namespace

// Without the current slot's figure the hub first runs the player steps:
// the record choice started, its wait, then the record chosen when the
// player's record is present, else prepared for use, and the wait for the
// game state before the catalogue steps.
TEST_F(MenuHubPlayerStepsTest, WithoutTheSlotsFigureThePlayerStepsComeFirst) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    Holds({21});
    gScreenSetBController->playerIndex = 3;
    Open();
    hub_->MenuHubActivate();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepStartBlocker);
    hub_->MenuHubStep();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitBlocker);
    EXPECT_EQ(hub_->flowHost.IsSelectFlowRunning(), 1u);  // the record choice started
    hub_->MenuHubStep();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitBlocker);  // it has not reached its wait
    hub_->flowHost.selectState = 4;                          // the choice waits for the player's record
    hub_->flowHost.recordPresent[3] = present ? 1 : 0;
    gScreenSetBController->wordA = 9;
    hub_->MenuHubStep();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepContinuePlayerFlow);
    hub_->MenuHubStep();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitStateModule);
    // Chosen: the choice goes on (loading the record); prepared: the
    // record's use starts without it.
    EXPECT_EQ(hub_->flowHost.selectState, present ? 5 : 4);
    EXPECT_EQ(gScreenSetBController->wordA, present ? 1 : 0);
    EXPECT_EQ(gScreenSetBController->playerIndex, 3);
    hub_->MenuHubStep();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepAwaitStateModule);  // no game state yet
    if (present) continue;
    MakeStateWithSlotEntry();
    hub_->MenuHubStep();
    EXPECT_EQ(hub_->step, MenuHubPanel::kStepShowHub);  // the catalogue is settled
  }
}
