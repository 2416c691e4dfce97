// The online session screen (screen kind 5): carries the players of the
// per-user online table's session to the start of a match. It keeps the
// player record session's record screen open, follows the table's online
// operations through its session states, tells the game manager which
// menu to show, and shows a caption, a timed panel and a fade panel.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_screen.h"

class BusyIndicator;
class CountdownDisplay;
class FadeElement;
class ModeSetupContext;
class TimedBanner;

class OnlineSessionScreen final : public FrontEndScreen {
 public:
  OnlineSessionScreen(ListStatePanel* statusPanel, ModeSetupContext* context, int32_t sessionMode);
  ~OnlineSessionScreen() override;

  // Input waits for the first session state to pass.
  int32_t IsInterruptible() override {
    return sessionState == frontend_data::kSessionStateOpenRecordScreen ? 0 : ScreenCanAcceptInput();
  }
  // Refused while the actor parameter host is busy; else the session's
  // record screen decides.
  int32_t IsReadyToLeave() override;
  void LeaveScreen() override;
  void WaitBackLeaveRecordPick() override;
  void WaitBackLeaveAnimation() override;
  // The restart into the match-start states, and the resume with an entry
  // selected in the record screen.
  void RestartSession();
  void ResumeWithSelectedEntry();
  // The leave question answered with no: the record screen takes its
  // back-out back and the screen resumes as with the selected entry.
  void StayInTheLobby();
  // The session's own notice check (sign-in change, notice already shown,
  // the command object's notice checks).
  int32_t CheckProfileNotice() override;
  // The player buttons: a profile request (session, counts differ) and the
  // player interface (counts equal).
  void OnLeftTriggerPressed() override;
  void OnRightTriggerPressed() override;
  void DrawScreen() override;

  // The bindings to the base: the opening step runs from the first step
  // code, the per-frame update while idle, states 20 to 22 while the roster
  // panel is open (code 35), the restart into the match-start states once
  // it has closed (code 36), the resume with the selected entry once the
  // other player's card has closed (code 39), the stay in the lobby once
  // its leave question was answered with no (code 34). The idle entry goes
  // idle and re-enters; the finish leaves with the session's choice; the back
  // leave's last step runs the fighter rebuild, whose end (`ScreenHookC`)
  // ends the leave.
  void OnFirstStep() override { RunSessionOpening(); }
  void OnProfileNoticeStep() override;
  void OnIdleStep() override { UpdateOnlineSessionScreen(); }
  void OnConfirmDeclined() override { StayInTheLobby(); }
  void OnWaitPanelOpen() override { StepRosterConfirm(); }
  void OnWaitPanelClosed() override { RestartSession(); }
  void OnPlayerUiClosed() override { ResumeWithSelectedEntry(); }
  void ResumeStep() override;
  void ReenterIdle() override;
  // The cursor reset as the screen opens.
  void PrepareOpen() override { ResetScreenCursors(); }
  void FinishScreen() override { LeaveScreenWithChoice(); }
  void FinishBackLeave() override { StepSessionRebuild(); }
  void ScreenHookC() { FrontEndScreen::FinishBackLeave(); }

  // The state dispatcher (states 0 to 34), the per-frame update, the
  // opening step, the roster refresh, the table's event display and the
  // stepper of states 20 to 22.
  void DispatchSessionState();
  // The current state's handler, without the dispatcher's session checks.
  void RunSessionStateHandler();
  void UpdateOnlineSessionScreen();
  void RunSessionOpening();
  void RefreshSessionRoster();
  void ShowNextTableEvent();
  void StepRosterConfirm();
  void WatchSessionLeave();
  void PrepareSessionMatch();

  // The session states' handlers: opening the record screen, starting the
  // session and handing the record on, and the waits after a failure.
  void OpenSessionRecordScreen();
  void WaitSessionRecordScreenOpen();
  void StartSessionEntry();
  void WaitSessionEntry();
  void SelectSessionEntry();
  void ReloadSessionRecordScreen();
  void HandSessionRecordOn();
  void WaitNoticeThenRetryEntry();
  void WaitNoticeThenLobby();
  void WaitLobbyOperation();
  void WaitInLobby();
  // Waiting for the other players' records.
  void WaitPlayersReady();
  void WaitPlayersJoined();
  void WaitMatchReady();
  // The match roster: giving up the wait, the roster request and panel,
  // the panel closed.
  void WaitEntryResetForRoster();
  void WaitRosterRequest();
  void ShowRosterPanel();
  void WaitRosterRetry();
  void WaitRosterPanelReady();
  void ConfirmRoster();
  // While the lobby waits on the session's host (WaitsOnTheSessionsHost):
  // true once that host is gone, after the notice is asked.
  bool LeaveLostSession();
  // The states whose wait only the session's host can end: the lobby's own
  // entry into the session (states 2 to 6) and the wait for the other
  // players (states 9 to 13). The two notice states (7, 8) go on to one of
  // those once their notice has gone.
  static bool WaitsOnTheSessionsHost(int32_t state) {
    namespace fd = frontend_data;
    return (state >= fd::kSessionStateStartEntry && state <= fd::kSessionStateSelected) ||
           (state >= fd::kSessionStateLobbyOpWait && state <= fd::kSessionStateMatchReadyWait);
  }
  void ShowLobbyNotice(int32_t textId);
  void CloseRosterPanel();
  // The match start: the record screen closed, the persistent records
  // released, the actor slots reset and waited for, the match prepared.
  void CloseRecordScreen();
  void WaitRecordScreenClosed();
  void WaitRecordsSettled();
  void ResetActorSlotsForMatch();
  void StartMatchOnSlotsReleased();
  // The fighter rebuild of the back leave: the selection committed to both
  // slots (session flag) or actor slot 0 released and rebuilt from the
  // parameter record of slot 1.
  void CommitSessionSelection();
  void ReleaseSlotZero();
  void WaitSlotZeroReleased();
  void SetUpSlotZeroParams();
  void WaitSlotZeroParams();
  void RebuildSlotZero();
  void WaitSlotZeroRebuilt();
  void StepSessionRebuild();
  void StepSessionRebuildState();
  // The countdown's sub-steps: both fighters' parameters ready, the
  // selection's record checked, the host idle.
  void WaitFighterEntries();
  void CheckSelectionRecord();
  void WaitRegistryIdle();
  // Copies the table's players into a newly made session object's roster.
  void CopySessionRoster();
  // The state-14 routines: 1 while online operation 10 runs (then its
  // outcome acted on); the return to the wait once the session is left.
  int32_t PollSessionLeave();
  void CheckSessionLeave();

  // Which game-manager menu state the session shows.
  void UpdateSessionRoute();
  // 1 when the party has members outside the session (never in mode 1).
  int32_t HasPartyOutsideSession();

  ModeSetupContext* ownerContext;
  CountdownDisplay* timedPanel = nullptr;
  TimedBanner* fadePanel = nullptr;
  FadeElement* sessionCaption = nullptr;
  BusyIndicator* busyIndicator = nullptr;
  int32_t sessionState = 0;
  // The lobby's record states last named in the debug log.
  int32_t tracedRecords[2] = {-1, -1};
  int32_t sessionSubState = 0;
  int32_t routeKind = 0;
  int32_t rosterShown = 0;
  int32_t partyOutsideSession = 0;
  // 1 while code 9 holds the notice of a failed lobby request (state 21).
  int32_t lobbyNoticeHeld = 0;
  // 1 once the notice of a session whose host is gone was asked.
  int32_t sessionLostNoticed = 0;
};
