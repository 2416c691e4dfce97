/*
 * Runs a screen in two switch-driven stages over one phase counter: OpeningStep handles the first
 * three phases, and MainStep handles the rest once the idle code is forced. Both work on the
 * global player record session, polling it each step rather than waiting on it. A choice is
 * written through the selection pointer into the owning context's block and leaves by
 * LeaveWithChoice, while an ended record screen leaves by LeaveScreen. Whichever way the screen
 * leaves, IsReadyToLeave holds it until the session has closed its record screen.
 */
#include "screens/frontend/screens/record_select_screen.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/fighter/forwarders.h"
#include "online/online_user_records.h"
#include "screens/frontend/fade_element.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/records/persistent_records.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/hub_content.h"
#include "ui/input/feedback_table.h"

namespace fd = frontend_data;

RecordSelectScreen::RecordSelectScreen(ListStatePanel* panel, ModeSetupContext* context, int32_t sessionMode)
    : FrontEndScreen(panel, 0, 0, 0), ownerContext(context) {
  screenVariant = sessionMode;
  // Points into the context's own block, so it is borrowed: the destructor clears the pointer and
  // frees nothing. It stays null without a context, which is why later uses test it.
  selection = context != nullptr ? context->selection : nullptr;
  if (selection != nullptr) {
    // These writes reach the owner's block at once, so merely creating the screen sets its entry
    // value back to 0 and its first option to the session mode, even if the player then backs out.
    selection->valid = 1;
    SetSelectionOptionA(selection, sessionMode);
    SetSelectionEntryValue(selection, 0);
    SetSelectionOptionC(selection, int32_t(HubMaxEntryLevel(gSystemServiceHub)));
  }
  RequestScreenCode(fd::kStepFirst);
  SetJobGroup(static_cast<ManagerJobPart*>(this), fd::kRecordSelectJobGroup);
  buttonMask = fd::kRecordSelectButtons;
  if (gOverlayAnim != nullptr)
    StartOverlay(gOverlayAnim, fd::kRecordSelectOverlayJobGroup, fd::kRecordSelectOverlayKind);
  // The heap choice lasts until the constructor returns, so the caption must be created after this
  // line to come from that heap.
  ScopedThreadHeap heap(LastHeapIndex());
  caption = NewHeapObject<FadeElement>();
}

RecordSelectScreen::~RecordSelectScreen() {
  if (caption != nullptr) DeleteHeapObject(caption, 1);
  caption = nullptr;
  selection = nullptr;
}

void RecordSelectScreen::ReenterIdle() { OpenIfIdle(); }

void RecordSelectScreen::ResumeStep() {
  if (state == 0) ReenterIdle();
  // state is read again after ReenterIdle, so one call can both open the screen and make it active
  // if opening brings state to 1 and the first element has finished.
  if (state == 1 && params.elements[0].finished != 0) SetObjectActive(this);
}

void RecordSelectScreen::OnFirstStep() {
  // Comparing the phase before and after the step gives one log line per change instead of one per
  // frame.
  const int32_t before = phase;
  OpeningStep();
  if (phase != before) EngineLog().debug(LOGLINE_RECORD_SELECTION_PHASE({}) "{}", phase, ScriptFrameNote());
}

void RecordSelectScreen::OnIdleStep() {
  const int32_t before = phase;
  MainStep();
  if (phase != before) EngineLog().debug(LOGLINE_RECORD_SELECTION_PHASE({}) "{}", phase, ScriptFrameNote());
}

void RecordSelectScreen::OpeningStep() {
  PlayerRecordSession* session = gPlayerRecordSession;
  switch (phase) {
    case kAwaitIntro:
      // Without an overlay there is no animation to wait for.
      if ((gOverlayAnim == nullptr || IsOverlayEnded(gOverlayAnim) != 0) && IsFadeLayerReady(caption) != 0)
        phase = kOpenRecordScreen;
      break;
    case kOpenRecordScreen: {
      ResetHmclTargets();
      ChoiceIdList list{};
      if (gWorkingRecordBlock != nullptr) CollectAllowedOptionIds(gWorkingRecordBlock, &list);
      int32_t usable = 0;
      // The count is clamped before it bounds the loop, so flags is never read outside its
      // capacity: -1 becomes 0, and anything above kChoiceIdCapacity becomes kChoiceIdCapacity.
      const int32_t count = list.count < 0                   ? 0
                            : list.count > kChoiceIdCapacity ? kChoiceIdCapacity
                                                             : list.count;
      for (int32_t i = 0; i < count; ++i) usable += list.flags[i] != 0 ? 1 : 0;
      // Flags 1, 0, 1 give usable = 2 and ask for the many-records menu; flags 0, 1, 0 give 1 and
      // ask for the few-records menu, as does an empty list.
      RequestHmclState(usable < 2 ? fd::kRecordSelectFewState : fd::kRecordSelectManyState);
      ShowFadeElementText(caption, fd::kRecordSelectCaptionOpen);
      if (session != nullptr) CreateSessionRecordScreen(session, 0, 1, screenVariant, 1);
      phase = kAwaitRecordScreen;
      break;
    }
    case kAwaitRecordScreen:
      if (session != nullptr && SessionScreenQuery(session) == 1) {
        // MainStep ignores every phase below this one, so the phase has to advance here, together
        // with the idle code that makes OnIdleStep run.
        phase = kReloadScreen;
        // The record screen is up: the screen opens and goes idle.
        ForceIdleCode();
        ResumeStep();
      }
      break;
    default:
      break;
  }
}

void RecordSelectScreen::MainStep() {
  PlayerRecordSession* session = gPlayerRecordSession;
  // A screen run without a session has no record to follow.
  if (session == nullptr) return;
  switch (phase) {
    case kReloadScreen:
      // Done once, in a phase of its own, so that the following phase can repeat every step
      // without reloading the screen.
      SessionReloadScreen(session);
      phase = kFollowSession;
      break;
    case kFollowSession: {
      UpdatePlayerRecordSession(session);
      // Mode 1 fetches both users' records afresh on each step and passes user 1 first, user 0
      // second. Modes 2 and 3 only set the panel value to 1, and other modes leave the panel value
      // alone.
      if (screenVariant == 1) {
        OnlineRecord first;
        OnlineRecord second;
        OnlineRecordCtor(&first);
        OnlineRecordCtor(&second);
        FillOnlineRecordForUser(1, &first);
        FillOnlineRecordForUser(0, &second);
        SessionShowPanelStats(session, 0, &first, &second);
        SessionSetPanelValue(session, 0);
      } else if (screenVariant == 2 || screenVariant == 3) {
        SessionSetPanelValue(session, 1);
      }
      SessionSetPanelItemFlagA(session, 1, 1);
      SessionSetPanelItemFlagB(session, 1, 1);
      // Tested before the ended screen, so when both hold in the same step the choice wins and the
      // screen does not go on to the back leave.
      if (SessionIsWaitingEntryReset(session) != 0) {
        SessionNotifyEntryA(session);
        SessionResetScreenDetail(session);
        // The chosen value lands in the context's block here, before the confirmation is posted,
        // because the next phase submits that block.
        if (selection != nullptr) SetSelectionCategory(selection, SessionScreenDetailValue(session));
        phase = kConfirmChoice;
      } else if (SessionIsScreenEnded(session) != 0) {
        StopListening();
        FacadePlayCue(fd::kRecordScreenEndedCue);
        SessionScreenActionA(session);
        phase = kAwaitScreenEnd;
      }
      break;
    }
    case kConfirmChoice:
      if (GameRootPart* part = FindGameRootPart()) part->words[GameRootPart::kOperationVariant] = 1;
      // The phase does not change in this case, so a confirmation that returns 0 is posted again
      // on the next idle step. The selection is submitted only after a non-zero result.
      if (PostSessionConfirm() != 0) {
        RequestHmclState(1);
        SubmitSelectionRecord(selection);
      }
      ShowFadeElementText(caption, fd::kRecordSelectCaptionDone);
      break;
    case kAwaitScreenEnd:
      // This is the leave without a choice: LeaveWithChoice and its copy to the context are
      // bypassed.
      if (SessionScreenEntry(session) != 0) LeaveScreen();
      break;
    default:
      break;
  }
}

// Without a session there is nothing to close and the screen may go at once. Otherwise the answer
// comes from the session, which is asked to close its record screen as part of the query.
int32_t RecordSelectScreen::IsReadyToLeave() {
  PlayerRecordSession* session = gPlayerRecordSession;
  return session == nullptr ? 1 : SessionCloseScreenIfDone(session);
}

// Code 28 follows the session confirmation once the user operation is
// begun: when the online layer's operation 0 has ended, the base's
// finishing step holds the idle code and finishes the screen, which leaves
// with the chosen record; the caption closes in every case.
void RecordSelectScreen::OnUserOpRunning() {
  FinishWhenOnlineIdle();
  HideFadeElement(caption);
}

void RecordSelectScreen::FinishScreen() { LeaveWithChoice(); }

void RecordSelectScreen::BeginChoiceLeave() { SetChoiceLeaveStep(ChoiceLeaveStep::kStartLeaving); }

// The copy comes first so that the context already holds the selection when the leave begins.
void RecordSelectScreen::LeaveWithChoice() {
  if (ownerContext != nullptr) CopySelectionToContext(ownerContext, selection);
  LeaveScreenWithChoice();
}

void RecordSelectScreen::LeaveScreen() {
  // The session's record screen is told to act before the back leave starts, since IsReadyToLeave
  // will then wait on that same session.
  if (PlayerRecordSession* session = gPlayerRecordSession) SessionScreenActionA(session);
  LeaveScreenBack();
}

// Reads the selection through the context rather than through the member. The cursors are reset
// even when no working record block exists; everything after that needs the block.
void RecordSelectScreen::StoreSelection() {
  ResetScreenCursors();
  PersistentRecordBlock* block = gWorkingRecordBlock;
  if (block == nullptr) return;
  const SelectionBlock* chosen = ownerContext != nullptr ? ownerContext->selection : nullptr;
  // A missing context or selection still runs the operation, with kNoRecordId in place of a record
  // id.
  PersistentRecordOp(block, chosen != nullptr ? GetSelectionRecordId(chosen) : fd::kNoRecordId, 1, 1);
  const GameRoot* root = GetGameRoot();
  // -1 marks that no game root, and so no active user, was available.
  block->setupUser = root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  FillIndexTable(block);
}

// Both triggers toggle the same caption and differ only in the button mask given to the feedback,
// 0x400 here and 0x800 for the right one. In mode 1 the feedback is given even when there is no
// session to toggle.
void RecordSelectScreen::OnLeftTriggerPressed() {
  if (screenVariant != 1) return;
  if (PlayerRecordSession* session = gPlayerRecordSession) SessionTogglePanelCaption(session);
  EmitPadButtonFeedback(this, 0x400, 0);
}

void RecordSelectScreen::OnRightTriggerPressed() {
  if (screenVariant != 1) return;
  if (PlayerRecordSession* session = gPlayerRecordSession) SessionTogglePanelCaption(session);
  EmitPadButtonFeedback(this, 0x800, 0);
}

void RecordSelectScreen::DrawScreen() {
  if (statusPanel != nullptr) DrawListStatePanel(statusPanel);
  if (caption != nullptr) DrawFadeElementA(caption);
}
