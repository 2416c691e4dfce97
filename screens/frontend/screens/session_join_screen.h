// The screen through which the player joins an online session whose
// settings come from the online layer: a check flow, the settings fetched
// with a kind-5 command, checked against the user's content privilege, the
// settings' kind and the system's task counter, applied to the game root
// part, the owner's context and the per-user table, then the base's entry
// flow joins. Every failure ends in a notice.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_screen.h"
#include "screens/frontend/session_settings_holder.h"

class ModeSetupContext;

// The join's steps (`joinPhase`): the settings fetched, then checked; a
// failed fetch leaves once its notice has gone.
enum class JoinPhase : int32_t {
  kNone = 0,
  kAwaitSettings = 1,  // the fetch command's outcome
  kCheckSettings = 2,  // the settings against the local state
  kFailed = 3,         // until the failure's notice has gone, then leave
};

class SessionJoinScreen final : public FrontEndScreen {
 public:
  // Refuses to start, with a notice, when the record store is not ready or
  // holds no active player record.
  SessionJoinScreen(ListStatePanel* statusPanel, ModeSetupContext* ownerContext);
  ~SessionJoinScreen() override;

  // The host-ready idle entry (the first step).
  void OnFirstStep() override;
  void ReenterIdle() override;
  // The first-parameter watch: once faded in, the screen is active and
  // starts its check flow.
  void ResumeStep() override;
  void StartLeaving() override { RestartParamB(); }
  void LeaveScreen() override { LeaveScreenBack(); }
  void FinishScreen() override { LeaveScreenWithChoice(); }
  // The screen holds no screens of its own: it may leave at once, after a
  // join as after a failed one.
  int32_t IsReadyToLeave() override { return 1; }
  // The check flow's result (code 23) and RestartJoin (code 24).
  void OnCheckFlowWait() override;
  void OnCheckFlowDone() override { RestartJoin(); }
  // The online failure notice (code 8): once it has gone the screen
  // leaves, as after its other failures, and lowers the failure-notice
  // flag, which would otherwise hold every later session screen.
  void OnFailureNoticeStep() override;
  // The notice of a join refused as not possible now (code 31) or as full
  // (code 30) has gone: the screen leaves as after its other failures
  // instead of holding that step for good.
  void QuestionAnswered() override { LeaveAfterJoinFailure(); }
  // RunJoinPhase, while the screen is idle.
  void OnIdleStep() override { RunJoinPhase(); }
  // The join's entry command ended well (the base's wait for code 29
  // enters code 32): the screen leaves with its choice, for the session.
  void OnSessionEntryReady() override { FinishJoin(); }
  void DrawScreen() override;
  // The relay: SelectionChanged with the relay word.
  void Relay() { SelectionChanged(relayWord); }

  void RestartJoin();
  void StartSettingsFetch();
  int32_t PollSettingsFetch();
  void AdvanceToSettingsCheck();
  int32_t CheckHeldSettings();
  void ShowJoinFailure(int32_t consult);
  void LeaveAfterJoinFailure();
  void RunJoinPhase();
  void FinishJoin();

  int32_t relayWord = 0;
  JoinPhase joinPhase = JoinPhase::kNone;
  ModeSetupContext* ownerContext = nullptr;
  OnlineEntry settingsHolder;
  int32_t refusedAtStart = 0;
};
