#include "match/state/state_item_table.h"

#include "engine/records/player_record_store.h"
#include "engine/records/state_records.h"
#include "engine/text/string_utils.h"
#include "match/record_locator.h"
#include "match/state/item_record.h"
#include "match/state/state_data.h"

namespace {

using TL = StateItemTableLayout;
using RL = PlayerStateRecordLayout;

template <typename FillRecords>
void FillTable(uint8_t* table, FillRecords fillRecords) {
  if (!table) return;
  ClearStateItemTable(table);
  RecordRef<TL::kSize> t(table);
  if (const uint8_t* profile = GetRecordById(state_data::kDefaultProfileRecordId))
    t.CopyIn(TL::kProfile, {profile, IdRecordLayout::kSize});
  t.SetU8(TL::kProfileByte392, 1);
  if (gRecordLocator && gRecordLocator->ServesId(state_data::kDefaultTextQueryId)) {
    auto copyText = [&](size_t offset, size_t capacity) {
      CopyStringSafe(reinterpret_cast<char*>(table + offset), int32_t(capacity),
                     gRecordLocator->TextById(state_data::kDefaultTextId));
    };
    copyText(TL::kTextA, TL::kTextASize);
    copyText(TL::kTextB, TL::kTextBSize);
    copyText(TL::kTextC, TL::kTextCSize);
  }
  t.SetU16(TL::kWord24, state_data::kDefaultTableWord);
  t.SetU16(TL::kWord26, state_data::kDefaultTableWord);
  if (const uint8_t* extension = GetRecordByIdChecked(state_data::kDefaultProfileRecordId))
    t.CopyIn(TL::kExtension, {extension, IdRecordExtensionLayout::kSize});
  fillRecords(table + TL::kItems);
  t.SetU8(TL::kFlag, 1);
}

template <typename FillTableFn>
void ResetRecord(uint8_t* record, int32_t mode, FillTableFn fillTable) {
  if (!record) return;
  RecordRef<RL::kSize> r(record);
  for (size_t w = 0; w < 4; ++w) r.SetU32(RL::kHeaderWords + 4 * w, RL::kHeaderStart[w]);
  r.SetU32(RL::kModeWord, uint32_t(mode));
  InitItemRecord(record + RL::kDetailEntry);
  ClearStateItemTable(record + RL::kExpandedRecord);
  r.SetU32(RL::kLastWord, 0);
  InitItemRecord(record + RL::kDetailEntry);
  fillTable(record + RL::kExpandedRecord);
}

}  // namespace

void InitDefaultItemRecords(uint8_t* records, int32_t mode) {
  if (!records) return;
  for (size_t k = 0; k < TL::kItemCount; ++k)
    InitItemRecordForCategory(ItemRecordAt(records, k), int32_t(k + 1), mode);
}

void FillItemRecordsFromSelection(uint8_t* records, int32_t selection, int32_t mode) {
  if (!records) return;
  for (size_t k = 0; k < TL::kItemCount; ++k)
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
