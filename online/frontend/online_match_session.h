// The online match session: the one object through which a one-on-one
// online match is kept in step (its participants, the set-up and run state,
// the departures and their notices, the match clock, the flags of the
// per-frame exchange and of the end handshake). One instance on heap 7,
// held in a global pointer that is null outside online matches.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "online/frontend/session_summary.h"

// The 32-byte image the set-up writes over a participant's first five
// fields.
struct ParticipantImage {
  int32_t slot;
  int32_t recordIndex;
  int32_t recordIndexCopy;
  int32_t value;
  char name[16];
};
static_assert(sizeof(ParticipantImage) == 32);

struct MatchParticipant {
  ParticipantImage image{2, -1, -1, 0, {}};
  uint32_t departureOrder = 0;
  uint32_t readyA = 0;
  uint32_t readyB = 0;
  uint32_t inputState = 0;  // 0 nothing this frame, 1 received, 2 no user
  uint32_t sampledInput = 0;
  uint32_t receivedInput = 0;
  uint32_t noticeVariant = 0;
  uint32_t resultRead = 0;
  uint32_t endSeen = 0;
};

struct SlotPresenceEntry {
  uint32_t departedHere = 0;
  uint32_t participantFlags[2] = {};
};

inline constexpr uint32_t kDepartureNoticeBytes = 256;
struct DepartureNotice {
  uint32_t written = 0;
  char text[kDepartureNoticeBytes] = {};
};

struct MatchHistoryEntry {
  uint16_t words[3] = {};
  uint8_t mark = 0x80;
  uint8_t flag = 0;
};
inline constexpr uint32_t kMatchHistoryEntries = 128;

inline constexpr uint32_t kMaxParticipants = 2;
// A participant index meaning none.
inline constexpr uint32_t kNoParticipant = 2;

struct OnlineMatchSession {
  MatchParticipant participants[kMaxParticipants];
  SlotPresenceEntry slotEntries[kMaxParticipants];
  DepartureNotice notices[kMaxParticipants];
  int32_t localRecord = -1;
  uint32_t participantCount = 0;
  uint32_t participantCountCopy = 0;
  uint32_t useSampledInput = 0;
  uint32_t departedCount = 0;
  uint32_t state = 0;
  uint32_t matchEnded = 0;
  uint32_t gateFlagsSet = 1;
  uint32_t paused = 0;
  uint32_t sceneStarted = 0;
  uint32_t startFrames = 0;
  // The match clock; the match reads it from the game thread as its shared
  // frame count while the between-frame callback advances it.
  RelaxedAtomic<uint32_t> clock{0};
  uint32_t clockPrevious = 0;
  uint32_t clockHigh = 0;
  MatchHistoryEntry history[kMatchHistoryEntries];
  uint32_t peerToggleEnabled = 0;  // nothing sets it
  uint32_t peerToggle = 0;
  uint32_t timeoutFrames = 0;
  uint32_t endReported = 0;
  uint32_t inputSuppressed = 0;  // the pause menu's request while the match is online
  SessionSummary summary;
  uint32_t endRequest = 0;  // nothing sets it
  uint32_t endPhase = 0;
  uint32_t resultFlagSent = 0;
  uint32_t resultReadMask = 0;
  uint32_t resultMaskDirty = 0;
  uint32_t resultAcknowledged = 0;
  uint32_t resultAckBits = 0;
  uint32_t resultAckCount = 0;
  uint32_t endValueSent = 0;
  uint32_t allEnded = 0;
  uint32_t endWaitFrames = 0;
  uint32_t wonByDeparture = 0;

  // Words other parts of the game keep on the session that no field above
  // stands for (nothing of the match machines reads them).
  uint32_t activeWord = 0;      // the between-frame step: non-zero keeps the motion driver enabled
  uint32_t sharedSeed = 0;      // the peers' shared random seed: 0 on both machines
  uint32_t playerWord = 0;      // the outcome watcher's player word
  uint32_t secondFlagWord = 0;  // and its second flag word
  struct SessionRecord {
    uint32_t words[4];
  };
  static constexpr uint32_t kRecordCapacity = 8;
  uint32_t recordCount = 0;
  SessionRecord records[kRecordCapacity] = {};
  uint32_t noticeChoiceWord = 0;
  uint32_t messageWord = 0;
  static constexpr int32_t kEntryCapacity = 4;
  int32_t currentEntry = 0;
  uint32_t entryFlags[kEntryCapacity] = {};
};

// Null outside online matches.
extern OnlineMatchSession* gOnlineMatchSession;

uint32_t IsOnlineSessionObjectPresent();
// 1 when this call created the session (on heap 7), 0 when one existed or
// the allocation failed.
uint32_t EnsureOnlineMatchSession();
void CreateOnlineMatchSession();
void ResetOnlineMatchSession(OnlineMatchSession* session);
// 1 when a session existed (it is freed), else 0.
uint32_t DestroyOnlineMatchSession();

void InitParticipantRecord(ParticipantImage* image);
// 1 when copied over participant i; 0 when i is not below the count or 2.
uint32_t StoreParticipantRecord(OnlineMatchSession* session, uint32_t i, const ParticipantImage* image);
// Participant i's image; false outside the count.
bool GetParticipantRecord(const OnlineMatchSession* session, uint32_t i, ParticipantImage* image);
int32_t GetParticipantValueByUser(const OnlineMatchSession* session, int32_t recordIndex);
// The last participant whose record index is the key; 2 when none or the
// key is outside 0..1.
uint32_t FindParticipantIndex(const OnlineMatchSession* session, int32_t key);
// This machine is alone: every other participant has left.
uint32_t IsAloneInMatch(const OnlineMatchSession* session);
uint32_t IsLocalParticipantGone(const OnlineMatchSession* session);
uint32_t IsParticipantGone(const OnlineMatchSession* session, int32_t recordIndex);
void PostDepartureNotice(OnlineMatchSession* session, uint32_t c);
void AdvanceMatchClock(OnlineMatchSession* session);
uint32_t GetOnlineMatchStatus(const OnlineMatchSession* session);
// A received match message (ids 0x2000..0x2999): 1 for a known id.
uint32_t HandleSessionMessage(OnlineMatchSession* session, uint32_t senderKey, uint32_t id,
                              const uint8_t* data, uint32_t size);
// The listener's entry: to the session when it exists (0 otherwise).
uint32_t RouteMatchMessage(uint32_t senderKey, uint32_t id, const uint8_t* data, uint32_t size);
// The user record table's session argument word; 0 without the table.
uint32_t GetSessionArgument();
// Rebuilds the session's summary, each entry corrected by whether the
// participant of that user index left the match.
void RefreshSessionSummary(OnlineMatchSession* session);

// The set-up of the participants from the lobby's records (records in use
// clamped to 0..2, the own slot word as the local record; participant i is
// the record whose member key is i).
class OnlineLobby;
void SetUpMatchParticipants(OnlineMatchSession* session, const OnlineLobby* lobby);
