#include "engine/records/state_records.h"

#include <cstring>

namespace {

using IL = ItemRecordLayout;
using TL = StateItemTableLayout;
using RL = PlayerStateRecordLayout;

uint32_t ByteSum(const uint8_t* bytes, size_t from, size_t to) {
  uint32_t sum = 0;
  for (size_t i = from; i < to; ++i) sum += bytes[i];
  return sum;
}

}  // namespace

void InitItemRecord(uint8_t* record) {
  if (!record) return;
  ItemRecordRef r(record);
  r.Zero();
  r.SetU16(IL::kItemId, IL::kNoItemId);
  r.SetU8(IL::kLevelA, IL::kDefaultLevel);
  r.SetU8(IL::kLevelB, IL::kDefaultLevel);
  r.SetU8(IL::kLoadFlag, 1);
  r.Fill(IL::kMarks, IL::kMarkCount, IL::kNoMark);
  for (size_t i = 0; i < IL::kColourCount; ++i) r.SetU8(IL::kColours + IL::kColourSize * i, IL::kColourLead);
  r.SetU8(IL::kColourE, IL::kColourLead);
  for (size_t i = 0; i < IL::kSubItemCount; ++i)
    r.SetU8(IL::kSubColours + IL::kColourSize * i, IL::kColourLead);
  r.SetU16(IL::kCatalogueId, IL::kNoItemId);
}

void InitItemRecordThunk(uint8_t* record) { InitItemRecord(record); }

uint8_t* ClearStateRecord(uint8_t* record) {
  InitItemRecord(record);
  return record;
}

void CopySlotRecord(uint8_t* destination, const uint8_t* source) {
  if (!destination || !source || destination == source) return;
  std::memmove(destination, source, IL::kSize);
}

void CopySlotRecords10(uint8_t* destination, const uint8_t* source) {
  for (size_t k = 0; k < TL::kItemCount; ++k)
    CopySlotRecord(ItemRecordAt(destination, k), ItemRecordAt(source, k));
}

void CopyParticipantRecord(uint8_t* destination, const uint8_t* source) {
  if (destination && source && destination != source) std::memmove(destination, source, TL::kSize);
}

void CopyStateRecord21(uint8_t* destination, const uint8_t* source) {
  if (destination && source && destination != source) std::memmove(destination, source, RL::kSize);
}

void CopyProfileIntoTable(const uint8_t* profile, uint8_t* table) {
  if (!profile || !table) return;
  std::memmove(table + TL::kProfile, profile, IdRecordLayout::kSize);
  std::memmove(table + TL::kExtension, profile + TL::kExtension, IdRecordExtensionLayout::kSize);
  table[TL::kFlag] = profile[TL::kProfileFlag];
  std::memmove(table + TL::kField, profile + TL::kProfileField, TL::kFieldSize);
  std::memmove(table + TL::kChecksum, profile + TL::kProfileWord, 4);
}

void ClearStateItemTable(uint8_t* table) {
  if (!table) return;
  std::memset(table, 0, TL::kSize);
  for (size_t k = 0; k < TL::kItemCount; ++k) InitItemRecord(ItemRecordAt(table + TL::kItems, k));
}

uint8_t* ConstructStateItemTable(uint8_t* table) {
  ClearStateItemTable(table);
  return table;
}

void SetStateItemTableNumber(uint8_t* table, uint32_t n) {
  if (!table) return;
  RecordRef<TL::kSize> t(table);
  t.SetU16(TL::kTableNumber, uint16_t(n));
  t.SetU16(TL::kNumberA, uint16_t(n + TL::kNumberOffset));
  t.SetU16(TL::kNumberB, uint16_t(n + TL::kNumberOffset));
}

uint32_t StateItemTableChecksum(const uint8_t* table) { return table ? ByteSum(table, 0, TL::kChecksum) : 0; }

void InitStateRecord21(uint8_t* record) {
  if (!record) return;
  RecordRef<RL::kSize> r(record);
  for (size_t w = 0; w < RL::kHeaderWordCount; ++w) r.SetU32(RL::kHeaderWords + 4 * w, RL::kHeaderStart[w]);
  InitItemRecord(record + RL::kDetailEntry);
  ClearStateItemTable(record + RL::kExpandedRecord);
  r.SetU32(RL::kLastWord, 0);
}

uint32_t StateRecord21Checksum(const uint8_t* record) {
  if (!record) return 0;
  return ByteSum(record, 0, RL::kChecksumWord) + ByteSum(record, RL::kChecksumWord + 4, RL::kTableChecksum);
}

uint32_t ComputeStateRecord21Checksum(uint8_t* record, uint32_t store) {
  const uint32_t sum = StateRecord21Checksum(record);
  if (record && store != 0) {
    RecordRef<RL::kSize> r(record);
    r.SetU32(RL::kLastWord, sum);
    r.SetU32(RL::kChecksumWord, sum);
    r.SetU32(RL::kTableChecksum, sum);
  }
  return sum;
}

int32_t StateRecordCheck21(const uint8_t* record) {
  if (!record) return 0;
  for (size_t w = 0; w < 3; ++w)
    if (LoadBE32(record + RL::kHeaderWords + 4 * w) != RL::kHeaderStart[w]) return 0;
  return StateRecord21Checksum(record) == LoadBE32(record + RL::kLastWord) ? 1 : 0;
}

void CopyItemRecords11(uint8_t* array, const uint8_t* tenRecords, const uint8_t* extra) {
  if (!array) return;
  if (tenRecords) CopySlotRecords10(array, tenRecords);
  if (extra) CopySlotRecord(ItemRecordAt(array, TL::kItemCount), extra);
}

void CopyStateRecord21Items(uint8_t* array, const uint8_t* record, uint32_t k) {
  if (!array || !record) return;
  // A record position past the stored set would read other memory.
  if (RL::kDetailEntry + (size_t(k) + 1) * IL::kSize > RL::kSize) k = 0;
  CopySlotRecords10(array, record + RL::kExpandedRecord + TL::kItems);
  CopySlotRecord(ItemRecordAt(array, TL::kItemCount), record + RL::kDetailEntry + size_t(k) * IL::kSize);
}
