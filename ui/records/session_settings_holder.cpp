#include "ui/records/session_settings_holder.h"

#include <cstdio>
#include <cstring>

#include "online/front_end_state.h"
#include "ui/frontend/frontend_data.h"
#include "ui/frontend/mode_setup_context.h"

namespace {

bool HolderValid(const SessionSettingsHolder* holder) {
  return holder != nullptr && holder->loaded != 0 && holder->record.xuid != 0;
}

int32_t HeldEntry(const SessionSettingsHolder* holder, int32_t n, int32_t fallback) {
  return HolderValid(holder) ? GetRecordEntry(&holder->record, n) : fallback;
}

}  // namespace

void InitSettingsHolder(SessionSettingsHolder* holder) {
  *holder = SessionSettingsHolder{};
  ResetSettingsHolder(holder);
}

void ResetSettingsHolder(SessionSettingsHolder* holder) {
  holder->loaded = 0;
  holder->word = 0;
  ResetRecordFromDefaults(&holder->record);
  char text[sizeof(holder->label) + 1] = {};
  std::snprintf(text, sizeof(text), "%d-%d", int(GetRecordEntry(&holder->record, 2)),
                int(GetRecordEntry(&holder->record, 3)));
  std::memcpy(holder->label, text, sizeof(holder->label));
}

void LoadSettingsHolder(SessionSettingsHolder* holder, const OnlineUserRecord* record) {
  holder->record = *record;
  holder->loaded = 1;
}

void DestroySettingsHolder(SessionSettingsHolder* holder) { holder->loaded = 0; }

void RefreshHeldSettings(SessionSettingsHolder* holder, int32_t flag) {
  if (!HolderValid(holder)) return;
  FillJoinRecord(gFrontEndState, &holder->record, GetRecordEntry(&holder->record, 0), flag);
}

int32_t HeldSettingsWordA(const SessionSettingsHolder* holder) {
  return HolderValid(holder) ? holder->record.answered : 0;
}

int32_t HeldSettingsWordB(const SessionSettingsHolder* holder) {
  return HolderValid(holder) ? holder->record.available : 0;
}

int32_t HeldSettingsMode(const SessionSettingsHolder* holder) { return HeldEntry(holder, 0, 4); }
int32_t HeldSettingsOption(const SessionSettingsHolder* holder) { return HeldEntry(holder, 1, 0); }
int32_t HeldSettingsKind(const SessionSettingsHolder* holder) { return HeldEntry(holder, 4, 0); }
int32_t HeldSettingsValue(const SessionSettingsHolder* holder) { return HeldEntry(holder, 5, 1); }
int32_t HeldSettingsCounter(const SessionSettingsHolder* holder) { return HeldEntry(holder, 6, 0); }

int32_t ApplyHeldSettings(const SessionSettingsHolder* holder, SelectionBlock* block) {
  if (!HolderValid(holder) || block == nullptr) return 0;
  ResetSelectionMode(block);
  block->optionA = GetRecordEntry(&holder->record, 0);
  block->word4 = GetRecordEntry(&holder->record, 1);
  block->category = GetRecordEntry(&holder->record, 5);
  return 1;
}

int32_t HeldSettingsEntry10(const SessionSettingsHolder* holder) { return HeldEntry(holder, 10, 0); }
int32_t HeldSettingsEntry11(const SessionSettingsHolder* holder) { return HeldEntry(holder, 11, 0); }
int32_t HeldSettingsEntry12(const SessionSettingsHolder* holder) { return HeldEntry(holder, 12, 0); }
int32_t HeldSettingsEntry13(const SessionSettingsHolder* holder) { return HeldEntry(holder, 13, 0); }

float HeldSettingsRank(const SessionSettingsHolder* holder) {
  if (!HolderValid(holder) || holder->record.answered == 0) return frontend_data::kDefaultRankingValue;
  return holder->record.ranking;
}

int32_t HeldSettingsGrade(const SessionSettingsHolder* holder) {
  if (!HolderValid(holder) || holder->record.answered == 0) return 4;
  const float rank = holder->record.ranking;
  for (int32_t g = 0; g < 4; ++g) {
    if (rank >= frontend_data::kGradeThresholds[g]) return g;
  }
  return 4;
}

const char* HeldSettingsName(const SessionSettingsHolder* holder) {
  static char text[sizeof(holder->record.name) + 1];
  if (!HolderValid(holder)) return frontend_data::kDefaultHeldName;
  std::memcpy(text, holder->record.name, sizeof(holder->record.name));
  text[sizeof(holder->record.name)] = '\0';
  return text;
}
