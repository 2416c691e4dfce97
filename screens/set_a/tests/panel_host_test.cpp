// The panel host: the class built for every PanelKind with the request's
// kind and the previous kind, the record chooser of kind 26 followed by the
// slot menu, the kinds that name no panel (and a failed allocation) ending
// the host, and a host deleted while it holds a live panel or the chooser.
#include "screens/set_a/panel_host.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/set_a/panels_dialogs.h"
#include "screens/set_a/panels_edit.h"
#include "screens/set_a/panels_lists.h"
#include "screens/set_a/panels_menu.h"
#include "screens/set_a/panels_motion.h"
#include "screens/set_a/player_select_panel.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_a/tests/set_a_world.h"

namespace {

namespace sad = set_a_data;

class PanelHostTest : public set_a_test::SetAWorld {
 protected:
  void SetUp() override {
    SetAWorld::SetUp();
    MakeSetObjectsHoldingFirstItems();
    ASSERT_NE(MakeHost(), nullptr);
  }
  // The current panel names its successor and is finished; the host's
  // next update builds it.
  void Finish(int32_t nextKind, int32_t direction = 0) {
    ScreenSetAPanel* p = Panel();
    ASSERT_NE(p, nullptr);
    p->nextRequest.kind = nextKind;
    p->nextRequest.direction = direction;
    p->movedForward = direction == 0 ? 1 : 0;
    p->ClosePanel();
    ScreenSetAPanelHost::CreateScreenSetAPanel(host_);
  }
};

TEST_F(PanelHostTest, EveryKindGetsItsClass) {
  struct Case {
    int32_t kind;
    const std::type_info& type;
  };
  const Case cases[] = {
      {1, typeid(SlotMenuPanel)},        {2, typeid(SlotItemListPanel)},    {3, typeid(SlotItemListPanel)},
      {4, typeid(SlotItemListPanel)},    {5, typeid(SlotItemListPanel)},    {6, typeid(SlotItemListPanel)},
      {7, typeid(SlotItemListPanel)},    {8, typeid(SlotItemListPanel)},    {9, typeid(OwnedItemMenuPanel)},
      {10, typeid(ItemLevelPanel)},      {11, typeid(ItemListPanel)},       {12, typeid(ItemListPanel)},
      {13, typeid(ItemListPanel)},       {14, typeid(ItemActionPanel)},     {15, typeid(EditModePanel)},
      {16, typeid(EditPartPanel)},       {17, typeid(ColourEditPanel)},     {18, typeid(StateEntryListPanel)},
      {19, typeid(ProfileMenuPanel)},    {20, typeid(MotionListPanel)},     {21, typeid(MotionListPanel)},
      {22, typeid(MotionSlotMenuPanel)}, {23, typeid(MotionSlotMenuPanel)}, {24, typeid(MotionListPanel)},
      {25, typeid(MotionListPanel)},     {0, typeid(PlayerSelectPanel)},
  };
  int32_t previous = 0;
  ASSERT_EQ(typeid(*Panel()), typeid(PlayerSelectPanel));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Finish(c.kind);
    ScreenSetAPanel* p = Panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(typeid(*p), c.type);
    EXPECT_EQ(p->kind, c.kind);
    EXPECT_EQ(p->ownRequest.kind, c.kind);
    EXPECT_EQ(p->ownRequest.previousKind, previous);
    EXPECT_EQ(p->ownRequest.childKind, -1);
    EXPECT_EQ(p->ownRequest.heapId, sad::kSceneHeap);
    EXPECT_EQ(p->state, StateObject::kObjectIdle);
    // A frame of the game with the new panel runs.
    Frame();
    previous = c.kind;
  }
  EXPECT_EQ(host_->state, StateObject::kObjectActive);
  EXPECT_EQ(host_->IsFinished(), 0u);
}

TEST_F(PanelHostTest, KindTwentySixIsTheRecordChooserThenTheSlotMenu) {
  Finish(1);
  WritePanelMemory(gScreenSetAController, 2, 0, 7);
  Finish(26);
  EXPECT_EQ(Panel(), nullptr);
  ASSERT_NE(host_->transitionObject, nullptr);
  EXPECT_EQ(host_->transitionObject->mode, 3);
  // The panel memory starts again for the player the chooser gives.
  EXPECT_EQ(ReadPanelMemory(gScreenSetAController, 2, 0), 0);
  // While the chooser runs the host keeps it.
  for (int32_t f = 0; f < 3; ++f) Frame();
  EXPECT_NE(host_->transitionObject, nullptr);
  EXPECT_EQ(Panel(), nullptr);
  host_->transitionObject->EnterClosed();
  Frame();
  EXPECT_EQ(host_->transitionObject, nullptr);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(PanelKind(), 1);
  EXPECT_EQ(typeid(*Panel()), typeid(SlotMenuPanel));
  EXPECT_EQ(Panel()->ownRequest.childKind, -1);
}

TEST_F(PanelHostTest, AKindThatNamesNoPanelEndsTheHost) {
  struct Case {
    int32_t kind, direction, hostState;
  };
  for (const Case c : {Case{-1, 1, 4}, Case{27, 0, 3}, Case{30, 0, 3}, Case{-1, 0, 3}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(MakeHost(), nullptr);
    Finish(c.kind, c.direction);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(host_->transitionObject, nullptr);
    EXPECT_EQ(host_->state, c.hostState);
    EXPECT_EQ(host_->MovedForward(), c.direction == 0 ? 1u : 0u);
    // The host closes itself; the scene sees it finished.
    for (int32_t f = 0; f < 60 && host_->IsFinished() == 0; ++f) Frame();
    EXPECT_EQ(host_->IsFinished(), 1u);
  }
}

TEST_F(PanelHostTest, APanelThatCannotBeMadeEndsTheHost) {
  ASSERT_EQ(LastHeapIndex(), uint32_t(sad::kSceneHeap));
  ExhaustLastHeap();
  Finish(1);
  Refill();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(host_->state, StateObject::kObjectClosingConfirmed);
  for (int32_t f = 0; f < 60 && host_->IsFinished() == 0; ++f) Frame();
  EXPECT_EQ(host_->IsFinished(), 1u);
}

TEST_F(PanelHostTest, AHostDeletedWithALivePanelOrTheChooserTakesThemWithIt) {
  Finish(1);
  ASSERT_TRUE(RunUntilKind(1));
  DeleteHeapObject(host_, 1);
  host_ = nullptr;
  // The panel's handlers are gone with it: the frames run on.
  for (int32_t f = 0; f < 3; ++f) Frame();
  ASSERT_NE(MakeHost(), nullptr);
  Finish(1);
  Finish(26);
  ASSERT_NE(host_->transitionObject, nullptr);
  DeleteHeapObject(host_, 1);
  host_ = nullptr;
  for (int32_t f = 0; f < 3; ++f) Frame();
}

}  // namespace
