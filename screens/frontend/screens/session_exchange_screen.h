// The screen that closes the online part of a session flow: it checks that
// the online layer, the online user and the session allow it to go on (else
// a notice, then back), runs the session record exchange, two commands of
// the command object and one closing system flow (the records sign-in check
// when the stored rules ask for it, else a plain service request), then
// leaves.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_screen.h"
#include "screens/manager/system_flow_controller.h"

class SessionRecordExchange;

// The exchange's steps (`exchangePhase`), run each frame of the idle step
// code.
enum class ExchangePhase : int32_t {
  kNone = 0,
  kCheckSessionStart = 1,  // the layer, the user and the session allow it
  kOpenPanel = 2,          // the status panel, after the service message
  kCreateExchange = 3,     // the session record exchange started
  kAwaitExchange = 4,      // until its statistics are submitted
  kStartCommand = 5,       // the command object's closing command
  kAwaitCommand = 6,       // until it has ended or failed
  kRecordPick = 7,         // a record pick while the user is online
  kAwaitRecordPick = 8,    // until the pick has ended
  kStartFlow = 9,          // the closing system flow
  kAwaitFlow = 10,         // until it has settled
  kLeave = 11,
};

class SessionExchangeScreen final : public FrontEndScreen {
 public:
  // The panel closes on both leaves; the screen variant is the session mode.
  SessionExchangeScreen(ListStatePanel* statusPanel, int32_t sessionMode);
  ~SessionExchangeScreen() override;

  // The open display.
  void PrepareOpen() override;
  // The idle entry (the first step): idle, then phase 1.
  void OnFirstStep() override;
  // RunExchangePhase, while the screen is idle.
  void OnIdleStep() override;
  // The leave-ready query: steps the exchange until it is done.
  int32_t IsReadyToLeave() override;
  // The input-ready query.
  int32_t IsInterruptible() override;
  // The screen leaves as one that has done its work (its record command
  // already ran in the phases): the choice leave.
  void LeaveScreen() override { LeaveScreenWithChoice(); }
  void ReenterIdle() override;
  void ResumeStep() override;
  void StartLeaving() override { RestartParamB(); }
  // The notice of a failed command (the online service gone) closed: the
  // screen leaves as after its work (its failure notice step).
  void OnFailureNoticeStep() override;

  void RunExchangePhase();
  void CheckSessionStart();
  void CreateRecordExchange();
  // The exchange could not write the match's statistics because the online
  // service went away: the notice that the result was not recorded; the
  // screen goes on meanwhile.
  void NoticeUnwrittenResult();

  int32_t tableUserIndex = 0;
  ExchangePhase exchangePhase = ExchangePhase::kNone;
  SessionRecordExchange* recordExchange = nullptr;
  SystemFlowController flowController;
};
