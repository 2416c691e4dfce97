/*
 * Builds a two-player summary of a match from the slot-record holder's block. FillSessionSummary
 * resets the summary, reads the table code, refreshes the holder's block and copies up to two
 * entries, translating each kind through StandingOfKind. The filled word is set last, so it stays
 * 0 when there is no holder.
 */
#include "online/frontend/session_summary.h"

#include "engine/game_root.h"
#include "engine/records/slot_record_holder.h"

namespace {

// The summary's reset table code: no table selected yet.
constexpr uint32_t kResetTableCode = 135;

}  // namespace

void ResetSessionSummary(SessionSummary* s) {
  s->filled = 0;
  s->tableCode = kResetTableCode;
  s->holderWord = RoundEnd::kNone;
  s->winnerIndex = -1;
  s->loserIndex = -1;
  for (SummaryEntry& entry : s->entries) {
    entry.entryValue = 0;
    entry.entryStatus = SessionStanding::kNone;
  }
}

SessionStanding StandingOfKind(SlotSummaryKind kind, RoundEnd how, SessionStanding unchanged) {
  switch (kind) {
    case SlotSummaryKind::kNone:
      return SessionStanding::kNone;
    case SlotSummaryKind::kWinner:
      return how == RoundEnd::kEarlyFinish ? SessionStanding::kWonEarly : SessionStanding::kWon;
    case SlotSummaryKind::kLoser:
      return SessionStanding::kLost;
  }
  return unchanged;
}

void FillSessionSummary(SessionSummary* s, uint32_t (*participantGone)(uint32_t user)) {
  ResetSessionSummary(s);
  s->tableCode = GetGameStaticsByte(0);
  const uint32_t count = GetEntry72Count(s->tableCode);
  SlotRecordHolder* holder = gSlotRecordHolder;
  // The table code is already stored at this point, so a summary without a holder differs from a
  // plain reset in that field.
  if (holder == nullptr) return;
  RefreshSlotSummaryBlock(holder);
  const SlotSummaryBlock* block = GetSlotSummaryBlock(holder);
  s->holderWord = block->statusWord;
  for (uint32_t i = 0; i < count && i < 2 && i < kSlotSummaryEntries; ++i) {
    const SlotSummaryEntry& from = block->entries[i];
    SummaryEntry& to = s->entries[i];
    // An inactive entry can't become winner or loser index, yet its value, standing and points are
    // still copied below.
    if (from.active != 0) {
      if (from.kind == SlotSummaryKind::kWinner) s->winnerIndex = int32_t(i);
      if (from.kind == SlotSummaryKind::kLoser) s->loserIndex = int32_t(i);
    }
    to.entryValue = from.value;
    to.entryStatus = StandingOfKind(from.kind, s->holderWord, to.entryStatus);
    to.entryPoints = from.grandTotal;
    // Runs after the copy so that it overrides it: a winner who left ends as lost with 0 points,
    // though winnerIndex still names that entry.
    if (participantGone != nullptr && participantGone(i) != 0) {
      to.entryPoints = 0;
      to.entryStatus = SessionStanding::kLost;
    }
  }
  s->filled = 1;
}
