// The online match session's summary of the current players: what the
// record store's slot-record holder says of them, corrected by the
// participants that left the match.
#pragma once

#include <cstdint>

struct SummaryEntry {
  uint32_t entryValue = 0;
  // 0 kind 0; 1 kind 1 (3 while the holder's word is 2); 2 kind 2 or a
  // participant of that user index left.
  uint32_t entryStatus = 0;
  uint32_t entryPoints = 0;
};

struct SessionSummary {
  uint32_t filled = 0;
  uint32_t tableCode = 135;
  uint32_t holderWord = 0;
  int32_t winnerIndex = -1;
  int32_t loserIndex = -1;
  SummaryEntry entries[2];
};

// The reset values; both entries' second values are kept.
void ResetSessionSummary(SessionSummary* summary);
// Rebuilds the summary; participantGone (null: nobody left) answers
// non-zero for a user index whose participant left the online match.
void FillSessionSummary(SessionSummary* summary, uint32_t (*participantGone)(uint32_t user) = nullptr);
