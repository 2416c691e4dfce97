/*
 * Closes a session by walking a chain of phases, one switch case per idle step, in which each wait
 * phase polls an object that an earlier phase started. The usual path is the start check, the
 * record exchange, a first command, a record pick, a system flow and the leave. A set layer error
 * jumps from the check straight to the record pick, and a refused check ends in a notice instead.
 * The screen owns the exchange object, which outlives its own phases and is released by
 * IsReadyToLeave or, failing that, by the destructor.
 */
#include "screens/frontend/screens/session_exchange_screen.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "online/selection_state.h"
#include "online/service/operation_registry.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/session_record_exchange.h"
#include "screens/frontend/session_stats.h"
#include "screens/manager/service_operations.h"
#include "ui/draw2d/object2d.h"

namespace fd = frontend_data;
namespace fp = frontend_pending;

namespace {
// The code a request ends with once the online service has gone away.
constexpr uint32_t kExchangeServiceLostCode = 0x10000004;
}  // namespace

SessionExchangeScreen::SessionExchangeScreen(ListStatePanel* panel, int32_t sessionMode)
    : FrontEndScreen(panel, 0, 0, 3) {
  screenVariant = sessionMode;
  ScopedThreadHeap heap(LastHeapIndex());
  const OnlineLobby* table = GetGlobalContextEntry();
  // User index 0 stands in when there is no online table.
  tableUserIndex = table != nullptr ? int32_t(table->localUserSlot) : 0;
  RequestScreenCode(fd::kStepFirst);
}

SessionExchangeScreen::~SessionExchangeScreen() {
  // Covers a screen destroyed while it still holds the exchange; here the object is deleted
  // without waiting for it to finish.
  if (recordExchange != nullptr) DeleteHeapObject(recordExchange, 1);
  recordExchange = nullptr;
  if (TestUserBlockListState() != 0) DestroyUserBlockList();
}

void SessionExchangeScreen::PrepareOpen() {
  ResetScreenCursors();
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
}

void SessionExchangeScreen::OnFirstStep() {
  ForceIdleCode();
  ReenterIdle();
  // Until this is set the phase is kNone, for which RunExchangePhase does nothing, so the chain
  // cannot start before the first step has run.
  exchangePhase = ExchangePhase::kCheckSessionStart;
}

void SessionExchangeScreen::ReenterIdle() { OpenIfIdle(); }

void SessionExchangeScreen::ResumeStep() {
  if (state == 1) SetObjectActive(this);
}

void SessionExchangeScreen::OnIdleStep() { RunExchangePhase(); }

// Tests first and steps afterwards, so the call that completes the submission still answers 0 and
// the next one deletes the object and answers 1. A leave begun in the middle of the exchange is
// thus held until the statistics are dealt with.
int32_t SessionExchangeScreen::IsReadyToLeave() {
  if (recordExchange == nullptr) return 1;
  if (IsStatsSubmitterFinished(recordExchange) != 0) {
    DeleteHeapObject(recordExchange, 1);
    recordExchange = nullptr;
    return 1;
  }
  StepStatsSubmitter(recordExchange);
  return 0;
}

int32_t SessionExchangeScreen::IsInterruptible() {
  const ExchangePhase p = exchangePhase;
  // By number, input is accepted in phases 2, 4 and 11 (and below 0) and refused in 0, 1, 3 and 5
  // to 10. Inserting or reordering enum values shifts these ranges, so this test must be revised
  // with them.
  if (p < ExchangePhase::kNone || p == ExchangePhase::kOpenPanel || p == ExchangePhase::kAwaitExchange ||
      p > ExchangePhase::kAwaitFlow)
    return ScreenCanAcceptInput();
  return 0;
}

void SessionExchangeScreen::CheckSessionStart() {
  const OnlineMatchSession* session = gOnlineSessionObject;
  if (IsLayerErrorSet(gOnlineLayer) == 0) {
    // Applies only while no layer error is set: a user state of 0 or a flagged session refuses the
    // start. The choice notice needs a session whose noticeChoiceWord is non-zero; otherwise the
    // plain one is shown.
    if (GetOnlineUserState(gFrontEndState) == 0 || SessionEntryFlagA(session) != 0) {
      const bool choice = session != nullptr && session->noticeChoiceWord != 0;
      ShowNoticeThenBack(choice ? fd::kExchangeNoticeChoice : fd::kExchangeNotice);
      return;
    }
  }
  if (IsLayerErrorSet(gOnlineLayer) != 0) {
    // With a layer error the exchange and the first command are both skipped, so recordExchange
    // stays null on this path.
    exchangePhase = ExchangePhase::kRecordPick;
    return;
  }
  // With no message to show, the panel opens now and the kOpenPanel phase is skipped. Otherwise
  // the message starts first and the panel follows on the next idle step.
  if (session == nullptr || session->messageWord == 0) {
    exchangePhase = ExchangePhase::kCreateExchange;
    OpenPanel(fd::kExchangePanelText);
    return;
  }
  StartServiceMessage(fd::kExchangeMessage, 0);
  exchangePhase = ExchangePhase::kOpenPanel;
}

void SessionExchangeScreen::CreateRecordExchange() {
  ScopedThreadHeap heap(LastHeapIndex());
  recordExchange = NewHeapObject<SessionRecordExchange>(screenVariant);
  // The phase advances even if the object could not be made; kAwaitExchange checks for null and
  // moves on.
  if (recordExchange != nullptr) StartStatsSubmitter(recordExchange);
  exchangePhase = ExchangePhase::kAwaitExchange;
}

void SessionExchangeScreen::NoticeUnwrittenResult() {
  // A write the service refused shows nothing, as the game has it; one cut
  // off because the service went away leaves none of the match's result
  // kept (the service keeps a match's statistics whole or not at all), and
  // the player hears so.
  if (GetUserRequestHandle(0).resultCode != kExchangeServiceLostCode) return;
  IssueServiceRequest(fd::kExchangeResultLost, nullptr);
  EngineLog().info("session exchange: the online service went away; the match's result was not written");
}

void SessionExchangeScreen::OnFailureNoticeStep() {
  // Runs again on later steps while the message is up; the flag, the hold and the screen code are
  // touched only once it has gone.
  if (IsServiceMessageShowing() != 0) return;
  if (GameRootPart* part = FindGameRootPart()) part->words[GameRootPart::kFailureNoticeFlag] = 0;
  stepHeld = 0;
  RequestScreenCode(fd::kStepIdle);
  LeaveScreen();
}

void SessionExchangeScreen::RunExchangePhase() {
  switch (exchangePhase) {
    case ExchangePhase::kCheckSessionStart:
      CheckSessionStart();
      break;
    case ExchangePhase::kOpenPanel:
      OpenPanel(fd::kExchangePanelText);
      exchangePhase = ExchangePhase::kCreateExchange;
      break;
    case ExchangePhase::kCreateExchange:
      CreateRecordExchange();
      break;
    case ExchangePhase::kAwaitExchange:
      // An exchange that could not be made has nothing to wait for.
      if (recordExchange == nullptr) {
        exchangePhase = ExchangePhase::kStartCommand;
        break;
      }
      StepStatsSubmitter(recordExchange);
      if (IsStatsSubmitterFinished(recordExchange) != 0) {
        // Finished here means no more steps are needed, not that it succeeded: an end state other
        // than kFinished may raise the notice. The chain continues either way, and the object is
        // kept for IsReadyToLeave to delete.
        if (recordExchange->state != stats_state::kFinished) NoticeUnwrittenResult();
        exchangePhase = ExchangePhase::kStartCommand;
      }
      break;
    case ExchangePhase::kStartCommand:
      StartCommandVarKindA(gFrontEndCommandObject);
      exchangePhase = ExchangePhase::kAwaitCommand;
      break;
    case ExchangePhase::kAwaitCommand: {
      const FrontEndCommandObject* object = gFrontEndCommandObject;
      // A missing command object counts as failed, so the wait cannot hang on it. Failure and
      // completion both lead on, because the outcome of this command does not matter to the next
      // phase.
      const int32_t pending = object != nullptr ? object->pending : fp::kFailed;
      if (pending == fp::kFailed || pending == fp::kIdle) exchangePhase = ExchangePhase::kRecordPick;
      break;
    }
    case ExchangePhase::kRecordPick:
      if (GetOnlineUserState(gFrontEndState) != 0) {
        // A pick that does not start leaves the phase unchanged and is tried again on the next
        // idle step. If the user state drops to 0 meanwhile, the pick is skipped and the flow
        // starts.
        if (StartCommandKind53Pick(gFrontEndCommandObject) != 0)
          exchangePhase = ExchangePhase::kAwaitRecordPick;
      } else {
        ClosePanel();
        exchangePhase = ExchangePhase::kStartFlow;
      }
      break;
    case ExchangePhase::kAwaitRecordPick: {
      const FrontEndCommandObject* object = gFrontEndCommandObject;
      const int32_t pending = object != nullptr ? object->pending : fp::kFailed;
      // Unlike the first command, a failure here does not lead to the next phase: it is handed to
      // HandleCommandFailure, and only kIdle closes the panel and goes on.
      if (pending == fp::kFailed) {
        HandleCommandFailure();
      } else if (pending == fp::kIdle) {
        ClosePanel();
        exchangePhase = ExchangePhase::kStartFlow;
      }
      break;
    }
    case ExchangePhase::kStartFlow: {
      exchangePhase = ExchangePhase::kAwaitFlow;
      const uint8_t* statics = GetRecordStoreStatics();
      // Without the record store statics there are no stored rules to read, and the plain service
      // request is used.
      const uint8_t* stored = statics != nullptr ? statics + RecordStaticsLayout::kDefaultSettings : nullptr;
      if (stored != nullptr && stored[fd::kStoredRulesRecordsByte] != 0) {
        CheckRecordsSignIn(&flowController);
      } else {
        ServiceRequestBegin(&flowController, 0);
      }
      break;
    }
    case ExchangePhase::kAwaitFlow:
      // Polls the same controller whichever of the two flows was started, so both need no separate
      // wait.
      if (IsFlowSettled(&flowController) != 0) exchangePhase = ExchangePhase::kLeave;
      break;
    case ExchangePhase::kLeave:
      LeaveScreen();
      break;
    default:
      break;
  }
}
