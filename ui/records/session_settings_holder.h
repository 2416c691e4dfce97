// The settings of a session the player joins, as the online layer hands
// them over: a loaded flag, a word, an 8-character label and the online
// user record the settings are read from. The record counts as valid when
// it names its player (a non-zero XUID): only a record the online layer
// filled does.
#pragma once

#include <cstdint>

#include "online/online_user_records.h"

struct SelectionBlock;

struct SessionSettingsHolder {
  int32_t loaded = 0;
  int32_t word = 0;
  char label[8] = {};
  OnlineUserRecord record{};
};

void InitSettingsHolder(SessionSettingsHolder* holder);
// Not loaded, the record at its defaults, the label from entries 2 and 3.
void ResetSettingsHolder(SessionSettingsHolder* holder);
void LoadSettingsHolder(SessionSettingsHolder* holder, const OnlineUserRecord* record);
void DestroySettingsHolder(SessionSettingsHolder* holder);
// Refills a loaded, valid record from the online layer (for its first
// entry as the target, with the flag).
void RefreshHeldSettings(SessionSettingsHolder* holder, int32_t flag);
// The record's answered and available words; 0 unless loaded and valid.
int32_t HeldSettingsWordA(const SessionSettingsHolder* holder);
int32_t HeldSettingsWordB(const SessionSettingsHolder* holder);
// Entries 0, 1, 4, 5 and 6; 4, 0, 0, 1 and 0 unless loaded and valid.
int32_t HeldSettingsMode(const SessionSettingsHolder* holder);
int32_t HeldSettingsOption(const SessionSettingsHolder* holder);
int32_t HeldSettingsKind(const SessionSettingsHolder* holder);
int32_t HeldSettingsValue(const SessionSettingsHolder* holder);
int32_t HeldSettingsCounter(const SessionSettingsHolder* holder);
// Entries 10..13; 0 unless loaded and valid.
int32_t HeldSettingsEntry10(const SessionSettingsHolder* holder);
int32_t HeldSettingsEntry11(const SessionSettingsHolder* holder);
int32_t HeldSettingsEntry12(const SessionSettingsHolder* holder);
int32_t HeldSettingsEntry13(const SessionSettingsHolder* holder);
// The record's ranking value while loaded, valid and answered, else the
// default ranking value.
float HeldSettingsRank(const SessionSettingsHolder* holder);
// 0..4 by the ranking thresholds; 4 unless loaded, valid and answered.
int32_t HeldSettingsGrade(const SessionSettingsHolder* holder);
// The record's name (at most 16 characters) while loaded and valid, else
// the default name. The answer stays valid until the next call.
const char* HeldSettingsName(const SessionSettingsHolder* holder);
// Loaded and valid: the block's mode reset, optionA := entry 0, word4 :=
// entry 1, category := entry 5; 1. Else 0 and the block unchanged.
int32_t ApplyHeldSettings(const SessionSettingsHolder* holder, SelectionBlock* block);
