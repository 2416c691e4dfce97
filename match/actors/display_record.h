// An actor's display record: four flag words the drawing reads (whether
// and how the actor is drawn), then the navigation's idle and state words
// (0 stand, 1 start, 2 walk, 3 stop). Each has a setter of its own, as the
// subsystems that set them name them.
#pragma once

#include <atomic>
#include <cstdint>

struct DisplayRecord {
  uint32_t DrawFlagA = 0;
  uint32_t DrawFlagB = 0;
  uint32_t DrawFlagC = 0;
  uint32_t DrawFlagD = 0;
  uint32_t navIdleWord = 0;
  uint32_t navStateWord = 0;
  // Three words the placement sets for fixed-spot and copied actors
  // (`StoreWordAt8`, `StoreWordAt88`, `StoreWordAtD`); nothing reads them yet.
  uint32_t word8 = 0;
  uint32_t word88 = 0;
  uint32_t wordD = 0;
};

inline void StoreWordAt(DisplayRecord* record, uint32_t value) { record->DrawFlagA = value; }
inline void SetWord16(DisplayRecord* record, uint32_t value) { record->DrawFlagB = value; }
inline void StoreWordAtF(DisplayRecord* record, uint32_t value) { record->DrawFlagC = value; }
inline void StoreWordAtG(DisplayRecord* record, uint32_t value) { record->DrawFlagD = value; }
inline void StoreWordAt68(DisplayRecord* record, uint32_t value) { record->navIdleWord = value; }
inline void StoreNavStateWord(DisplayRecord* record, uint32_t value) { record->navStateWord = value; }
inline void StoreWordAt8(DisplayRecord* record, uint32_t value) { record->word8 = value; }
inline void StoreWordAt88(DisplayRecord* record, uint32_t value) { record->word88 = value; }
inline void StoreWordAtD(DisplayRecord* record, uint32_t value) { record->wordD = value; }
