// The stored forms of an item set: one item (ItemRecord, 100 bytes), a set
// of ten items with its profile part (StateItemTable, 1,624 bytes) and the
// checksummed stored set (PlayerStateRecord, 1,748 bytes, PlayerStateRecordLayout)
// that goes to and comes from saved content. All three are big-endian byte
// images read and written at the named offsets below; they are copied,
// compared and checksummed as bytes. The game state (match/state) builds on
// these; the record store keeps seven stored sets, and the storage layer
// tests saved ones with CheckPlayerStateRecord.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_image.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"

struct ItemRecordLayout {
  static constexpr size_t kSize = 100;
  static constexpr size_t kItemId = 0;    // u16; kNoItemId = no item
  static constexpr size_t kCategory = 2;  // u8; 1..10 in a table, 0 = not in use
  // u8, carried with the record and read by nothing (bytes 4 and 7 are
  // only copied with it).
  static constexpr size_t kLeadByte = 3;
  static constexpr size_t kLevelA = 5;
  static constexpr size_t kLevelB = 6;
  // u8: the key a category's evaluation looks for (its match argument).
  static constexpr size_t kMatchValue = 8;
  static constexpr size_t kTailByte = 9;  // u8, carried like the lead byte
  // u16: the slot default values an entry takes with its default row: w
  // (clamped), a and b.
  static constexpr size_t kDefaultW = 10;
  static constexpr size_t kDefaultA = 12;
  static constexpr size_t kDefaultB = 14;
  static constexpr size_t kDefaultRow = 16;  // below 8: a row of the slot default table
  static constexpr size_t kLevelC = 17;
  static constexpr size_t kLevelD = 18;
  static constexpr size_t kLoadFlag = 19;  // 1: the entry takes part in the bindings and phases 1-5
  static constexpr size_t kMarks = 20;     // 4 x u8
  static constexpr size_t kMarkCount = 4;
  static constexpr size_t kColours = 24;  // 4 colours of 4 bytes (w, x, y, z)
  static constexpr size_t kColourCount = 4;
  static constexpr size_t kColourSize = 4;
  static constexpr size_t kColourE = 40;
  static constexpr size_t kSubColours = 44;  // 4 colours, one per sub-item
  static constexpr size_t kSubItemCount = 4;
  // The slot block: a copy of the catalogue item's leading 40 bytes.
  static constexpr size_t kSlotBlock = 60;
  static constexpr size_t kSlotBlockSize = 40;
  static constexpr size_t kSlotParts = 60;    // 4 x u8 from the catalogue extra
  static constexpr size_t kSubKinds = 68;     // 4 x u8; 255 = none
  static constexpr size_t kCatalogueId = 72;  // u16
  static constexpr size_t kPhase0Pack = 74;   // u16; kNoItemId = none
  static constexpr size_t kPhase1Pack = 76;   // 2 x u16
  static constexpr size_t kSubIds = 80;       // 4 x u16
  static constexpr size_t kItemVariant = 88;  // 0 or 1, the selector
  // u8 (slot block): a change of it when an entry is replaced gives the
  // entries of its code group their default rows again.
  static constexpr size_t kGroupKey = 90;
  static constexpr size_t kRecolourMethods = 94;  // byte 96 follows: catalogue extra byte 8

  static constexpr uint16_t kNoItemId = 0xFFFF;
  static constexpr uint8_t kNoMark = 255;
  static constexpr uint8_t kNoSubKind = 255;
  static constexpr uint8_t kDefaultLevel = 255;
  static constexpr uint8_t kColourLead = 255;  // first byte of every default colour
};
using ItemRecord = RecordImage<ItemRecordLayout::kSize>;
using ItemRecordRef = RecordRef<ItemRecordLayout::kSize>;

// A set of ten items with the profile part of the player-record store.
// Bytes 0..419 are an id record (IdRecordLayout), bytes 420..551 its
// extension.
struct StateItemTableLayout {
  static constexpr size_t kSize = 1624;
  static constexpr size_t kProfile = 0;                                  // IdRecordLayout::kSize bytes
  static constexpr size_t kProfileWordA = IdRecordLayout::kScaledValue;  // u16
  static constexpr size_t kProfileWordB = 26;                            // u16
  static constexpr size_t kTableNumber = IdRecordLayout::kOwnId;
  static constexpr size_t kTextA = IdRecordLayout::kName;  // 67 bytes
  static constexpr size_t kTextASize = IdRecordLayout::kNameSize;
  static constexpr size_t kTextB = 98;  // 193 bytes
  static constexpr size_t kTextBSize = 193;
  static constexpr size_t kTextC = IdRecordLayout::kSecondText;  // 97 bytes
  static constexpr size_t kTextCSize = IdRecordLayout::kSecondTextSize;
  static constexpr size_t kProfileState = IdRecordLayout::kState;
  static constexpr size_t kNumberA = 398;                     // u16: table number + 1000
  static constexpr size_t kNumberB = IdRecordLayout::kGroup;  // u16: table number + 1000
  static constexpr size_t kExtension = 420;                   // IdRecordExtensionLayout::kSize bytes
  static constexpr size_t kItems = 552;                       // ten ItemRecords
  static constexpr size_t kItemCount = 10;
  static constexpr size_t kFlag = 1552;
  static constexpr size_t kField = 1553;  // 67 bytes
  static constexpr size_t kFieldSize = 67;
  static constexpr size_t kChecksum = 1620;  // u32, the second copy of the record checksum
  static constexpr uint16_t kNumberOffset = 1000;
  // The profile record of a player record (PlayerRecordLayout) that
  // CopyProfileIntoTable reads.
  static constexpr size_t kProfileFlag = 568;
  static constexpr size_t kProfileField = 569;
  static constexpr size_t kProfileWord = 636;
  static constexpr size_t kProfileSize = 640;
};
using StateItemTable = RecordImage<StateItemTableLayout::kSize>;
static_assert(StateItemTableLayout::kExtension == IdRecordLayout::kSize);
static_assert(StateItemTableLayout::kItems ==
              StateItemTableLayout::kExtension + IdRecordExtensionLayout::kSize);
static_assert(StateItemTableLayout::kFlag ==
              StateItemTableLayout::kItems + StateItemTableLayout::kItemCount * ItemRecordLayout::kSize);
static_assert(StateItemTableLayout::kChecksum + 4 == StateItemTableLayout::kSize);
static_assert(StateItemTableLayout::kTextB + StateItemTableLayout::kTextBSize < StateItemTableLayout::kTextC);

using PlayerStateRecord = RecordImage<PlayerStateRecordLayout::kSize>;
static_assert(PlayerStateRecordLayout::kDetailEntrySize == ItemRecordLayout::kSize);
static_assert(PlayerStateRecordLayout::kExpandedRecordSize == StateItemTableLayout::kSize);
static_assert(PlayerStateRecordLayout::kTableChecksum ==
              PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kChecksum);

// An array of eleven item records: the ten of a table, then the extra one.
inline constexpr size_t kItemRecordCount = 11;
inline constexpr size_t kItemRecords11Size = kItemRecordCount * ItemRecordLayout::kSize;

// Item record `k` of an array that starts at `records`.
inline uint8_t* ItemRecordAt(uint8_t* records, size_t k) { return records + k * ItemRecordLayout::kSize; }
inline const uint8_t* ItemRecordAt(const uint8_t* records, size_t k) {
  return records + k * ItemRecordLayout::kSize;
}

// InitItemRecord: zero the 100 bytes, then the defaults: item id 0xFFFF,
// levels A and B 255, load flag 1, the four marks 255, the first byte of
// each of the nine colours 255, catalogue id (offset 72) 0xFFFF. The thunk
// is a second entry with the same effect; ClearStateRecord answers the
// record (construction in place). A null record does nothing.
void InitItemRecord(uint8_t* record);
void InitItemRecordThunk(uint8_t* record);
uint8_t* ClearStateRecord(uint8_t* record);
// The 100-byte item record copy (CopySlotRecord = ScanRecordEntries =
// CopyDetailEntry): header word, the bytes at 2 and the slot and value
// tables, which together are the whole record. The ten-record form copies
// ten consecutive records.
void CopySlotRecord(uint8_t* destination, const uint8_t* source);
void CopyTenSlotRecords(uint8_t* destination, const uint8_t* source);
// A player's 1100-byte slot block rebuilt from another: its ten slot records
// (CopyTenSlotRecords of `slots`), then its 100-byte state record from
// `state`. Nothing for a null argument.
inline constexpr size_t kPlayerSlotBlockBytes = 1100;
inline constexpr size_t kPlayerSlotBlockState = 1000;
void StateNameBuild(uint8_t* block, const uint8_t* slots, const uint8_t* state);

// Whole copies of a state item table (a participant record) and of a
// stored set.
void CopyParticipantRecord(uint8_t* destination, const uint8_t* source);
void CopyPlayerStateRecord(uint8_t* destination, const uint8_t* source);
// A player record's profile (its first 640 bytes) into a table: bytes
// 0..419 to 0, 420..551 to 420, byte 568 to the flag (1,552), bytes
// 569..635 to 1,553..1,619 and the word at 636 to the checksum word; the
// table's item records are not touched.
void CopyProfileIntoTable(const uint8_t* profile, uint8_t* table);
// The reverse: the table's profile, extension, flag, field and checksum word
// into a player record's bytes 0..551, 568, 569..635 and 636; its words at
// 552..567 and its slot entries are not touched.
void CopyRecordFromExpanded(uint8_t* profile, const uint8_t* table);

// ClearStateItemTable: zero the 1,624 bytes, then InitItemRecord on each of
// the ten records; ConstructStateItemTable does the same and answers the
// table.
void ClearStateItemTable(uint8_t* table);
uint8_t* ConstructStateItemTable(uint8_t* table);
// u16 at 28 := n; u16 at 398 and 400 := n + 1000 (16 bits).
void SetStateItemTableNumber(uint8_t* table, uint32_t n);
// The unsigned byte sum of bytes 0..1,619.
uint32_t StateItemTableChecksum(const uint8_t* table);

// InitPlayerStateRecord: header 33, 1, 2, 0, 2; the extra record initialised;
// the table cleared; trailing checksum 0.
void InitPlayerStateRecord(uint8_t* record);
// The unsigned sum of bytes 0..11 and 16..1,739 (the three checksum words
// are left out); with store non-zero it is also written to 1,744, 12 and
// 1,740.
uint32_t ComputePlayerStateRecordChecksum(uint8_t* record, uint32_t store);
uint32_t PlayerStateRecordChecksum(const uint8_t* record);
// 1 when the header reads 33, 1, 2 and the checksum equals the word at
// 1,744; the copies at 12 and 1,740 are not compared. 0 for null.
int32_t CheckPlayerStateRecord(const uint8_t* record);

// Eleven-record arrays: the ten records, then the extra one.
void CopyElevenItemRecords(uint8_t* array, const uint8_t* tenRecords, const uint8_t* extra);
// The table's ten records, then the record at 20 + 100 x k (k = 0: the
// record's extra item). k comes from a source id's tens digit (0..9); a k
// whose record would not lie inside the stored set takes the extra item.
void CopyPlayerStateRecordItems(uint8_t* array, const uint8_t* record, uint32_t k);
