// The blend table holder of the game data, read by the 'gGsf' job.
#pragma once

#include <cstdint>

// The blend table holder: pointers to blend entries (a word and three
// floats), read by the 'gGsf' job.
struct BlendEntry {
  uint32_t word;
  float values[3];
};
struct BlendTableHolder {
  const BlendEntry* const* entries = nullptr;
  int32_t count = 0;
};
// Null while absent.
extern BlendTableHolder* gBlendTableHolder;
// Entry i, or null outside the table.
const BlendEntry* GetBlendEntry(const BlendTableHolder* holder, int32_t i);
