// The online session screen (screen kind 5): carries the players of the
// per-user online table's session to the start of a match. It keeps the
// player record session's record screen open, follows the table's online
// operations through its session states, tells the game manager which
// menu to show, and shows a caption, a timed panel and a fade panel.
#pragma once

#include <cstdint>

#include "ui/frontend/frontend_screen.h"

class BusyIndicator;
class FadePartPanel;
class ModeSetupContext;
class TextCaption;
class TimedPanel;

class OnlineSessionScreen final : public FrontEndScreen {
 public:
  OnlineSessionScreen(ListStatePanel* statusPanel, ModeSetupContext* context, int32_t sessionMode);
  ~OnlineSessionScreen() override;

  // Input waits for the first session state to pass.
  int32_t IsInterruptible() override { return sessionState == 0 ? 0 : ScreenCanAcceptInput(); }
  // Refused while the actor parameter host is busy; else the session's
  // record screen decides.
  int32_t IsReadyToLeave() override;
  void LeaveScreen() override;
  void BackLeaveStep4() override;
  void BackLeaveStep6() override;
  // The restart into the match-start states, and the resume with an entry
  // selected in the record screen.
  void RestartSession();
  void ResumeWithSelectedEntry();
  // The session's own notice check (sign-in change, notice already shown,
  // the command object's notice checks).
  int32_t CheckProfileNotice() override;
  // The player buttons: a profile request (session, counts differ) and the
  // player interface (counts equal).
  void ButtonAction3() override;
  void ButtonAction6() override;
  void DrawScreen() override;

  // The session states' handlers: opening the record screen, starting the
  // session and handing the record on, and the waits after a failure.
  void SessionState0();
  void SessionState1();
  void SessionState2();
  void SessionState3();
  void SessionState4();
  void SessionState5();
  void SessionState6();
  void SessionState7();
  void SessionState8();
  void SessionState9();
  void SessionState10();
  // Waiting for the other players' records.
  void SessionState11();
  void SessionState12();
  void SessionState13();
  // The match roster: giving up the wait, the roster request and panel,
  // the panel closed.
  void SessionState16();
  void SessionState17();
  void SessionState18();
  void SessionState19();
  void SessionState20();
  void SessionState21();
  void SessionState22();
  // Copies the table's players into a newly made session object's roster.
  void CopySessionRoster();
  // The state-14 routines: 1 while online operation 10 runs (then its
  // outcome acted on); the return to the wait once the session is left.
  int32_t PollSessionOp10();
  void CheckSessionLeave();

  // Which game-manager menu state the session shows.
  void UpdateSessionRoute();
  // 1 when the party has members outside the session (never in mode 1).
  int32_t HasPartyOutsideSession();

  ModeSetupContext* ownerContext;
  TimedPanel* timedPanel = nullptr;
  FadePartPanel* fadePanel = nullptr;
  TextCaption* sessionCaption = nullptr;
  BusyIndicator* busyIndicator = nullptr;
  int32_t sessionState = 0;
  int32_t sessionSubState = 0;
  int32_t routeKind = 0;
  int32_t rosterShown = 0;
  int32_t partyOutsideSession = 0;
};
