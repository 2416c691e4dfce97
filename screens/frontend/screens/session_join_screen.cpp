/*
 * Joins an online session through two chained sequences. Step codes lead from host readiness
 * through the check flow to RestartJoin; after that RunJoinPhase, called on idle steps, follows
 * joinPhase through the settings fetch and the settings check. PollSettingsFetch puts the fetched
 * record into settingsHolder, and CheckHeldSettings reads it from there, so the fetch has to
 * succeed before the check has anything to judge. Both return small result codes, which
 * RunJoinPhase alone turns into a next phase, a notice or the join request.
 */
#include "screens/frontend/screens/session_join_screen.h"

#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_services.h"
#include "online/front_end_state.h"
#include "online/per_user_online_table.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/online_user_commands.h"
#include "screens/frontend/player_record_session.h"
#include "screens/manager/service_operations.h"
#include "screens/records/privilege_snapshot.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/hub_content.h"

namespace fd = frontend_data;
namespace fp = frontend_pending;

namespace {

// A missing command object reads as a failed command, so callers take their failure path instead
// of needing a null check of their own.
int32_t JoinPending() {
  const FrontEndCommandObject* object = gFrontEndCommandObject;
  return object != nullptr ? object->pending : fp::kFailed;
}

}  // namespace

SessionJoinScreen::SessionJoinScreen(ListStatePanel* panel, ModeSetupContext* owner)
    : FrontEndScreen(panel, 0, 0, 0) {
  // Must come before the refusals below: the destructor also runs for a refused screen and
  // destroys the holder unconditionally.
  InitSettingsHolder(&settingsHolder);
  if (GetRecordStoreFlag() == 0) {
    ShowScreenNotice(5);
    // A refused screen returns before the first step code is requested, and its ownerContext stays
    // null.
    refusedAtStart = 1;
    return;
  }
  if (CountActivePlayerRecords() == 0) {
    ShowScreenNotice(4);
    refusedAtStart = 1;
    return;
  }
  ownerContext = owner;
  ResetOnlineEntry(&settingsHolder);
  // The session screen the join leads to keeps the player-record session's
  // record screen open; on this way no entry search made the session.
  EnsurePlayerRecordSession();
  RequestScreenCode(fd::kStepFirst);
}

SessionJoinScreen::~SessionJoinScreen() {
  SetFrontEndStateWordA(0);
  ownerContext = nullptr;
  DestroySettingsHolder(&settingsHolder);
}

void SessionJoinScreen::OnFirstStep() {
  if (IsPairedHostReady() == 0) return;
  ReenterIdle();
  ForceIdleCode();
}

void SessionJoinScreen::ReenterIdle() { OpenIfIdle(); }

void SessionJoinScreen::ResumeStep() {
  // RestartJoin calls this again after the check flow; once the state has moved on from 1, this
  // test keeps a second check flow from starting.
  if (state != 1 || params.elements[0].finished == 0) return;
  SetObjectActive(this);
  StartCheckFlow(0, 1);
}

// Only a failed or an idle command ends the wait; with other pending values the step code stays as
// it is. Code 24 leads to RestartJoin.
void SessionJoinScreen::OnCheckFlowWait() {
  const int32_t pending = JoinPending();
  if (pending == fp::kFailed) {
    HandleCommandFailure();
    SetFrontEndStateWordA(0);
  } else if (pending == fp::kIdle) {
    stepHeld = 0;
    RequestScreenCode(24);
  }
}

void SessionJoinScreen::RestartJoin() {
  ClosePanel();
  ResumeStep();
  stepHeld = 0;
  // RunJoinPhase runs from the idle step, so without this code nothing would poll the fetch
  // started below.
  RequestScreenCode(fd::kStepIdle);
  StartSettingsFetch();
}

void SessionJoinScreen::StartSettingsFetch() {
  // The panel and the phase change only once the command has started, so RunJoinPhase does not
  // poll for a fetch that never began.
  if (StartHandoffCommand(gFrontEndCommandObject) == 0) return;
  OpenPanel(fd::kJoinPanelText);
  joinPhase = JoinPhase::kAwaitSettings;
}

// Returns 0 while the command runs, 1 once the record is in settingsHolder, 2 when the command
// failed and 3 when it ended with a follow-up other than kFollowUpYes.
int32_t SessionJoinScreen::PollSettingsFetch() {
  const int32_t pending = JoinPending();
  if (pending == fp::kFailed) {
    SetFrontEndStateWordA(0);
    return 2;
  }
  if (pending != fp::kFollowUp) return 0;
  SetFrontEndStateWordA(0);
  // The object cannot be null here, since JoinPending reports a null one as kFailed and that case
  // has already returned.
  if (gFrontEndCommandObject->command != frontend_command::kFollowUpYes) return 3;
  OnlineUserRecord record;
  ResetRecordFromDefaults(&record);
  FillJoinRecord(gFrontEndState, &record, 0, 0);
  ResetOnlineEntry(&settingsHolder);
  SetOnlineEntryRecord(&settingsHolder, &record);
  return 1;
}

void SessionJoinScreen::AdvanceToSettingsCheck() {
  // When the operation returns 0 the phase stays at kAwaitSettings, and the next idle step polls
  // again.
  if (RunUserServiceOpB(gFrontEndCommandObject) != 0) joinPhase = JoinPhase::kCheckSettings;
}

// Returns 0 while the held entry's first word is still zero, 1 when the join may go on, and 2 to 5
// for a refusal. The game root part, the owner's selection and the online table are updated before
// the privilege, kind and counter are judged, so answers 2, 4 and 5 come after those writes.
int32_t SessionJoinScreen::CheckHeldSettings() {
  RefreshHeldSettings(&settingsHolder, 1);
  if (GetOnlineEntryWordA(&settingsHolder) == 0) return 0;
  if (GetOnlineEntryWordB(&settingsHolder) == 0) return 3;
  PrivilegeSnapshot snapshot;
  // Constructed after the two early returns, so the single destroy at the end matches it on every
  // path. A new return in between would need its own destroy.
  ConstructPrivilegeSnapshot(&snapshot);
  FillPrivilegeSnapshot(&snapshot);
  RefreshHeldSettings(&settingsHolder, 0);
  if (GameRootPart* part = FindGameRootPart()) {
    part->words[GameRootPart::kSessionKind] = uint32_t(HeldSettingsMode(&settingsHolder));
    SetModeSixFlag(part, HeldSettingsOption(&settingsHolder));
  }
  SelectionBlock* block = ownerContext != nullptr ? ownerContext->selection : nullptr;
  if (block != nullptr) {
    CopyOnlineEntryToListItem(&settingsHolder, block);
    block->valid = 1;
  }
  if (ownerContext != nullptr) CopySelectionToContext(ownerContext, block);
  OnlineLobby* table = GetGlobalContextEntry();
  if (table != nullptr && table->optionWordA != uint32_t(HeldSettingsOption(&settingsHolder)))
    ReleaseOnlineTable(&gOnlineContextHolder);
  // Looked up afresh because the release above may have ended the lobby that table points to.
  if (OnlineLobby* kept = GetGlobalContextEntry()) {
    // The table's update (its second operation): the lobby's reset.
    kept->Reset();
  } else {
    OnlineScriptHandlers(&gOnlineContextHolder);
  }
  // Stays 2 unless the snapshot was filled and holds the content privilege. The kind is compared
  // before the counter, so settings that differ in both give 5, not 4.
  int32_t answer = 2;
  if (snapshot.filled != 0 && SnapshotHolds(&snapshot, privilege_ids::kUserContent) != 0) {
    if (HeldSettingsKind(&settingsHolder) != fd::kJoinSettingsKind) {
      answer = 5;
    } else {
      const int32_t counter = int32_t(HubMaxEntryLevel(gSystemServiceHub));
      answer = HeldSettingsCounter(&settingsHolder) == counter ? 1 : 4;
    }
  }
  DestroyPrivilegeSnapshot(&snapshot);
  return answer;
}

// With consult zero the fixed notice is shown without looking at the command's failure class. The
// phase is kFailed either way, so RunJoinPhase leaves once no service message is showing.
void SessionJoinScreen::ShowJoinFailure(int32_t consult) {
  joinPhase = JoinPhase::kFailed;
  if (consult == 0 || GetOnlineFailureClass(gFrontEndCommandObject) == fd::kFailureClassNoticeThenBack) {
    IssueServiceRequest(fd::kJoinFailedNotice, nullptr);
    modeWord = 0;
  } else {
    HandleCommandFailure();
  }
}

void SessionJoinScreen::LeaveAfterJoinFailure() {
  stepHeld = 0;
  RequestScreenCode(fd::kStepIdle);
  LeaveScreen();
}

void SessionJoinScreen::OnFailureNoticeStep() {
  if (IsServiceMessageShowing() != 0) return;
  if (GameRootPart* part = FindGameRootPart()) part->words[GameRootPart::kFailureNoticeFlag] = 0;
  LeaveAfterJoinFailure();
}

void SessionJoinScreen::RunJoinPhase() {
  switch (joinPhase) {
    case JoinPhase::kAwaitSettings: {
      const int32_t r = PollSettingsFetch();
      if (r == 1) {
        AdvanceToSettingsCheck();
      } else if (r == 2) {
        ClosePanel();
        joinPhase = JoinPhase::kNone;
        ShowJoinFailure(1);
      } else if (r == 3) {
        ClosePanel();
        joinPhase = JoinPhase::kFailed;
        IssueServiceRequest(fd::kJoinFailedNotice, nullptr);
        modeWord = 0;
      }
      break;
    }
    case JoinPhase::kCheckSettings: {
      const int32_t r = CheckHeldSettings();
      if (r == 1) {
        ClosePanel();
        joinPhase = JoinPhase::kNone;
        if (GameRootPart* part = FindGameRootPart()) part->words[GameRootPart::kOperationVariant] = 0;
        // The order matters: the join is requested only if the entry flow started, and the
        // question follows only if that request returned 0.
        if (StartEntryFlow() != 0 && RequestJoinEntry(gFrontEndCommandObject, 0) == 0) {
          stepHeld = 0;
          StartEntryQuestion();
        }
      } else if (r >= 2 && r <= 5) {
        ClosePanel();
        joinPhase = JoinPhase::kNone;
        stepHeld = 0;
        // Answers 2 to 5 become notices 0 to 3, below the constructor's 4 and 5: a wrong settings
        // kind gives answer 5 and so notice 3.
        ShowScreenNotice(uint32_t(r - 2));
      }
      break;
    }
    case JoinPhase::kFailed:
      if (IsServiceMessageShowing() == 0) LeaveAfterJoinFailure();
      break;
    default:
      break;
  }
}

void SessionJoinScreen::FinishJoin() {
  // As the entry search's finish: not while a profile notice or the
  // library's first operation is still pending.
  if (CheckProfileNotice() != 0 || OnlineOpZeroPending() != 0) return;
  stepHeld = 0;
  RequestScreenCode(fd::kStepIdle);
  FinishScreen();
}

void SessionJoinScreen::DrawScreen() {
  if (statusPanel != nullptr) DrawListStatePanel(statusPanel);
}
