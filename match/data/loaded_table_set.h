// The loaded table set: the shared record in which the match data packs
// register their tables. Kind A takes up to fourteen tables behind a common
// 4,096-byte head, kind B up to fourteen behind a 256-byte head; the head of
// each kind is copied from the first table registered of that kind, and each
// entry points at its table's data after the head.
#pragma once

#include <cstdint>

inline constexpr uint32_t kLoadedTableEntries = 14;
inline constexpr uint32_t kLoadedTableHeadA = 4096;
inline constexpr uint32_t kLoadedTableHeadB = 256;

struct LoadedTableSet {
  const uint8_t* entriesA[kLoadedTableEntries];
  const uint8_t* entriesB[kLoadedTableEntries];
  uint8_t blockA[kLoadedTableHeadA];
  uint8_t blockB[kLoadedTableHeadB];
  uint32_t presentA;
  uint32_t presentB;
};

// Null while absent; the match data holder makes it.
extern LoadedTableSet* gLoadedTableSet;

// Clears the whole set; returns it.
LoadedTableSet* ConstructLoadedTableSet(LoadedTableSet* set);
// Registers the `size` bytes at `data` as table i of kind A: the head is
// copied from it when no head is present yet, and entry i points behind the
// head. A table shorter than the head, an i outside 0..13 or a null set or
// data registers nothing and answers 0; else 1. (Kind B: the same with its
// head.)
int32_t SetTableEntryA(LoadedTableSet* set, const uint8_t* data, uint32_t size, uint32_t i);
int32_t SetTableEntryB(LoadedTableSet* set, const uint8_t* data, uint32_t size, uint32_t i);
// Entry i of kind A becomes `value`; entry i of kind B becomes null (the
// second argument is not read). Nothing for an i outside 0..13.
void ClearTableEntryA(LoadedTableSet* set, const uint8_t* value, uint32_t i);
void ClearTableEntryB(LoadedTableSet* set, const uint8_t* unused, uint32_t i);
