/*
 * Holds the one session watch and turns the online session's status into a report to it.
 * SessionOutcomeStep moves the watch from idle through waiting to reported, where the wait ends
 * with one report and the finish.
 */
#include "match/arena/bout/session_outcome_watcher.h"

#include "engine/core/heap_object.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"

SceneHandlerPair* SessionWatchGlobal = nullptr;

void CreateSessionWatch() {
  DestroySessionWatch();
  SessionWatchGlobal = NewHeapObject<SessionWatch>();
}

void DestroySessionWatch() { DeleteHeapObjectAndClear(SessionWatchGlobal); }

int32_t SessionWatcherConfirm(SceneHandlerPair* watcher) {
  if (watcher == nullptr || watcher->ConfirmQuery() == 0) return 0;
  watcher->ConfirmFirst();
  watcher->ConfirmSecond();
  return 1;
}

void SessionWatcherForward(SceneHandlerPair* watcher) {
  if (watcher != nullptr) watcher->ForwardFive();
}

uint32_t LookupUserValue(uint32_t user) { return QueryUserOnlineValue(gOnlineSessionObject, int32_t(user)); }

void SessionOutcomeStep(SceneHandlerPair* w) {
  if (w == nullptr || IsOnlineSessionObjectPresent() == 0) return;
  const OnlineMatchSession* session = gOnlineSessionObject;
  const uint32_t st = SessionStatus(session);
  if (OutcomeManagerObject == nullptr) return;
  // A non-zero status moves an idle watch on, and the same step then carries on to the ready test.
  if (w->state == SceneHandlerPair::kWatchIdle) {
    if (st == 0) return;
    w->state = SceneHandlerPair::kWatchWaiting;
  } else if (w->state == SceneHandlerPair::kWatchReported) {
    // Setting pairMode to 2 makes this test fail on the next step, so the later report is sent
    // once.
    if (w->pairMode == 0 && st == 2) {
      w->pairMode = 2;
      w->ReportOutcome(2, LookupUserValue(session->playerWord));
    }
    return;
  } else if (w->state != SceneHandlerPair::kWatchWaiting) {
    return;
  }
  if (w->ReadyToReport() == 0) return;
  uint32_t v = 0;
  switch (st) {
    case 1:
      w->pairMode = session->secondFlagWord != 0 ? 5 : 0;
      v = session->playerWord;
      break;
    case 2:
      w->pairMode = 2;
      w->ReportOutcome(2, LookupUserValue(session->playerWord));
      w->FinishWatch();
      w->state = SceneHandlerPair::kWatchReported;
      return;
    case 3:
      w->pairMode = 0;
      // Picks the opposite number: player word 0 looks up user 1, any other looks up user 0.
      v = session->playerWord == 0 ? 1 : 0;
      break;
    default:
      // Any other status leaves the watch waiting, to be tried again on the next step.
      return;
  }
  w->ReportOutcome(uint32_t(w->pairMode), LookupUserValue(v));
  w->FinishWatch();
  w->state = SceneHandlerPair::kWatchReported;
}
