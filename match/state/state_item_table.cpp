/*
 * Builds item tables and whole state records in place, over memory the caller owns. Both kinds of
 * fill share one template for the table and one for the record; a callback supplies the part that
 * differs, either category defaults or the items of a selection. A record reset writes its header
 * and then runs the table fill on the table inside the record, so the two paths meet in FillTable.
 */
#include "match/state/state_item_table.h"

#include "engine/records/player_record_store.h"
#include "engine/records/state_records.h"
#include "engine/text/record_locator.h"
#include "engine/text/string_utils.h"
#include "match/state/item_record.h"
#include "match/state/state_data.h"

namespace {

// Works in a fixed order: clear, profile, texts, words, extension, item records, flag. The
// callback gets the address of the first item record, not of the table.
template <typename FillRecords>
void FillTable(uint8_t* table, FillRecords fillRecords) {
  if (!table) return;
  // Clearing comes first because the profile, text and extension copies are conditional: a part
  // whose source is not found keeps its cleared state instead of old data.
  ClearStateItemTable(table);
  RecordRef<StateItemTableLayout::kSize> t(table);
  if (const uint8_t* profile = GetRecordById(state_data::kDefaultProfileRecordId))
    t.CopyIn(StateItemTableLayout::kProfile, {profile, IdRecordLayout::kSize});
  t.SetU8(StateItemTableLayout::kProfileState, 1);
  // The query id decides whether texts are served, while a different id names the text; all three
  // fields receive that same text, each cut to its own capacity.
  if (gRecordLocator && gRecordLocator->ServesId(state_data::kDefaultTextQueryId)) {
    auto copyText = [&](size_t offset, size_t capacity) {
      CopyStringSafe(reinterpret_cast<char*>(table + offset), int32_t(capacity),
                     gRecordLocator->TextById(state_data::kDefaultTextId));
    };
    copyText(StateItemTableLayout::kTextA, StateItemTableLayout::kTextASize);
    copyText(StateItemTableLayout::kTextB, StateItemTableLayout::kTextBSize);
    copyText(StateItemTableLayout::kTextC, StateItemTableLayout::kTextCSize);
  }
  t.SetU16(StateItemTableLayout::kProfileWordA, state_data::kDefaultTableWord);
  t.SetU16(StateItemTableLayout::kProfileWordB, state_data::kDefaultTableWord);
  if (const uint8_t* extension = GetRecordByIdChecked(state_data::kDefaultProfileRecordId))
    t.CopyIn(StateItemTableLayout::kExtension, {extension, IdRecordExtensionLayout::kSize});
  fillRecords(table + StateItemTableLayout::kItems);
  t.SetU8(StateItemTableLayout::kFlag, 1);
}

template <typename FillTableFn>
void ResetRecord(uint8_t* record, int32_t mode, FillTableFn fillTable) {
  // A null record is left alone, so the offsets below are applied to real memory only.
  if (!record) return;
  RecordRef<PlayerStateRecordLayout::kSize> r(record);
  for (size_t w = 0; w < 4; ++w)
    r.SetU32(PlayerStateRecordLayout::kHeaderWords + 4 * w, PlayerStateRecordLayout::kHeaderStart[w]);
  r.SetU32(PlayerStateRecordLayout::kModeWord, uint32_t(mode));
  InitItemRecord(record + PlayerStateRecordLayout::kDetailEntry);
  ClearStateItemTable(record + PlayerStateRecordLayout::kExpandedRecord);
  r.SetU32(PlayerStateRecordLayout::kLastWord, 0);
  InitItemRecord(record + PlayerStateRecordLayout::kDetailEntry);
  fillTable(record + PlayerStateRecordLayout::kExpandedRecord);
}

}  // namespace

void InitDefaultItemRecords(uint8_t* records, int32_t mode) {
  if (!records) return;
  // Categories count from 1 and records from 0: record 0 gets category 1 and record 9 gets
  // category 10.
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k)
    InitItemRecordForCategory(ItemRecordAt(records, k), int32_t(k + 1), mode);
}

void FillItemRecordsFromSelection(uint8_t* records, int32_t selection, int32_t mode) {
  if (!records) return;
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k)
    FillItemRecordFromSelection(ItemRecordAt(records, k), selection, int32_t(k + 1), mode);
}

void FillStateItemTableDefaults(uint8_t* table, int32_t mode) {
  FillTable(table, [&](uint8_t* records) { InitDefaultItemRecords(records, mode); });
}

void FillStateItemTableFromSelection(uint8_t* table, int32_t selection, int32_t mode) {
  FillTable(table, [&](uint8_t* records) { FillItemRecordsFromSelection(records, selection, mode); });
}

void ResetStateRecord21Defaults(uint8_t* record, int32_t mode) {
  ResetRecord(record, mode, [&](uint8_t* table) { FillStateItemTableDefaults(table, mode); });
}

void ResetStateRecord21FromSelection(uint8_t* record, int32_t selection, int32_t mode) {
  ResetRecord(record, mode, [&](uint8_t* table) { FillStateItemTableFromSelection(table, selection, mode); });
}
