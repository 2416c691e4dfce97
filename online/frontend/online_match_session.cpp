/*
 * Owns the global match session and keeps its participants, departures, messages and clock.
 * EnsureOnlineMatchSession must come first, then SetUpMatchParticipants, since a reset empties the
 * participants. PostDepartureNotice raises the departed count and marks who left; the tests for
 * being alone or gone, the match status and the ready waits of the state machines rest on those
 * marks. Received messages reach the session through RouteMatchMessage and only set words that
 * others poll.
 */
#include "online/frontend/online_match_session.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/user_record_table.h"
#include "online/root/online_log.h"

namespace mt = match_data;

OnlineMatchSession* gOnlineMatchSession = nullptr;

namespace {

// The notice text with the name in place of its first "%s" ("%%" is one
// percent sign); the text comes from the game data, so it is never used
// as a format string.
void FormatDepartureText(char* out, uint32_t room, const char* text, const char* name) {
  // With the text "%s left 100%%" and the name "Ann" the result is "Ann left 100%". A second "%s"
  // is copied as it stands, and text that does not fit is cut. The room must be at least 1 for the
  // terminator.
  uint32_t n = 0;
  bool named = false;
  auto put = [&](char ch) {
    if (n + 1 < room) out[n++] = ch;
  };
  for (const char* p = text; *p != 0; ++p) {
    if (p[0] == '%' && p[1] == 's' && !named) {
      for (const char* q = name; *q != 0; ++q) put(*q);
      named = true;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      put('%');
      ++p;
    } else {
      put(*p);
    }
  }
  out[n] = 0;
}

}  // namespace

uint32_t IsOnlineSessionObjectPresent() { return gOnlineMatchSession != nullptr ? 1 : 0; }

// Overwrites the global pointer without freeing what it held, so it must run only when no session
// exists; EnsureOnlineMatchSession tests that. A failed allocation leaves the pointer null.
void CreateOnlineMatchSession() {
  OnlineMatchSession* session = NewHeapObject<OnlineMatchSession>();
  if (session != nullptr) {
    // Must come before the session reset, which carries the summary over instead of clearing it.
    ResetSessionSummary(&session->summary);
    ResetOnlineMatchSession(session);
  }
  gOnlineMatchSession = session;
}

uint32_t EnsureOnlineMatchSession() {
  if (gOnlineMatchSession != nullptr) return 0;
  // Must be in scope before the creation, so that the session is allocated from the online heap.
  ScopedThreadHeap heap(frontend_data::kOnlineHeapCategory);
  CreateOnlineMatchSession();
  if (gOnlineMatchSession == nullptr) return 0;
  ResetOnlineMatchSession(gOnlineMatchSession);
  return 1;
}

// Puts the fields back to their declared defaults, such as a local record of -1 and no
// participants, so SetUpMatchParticipants has to run again afterwards.
void ResetOnlineMatchSession(OnlineMatchSession* session) {
  if (session == nullptr) return;
  // The summary is reset once, at creation; it keeps what it was filled with.
  const SessionSummary summary = session->summary;
  *session = OnlineMatchSession{};
  session->summary = summary;
}

uint32_t DestroyOnlineMatchSession() {
  if (gOnlineMatchSession == nullptr) return 0;
  DeleteHeapObject(gOnlineMatchSession, 1);
  gOnlineMatchSession = nullptr;
  return 1;
}

// The defaults match nobody: slot 2 lies outside 0..1, and FindParticipantIndex refuses the key
// -1.
void InitParticipantRecord(ParticipantImage* image) {
  if (image == nullptr) return;
  image->slot = 2;
  image->recordIndex = -1;
  image->recordIndexCopy = -1;
  image->value = 0;
  std::memset(image->name, 0, sizeof(image->name));
}

// Replaces the image only; ready words, departure order and input words stay. The count must be
// set before the first store, or the index is refused.
uint32_t StoreParticipantRecord(OnlineMatchSession* session, uint32_t i, const ParticipantImage* image) {
  if (session == nullptr || image == nullptr) return 0;
  if (i >= session->participantCount || i >= kMaxParticipants) return 0;
  session->participants[i].image = *image;
  return 1;
}

bool GetParticipantRecord(const OnlineMatchSession* session, uint32_t i, ParticipantImage* image) {
  if (session == nullptr || image == nullptr) return false;
  if (i >= session->participantCount || i >= kMaxParticipants) return false;
  *image = session->participants[i].image;
  return true;
}

namespace {

// The participants in use; the count is never above the room.
uint32_t ParticipantsInUse(const OnlineMatchSession* session) {
  return session->participantCount < kMaxParticipants ? session->participantCount : kMaxParticipants;
}

}  // namespace

// Takes the first match, while FindParticipantIndex takes the last. An answer of 0 can be a stored
// value or no match.
int32_t GetParticipantValueByUser(const OnlineMatchSession* session, int32_t recordIndex) {
  if (session == nullptr) return 0;
  for (uint32_t i = 0; i < ParticipantsInUse(session); ++i)
    if (session->participants[i].image.recordIndex == recordIndex)
      return session->participants[i].image.value;
  return 0;
}

uint32_t FindParticipantIndex(const OnlineMatchSession* session, int32_t key) {
  // The cast turns a negative key into a large number, so -1 is refused by the same test as 2 and
  // above.
  if (session == nullptr || uint32_t(key) >= kMaxParticipants) return kNoParticipant;
  uint32_t found = kNoParticipant;
  for (uint32_t i = 0; i < ParticipantsInUse(session); ++i)
    if (session->participants[i].image.recordIndex == key) found = i;
  return found;
}

// True with two participants and one departed, as 1 + 1 equals 2. It does not tell who left, so
// callers pair it with IsLocalParticipantGone. A count of 0 is never alone.
uint32_t IsAloneInMatch(const OnlineMatchSession* session) {
  return session != nullptr && session->departedCount + 1 == session->participantCount ? 1 : 0;
}

uint32_t IsLocalParticipantGone(const OnlineMatchSession* session) {
  // Comes before the null test: without an online user the local side counts as gone even when
  // there is no session.
  if (GetOnlineMatchLink()->GetOnlineUserStateA() == 0) return 1;
  if (session == nullptr) return 0;
  const uint32_t local = FindParticipantIndex(session, session->localRecord);
  return local < kMaxParticipants && session->participants[local].departureOrder != 0 ? 1 : 0;
}

uint32_t IsParticipantGone(const OnlineMatchSession* session, int32_t recordIndex) {
  const uint32_t i = FindParticipantIndex(session, recordIndex);
  return i < kMaxParticipants && session->participants[i].departureOrder != 0 ? 1 : 0;
}

// Takes a participant index, not a record index; kNoParticipant from a failed search is ignored
// here.
void PostDepartureNotice(OnlineMatchSession* session, uint32_t c) {
  if (session == nullptr || c >= kMaxParticipants) return;
  // These are kMatchAwaitEnd and kMatchFinished: once the end has been requested, a departure no
  // longer changes the outcome.
  if (session->state == 12 || session->state == 13) return;
  // Keeps the index into the notices within the array and the departed count within the
  // participants.
  if (session->departedCount >= session->participantCount || session->departedCount >= kMaxParticipants)
    return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  MatchParticipant& gone = session->participants[c];
  if (c == FindParticipantIndex(session, session->localRecord)) {
    // This console's own departure (its leave, or its own key reported gone
    // when its link went down) is counted like any other, but it writes no
    // notice: its own player has not left the match as the others see it,
    // and naming the player on its own screen would be wrong.
    OnlineLog().info(LOGLINE_OWN_PARTICIPANT_GONE({}), c);
  } else {
    const uint32_t textId = gone.noticeVariant != 0 ? mt::kDepartureTextVariantId : mt::kDepartureTextId;
    const char* text = link->LookupText(textId);
    DepartureNotice& notice = session->notices[session->departedCount];
    // One byte longer than the stored name and zero-filled, so a name that uses its full 16 bytes
    // still ends.
    char name[sizeof(gone.image.name) + 1] = {};
    std::memcpy(name, gone.image.name, sizeof(gone.image.name));
    FormatDepartureText(notice.text, kDepartureNoticeBytes,
                        text != nullptr ? text : mt::kDepartureTextFallback, name);
    notice.written = 1;
    OnlineLog().info(LOGLINE_PARTICIPANT_LEFT_NOTICE({}, {}), c, notice.text);
  }
  // Raised before it is stored, so the first to leave gets order 1 and 0 keeps meaning still
  // present.
  ++session->departedCount;
  gone.departureOrder = session->departedCount;
  gone.inputState = 2;
  // Set on behalf of the one who left, so that AllParticipantsReadyA and AllParticipantsReadyB do
  // not wait for messages that will not come.
  gone.readyA = 1;
  gone.readyB = 1;
  for (uint32_t k = 0; k < kMaxParticipants; ++k) {
    session->slotEntries[k].participantFlags[c] = 1;
    if (k < session->participantCount && link->PlayerSlotRecordIndex(k) == gone.image.recordIndex)
      session->slotEntries[k].departedHere = 1;
  }
}

void AdvanceMatchClock(OnlineMatchSession* session) {
  if (session == nullptr) return;
  session->clockPrevious = session->clock;
  if (IsAloneInMatch(session) != 0) {
    // With nobody left to keep in step with, the clock goes on by itself from the last shared
    // value.
    session->clock = session->clock + 1;
    return;
  }
  const uint32_t network = GetOnlineMatchLink()->GetNetworkClock();
  // Extends a network clock that wraps after 0xFFFF: with a previous clock of 0xFFFF and a network
  // value of 0, the high part becomes 0x10000 and so does the clock, instead of falling back to 0.
  if (network == 0 && session->clockPrevious >= 0xFFFF) session->clockHigh += 0x10000;
  session->clock = network + session->clockHigh;
}

// Answers 2 for a layer error while the local side is out, 1 when it is out otherwise, 3 when only
// the partner has left, and 0 when there is nothing to report.
uint32_t GetOnlineMatchStatus(const OnlineMatchSession* session) {
  if (session == nullptr) return 0;
  OnlineMatchLink* link = GetOnlineMatchLink();
  uint32_t base = 0;
  const uint32_t local = FindParticipantIndex(session, session->localRecord);
  const bool localGone = local < kMaxParticipants && session->participants[local].departureOrder != 0;
  if (link->GetOnlineUserStateA() == 0 || localGone) {
    if (link->IsLayerErrorSet() != 0) return 2;
    if (link->GetOnlineUserStateA() == 0) return 1;
    // Reached when the local participant is marked departed but the user state is still set.
    // During set-up this is not reported yet; outside the listed states the 1 goes through the
    // last test, which cannot turn it into 3 while the local side is gone.
    switch (session->state) {
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        return 0;
      case 7:
      case 8:
      case 9:
        return 1;
      default:
        base = 1;
        break;
    }
  }
  if (IsAloneInMatch(session) != 0 && IsLocalParticipantGone(session) == 0) return 3;
  return base;
}

// The answer tells whether the message was understood, not whether it changed something: a known
// id with an index out of range is dropped and still answers 1.
uint32_t HandleSessionMessage(OnlineMatchSession* session, uint32_t senderKey, uint32_t id,
                              const uint8_t* data, uint32_t size) {
  if (session == nullptr) return 0;
  const bool known =
      id == mt::kReadyAId || id == mt::kReadyBId || id == mt::kSlotDepartedId || id == mt::kParticipantFlagId;
  if (!known) return 0;
  // Each message carries one big-endian word; any other size is refused.
  if (data == nullptr || size != mt::kMatchMessageBytes) return 0;
  const uint32_t d = LoadBE32(data);
  switch (id) {
    case mt::kReadyAId:
      // The sender's key is used directly as the participant index, which fits because
      // SetUpMatchParticipants orders the participants by member key.
      if (senderKey < ParticipantsInUse(session)) session->participants[senderKey].readyA = d;
      break;
    case mt::kReadyBId:
      if (senderKey < ParticipantsInUse(session)) session->participants[senderKey].readyB = d;
      break;
    case mt::kSlotDepartedId:
      if (d < kMaxParticipants) session->slotEntries[d].departedHere = 1;
      break;
    default:
      if (d < kMaxParticipants && senderKey < kMaxParticipants)
        session->slotEntries[d].participantFlags[senderKey] = 1;
      break;
  }
  return 1;
}

uint32_t RouteMatchMessage(uint32_t senderKey, uint32_t id, const uint8_t* data, uint32_t size) {
  return HandleSessionMessage(gOnlineMatchSession, senderKey, id, data, size);
}

void SetUpMatchParticipants(OnlineMatchSession* session, const OnlineLobby* lobby) {
  if (session == nullptr || lobby == nullptr) return;
  const uint32_t count = lobby->GetLobbyRecordCount();
  // Must be set before the loop, as StoreParticipantRecord refuses an index that is not below the
  // count.
  session->participantCount = count < kMaxParticipants ? count : kMaxParticipants;
  session->participantCountCopy = session->participantCount;
  session->localRecord = int32_t(lobby->localUserSlot);
  for (uint32_t i = 0; i < session->participantCount; ++i) {
    ParticipantImage image;
    InitParticipantRecord(&image);
    image.slot = int32_t(i);
    // Key and record number can differ: if the member with key 0 is record 1, participant 0 gets
    // record index 1. A key with no record in use leaves the index at -1 and the name empty.
    const uint32_t n = lobby->FindUserByKey(i);
    if (n < lobby->GetLobbyRecordCount()) {
      image.recordIndex = int32_t(n);
      image.recordIndexCopy = int32_t(n);
      image.value = int32_t(lobby->GetUserRecordWordB(n));
      // Copies at most 15 characters into a buffer already zeroed, so the name stays terminated.
      std::strncpy(image.name, lobby->GetMemberName(n), sizeof(image.name) - 1);
    }
    StoreParticipantRecord(session, i, &image);
  }
}

uint32_t GetSessionArgument() { return GetUserRecordStatusWord(kSessionArgument); }

namespace {

// Fits the one-argument callback that FillSessionSummary is given, so it reads the global session
// and not the one passed to RefreshSessionSummary.
uint32_t CurrentParticipantGone(uint32_t user) {
  return IsOnlineSessionObjectPresent() != 0 ? IsParticipantGone(gOnlineMatchSession, int32_t(user)) : 0;
}

}  // namespace

void RefreshSessionSummary(OnlineMatchSession* session) {
  if (session != nullptr) FillSessionSummary(&session->summary, CurrentParticipantGone);
}
