// The holder of the 30 slot records, created once at boot.
#pragma once

#include <cstdint>

#include "engine/records/settled_result.h"

inline constexpr uint32_t kSlotRecordCount = 30;

// How a player came out of the match, as the summary's entry names it.
enum class SlotSummaryKind : uint32_t {
  kNone = 0,  // no winner was settled, or the slot had no part in the result
  kWinner = 1,
  kLoser = 2,
};

// The holder's summary of the current players: a status word (the match's
// round-end code) and one entry per player (a value, a kind, an active flag
// and a second value). It keeps what its owner stores; the number of entries
// to read is the selected mode entry's count (GetEntry72Count).
inline constexpr uint32_t kSlotSummaryEntries = 4;
struct SlotSummaryEntry {
  uint32_t value = 0;
  SlotSummaryKind kind = SlotSummaryKind::kNone;
  uint32_t active = 0;
  uint32_t grandTotal = 0;
};
struct SlotSummaryBlock {
  RoundEnd statusWord = RoundEnd::kNone;
  SlotSummaryEntry entries[kSlotSummaryEntries];
};

struct SlotRecordHolder {
  uint8_t* records[kSlotRecordCount];  // each an array block (kind 2), null while absent
  SlotSummaryBlock summary;
};

// The summary block brought up to date, and its address. How the block is
// computed from the game statics and the slot records is not documented
// (only that it is), so the refresh changes nothing and the block keeps
// what its owner stores.
void RefreshSlotSummaryBlock(SlotRecordHolder* holder);
SlotSummaryBlock* GetSlotSummaryBlock(SlotRecordHolder* holder);
// The 16-bit count of the 72-byte mode entry the code selects (the entry's
// word at +16); 0 without a mode table or for a code past its entries.
uint16_t GetEntry72Count(uint32_t code);

// Null while absent.
extern SlotRecordHolder* gSlotRecordHolder;

SlotRecordHolder* ConstructSlotRecordHolder(void* memory);
// Releases the records the holder owns; the caller frees the holder.
void DestroySlotRecordHolder(SlotRecordHolder* holder);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateSlotRecordHolder();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroySlotRecordHolderSingleton();
