// The join screen's settings holder is the online list entry: the names
// below are the screen's, mapped onto the entry's operations.
#pragma once

#include <cstdint>

#include "screens/frontend/online_entry.h"

struct SelectionBlock;

using SessionSettingsHolder = OnlineEntry;

inline void InitSettingsHolder(SessionSettingsHolder* holder) {
  *holder = OnlineEntry{};
  ConstructOnlineEntry(holder);
}
inline void ResetSettingsHolder(SessionSettingsHolder* holder) { ResetOnlineEntry(holder); }
inline void LoadSettingsHolder(SessionSettingsHolder* holder, const OnlineUserRecord* record) {
  SetOnlineEntryRecord(holder, record);
}
inline void DestroySettingsHolder(SessionSettingsHolder* holder) {
  holder->valid = 0;
  DestroyOnlineEntry(holder);
}
// Refills an entry with data from the online layer (for its value 0 as the
// target, with the flag).
void RefreshHeldSettings(SessionSettingsHolder* holder, int32_t flag);
inline int32_t HeldSettingsWordA(const SessionSettingsHolder* holder) { return GetOnlineEntryWordA(holder); }
inline int32_t HeldSettingsWordB(const SessionSettingsHolder* holder) { return GetOnlineEntryWordB(holder); }
inline int32_t HeldSettingsMode(const SessionSettingsHolder* holder) { return GetOnlineEntryValue0(holder); }
inline int32_t HeldSettingsOption(const SessionSettingsHolder* holder) {
  return GetOnlineEntryValue1(holder);
}
inline int32_t HeldSettingsKind(const SessionSettingsHolder* holder) { return GetOnlineEntryValue4(holder); }
inline int32_t HeldSettingsValue(const SessionSettingsHolder* holder) { return GetOnlineEntryValue5(holder); }
inline int32_t HeldSettingsCounter(const SessionSettingsHolder* holder) {
  return GetOnlineEntryValue6(holder);
}
inline int32_t ApplyHeldSettings(const SessionSettingsHolder* holder, SelectionBlock* block) {
  return CopyOnlineEntryToListItem(holder, block);
}
// Entries 10..13 of the held record.
inline int32_t HeldSettingsNumber(const SessionSettingsHolder* holder) {
  return GetOnlineEntryValue10(holder);
}
inline int32_t HeldSettingsEntry11(const SessionSettingsHolder* holder) {
  return GetOnlineEntryValue11(holder);
}
inline int32_t HeldSettingsEntry12(const SessionSettingsHolder* holder) {
  return GetOnlineEntryValue12(holder);
}
inline int32_t HeldSettingsEntry13(const SessionSettingsHolder* holder) {
  return GetOnlineEntryValue13(holder);
}
// The entry's rating, level and name (the online entry's accessors).
inline float HeldSettingsRank(const SessionSettingsHolder* holder) { return GetOnlineEntryRating(holder); }
inline int32_t HeldSettingsGrade(const SessionSettingsHolder* holder) { return GetOnlineEntryLevel(holder); }
inline const char* HeldSettingsName(const SessionSettingsHolder* holder) {
  return GetOnlineEntryName(holder);
}
