// The per-user online table: the header words of the online lobby that the
// in-game flow reads. Least form: the words and the global accessor.
#pragma once

#include <cstdint>

struct PerUserOnlineTable {
  uint32_t words[3];
  // The session mode word (the identity gate); 1 shows the interim screen
  // before the results in local-only mode.
  uint32_t sessionModeWord;
  uint32_t moreWords[2];
  // The own slot: passed to the results screen.
  uint32_t localUserSlot;
};

// The table, or null while there is none.
PerUserOnlineTable* GetGlobalContextEntry();
void SetGlobalContextEntry(PerUserOnlineTable* table);
