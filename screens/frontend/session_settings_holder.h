// The join screen's settings holder is the online list entry: the names
// below are the screen's, mapped onto the entry's operations.
#pragma once

#include <cstdint>

#include "screens/frontend/online_entry.h"

struct SelectionBlock;

inline void InitSettingsHolder(OnlineEntry* holder) {
  *holder = OnlineEntry{};
  ConstructOnlineEntry(holder);
}
inline void DestroySettingsHolder(OnlineEntry* holder) {
  holder->valid = 0;
  DestroyOnlineEntry(holder);
}
// Refills an entry with data from the online layer (for its value 0 as the
// target, with the flag).
void RefreshHeldSettings(OnlineEntry* holder, int32_t flag);
