// The online match session under the names other parts of the game call
// it by (its own names are in online/frontend/online_match_session.h and
// the machines beside it).
#pragma once

#include <cstdint>

#include "online/frontend/online_match_session.h"

inline OnlineMatchSession*& gOnlineSessionObject = gOnlineMatchSession;

// The session's result list is its summary of the players: an entry per
// player slot whose second word is its standing and third the points, and
// the last winner's and loser's slots as its first and second index.
// The slot's result entry; null outside the list.
const SummaryEntry* GetSessionResultEntry(const SessionSummary* list, int32_t slot);
inline int32_t SessionResultWinnerIndex(const SessionSummary* list) {
  return list != nullptr ? list->winnerIndex : 0;
}
inline int32_t SessionResultLoserIndex(const SessionSummary* list) {
  return list != nullptr ? list->loserIndex : 0;
}
inline SessionStanding SessionResultKind(const SummaryEntry* entry) {
  return entry != nullptr ? entry->entryStatus : SessionStanding::kNone;
}
inline int32_t SessionResultPoints(const SummaryEntry* entry) {
  return entry != nullptr ? int32_t(entry->entryPoints) : 0;
}
// The local player's slot: the lobby record this console claims.
inline int32_t SessionLocalPlayerSlot(const OnlineMatchSession* session) {
  return session != nullptr ? session->localRecord : -1;
}

// The participant image under the session screen's name.
inline int32_t SetRosterEntry(OnlineMatchSession* session, int32_t index, const ParticipantImage* entry) {
  return int32_t(StoreParticipantRecord(session, uint32_t(index), entry));
}
inline bool GetRosterEntry(const OnlineMatchSession* session, int32_t index, ParticipantImage* entry) {
  return GetParticipantRecord(session, uint32_t(index), entry);
}

// The seed the session's peers share: 0 on both machines.
uint32_t OnlineSessionSharedSeed();
// The set-up machine: non-zero when the match may start (0 without a
// session).
uint32_t OnlineSessionReadyStep(OnlineMatchSession* session);
// The run machine: non-zero once the match has ended (0 without a session).
uint32_t StepSessionEnd(OnlineMatchSession* session);
// The library's user state B: the started state (3) the set-up machine
// waits for (IsOnlineUserStateB).
uint32_t SessionReadyQuery(struct FrontEndState* state);
// The session's active word; 0 without a session object.
uint32_t OnlineSessionActive();
// The session's paused flag (the screen fade freezes); 0 without a session.
uint32_t OnlineSessionHoldWord();
// The fourth word of the first record whose second word is `id` (the count
// bounded by the records held); 0 without a session, a count of 0 or no match.
int32_t FindSessionRecordValue(const OnlineMatchSession* session, uint32_t id);
// The session's status (GetOnlineMatchStatus); 0 without a session.
uint32_t SessionStatus(const OnlineMatchSession* session);
// The between-frame step on the current session (none without one).
void OnlineFrontEndFrame();
// The fighter-side query on the current session: sets *use to 1 when its
// answer is final (never without a session).
uint32_t OnlineStateStep(int32_t group, uint32_t defaultValue, uint32_t* use);

// 1 without an online user (the front-end state object's user manager in
// state 0); else whether the current entry's flag word is set (0 for an
// entry outside the table or without a session).
uint32_t SessionEntryFlagA(const OnlineMatchSession* session);
