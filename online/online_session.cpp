/*
 * Gives the rest of the game plain functions over the current match session, so callers need not
 * check whether one exists. Most of them test the session pointer, then read a field or hand over
 * to the match machines, and answer 0 or a caller's default without a session. Some work on the
 * global session and others on the one passed in.
 */
#include "online/online_session.h"

#include <iterator>

#include "online/front_end_state.h"
#include "online/frontend/online_match_frame.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_query.h"

uint32_t OnlineSessionActive() {
  const OnlineMatchSession* session = gOnlineMatchSession;
  return session != nullptr ? session->activeWord : 0;
}

uint32_t OnlineSessionHoldWord() {
  const OnlineMatchSession* session = gOnlineMatchSession;
  return session != nullptr ? session->paused : 0;
}

void OnlineFrontEndFrame() {
  // Calls the overload that takes a session, so this is not recursion.
  if (OnlineMatchSession* session = gOnlineMatchSession) OnlineFrontEndFrame(session);
}

uint32_t OnlineStateStep(int32_t group, uint32_t defaultValue, uint32_t* use) {
  OnlineMatchSession* session = gOnlineMatchSession;
  if (session == nullptr) return defaultValue;
  uint32_t handled = 0;
  const uint32_t answer = OnlineMatchQuery(session, uint32_t(group), defaultValue, &handled);
  // Without a session the function has already returned and *use is untouched, so the caller must
  // set it to 0 beforehand.
  if (use != nullptr) *use = handled;
  return answer;
}

uint32_t OnlineSessionSharedSeed() {
  const OnlineMatchSession* session = gOnlineMatchSession;
  return session != nullptr ? session->sharedSeed : 0;
}

uint32_t OnlineSessionReadyStep(OnlineMatchSession* session) {
  return session != nullptr ? OnlineMatchSetupStep(session) : 0;
}

int32_t FindSessionRecordValue(const OnlineMatchSession* session, uint32_t id) {
  if (session == nullptr) return 0;
  // The stored count is capped at the table's capacity, so the loop cannot read past the records.
  const uint32_t count = session->recordCount < OnlineMatchSession::kRecordCapacity
                             ? session->recordCount
                             : OnlineMatchSession::kRecordCapacity;
  for (uint32_t i = 0; i < count; ++i)
    if (session->records[i].words[1] == id) return int32_t(session->records[i].words[3]);
  // No match looks the same as a matching record that holds 0.
  return 0;
}

uint32_t SessionStatus(const OnlineMatchSession* session) {
  return session != nullptr ? GetOnlineMatchStatus(session) : 0;
}

uint32_t SessionEntryFlagA(const OnlineMatchSession* session) {
  // This test comes before the session check, so without an online user the answer is 1 even for a
  // null session.
  if (GetOnlineUserState(gFrontEndState) == 0) return 1;
  if (session == nullptr || session->currentEntry < 0 ||
      session->currentEntry >= OnlineMatchSession::kEntryCapacity)
    return 0;
  return session->entryFlags[session->currentEntry] != 0 ? 1 : 0;
}

uint32_t StepSessionEnd(OnlineMatchSession* session) {
  return session != nullptr ? OnlineMatchRunStep(session) : 0;
}

// The state argument is ignored; the answer comes from the match link.
uint32_t SessionReadyQuery(FrontEndState* /*state*/) { return GetOnlineMatchLink()->IsOnlineUserStateB(); }

const SummaryEntry* GetSessionResultEntry(const SessionSummary* list, int32_t slot) {
  // The bound follows the array's own size, so the last accepted slot is that size less one. The
  // result points into the caller's list and lives only as long as it does.
  if (list == nullptr || slot < 0 || slot >= int32_t(std::size(list->entries))) return nullptr;
  return &list->entries[slot];
}
