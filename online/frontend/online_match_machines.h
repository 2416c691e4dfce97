// The online match's two step functions over the session's state word: the
// set-up machine (two ready messages, the session request) that the match
// scene start steps until it answers 1, and the run machine (time-outs,
// the end handshake, the leave and end requests) that the end-of-match
// tasks step until it answers 1. Plain functions of the session and the
// library's answers: nothing waits inside.
#pragma once

#include <cstdint>

struct OnlineMatchSession;

// The set-up and run states.
enum OnlineMatchState : uint32_t {
  kMatchFresh = 0,
  kMatchSendReadyA = 1,
  kMatchWaitReadyA = 2,
  kMatchSendReadyB = 3,
  kMatchBeginSession = 4,
  kMatchAwaitSessionStart = 5,
  kMatchRunning = 6,
  kMatchBeginLeave = 7,
  kMatchAwaitLeave = 8,
  kMatchLeft = 9,
  kMatchAwaitEnd = 12,
  kMatchFinished = 13,
};

// 1 only in state 6; at most one handler per call.
uint32_t OnlineMatchSetupStep(OnlineMatchSession* session);
// 1 only in state 13.
uint32_t OnlineMatchRunStep(OnlineMatchSession* session);
// 1 once, on the call that classified the end.
uint32_t ReportMatchEndOnline(OnlineMatchSession* session);
uint32_t ClassifyMatchEnd(const OnlineMatchSession* session);
void AwardWinByDeparture(OnlineMatchSession* session);

// The handlers: each answers the state to store.
uint32_t SendReadyMessageA(OnlineMatchSession* session);
uint32_t SendReadyMessageB(OnlineMatchSession* session);
uint32_t StepSendReadyA(OnlineMatchSession* session);
uint32_t AllParticipantsReadyA(const OnlineMatchSession* session);
uint32_t StepSendReadyB(OnlineMatchSession* session);
uint32_t AllParticipantsReadyB(const OnlineMatchSession* session);
uint32_t StepBeginSession(OnlineMatchSession* session);
uint32_t StepAwaitSessionStart(OnlineMatchSession* session);
uint32_t StepBeginLeave(OnlineMatchSession* session);
uint32_t StepAwaitLeave(OnlineMatchSession* session);
uint32_t StepAwaitEnd(OnlineMatchSession* session);
uint32_t StepMatchRunning(OnlineMatchSession* session);
