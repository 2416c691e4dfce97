// What match control does when an allocation fails or an operation object
// is missing: the banner tries its steps again, the text panel is never
// ready, the presenter's modes go on without the record block, without the
// dialog they wait for or without a request hub.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/tests/match_test_support.h"
#include "ui/scene2d/scene2d_resource.h"

namespace mt = match_data;

namespace {

// Takes every free byte of one heap until released.
class HeapExhaustion {
 public:
  explicit HeapExhaustion(uint32_t heap) {
    ScopedThreadHeap onHeap{heap};
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held_.push_back(block);
  }
  ~HeapExhaustion() { Release(); }
  void Release() {
    for (void* block : held_) HeapFree(block, kAllocPlain);
    held_.clear();
  }

 private:
  std::vector<void*> held_;
};

class MatchFaultsTest : public match_test::MatchFixture {};

TEST_F(MatchFaultsTest, ABannerWithoutRoomTriesItsStepAgain) {
  constexpr uint32_t kBannerHeap = 5;
  CreateBannerPanel(int32_t(kBannerHeap), 1, mt::kBannerGroupOutside);
  BannerPanel* panel = gBannerPanel;
  ASSERT_NE(panel, nullptr);
  BannerStartLoad(panel);
  HeapExhaustion full(kBannerHeap);
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kLoadTable);
  EXPECT_EQ(panel->scene2dExtra, nullptr);
  full.Release();
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kBuildObject);
  panel->scene2dExtra->built = 1;
  HeapExhaustion fullAgain(kBannerHeap);
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kBuildObject);
  EXPECT_EQ(panel->scene2d, nullptr);
  fullAgain.Release();
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kAwaitResource);
}

TEST_F(MatchFaultsTest, ATextPanelWithoutItsSceneIsNeverReady) {
  MenuTextPanel* panel = nullptr;
  {
    HeapExhaustion full(44);  // the panel's own heap
    panel = ConstructMenuTextPanel(AllocHeapBlock(uint32_t(sizeof(MenuTextPanel)), kAllocObject));
  }
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->sceneObject, nullptr);
  EXPECT_EQ(panel->sceneObjectExtra, nullptr);
  ScenePanelShow(panel);
  EXPECT_EQ(panel->ready.load(), 0u);
  ShowPanelText(panel);
  MenuTextPanelJobStep(panel);
  DrawPanelScene(panel);
  DeleteMenuTextPanel(panel, 1);
}

TEST_F(MatchFaultsTest, ModeOneGoesOnWithoutItsRecordBlock) {
  MatchMenuControl* c = MakeControl();
  ASSERT_NE(c, nullptr);
  MatchMenuPresenter* p = c->presenter;
  c->depth = 0;
  p->mode = MatchMenuPresenter::kModeRecordScreen;
  p->modeOneStep = MatchMenuPresenter::kRecordOpenScreen;
  {
    HeapExhaustion full(LastHeapIndex());
    ModeOneStep(p);
  }
  EXPECT_EQ(gScratchRecordBlock, nullptr);
  EXPECT_EQ(p->modeOneStep, MatchMenuPresenter::kRecordAwaitScene);
}

TEST_F(MatchFaultsTest, ModesFourAndFiveWithoutTheirDialogFinishAndFail) {
  MatchMenuControl* c = MakeControl();
  MatchMenuPresenter* p = c->presenter;
  ASSERT_EQ(p->dialog, nullptr);
  p->mode = MatchMenuPresenter::kModeCloseOperation;
  p->modeFourStep = MatchMenuPresenter::kCloseAwaitDialog;
  PresenterModeFourStep(p);
  EXPECT_EQ(p->modeFourStep, MatchMenuPresenter::kCloseAwaitScene);  // finished
  PresenterModeFourStep(p);                                          // no scene handler: the close follows
  EXPECT_EQ(p->mode, MatchMenuPresenter::kModeIdle);
  p->mode = MatchMenuPresenter::kModeStoreValues;
  p->modeFiveStep = MatchMenuPresenter::kStoreFirstAnswer;
  PresenterModeFiveStep(p);
  EXPECT_EQ(p->modeFiveStep, MatchMenuPresenter::kStorePlace);  // failed: nothing stored
  EXPECT_EQ(p->storedA[2], -1);
  p->modeFiveStep = MatchMenuPresenter::kStoreSecondAnswer;
  PresenterModeFiveStep(p);
  EXPECT_EQ(p->modeFiveStep, MatchMenuPresenter::kStorePlace);
}

// The values' store waits in its steps 1 and 3 while a record operation is
// held there for its screen to move on; with none held (nothing in the game
// places one) it goes on to the answer, which counts the missing operation
// as failed, instead of holding the menu for good.
TEST_F(MatchFaultsTest, TheValuesStoreGoesOnFromItsWaitingStepsWithoutAHeldOperation) {
  MatchMenuControl* c = MakeControl();
  MatchMenuPresenter* p = c->presenter;
  ASSERT_EQ(p->dialog, nullptr);
  p->mode = MatchMenuPresenter::kModeStoreValues;
  for (const int32_t waiting :
       {MatchMenuPresenter::kStoreAwaitFirst, MatchMenuPresenter::kStoreAwaitSecond}) {
    p->modeFiveStep = waiting;
    p->dialog = NewHeapObject<MenuDialog>();
    ASSERT_NE(p->dialog, nullptr);
    PresenterModeFiveStep(p);
    EXPECT_EQ(p->modeFiveStep, waiting) << "held: waits";
    DeleteHeapObject(p->dialog, 1);
    p->dialog = nullptr;
    PresenterModeFiveStep(p);
    EXPECT_EQ(p->modeFiveStep, waiting + 1) << "none held: on to the answer";
    PresenterModeFiveStep(p);
    EXPECT_EQ(p->modeFiveStep, MatchMenuPresenter::kStorePlace);  // failed
  }
  EXPECT_EQ(p->storedA[2], -1);
  EXPECT_EQ(p->storedB[2], -1);
  // Without a scene handler the store closes at once.
  PresenterModeFiveStep(p);
  EXPECT_EQ(p->modeFiveStep, MatchMenuPresenter::kStoreClose);
  PresenterModeFiveStep(p);
  EXPECT_EQ(p->mode, MatchMenuPresenter::kModeIdle);
}

TEST_F(MatchFaultsTest, ThePromptModesWithoutAHubCountAsDeclined) {
  MatchMenuControl* c = MakeControl();
  MatchMenuPresenter* p = c->presenter;
  ASSERT_EQ(gRequestHub, nullptr);
  HeapExhaustion fullLast(LastHeapIndex());
  HeapExhaustion fullCurrent(GetThreadHeap());
  c->phase = 3;
  c->selectedId = 101;
  p->mode = MatchMenuPresenter::kModeLeavePrompt;
  p->modeSevenStep = MatchMenuPresenter::kLeaveAsk;
  ModeSevenStep(p);
  EXPECT_EQ(gRequestHub, nullptr);
  EXPECT_EQ(p->mode, MatchMenuPresenter::kModeIdle);
  EXPECT_EQ(p->modeSevenStep, MatchMenuPresenter::kLeaveDone);
  EXPECT_EQ(c->selectedId, 0);  // the menu was reset
  EXPECT_EQ(MatchExitCode, 0);
  c->phase = 3;
  p->mode = MatchMenuPresenter::kModeItemFlagReset;
  p->modeSixStep = MatchMenuPresenter::kResetAwaitMenu;
  ModeSixStep(p);
  EXPECT_EQ(p->modeSixStep, MatchMenuPresenter::kResetAwaitScene);
  fullLast.Release();
  fullCurrent.Release();
  // With room the hub is made and asked.
  c->phase = 3;
  p->mode = MatchMenuPresenter::kModeLeavePrompt;
  p->modeSevenStep = MatchMenuPresenter::kLeaveAsk;
  ModeSevenStep(p);
  ASSERT_NE(gRequestHub, nullptr);
  EXPECT_EQ(p->modeSevenStep, MatchMenuPresenter::kLeaveAwaitAnswer);
  EXPECT_EQ(gRequestHub->textId, mt::kPromptTextId);
}

}  // namespace
