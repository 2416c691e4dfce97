// The routine table of the game's data: entry 6010 of the boot pack, a list
// of routine codes the screen table's routine entries run by position. The
// codes are the title's to resolve; this holds them once the boot pack is
// read. Layout, all big-endian: the magic 'RTBL', the count, then count
// 32-bit codes.
#pragma once

#include <cstdint>

inline constexpr uint16_t kRoutineTableEntryKey = 6010;
inline constexpr uint32_t kRoutineTableMagic = 0x5254424C;  // "RTBL"
inline constexpr uint32_t kRoutineTableCapacity = 16;

// Reads the table from the pack's entry 6010, replacing any earlier one.
// An absent or malformed entry (short, wrong magic, a count the bytes do
// not hold or beyond the capacity) leaves the table empty, is logged, and
// answers 0; a read table answers 1.
int32_t LoadRoutineTable(const uint8_t* blob, uint32_t blobSize);
// The code at a position; -1 when the table holds no such position.
int32_t RoutineTableCode(uint32_t slot);
uint32_t RoutineTableCount();
void ClearRoutineTable();
