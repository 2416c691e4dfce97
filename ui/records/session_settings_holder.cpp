/*
 * Refills a holder's own record in place, leaving an entry without data untouched.
 */
#include "ui/records/session_settings_holder.h"

#include "online/front_end_state.h"

void RefreshHeldSettings(SessionSettingsHolder* holder, int32_t flag) {
  if (OnlineEntryHasData(holder) == 0) return;
  FillJoinRecord(gFrontEndState, &holder->record, GetRecordEntry(&holder->record, 0), flag);
}
