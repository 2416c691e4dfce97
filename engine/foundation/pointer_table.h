// The pointer table: one global object of 64 heap pointers (single objects)
// that scene code parks blocks in, and that the arena scene's release frees
// in one go. Null while absent.
#pragma once

#include <cstdint>

inline constexpr uint32_t kPointerTableEntries = 64;

struct PointerTable64 {
  void* entries[kPointerTableEntries] = {};
};

extern PointerTable64* gPointerTable64;

// Frees each non-null entry (object kind) and clears it; null does nothing.
void ReleasePointerTable64(PointerTable64* table);
// ReleasePointerTable64 on the global table, when there is one.
void ReleaseGlobalPointerTable();
