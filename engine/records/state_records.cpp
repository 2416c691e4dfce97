/*
 * Builds, copies and checksums item, table and stored-set images in place, through raw pointers to
 * buffers the caller must supply at full size. The initialisers nest: a stored set initialises its
 * extra item and its table, and the table its ten items. After any change to a stored set,
 * ComputePlayerStateRecordChecksum has to run with store non-zero before CheckPlayerStateRecord
 * can be expected to accept it.
 */
#include "engine/records/state_records.h"

#include <cstring>

namespace {

uint32_t ByteSum(const uint8_t* bytes, size_t from, size_t to) {
  uint32_t sum = 0;
  for (size_t i = from; i < to; ++i) sum += bytes[i];
  return sum;
}

}  // namespace

void InitItemRecord(uint8_t* record) {
  if (!record) return;
  ItemRecordRef r(record);
  // Zeroing has to come first, as the writes after it set the fields whose default is not 0.
  r.Zero();
  r.SetU16(ItemRecordLayout::kItemId, ItemRecordLayout::kNoItemId);
  r.SetU8(ItemRecordLayout::kLevelA, ItemRecordLayout::kDefaultLevel);
  r.SetU8(ItemRecordLayout::kLevelB, ItemRecordLayout::kDefaultLevel);
  r.SetU8(ItemRecordLayout::kLoadFlag, 1);
  r.Fill(ItemRecordLayout::kMarks, ItemRecordLayout::kMarkCount, ItemRecordLayout::kNoMark);
  // Only the first byte of each 4-byte colour is set: offsets 24, 28, 32 and 36 here, 40 next,
  // then 44, 48, 52 and 56 for the sub-items.
  for (size_t i = 0; i < ItemRecordLayout::kColourCount; ++i)
    r.SetU8(ItemRecordLayout::kColours + ItemRecordLayout::kColourSize * i, ItemRecordLayout::kColourLead);
  r.SetU8(ItemRecordLayout::kColourE, ItemRecordLayout::kColourLead);
  for (size_t i = 0; i < ItemRecordLayout::kSubItemCount; ++i)
    r.SetU8(ItemRecordLayout::kSubColours + ItemRecordLayout::kColourSize * i, ItemRecordLayout::kColourLead);
  r.SetU16(ItemRecordLayout::kCatalogueId, ItemRecordLayout::kNoItemId);
}

void InitItemRecordThunk(uint8_t* record) { InitItemRecord(record); }

uint8_t* ClearStateRecord(uint8_t* record) {
  InitItemRecord(record);
  return record;
}

void CopySlotRecord(uint8_t* destination, const uint8_t* source) {
  if (!destination || !source || destination == source) return;
  std::memmove(destination, source, ItemRecordLayout::kSize);
}

// Both pointers must be non-null, which StateNameBuild and CopyPlayerStateRecordItems check
// beforehand. Records go one by one from the first, so the arrays should be the same or not
// overlap.
void CopyTenSlotRecords(uint8_t* destination, const uint8_t* source) {
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k)
    CopySlotRecord(ItemRecordAt(destination, k), ItemRecordAt(source, k));
}

void StateNameBuild(uint8_t* block, const uint8_t* slots, const uint8_t* state) {
  if (block == nullptr || slots == nullptr || state == nullptr) return;
  CopyTenSlotRecords(block, slots);
  std::memmove(block + kPlayerSlotBlockState, state, kPlayerSlotBlockBytes - kPlayerSlotBlockState);
}

void CopyParticipantRecord(uint8_t* destination, const uint8_t* source) {
  if (destination && source && destination != source)
    std::memmove(destination, source, StateItemTableLayout::kSize);
}

void CopyPlayerStateRecord(uint8_t* destination, const uint8_t* source) {
  if (destination && source && destination != source)
    std::memmove(destination, source, PlayerStateRecordLayout::kSize);
}

// The extension sits at 420 on both sides, but the table's ten items push the tail back by 984
// bytes: the flag goes from 568 to 1,552 and the last word from 636 to 1,620.
void CopyProfileIntoTable(const uint8_t* profile, uint8_t* table) {
  if (!profile || !table) return;
  std::memmove(table + StateItemTableLayout::kProfile, profile, IdRecordLayout::kSize);
  std::memmove(table + StateItemTableLayout::kExtension, profile + StateItemTableLayout::kExtension,
               IdRecordExtensionLayout::kSize);
  table[StateItemTableLayout::kFlag] = profile[StateItemTableLayout::kProfileFlag];
  std::memmove(table + StateItemTableLayout::kField, profile + StateItemTableLayout::kProfileField,
               StateItemTableLayout::kFieldSize);
  std::memmove(table + StateItemTableLayout::kChecksum, profile + StateItemTableLayout::kProfileWord, 4);
}

// Mirrors CopyProfileIntoTable span for span; a change to one needs the same change in the other,
// or a round trip loses bytes.
void CopyRecordFromExpanded(uint8_t* profile, const uint8_t* table) {
  if (!profile || !table) return;
  std::memmove(profile, table + StateItemTableLayout::kProfile, IdRecordLayout::kSize);
  std::memmove(profile + StateItemTableLayout::kExtension, table + StateItemTableLayout::kExtension,
               IdRecordExtensionLayout::kSize);
  profile[StateItemTableLayout::kProfileFlag] = table[StateItemTableLayout::kFlag];
  std::memmove(profile + StateItemTableLayout::kProfileField, table + StateItemTableLayout::kField,
               StateItemTableLayout::kFieldSize);
  std::memmove(profile + StateItemTableLayout::kProfileWord, table + StateItemTableLayout::kChecksum, 4);
}

void ClearStateItemTable(uint8_t* table) {
  if (!table) return;
  std::memset(table, 0, StateItemTableLayout::kSize);
  // A zeroed item would read as item id 0, so each gets its no-item defaults, and only after the
  // memset, which would wipe them.
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k)
    InitItemRecord(ItemRecordAt(table + StateItemTableLayout::kItems, k));
}

uint8_t* ConstructStateItemTable(uint8_t* table) {
  ClearStateItemTable(table);
  return table;
}

void SetStateItemTableNumber(uint8_t* table, uint32_t n) {
  if (!table) return;
  RecordRef<StateItemTableLayout::kSize> t(table);
  t.SetU16(StateItemTableLayout::kTableNumber, uint16_t(n));
  // Both sums wrap at 16 bits: n = 7 gives 1,007, while n = 64,536 gives 0.
  t.SetU16(StateItemTableLayout::kNumberA, uint16_t(n + StateItemTableLayout::kNumberOffset));
  t.SetU16(StateItemTableLayout::kNumberB, uint16_t(n + StateItemTableLayout::kNumberOffset));
}

uint32_t StateItemTableChecksum(const uint8_t* table) {
  return table ? ByteSum(table, 0, StateItemTableLayout::kChecksum) : 0;
}

// A new record does not pass CheckPlayerStateRecord yet: its header bytes alone sum to 38 while
// the last word is 0.
void InitPlayerStateRecord(uint8_t* record) {
  if (!record) return;
  RecordRef<PlayerStateRecordLayout::kSize> r(record);
  for (size_t w = 0; w < PlayerStateRecordLayout::kHeaderWordCount; ++w)
    r.SetU32(PlayerStateRecordLayout::kHeaderWords + 4 * w, PlayerStateRecordLayout::kHeaderStart[w]);
  InitItemRecord(record + PlayerStateRecordLayout::kDetailEntry);
  ClearStateItemTable(record + PlayerStateRecordLayout::kExpandedRecord);
  r.SetU32(PlayerStateRecordLayout::kLastWord, 0);
}

uint32_t PlayerStateRecordChecksum(const uint8_t* record) {
  if (!record) return 0;
  // The gaps skip the words that hold the sum, so storing it does not change it. The 1,736 bytes
  // add up to at most 442,680, far from overflowing 32 bits.
  return ByteSum(record, 0, PlayerStateRecordLayout::kChecksumWord) +
         ByteSum(record, PlayerStateRecordLayout::kChecksumWord + 4, PlayerStateRecordLayout::kTableChecksum);
}

uint32_t ComputePlayerStateRecordChecksum(uint8_t* record, uint32_t store) {
  const uint32_t sum = PlayerStateRecordChecksum(record);
  if (record && store != 0) {
    RecordRef<PlayerStateRecordLayout::kSize> r(record);
    r.SetU32(PlayerStateRecordLayout::kLastWord, sum);
    r.SetU32(PlayerStateRecordLayout::kChecksumWord, sum);
    r.SetU32(PlayerStateRecordLayout::kTableChecksum, sum);
  }
  return sum;
}

int32_t CheckPlayerStateRecord(const uint8_t* record) {
  if (!record) return 0;
  // The fourth header word, at 12, is overwritten by the checksum, so only three are compared; the
  // fifth is covered by the sum alone.
  for (size_t w = 0; w < 3; ++w)
    if (LoadBE32(record + PlayerStateRecordLayout::kHeaderWords + 4 * w) !=
        PlayerStateRecordLayout::kHeaderStart[w])
      return 0;
  return PlayerStateRecordChecksum(record) == LoadBE32(record + PlayerStateRecordLayout::kLastWord) ? 1 : 0;
}

// A null source leaves its part of the array as it was.
void CopyElevenItemRecords(uint8_t* array, const uint8_t* tenRecords, const uint8_t* extra) {
  if (!array) return;
  if (tenRecords) CopyTenSlotRecords(array, tenRecords);
  if (extra) CopySlotRecord(ItemRecordAt(array, StateItemTableLayout::kItemCount), extra);
}

// With k = 16 the record ends at 20 + 17 x 100 = 1,720 and fits in the 1,748 bytes; k = 17 would
// end at 1,820, so it becomes 0.
void CopyPlayerStateRecordItems(uint8_t* array, const uint8_t* record, uint32_t k) {
  if (!array || !record) return;
  // A record position past the stored set would read other memory.
  if (PlayerStateRecordLayout::kDetailEntry + (size_t(k) + 1) * ItemRecordLayout::kSize >
      PlayerStateRecordLayout::kSize)
    k = 0;
  CopyTenSlotRecords(array, record + PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kItems);
  CopySlotRecord(ItemRecordAt(array, StateItemTableLayout::kItemCount),
                 record + PlayerStateRecordLayout::kDetailEntry + size_t(k) * ItemRecordLayout::kSize);
}
