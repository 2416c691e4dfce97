#include "ui/records/session_settings_holder.h"

#include "online/front_end_state.h"

void RefreshHeldSettings(SessionSettingsHolder* holder, int32_t flag) {
  if (OnlineEntryHasData(holder) == 0) return;
  FillJoinRecord(gFrontEndState, &holder->record, GetRecordEntry(&holder->record, 0), flag);
}

float HeldSettingsRank(const SessionSettingsHolder* holder) {
  if (OnlineEntryHasData(holder) == 0 || holder->record.answered == 0)
    return frontend_data::kDefaultRankingValue;
  return holder->record.ranking;
}

int32_t HeldSettingsGrade(const SessionSettingsHolder* holder) {
  if (OnlineEntryHasData(holder) == 0 || holder->record.answered == 0) return 4;
  const float rank = holder->record.ranking;
  for (int32_t g = 0; g < 4; ++g) {
    if (rank >= frontend_data::kGradeThresholds[g]) return g;
  }
  return 4;
}

const char* HeldSettingsName(const SessionSettingsHolder* holder) {
  if (OnlineEntryHasData(holder) == 0) return frontend_data::kDefaultHeldName;
  return GetOnlineEntryName(holder);
}
