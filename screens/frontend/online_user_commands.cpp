/*
 * Builds records from a selection block and the active user, hands them to the front end state and
 * marks the matching command as running. Both submitting commands renew the per-user online table
 * first, while the join keeps the current table and takes its option word from the record filled
 * for the target. Selection words are read through their getters, so an absent block and one not
 * marked valid yield the same defaults.
 */
#include "screens/frontend/online_user_commands.h"

#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/mode_setup_context.h"

namespace fc = frontend_command;

namespace {

// Run this before SetTableOptions: options written earlier would go into the table that is
// released here.
void RenewOnlineTable() {
  if (GetGlobalContextEntry() != nullptr) ReleaseOnlineTable(&gOnlineContextHolder);
  OnlineScriptHandlers(&gOnlineContextHolder);
}

void SetTableOptions(int32_t a) {
  OnlineLobby* table = GetGlobalContextEntry();
  if (table == nullptr) return;
  table->optionWordA = a;
  table->optionWordB = frontend_data::kUserCommandOptionWord;
  table->optionWordC = frontend_data::kUserCommandOptionWord;
}

// A missing block reads as one that is not valid: every word its default.
const SelectionBlock* BlockOrDefaults(const SelectionBlock* selection, SelectionBlock* fallback) {
  if (selection != nullptr) return selection;
  InitSelectionBlock(fallback);
  return fallback;
}

void MarkUserCommand(FrontEndCommandObject* object, int32_t command) {
  // The command object is optional; without one the submission still takes place and just the
  // marking is skipped.
  if (object == nullptr) return;
  object->command = command;
  object->pending = frontend_pending::kRunning;
}

}  // namespace

int32_t StartUserRecordCommand(FrontEndCommandObject* object, const SelectionBlock* given) {
  // The fallback lives in this frame because `selection` may point at it until the last getter
  // below has run.
  SelectionBlock fallback;
  const SelectionBlock* selection = BlockOrDefaults(given, &fallback);
  RenewOnlineTable();
  SetTableOptions(GetSelectionMode(selection));
  OnlineUserRecord record;
  ResetRecordFromDefaults(&record);
  const GameRoot* root = GetGameRoot();
  const DWORD user = root != nullptr ? DWORD(root->head.words[RootHeadWord::kActiveUser]) : DWORD(-1);
  uint64_t xuid = 0;
  (void)XamUserGetXUID(user, 0, &xuid);
  record.xuid = xuid;
  char name[kUserRecordNameBytes] = {};
  // A failed name lookup may leave the buffer in any state, so it is cut to an empty string.
  if (XamUserGetName(user, name, kUserRecordNameBytes) != 0) name[0] = '\0';
  SetRecordName(&record, name);
  SetRecordEntry(&record, 0, GetSelectionOptionA(selection));
  SetRecordEntry(&record, 1, 0);
  // This is the mode already given to SetTableOptions; RequestJoinEntry reads its option from the
  // same index, so the two must stay in step.
  SetRecordEntry(&record, 3, GetSelectionMode(selection));
  SetRecordEntry(&record, 10, GetUserStatWord());
  OnlineRecord stats;
  OnlineRecordCtor(&stats);
  ResetOnlineRecord(&stats);
  FillOnlineRecordForUser(0, &stats);
  SetRecordEntry(&record, 11, GetRecordStatistic(&stats, 2));
  SetRecordEntry(&record, 12, GetRecordStatistic(&stats, 3));
  SetRecordEntry(&record, 13, GetRecordStatistic(&stats, 4));
  SetRecordEntry(&record, 4, GetSelectionOptionB(selection));
  SetRecordEntry(&record, 5, GetSelectionCategory(selection));
  SetRecordEntry(&record, 6, GetSelectionOptionC(selection));
  SetRecordEntry(&record, 7, GetSelectionOptionD(selection));
  // With these zeros entries 0, 1 and 3 to 17 are all written; entry 2 keeps what
  // ResetRecordFromDefaults gave it.
  for (int32_t n : {8, 9, 14, 15, 16, 17}) SetRecordEntry(&record, n, 0);
  const int32_t answer = SubmitUserRecord(gFrontEndState, &record);
  MarkUserCommand(object, fc::kUserRecord);
  return answer;
}

int32_t StartUserEntriesCommand(FrontEndCommandObject* object, const SelectionBlock* given) {
  SelectionBlock fallback;
  const SelectionBlock* selection = BlockOrDefaults(given, &fallback);
  RenewOnlineTable();
  OnlineEntryRecord entries;
  InitOnlineEntryRecord(&entries);
  SetRecordEntry(&entries, 0, GetSelectionOptionA(selection));
  SetRecordEntry(&entries, 1, 0);
  // The short record has its own numbering: option B is entry 2 and option C entry 3 here, against
  // 4 and 6 in the full record.
  SetRecordEntry(&entries, 2, GetSelectionOptionB(selection));
  SetRecordEntry(&entries, 3, GetSelectionOptionC(selection));
  SetRecordEntry(&entries, 4, 0);
  SetRecordEntry(&entries, 5, 0);
  const int32_t answer = SubmitUserEntries(gFrontEndState, &entries);
  if (answer != 0) MarkUserCommand(object, fc::kUserEntries);
  return answer;
}

int32_t RequestJoinEntry(FrontEndCommandObject* object, int32_t target) {
  PrepareJoinRequest(gFrontEndState);
  const int32_t answer = CheckJoinTarget(gFrontEndState, target);
  // A refused target leaves before the table options and the command object are touched.
  if (answer == 0) return 0;
  OnlineUserRecord record;
  ResetRecordFromDefaults(&record);
  FillJoinRecord(gFrontEndState, &record, target, 0);
  SetTableOptions(GetRecordEntry(&record, 3));
  MarkUserCommand(object, fc::kJoinEntry);
  return answer;
}
