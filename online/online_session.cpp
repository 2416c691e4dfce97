#include "online/online_session.h"

#include <cstring>

#include "online/front_end_state.h"

OnlineSessionObject* gOnlineSessionObject = nullptr;

uint32_t IsOnlineSessionObjectPresent() { return gOnlineSessionObject != nullptr ? 1 : 0; }

uint32_t OnlineSessionActive() {
  const OnlineSessionObject* session = gOnlineSessionObject;
  return session != nullptr ? session->activeWord : 0;
}

uint32_t OnlineSessionHoldWord() {
  const OnlineSessionObject* session = gOnlineSessionObject;
  return session != nullptr ? session->holdWord : 0;
}

void OnlineFrontEndFrame() {}

uint32_t OnlineStateStep(int32_t, uint32_t defaultValue, uint32_t* use) {
  const OnlineSessionObject* session = gOnlineSessionObject;
  if (session == nullptr || session->gateAnswers == 0) return defaultValue;
  if (use != nullptr) *use = 1;
  return session->gateResult;
}

uint32_t OnlineSessionSharedSeed() {
  const OnlineSessionObject* session = gOnlineSessionObject;
  return session != nullptr ? session->sharedSeed : 0;
}

uint32_t OnlineSessionReadyStep(OnlineSessionObject* session) {
  return session != nullptr ? session->readyToStart : 0;
}

int32_t FindSessionRecordValue(const OnlineSessionObject* session, uint32_t id) {
  if (session == nullptr) return 0;
  const uint32_t count = session->recordCount < OnlineSessionObject::kRecordCapacity
                             ? session->recordCount
                             : OnlineSessionObject::kRecordCapacity;
  for (uint32_t i = 0; i < count; ++i)
    if (session->records[i].words[1] == id) return int32_t(session->records[i].words[3]);
  return 0;
}

uint32_t SessionStatus(const OnlineSessionObject* session) {
  return session != nullptr ? session->status : 0;
}

uint32_t SessionEntryFlagA(const OnlineSessionObject* session) {
  if (GetOnlineUserState(gFrontEndState) == 0) return 1;
  if (session == nullptr || session->currentEntry < 0 ||
      session->currentEntry >= OnlineSessionObject::kEntryCapacity)
    return 0;
  return session->entryFlags[session->currentEntry] != 0 ? 1 : 0;
}

uint32_t StepSessionEnd(OnlineSessionObject* session) {
  return session != nullptr ? session->sessionEnded : 0;
}

uint32_t SessionReadyQuery(FrontEndState* /*state*/) {
  return gOnlineSessionObject != nullptr ? gOnlineSessionObject->readyToStart : 0;
}

const SessionResultEntry* GetSessionResultEntry(const SessionResultList* list, int32_t slot) {
  if (list == nullptr || slot < 0 || slot >= OnlineSessionObject::kResultCapacity) return nullptr;
  return &list->entries[slot];
}

void InitRosterEntry(RosterEntry* entry) {
  if (entry == nullptr) return;
  entry->slot = 2;
  entry->user = -1;
  entry->userAgain = -1;
  entry->value = 0;
  std::memset(entry->name, 0, sizeof(entry->name));
}

namespace {

bool RosterSlotInRange(const OnlineSessionObject* session, int32_t index) {
  return session != nullptr && index >= 0 && index < session->rosterCount &&
         index < OnlineSessionObject::kRosterCapacity;
}

}  // namespace

int32_t SetRosterEntry(OnlineSessionObject* session, int32_t index, const RosterEntry* entry) {
  if (entry == nullptr || !RosterSlotInRange(session, index)) return 0;
  std::memcpy(session->rosterSlots[index], entry, sizeof(RosterEntry));
  return 1;
}

bool GetRosterEntry(const OnlineSessionObject* session, int32_t index, RosterEntry* entry) {
  if (entry == nullptr || !RosterSlotInRange(session, index)) return false;
  std::memcpy(entry, session->rosterSlots[index], sizeof(RosterEntry));
  return true;
}
