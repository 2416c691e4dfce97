// The online match session's summary of the current players: what the
// record store's slot-record holder says of them, corrected by the
// participants that left the match.
#pragma once

#include <cstdint>

#include "engine/records/slot_record_holder.h"

// A player's standing in the finished online match, which the session's
// statistics count: won (won by an early finish counts a third count too),
// lost, or neither.
enum class SessionStanding : uint32_t {
  kNone = 0,
  kWon = 1,
  kLost = 2,
  kWonEarly = 3,
};

// The standing of a holder entry's kind in a match that ended `how`; a kind
// the holder does not name leaves `unchanged`.
SessionStanding StandingOfKind(SlotSummaryKind kind, RoundEnd how, SessionStanding unchanged);

struct SummaryEntry {
  uint32_t entryValue = 0;
  // Lost too for a participant of that user index who left.
  SessionStanding entryStatus = SessionStanding::kNone;
  uint32_t entryPoints = 0;
};

struct SessionSummary {
  uint32_t filled = 0;
  uint32_t tableCode = 135;
  RoundEnd holderWord = RoundEnd::kNone;  // the holder's status word
  int32_t winnerIndex = -1;
  int32_t loserIndex = -1;
  SummaryEntry entries[2];
};

// The reset values; both entries' second values are kept.
void ResetSessionSummary(SessionSummary* summary);
// Rebuilds the summary; participantGone (null: nobody left) answers
// non-zero for a user index whose participant left the online match.
void FillSessionSummary(SessionSummary* summary, uint32_t (*participantGone)(uint32_t user) = nullptr);
