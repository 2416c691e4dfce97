/*
 * Moves an online match along by one state word kept in the session: set-up runs from 0 to 6, then
 * play, leave and end run from 6 to 13. A handler returns the state to store, and returning
 * session->state means stay and try again on the next call. The public steps go through a wrapper
 * that logs a changed state. Both machines share the leave states, which lead back to
 * kMatchRunning. ReportMatchEndOnline steers the run machine from outside by setting matchEnded or
 * the state itself.
 */
#include "online/frontend/online_match_machines.h"

#include <cstdint>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_session.h"
#include "online/root/online_log.h"

namespace mt = match_data;

namespace {

// Looks at the departure order alone; the online user state, which IsLocalParticipantGone also
// counts, is left to the caller. kNoParticipant equals kMaxParticipants, so the bound test also
// covers a local record that was not found.
uint32_t LocalHasDeparted(const OnlineMatchSession* session) {
  const uint32_t local = FindParticipantIndex(session, session->localRecord);
  return local < kMaxParticipants && session->participants[local].departureOrder != 0 ? 1 : 0;
}

uint32_t ParticipantCountInRoom(const OnlineMatchSession* session) {
  return session->participantCount < kMaxParticipants ? session->participantCount : kMaxParticipants;
}

// Answers 1 without sending when nobody is left to tell or the local side is gone, so set-up is
// not held up by a message that has no use.
uint32_t SendReadyMessage(OnlineMatchSession* session, uint32_t id) {
  if (IsAloneInMatch(session) != 0 || IsLocalParticipantGone(session) != 0) return 1;
  uint8_t value[mt::kMatchMessageBytes];
  // HandleSessionMessage reads this word big-endian and stores it as the sender's ready word, so
  // it must not be 0.
  StoreBE32(value, 1);
  return GetOnlineMatchLink()->SendSessionMessage(id, value, mt::kMatchMessageBytes, mt::kSendFlag);
}

// Each move of the set-up and run machines is named once, as it happens.
void LogStateMove(uint32_t before, const OnlineMatchSession* session) {
  if (session->state != before) OnlineLog().info(LOGLINE_ONLINE_MATCH_STATE({}, {}), before, session->state);
}

void SetMatchResultCode(RoundEnd how) { SettledResult::SetHow(how); }

}  // namespace

uint32_t SendReadyMessageA(OnlineMatchSession* session) { return SendReadyMessage(session, mt::kReadyAId); }
uint32_t SendReadyMessageB(OnlineMatchSession* session) { return SendReadyMessage(session, mt::kReadyBId); }

uint32_t StepSendReadyA(OnlineMatchSession* session) {
  if (IsAloneInMatch(session) != 0) return kMatchWaitReadyA;
  // A failed send keeps the state, so the next step sends again.
  return SendReadyMessageA(session) != 0 ? kMatchWaitReadyA : session->state;
}

// Answers 1 at once when there is nobody to wait for or the local side is out. A departed
// participant does not block the loop, because PostDepartureNotice sets both its ready words. The
// local participant's own word is tested as well.
uint32_t AllParticipantsReadyA(const OnlineMatchSession* session) {
  if (IsAloneInMatch(session) != 0 || GetOnlineMatchLink()->GetOnlineUserStateA() == 0 ||
      LocalHasDeparted(session) != 0)
    return 1;
  uint32_t all = 1;
  for (uint32_t i = 0; i < ParticipantCountInRoom(session); ++i)
    all &= session->participants[i].readyA != 0 ? 1 : 0;
  return all;
}

uint32_t StepSendReadyB(OnlineMatchSession* session) {
  if (IsAloneInMatch(session) != 0) return kMatchBeginSession;
  return SendReadyMessageB(session) != 0 ? kMatchBeginSession : session->state;
}

uint32_t AllParticipantsReadyB(const OnlineMatchSession* session) {
  if (IsAloneInMatch(session) != 0 || IsLocalParticipantGone(session) != 0) return 1;
  uint32_t all = 1;
  for (uint32_t i = 0; i < ParticipantCountInRoom(session); ++i)
    all &= session->participants[i].readyB != 0 ? 1 : 0;
  return all;
}

uint32_t StepBeginSession(OnlineMatchSession* session) {
  // The order matters: the request is made only once the ready B words are in, and one answered
  // with 0 is repeated on the next step.
  if (AllParticipantsReadyB(session) != 0 && GetOnlineMatchLink()->BeginSessionRequest() != 0)
    return kMatchAwaitSessionStart;
  return session->state;
}

uint32_t StepAwaitSessionStart(OnlineMatchSession* session) {
  OnlineMatchLink* link = GetOnlineMatchLink();
  const int32_t r = link->CallRootEntryForLibraryUser();
  // A failed start goes through the leave states and still ends set-up in kMatchRunning, with the
  // local participant posted as departed on the way.
  if (r == -1) return kMatchBeginLeave;
  // An answer of 1 is not enough by itself; the state is held until the second user state is set
  // too.
  if (r == 1 && link->IsOnlineUserStateB() != 0) return kMatchRunning;
  return session->state;
}

uint32_t StepBeginLeave(OnlineMatchSession* session) {
  OnlineMatchLink* link = GetOnlineMatchLink();
  const uint32_t i = FindParticipantIndex(session, session->localRecord);
  const uint32_t begun =
      link->IsLibraryIndexA(i) == 1 ? link->BeginLeaveRequestA() : link->BeginLeaveRequestB();
  return begun != 0 ? kMatchAwaitLeave : session->state;
}

uint32_t StepAwaitLeave(OnlineMatchSession* session) {
  const int32_t r = GetOnlineMatchLink()->CallRootEntryForLibraryUser();
  // Success and failure both end the wait, so a failed leave cannot hold the machine here. The
  // local participant is then marked as departed, which StepMatchRunning sees after the return to
  // kMatchRunning.
  if (r != -1 && r != 1) return session->state;
  PostDepartureNotice(session, FindParticipantIndex(session, session->localRecord));
  return kMatchLeft;
}

uint32_t StepAwaitEnd(OnlineMatchSession* session) {
  OnlineMatchLink* link = GetOnlineMatchLink();
  const int32_t r = link->CallRootEntryForLibraryUser();
  // The request must be over, either way, and the second user state must have dropped to 0 before
  // the match counts as finished.
  if ((r == -1 || r == 1) && link->IsOnlineUserStateB() == 0) {
    if (session->endPhase == 3) SetMatchResultCode(RoundEnd::kEndedLocally);
    return kMatchFinished;
  }
  return session->state;
}

// The order of the tests decides the outcome: first the win when the other side left, then the
// local side being gone, then a local end, and only after these the ordinary leave and end
// requests.
uint32_t StepMatchRunning(OnlineMatchSession* session) {
  OnlineMatchLink* link = GetOnlineMatchLink();
  // The limit counts steps, not seconds: at a refresh rate of 60, each second of the time-out adds
  // 60.
  const uint32_t limit = mt::kDepartureTimeoutSeconds * link->RefreshRate();
  // Until the paired host is ready the count starts again on each step, unless the match has
  // already ended.
  if (link->IsPairedHostReady() == 0 && session->matchEnded == 0) session->timeoutFrames = 0;
  if (IsAloneInMatch(session) != 0 && IsLocalParticipantGone(session) == 0) {
    // With a limit of 300, the 301st counted step ends the match. ReportMatchEndOnline may have
    // set matchEnded already, and then the win is given without the wait.
    if (++session->timeoutFrames > limit) session->matchEnded = 1;
    if (session->matchEnded != 0) {
      session->wonByDeparture = 1;
      session->timeoutFrames = 0;
      AwardWinByDeparture(session);
      return kMatchFinished;
    }
  }
  if (link->GetOnlineUserStateA() == 0 || LocalHasDeparted(session) != 0) {
    if (++session->timeoutFrames > limit) session->matchEnded = 1;
    // A leave can begin only while the user state is non-zero; with it at 0 the ended match falls
    // through to the local finish below. The count and matchEnded are cleared because this handler
    // runs again after the leave.
    if (session->matchEnded != 0 && link->GetOnlineUserStateA() != 0) {
      OnlineLog().debug(LOGLINE_ONLINE_MATCH_SIDE_GONE " (user state {}, departed {}); leaving",
                        link->GetOnlineUserStateA(), LocalHasDeparted(session));
      session->timeoutFrames = 0;
      session->matchEnded = 0;
      return kMatchBeginLeave;
    }
  }
  if ((link->GetOnlineUserStateA() == 0 || link->IsOnlineUserStateB() == 0) && session->matchEnded != 0) {
    SetMatchResultCode(RoundEnd::kEndedLocally);
    return kMatchFinished;
  }
  if (session->matchEnded == 0) {
    if (session->resultFlagSent != 0 && session->resultAcknowledged != 0 && link->GetOnlineUserStateA() != 0)
      return kMatchBeginLeave;
    return session->state;
  }
  if (session->allEnded == 0) return session->state;
  const uint32_t v = link->GetNetworkCoreB();
  // If the product is 6, the steps that read 0 to 5 wait and the seventh makes the request. The
  // count then stays past the limit, so a refused request is repeated on the next step.
  if (session->endWaitFrames++ < mt::kEndWaitFactor * v) return session->state;
  return link->BeginEndRequest() != 0 ? kMatchAwaitEnd : session->state;
}

namespace {

// The leave steps both machines run: the leave begun, awaited, and back to
// running.
void StepLeave(OnlineMatchSession* session) {
  switch (session->state) {
    case kMatchBeginLeave:
      session->state = StepBeginLeave(session);
      break;
    case kMatchAwaitLeave:
      session->state = StepAwaitLeave(session);
      break;
    case kMatchLeft:
      session->state = kMatchRunning;
      break;
    default:
      break;
  }
}

// The answer 1 comes on the call after kMatchRunning was stored: from kMatchFresh six calls make
// the moves 0 to 6, and the seventh answers 1 at the earliest.
uint32_t SetupStepOnce(OnlineMatchSession* session) {
  switch (session->state) {
    case kMatchFresh:
      session->state = kMatchSendReadyA;
      break;
    case kMatchSendReadyA:
      session->state = StepSendReadyA(session);
      break;
    case kMatchWaitReadyA:
      if (AllParticipantsReadyA(session) != 0) session->state = kMatchSendReadyB;
      break;
    case kMatchSendReadyB:
      session->state = StepSendReadyB(session);
      break;
    case kMatchBeginSession:
      session->state = StepBeginSession(session);
      break;
    case kMatchAwaitSessionStart:
      session->state = StepAwaitSessionStart(session);
      break;
    case kMatchRunning:
      return 1;
    default:
      StepLeave(session);
      break;
  }
  return 0;
}

uint32_t RunStepOnce(OnlineMatchSession* session) {
  switch (session->state) {
    case kMatchRunning:
      session->state = StepMatchRunning(session);
      break;
    case kMatchAwaitEnd:
      session->state = StepAwaitEnd(session);
      break;
    case kMatchFinished:
      return 1;
    // Set-up states are left unchanged here and answer 0, so set-up must have reached
    // kMatchRunning first.
    default:
      StepLeave(session);
      break;
  }
  return 0;
}

// One step of a machine, its move named.
uint32_t StepLogged(OnlineMatchSession* session, uint32_t (*step)(OnlineMatchSession*)) {
  // A null session gives the same answer as an unfinished one.
  if (session == nullptr) return 0;
  const uint32_t before = session->state;
  const uint32_t answer = step(session);
  LogStateMove(before, session);
  return answer;
}

}  // namespace

uint32_t OnlineMatchSetupStep(OnlineMatchSession* session) { return StepLogged(session, SetupStepOnce); }

uint32_t OnlineMatchRunStep(OnlineMatchSession* session) { return StepLogged(session, RunStepOnce); }

uint32_t ClassifyMatchEnd(const OnlineMatchSession* session) {
  if (session == nullptr || session->matchEnded != 0) return 0;
  // Tested before IsAloneInMatch because that is also true on the side that left: with two
  // participants and the local one departed, 1 + 1 equals 2. The other order would class the
  // leaver as the one who stayed.
  if (IsLocalParticipantGone(session) != 0) return session->endRequest != 0 ? 1 : 0;
  if (IsAloneInMatch(session) != 0) return 2;
  return session->endRequest != 0 ? 1 : 0;
}

// Works once per session, since endReported is cleared only by a reset. An early 0 changes
// nothing, so the call can be repeated until the match is running.
uint32_t ReportMatchEndOnline(OnlineMatchSession* session) {
  if (session == nullptr || session->state != kMatchRunning || session->endReported != 0 ||
      GetOnlineMatchLink()->GetOnlineUserStateA() == 0)
    return 0;
  session->endReported = 1;
  session->endPhase = 0;
  switch (ClassifyMatchEnd(session)) {
    case 1:
      session->endPhase = 2;
      break;
    case 2:
      // Makes the next StepMatchRunning award the win at once; endPhase 3 marks the end as one
      // where the other side had gone.
      session->matchEnded = 1;
      session->endPhase = 3;
      break;
    default:
      session->state = kMatchBeginLeave;
      break;
  }
  return 1;
}

void AwardWinByDeparture(OnlineMatchSession* session) {
  if (session == nullptr) return;
  SetMatchResultCode(RoundEnd::kDeparture);
  // The local side is the winner: local record 1 gives slots 1 and 0, and other values give 0 and
  // 1.
  const int8_t winner = session->localRecord == 1 ? 1 : 0;
  SettledResult::SetSlots(uint8_t(winner), uint8_t(1 - winner));
  GetOnlineMatchLink()->RunDepartureAward(uint32_t(winner));
}
