// The commit of a fixed mode set-up into the match set-up's slot records,
// and the preparation step that runs it once the players are known.
#include <algorithm>
#include <cstring>

#include "engine/game_root.h"
#include "engine/records/id_queries.h"
#include "engine/records/match_settings.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_data_tables.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "online/selection_state.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/mode_setup_context.h"

namespace {

constexpr int32_t kCommitValueKey = 10;
constexpr int32_t kCommitWordBDivisor = 5;

// The players the record holds: playerCount, never more than its entries.
uint32_t CommitPlayers(const ModeSetupContext* context) {
  return std::min<uint32_t>(context->record.playerCount, uint32_t(kModeSetupPlayers));
}

// A user without a player record counts as 0, both in the slot value and in the match value.
int32_t CommitRecordValue(const uint8_t* record, int32_t word) {
  return record != nullptr ? QueryRecordValueAsInt(record, word, kCommitValueKey) : 0;
}

}  // namespace

// Writes the context's record into the global match set-up: mode, rules and default name first,
// then one slot for each player, then the match value from the two players' values, and then the
// player records. CommitSlotChanges runs last, after the other writes to the store.
void CommitContextToSlots(ModeSetupContext* context) {
  MatchSetup* store = gMatchSetup;
  if (store == nullptr || context == nullptr) return;
  ModeSetupRecord& r = context->record;
  store->SetU32(MatchSetupLayout::kModeNumber, 0);
  RebuildSlot(store, r.recordId, r.rules);
  SetStoreRulesByte(store, r.rules[MatchSettingsLayout::kRulesByte]);
  UpdateSlotFromEntry(store, uint32_t(r.categoryId));
  uint8_t defaultName[kSetupTextSize];
  FillDefaultNameDigits(defaultName);
  SetStoreDefaultName(store, defaultName);
  const OnlineLobby* table = GetGlobalContextEntry();
  int32_t own = 0;
  int32_t other = 0;
  const uint32_t players = CommitPlayers(context);
  for (uint32_t n = 0; n < players; ++n) {
    const int32_t i = int32_t(n);
    SetSlotByte(store, i, 1);
    AssignSlotId(store, i, r.players[n].userWord, 0, r.players[n].sideWord, 0, 1);
    const uint8_t* record = GetTablePlayerRecord(table, i);
    const int32_t word = GetUserRecordWordA(table, i);
    const SelectionBlock* selection = context->selection;
    // The slots get the online counts and a value only with a valid selection block whose option A
    // is 1. A missing or invalid block takes the other branch, where the three counts become -1
    // and no slot value is set.
    if (selection != nullptr && GetSelectionOptionA(selection) == 1) {
      OnlineRecord online;
      OnlineRecordCtor(&online);
      FillUserInfoFromTable(table, i, &online);
      SetSlotRecordData(store, i, GetRecordStatistic(&online, 2), GetRecordStatistic(&online, 3),
                        GetRecordStatistic(&online, 4));
      SetSlotValue(store, i, CommitRecordValue(record, word));
    } else {
      SetSlotRecordData(store, i, -1, -1, -1);
    }
    // The buffer is zeroed and one byte longer than kNameBytes, and strncpy writes at most
    // kNameBytes, so the name ends in a zero even at full length. Without a name the slot gets the
    // empty text.
    char name[lobby_wire::kNameBytes + 1] = {};
    if (const char* text = GetOnlineUserName(table, i)) std::strncpy(name, text, sizeof(name) - 1);
    SetSlotName(store, i, name);
    const int32_t value = CommitRecordValue(record, word);
    // With localUserSlot 1 and the values 1200 for slot 0 and 900 for slot 1, `other` becomes 1200
    // and `own` 900. Without a table no slot is the own one and `own` stays 0.
    if (table != nullptr && uint32_t(i) == table->localUserSlot)
      own = value;
    else
      other = value;
  }
  // The match value: the own value scaled by the game data's factor of its
  // band of 500 (0 without the tables).
  const int32_t m = ScaleByDivisorTable(gSlotDataTables, own, other);
  SetWordA(store, uint32_t(m));
  // Integer division drops the remainder: a match value of 123 gives 24 for word B.
  SetWordB(store, uint32_t(m / kCommitWordBDivisor));
  RefreshExtraSlotA(store);
  RefreshExtraSlotsB(store);
  for (uint32_t t = 0; t < players; ++t) FillSlotPlayerRecord(context, int32_t(t), int32_t(t));
  if (GameRoot* root = GetGameRoot()) root->head.words[RootHeadWord::kSetupWord] = 0;
  CommitSlotChanges(store);
}

// Stores table user j's player record in slot i, and may also rebuild that user's block in the
// selection state, using the context's playerBlock as working space.
void FillSlotPlayerRecord(ModeSetupContext* context, int32_t i, int32_t j) {
  MatchSetup* store = gMatchSetup;
  if (store == nullptr || context == nullptr) return;
  uint8_t local[PlayerRecordLayout::kSize];
  // The defaults are laid down first, so a user without a table record still gives the slot a
  // complete one; a record that is found overwrites the whole buffer.
  ResetSlotTable(local + PlayerRecordLayout::kSlotEntries);
  ResetPlayerRecord(local);
  const OnlineLobby* table = GetGlobalContextEntry();
  if (const uint8_t* record = GetTablePlayerRecord(table, j)) std::memcpy(local, record, sizeof(local));
  // Both sides are compared as unsigned, so a negative i does not pass for a small preset word.
  // With the preset word at 2, slots 0 and 1 pass this first test.
  if (uint32_t(i) < uint32_t(context->record.presetWord) && TestUserBlockListState() == 1 &&
      IsValidCategory(GetOnlineUserRecordWord(j)) != 0) {
    SelectionStateObject* list = gSelectionStateObject;
    // An entry without a block is left out (a session's players have one).
    if (const uint8_t* entry = GetPairListBlock(list, uint32_t(j))) {
      // The entry is copied out, changed and stored back under the same user index. Each user
      // overwrites the previous one's playerBlock, and without a slot block the copy goes back as
      // it came.
      std::memmove(context->playerBlock, entry, sizeof(context->playerBlock));
      const uint8_t* block = GetTablePlayerSlotBlock(table, j);
      if (block != nullptr) StateNameBuild(context->playerBlock, block, block + kPlayerSlotBlockState);
      StoreUserBlock(list, uint32_t(j), context->playerBlock);
    }
  }
  SetSlotPlayerRecord(store, i, local);
}

// The players and rules must be in the record before the commit reads them. The player count must
// be set even earlier, as CopySelectionToContext does: after a bare ResetContextRecord it is 0 and
// the commit fills no slot.
void PrepareMatchFromContext(ModeSetupContext* context) {
  if (context == nullptr) return;
  FillContextPlayers(context);
  FillContextRules(context, context->record.rules);
  CommitContextToSlots(context);
  if (GameStatics* statics = GetGameStatics()) InitRecordA(statics->data() + GameStaticsLayout::kMatchRecord);
}
