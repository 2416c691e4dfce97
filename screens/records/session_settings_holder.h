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
inline void ResetSettingsHolder(OnlineEntry* holder) { ResetOnlineEntry(holder); }
inline void LoadSettingsHolder(OnlineEntry* holder, const OnlineUserRecord* record) {
  SetOnlineEntryRecord(holder, record);
}
inline void DestroySettingsHolder(OnlineEntry* holder) {
  holder->valid = 0;
  DestroyOnlineEntry(holder);
}
// Refills an entry with data from the online layer (for its value 0 as the
// target, with the flag).
void RefreshHeldSettings(OnlineEntry* holder, int32_t flag);
inline int32_t HeldSettingsWordA(const OnlineEntry* holder) { return GetOnlineEntryWordA(holder); }
inline int32_t HeldSettingsWordB(const OnlineEntry* holder) { return GetOnlineEntryWordB(holder); }
inline int32_t HeldSettingsMode(const OnlineEntry* holder) { return GetOnlineEntryValue0(holder); }
inline int32_t HeldSettingsOption(const OnlineEntry* holder) { return GetOnlineEntryValue1(holder); }
inline int32_t HeldSettingsKind(const OnlineEntry* holder) { return GetOnlineEntryValue4(holder); }
inline int32_t HeldSettingsValue(const OnlineEntry* holder) { return GetOnlineEntryValue5(holder); }
inline int32_t HeldSettingsCounter(const OnlineEntry* holder) { return GetOnlineEntryValue6(holder); }
inline int32_t ApplyHeldSettings(const OnlineEntry* holder, SelectionBlock* block) {
  return CopyOnlineEntryToListItem(holder, block);
}
// Entries 10..13 of the held record.
inline int32_t HeldSettingsNumber(const OnlineEntry* holder) { return GetOnlineEntryValue10(holder); }
inline int32_t HeldSettingsEntry11(const OnlineEntry* holder) { return GetOnlineEntryValue11(holder); }
inline int32_t HeldSettingsEntry12(const OnlineEntry* holder) { return GetOnlineEntryValue12(holder); }
inline int32_t HeldSettingsEntry13(const OnlineEntry* holder) { return GetOnlineEntryValue13(holder); }
// The entry's rating, level and name (the online entry's accessors).
inline float HeldSettingsRank(const OnlineEntry* holder) { return GetOnlineEntryRating(holder); }
inline int32_t HeldSettingsGrade(const OnlineEntry* holder) { return GetOnlineEntryLevel(holder); }
inline const char* HeldSettingsName(const OnlineEntry* holder) { return GetOnlineEntryName(holder); }
