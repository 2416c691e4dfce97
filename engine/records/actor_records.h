// Actor record entries: each of the nine actors of a match works from a
// private copy of its record (a 752-byte image) and the record's rating.
// The nine entries form the actor record table, reached through a holder
// word that holds the table's address or null.
#pragma once

#include <cstdint>

inline constexpr int32_t kActorRecordEntries = 9;

// Allocates the zeroed table from the current heap into *holder (null on failure).
void CreateEntryTable(uint8_t** holder);
// Frees an array allocation a holder points to and clears the holder.
void FreeAndClearPointer(void** holder);
inline void FreeAndClearPointer(uint8_t** holder) { FreeAndClearPointer(reinterpret_cast<void**>(holder)); }

// Accessors answer null / 0 for a null holder, an empty holder word or an
// index outside 0..8.
uint8_t* GetEntryC(uint8_t* const* holder, int32_t i);
uint8_t* GetEntryAField(uint8_t* const* holder, int32_t i);
int16_t GetEntryOwnId(uint8_t* const* holder, int32_t i);

// Source pair of BuildEntry: an id and a 752-byte record image or null.
struct EntrySource {
  int32_t id;
  const uint8_t* image;
};
int32_t BuildEntry(uint8_t* entry, const EntrySource& source);
int32_t BuildEntryA(uint8_t* const* holder, int32_t i, int32_t id, const uint8_t* image);
// The id entry i was last built from by BuildEntryA (its player category, or
// a computer fighter's category); -1 before.
int32_t GetEntryBuiltId(int32_t i);
int32_t RecordRating(const uint8_t* record);

// The boot-created holder of the actor record table (null when absent).
extern uint8_t** gActorRecordTableHolder;
