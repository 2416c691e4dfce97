// The join screen's settings holder is the online list entry: the names
// below are the screen's, mapped onto the entry's operations.
#pragma once

#include <cstdint>

#include "ui/frontend/online_entry.h"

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
inline int32_t HeldSettingsEntry10(const SessionSettingsHolder* holder) {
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
// The search's ranking (lower is better): the record's ranking value while
// the entry holds data and has answered, else the default ranking value, so
// an entry that has not answered sorts last.
float HeldSettingsRank(const SessionSettingsHolder* holder);
// 0..4 by the search's grade thresholds; 4 unless the entry holds data and
// has answered.
int32_t HeldSettingsGrade(const SessionSettingsHolder* holder);
// The record's name while the entry holds data, else the default name.
const char* HeldSettingsName(const SessionSettingsHolder* holder);
