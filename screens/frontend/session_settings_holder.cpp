#include "screens/frontend/session_settings_holder.h"

#include "online/front_end_state.h"

void RefreshHeldSettings(OnlineEntry* holder, int32_t flag) {
  if (OnlineEntryHasData(holder) == 0) return;
  // The record's first word is the listed session it was loaded from.
  FillJoinRecord(gFrontEndState, &holder->record, holder->record.id, flag);
}
