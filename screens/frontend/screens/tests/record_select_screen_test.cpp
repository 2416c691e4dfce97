#include "screens/frontend/screens/record_select_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "screens/frontend/fade_element.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/tests/overlay_scene.h"
#include "screens/frontend/tests/scripted_record_screen.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/record_screen/record_screen.h"
#include "screens/records/persistent_records.h"

namespace {

namespace md = manager_data;
namespace fdr = frontend_data;

class RecordSelectTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    // The caption's overlay scene (the display hub's slot 1).
    ASSERT_NO_FATAL_FAILURE(overlay_test::InstallAsLoadedScene(overlay_));
    block_ = std::make_unique<PersistentRecordBlock>();
    InitPersistentRecordBlock(block_.get());
    gWorkingRecordBlock = block_.get();
    SetGlobalContextEntry(&table_.lobby);
    EnsurePlayerRecordSession();
    ASSERT_NE(gPlayerRecordSession, nullptr);
  }
  void TearDown() override {
    DestroyPlayerRecordSession();
    SetGlobalContextEntry(nullptr);
    gWorkingRecordBlock = nullptr;
    if (gDisplaySlotHub != nullptr) gDisplaySlotHub->slotObject[1] = nullptr;
    ManagerFixture::TearDown();
  }
  // From construction to the main step (phase 4).
  void ToMainStep(RecordSelectScreen& s) {
    s.ObjectFrameRun();  // phase 0 -> 1 (no overlay, the caption is ready)
    s.ObjectFrameRun();  // phase 1 -> 2: the record screen
    ASSERT_NE(gPlayerRecordSession->screen, nullptr);
    ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
    screen->answersQuery = 1;  // the screen answers its query
    GiveRecordScreenParts(screen, &layer_, 0);
    GiveRecordScreenOptions(screen, &layer_, {4, 7});
    s.ObjectFrameRun();  // phase 3, opening
    ASSERT_EQ(s.phase, RecordSelectScreen::kReloadScreen);
    s.params.elements[0].finished = 1;
    s.ObjectFrameRun();  // active
    s.ObjectFrameRun();  // phase 3 -> 4
    ASSERT_EQ(s.phase, RecordSelectScreen::kFollowSession);
  }
  // The caption's text, as the overlay scene shows it.
  int32_t CaptionText() const { return overlay_.elements[fdr::kFadeElementText].contentId; }
  overlay_test::OverlayScene overlay_;
  RecordScreenLayer layer_;
  std::unique_ptr<PersistentRecordBlock> block_;
  online_test::InstalledLobby table_;
  ModeSetupContext context_;
  ListStatePanel panel_{3};
};

TEST_F(RecordSelectTest, ConstructionPreparesTheSelectionBlock) {
  RecordSelectScreen s(&panel_, &context_, 2);
  ASSERT_NE(context_.selection, nullptr);
  EXPECT_EQ(context_.selection->valid, 1);
  EXPECT_EQ(context_.selection->optionA, 2);
  EXPECT_EQ(context_.selection->onlineValueB, 0);
  EXPECT_EQ(s.buttonMask, fdr::kRecordSelectButtons);
  EXPECT_EQ(s.ManagerJobPart::group, fdr::kRecordSelectJobGroup);
  EXPECT_EQ(s.stepCode, fdr::kStepFirst);
  ASSERT_NE(s.caption, nullptr);
  EXPECT_EQ(s.IsInterruptible(), 0);  // phase 0
}

// The screen plays the front end's overlay of kind 1 (an intro ending in a
// hold) and opens once that overlay holds.
TEST_F(RecordSelectTest, TheOverlaysHoldOpensTheScreen) {
  CreateOverlayAnim(3, 81, int32_t(ManagerHeapIndex()));
  ASSERT_NE(gOverlayAnim, nullptr);
  RecordSelectScreen s(&panel_, &context_, 2);
  EXPECT_EQ(gOverlayAnim->kind, 1);
  EXPECT_EQ(gOverlayAnim->ManagerJobPart::group, fdr::kRecordSelectOverlayJobGroup);
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayIntro);
  s.ObjectFrameRun();
  EXPECT_EQ(s.phase, RecordSelectScreen::kAwaitIntro);  // the intro still plays
  gOverlayAnim->state = OverlayAnim::kOverlayCovering;  // the intro has ended: the overlay holds
  s.ObjectFrameRun();
  EXPECT_EQ(s.phase, RecordSelectScreen::kOpenRecordScreen);
  DestroyOverlayAnim();
}

// Code 28 (after the session confirmation) finishes the screen once the
// online layer's operation 0 has ended: the idle code is held and the
// screen leaves with its choice, the selection copied to the owner's
// context; the caption closes in every case.
TEST_F(RecordSelectTest, Code28LeavesWithTheChoiceOnceTheOnlineLayerIsIdle) {
  RecordSelectScreen s(&panel_, &context_, 2);
  ShowFadeElementText(s.caption, fdr::kRecordSelectCaptionOpen);
  SetObjectActive(&s);
  s.HoldCode(fdr::kStepUserOpRunning);
  // Operation 0 still running: only the caption closes.
  s.OnUserOpRunning();
  EXPECT_EQ(s.stepCode, fdr::kStepUserOpRunning);
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.caption->state, 2);  // closing
  table_.Answer(0, 0);
  ShowFadeElementText(s.caption, fdr::kRecordSelectCaptionOpen);
  s.OnUserOpRunning();
  EXPECT_EQ(s.stepCode, fdr::kStepIdle);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_EQ(s.caption->state, 2);  // closing
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
}

TEST_F(RecordSelectTest, AHandedOnRecordSetsTheSessionFlagAndTheCategory) {
  RecordSelectScreen s(&panel_, &context_, 2);
  ToMainStep(s);
  EXPECT_EQ(CaptionText(), fdr::kRecordSelectCaptionOpen);
  EXPECT_EQ(s.caption->state, 1);
  RecordScreen* screen = gPlayerRecordSession->screen;
  EXPECT_EQ(screen->joinedCount, 1);  // the reload opened the player's entry
  // The entry is done with the online flow skipped: the session waits for
  // its release, and the screen takes the detail's value, the option the
  // player is on, as the category.
  screen->entries[0].entryState = kRecordEntryDone;
  ShowRecordOptionList(screen->optionList);
  AdvanceOptionRow(screen->optionList);  // options 4, 7: on the second
  s.ObjectFrameRun();
  EXPECT_EQ(s.phase, RecordSelectScreen::kConfirmChoice);
  EXPECT_EQ(layer_.elements[kPanelMarkerElements[0]].hidden, 1u);  // modes 2 and 3 hide the markers
  EXPECT_EQ(layer_.At(kSideHeaderGroup + 1, kSideNameLineElement).hidden, 1u);  // side 1's names hidden
  EXPECT_EQ(screen->optionList->listenState, 0);  // the option list no longer takes input
  EXPECT_EQ(context_.selection->category, 7);
  s.ObjectFrameRun();
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kOperationVariant], 1u);
  EXPECT_EQ(CaptionText(), fdr::kRecordSelectCaptionDone);
  EXPECT_EQ(s.stepCode, fdr::kStepUserOpWait);  // the session confirmation
}

TEST_F(RecordSelectTest, AnEndedRecordScreenLeavesOnceItsEntryIsChecked) {
  RecordSelectScreen s(&panel_, &context_, 2);
  ToMainStep(s);
  gPlayerRecordSession->screen->phase = kRecordScreenReturnEnding;
  s.ObjectFrameRun();  // the session sees the screen ended
  s.ObjectFrameRun();
  EXPECT_EQ(s.phase, RecordSelectScreen::kAwaitScreenEnd);
  auto* screen = static_cast<ScriptedRecordScreen*>(gPlayerRecordSession->screen);
  EXPECT_EQ(screen->noticeCalls, 1);
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 2);  // the entry check answers no yet
  screen->MarkDone();
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 4);
}

TEST_F(RecordSelectTest, TheCaptionButtonsWorkInMode1Only) {
  RecordSelectScreen s(&panel_, &context_, 2);
  ToMainStep(s);
  const Scene2DElement& caption = layer_.elements[kPanelCaptionElement];
  EXPECT_EQ(caption.contentId, kCaptionChooseFighter);
  s.OnLeftTriggerPressed();
  EXPECT_EQ(gPlayerRecordSession->screen->panel->captionState, 0);  // mode 2: untouched
  RecordSelectScreen t(&panel_, &context_, 1);
  CreateSessionRecordScreen(gPlayerRecordSession, 0, 1, 1, 1);
  GiveRecordScreenParts(gPlayerRecordSession->screen, &layer_, 0);
  t.OnRightTriggerPressed();
  t.OnRightTriggerPressed();
  EXPECT_EQ(caption.contentId, kCaptionSeeRecord);
}

TEST_F(RecordSelectTest, LeavingNeedsTheRecordScreenClosed) {
  RecordSelectScreen s(&panel_, &context_, 2);
  CreateSessionRecordScreen(gPlayerRecordSession, 0, 1, 2, 1);
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  EXPECT_EQ(s.IsReadyToLeave(), 0);
  screen->MarkDone();
  EXPECT_EQ(s.IsReadyToLeave(), 1);
  DestroyPlayerRecordSession();
  EXPECT_EQ(s.IsReadyToLeave(), 1);  // without a session
}

}  // namespace
