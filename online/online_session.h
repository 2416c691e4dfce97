// The online session object of a networked match, as far as the engine's
// between-frame step, the match's screen fade and the fight sequence's
// frame gate read it. No session object exists before the online services
// make one.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"

struct OnlineSessionObject {
  uint32_t activeWord = 0;  // non-zero while the session runs
  uint32_t holdWord = 0;    // non-zero while the session holds the match (the screen fade freezes)
  // The session's own answer to the frame-group gate, used only while
  // `gateAnswers` is set (the online layer's state step is not built yet).
  uint32_t gateAnswers = 0;
  uint32_t gateResult = 0;
  // The session's frame count; the match reads it as its shared frame
  // count (GetSharedFrameCount) while the game runs on the online layer.
  RelaxedAtomic<int32_t> sessionFrameCount{0};
  uint32_t sharedSeed = 0;  // the random seed the session's peers share
  uint32_t resyncDone = 0;  // 1 once the match scene re-synchronised
  // The start state machine's answer: non-zero once the match may start.
  // The state machine itself comes with the online services.
  uint32_t readyToStart = 0;
  // The game's pause request while it runs on the online layer (the pause
  // menu controller writes 1 and 0).
  uint32_t pauseWord = 0;
  // The session's player word and second flag word (the outcome watcher's
  // report) and its status code (0 none, 1..3).
  uint32_t playerWord = 0;
  uint32_t secondFlagWord = 0;
  uint32_t status = 0;
  // 1 while the introduction of an online match runs (the match flow's
  // first step clears it); while `sessionBusyWord` is non-zero the
  // introduction step waits.
  uint32_t onlineIntroFlag = 0;
  uint32_t sessionBusyWord = 0;
  // The session's end: `sessionEnded` is what its end step answers (the
  // session's own end machine is not built), `endSeen` the fight step's
  // note that the fight's end was seen.
  uint32_t sessionEnded = 0;
  uint32_t endSeen = 0;
  // The session's records: the pad configuration of a peer is the fourth
  // word of the record whose second word names the peer.
  struct SessionRecord {
    uint32_t words[4];
  };
  static constexpr uint32_t kRecordCapacity = 8;
  uint32_t recordCount = 0;
  SessionRecord records[kRecordCapacity] = {};
  // The front end's words: whether the session's notice offers a choice,
  // the message the session holds for the player (0 none), and the entries'
  // flag words with the entry the current-entry word selects.
  uint32_t noticeChoiceWord = 0;
  uint32_t messageWord = 0;
  static constexpr int32_t kEntryCapacity = 4;
  int32_t currentEntry = 0;
  uint32_t entryFlags[kEntryCapacity] = {};
  // The finished session's results: one entry of three words per player
  // slot (the second the result kind, the third the points) and the list's
  // two index words; the local player's slot.
  struct ResultEntry {
    int32_t words[3];
  };
  static constexpr int32_t kResultCapacity = 2;
  struct ResultList {
    ResultEntry entries[kResultCapacity];
    int32_t firstIndex;
    int32_t secondIndex;
  };
  ResultList resultList = {};
  int32_t localPlayerSlot = 0;
  // The match roster the session screen copies in: two count words, the
  // own user and one 68-byte slot per session slot, each beginning with
  // its roster entry.
  static constexpr int32_t kRosterCapacity = 8;  // as many peers as records
  static constexpr int32_t kRosterSlotBytes = 68;
  int32_t rosterCount = 0;
  int32_t rosterCountB = 0;
  int32_t rosterUser = 0;
  uint8_t rosterSlots[kRosterCapacity][kRosterSlotBytes] = {};
};
using SessionResultEntry = OnlineSessionObject::ResultEntry;
using SessionResultList = OnlineSessionObject::ResultList;
// The slot's result entry; null outside the list.
const SessionResultEntry* GetSessionResultEntry(const SessionResultList* list, int32_t slot);
inline int32_t GetFieldAt12(const SessionResultList* list) { return list != nullptr ? list->firstIndex : 0; }
inline int32_t GetFieldAt16(const SessionResultList* list) { return list != nullptr ? list->secondIndex : 0; }

// A 32-byte roster entry: session slot, the user index twice, the user's
// record word B and the user's name (at most 15 characters, then 0).
struct RosterEntry {
  int32_t slot;
  int32_t user;
  int32_t userAgain;
  int32_t value;
  char name[16];
};
static_assert(sizeof(RosterEntry) == 32);

// A fresh entry: words 2, -1, -1, 0 and an empty name.
void InitRosterEntry(RosterEntry* entry);
// 1 when index is below the session's roster count (and its room) and the
// entry was copied into that slot; else 0.
int32_t SetRosterEntry(OnlineSessionObject* session, int32_t index, const RosterEntry* entry);
// The roster entry in slot index; false outside the count or the room.
bool GetRosterEntry(const OnlineSessionObject* session, int32_t index, RosterEntry* entry);

// Null while there is no session object; the online services set it.
extern OnlineSessionObject* gOnlineSessionObject;

// 1 while the session object exists.
uint32_t IsOnlineSessionObjectPresent();
// The seed the session's peers share; 0 without a session object.
uint32_t OnlineSessionSharedSeed();
// The session's readiness step: non-zero when the match may start (0
// without a session object).
uint32_t OnlineSessionReadyStep(OnlineSessionObject* session);
// The session's end step: non-zero once the session has ended; 0 without
// a session object.
uint32_t StepSessionEnd(OnlineSessionObject* session);
// The session's readiness for the front-end state object: its start
// answer (`readyToStart`); 0 without a session object.
uint32_t SessionReadyQuery(struct FrontEndState* state);
// The session's active word; 0 without a session object.
uint32_t OnlineSessionActive();
// The session's hold word; 0 without a session object.
uint32_t OnlineSessionHoldWord();
// The fourth word of the first record whose second word is `id` (the count
// bounded by the records held); 0 without a session, a count of 0 or no match.
int32_t FindSessionRecordValue(const OnlineSessionObject* session, uint32_t id);
// The session's status code; 0 without a session object.
uint32_t SessionStatus(const OnlineSessionObject* session);
// The online front end's between-frame step on the session object.
void OnlineFrontEndFrame();
// The online layer's own answer to the frame-group gate: sets *use non-zero
// when its result is to be used (never without a session).
uint32_t OnlineStateStep(int32_t group, uint32_t defaultValue, uint32_t* use);

// 1 without an online user (the front-end state object's user manager in
// state 0); else whether the current entry's flag word is set (0 for an
// entry outside the table or without a session).
uint32_t SessionEntryFlagA(const OnlineSessionObject* session);
