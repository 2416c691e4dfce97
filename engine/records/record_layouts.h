// Byte layouts of the records that are saved, sent to a peer or shared
// across subsystems. Every offset is from the start of its record; all
// multi-byte fields are big-endian. Later subsystems (game state, player
// records, online records) use these layouts rather than their own copies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_image.h"

// Id record: one fighter's record, 420 bytes, followed wherever a full
// image is built by its 132-byte extension.
struct IdRecordLayout {
  static constexpr size_t kSize = 420;
  static constexpr size_t kStats = 0;  // 7 x u8 stat values, 0..99
  static constexpr size_t kStatCount = 7;
  static constexpr size_t kEighthValue = 7;    // u8, same scale as the stats
  static constexpr size_t kOwnSlotValue = 21;  // u8
  static constexpr size_t kScaledValue = 24;   // s16, scaled for display
  static constexpr size_t kOwnId = 28;         // s16: the record's own id (a table's number)
  static constexpr size_t kName = 30;          // UTF-8, zero-terminated
  static constexpr size_t kNameSize = 67;
  static constexpr size_t kNameMaxChars = 22;
  static constexpr size_t kFirstDisplayField = 97;    // u8, first of the three display fields
  static constexpr size_t kSecondDisplayField = 291;  // u8, second display field
  static constexpr size_t kSecondText = 292;          // at most 96 characters and a terminator
  static constexpr size_t kSecondTextSize = 97;
  static constexpr size_t kThirdDisplayField = 389;  // always 0 in stored records; third display field
  static constexpr size_t kSmallValue = 390;         // s8
  static constexpr size_t kState = 392;              // u8
  static constexpr size_t kGroup = 400;              // s16
  static constexpr size_t kAlternateId = 412;        // u8, id whose variant files stand in for this one
  static constexpr size_t kKind = 413;               // u8
  static constexpr size_t kFlagB = 414;              // u8
  static constexpr size_t kPackByte = 415;           // u8, non-zero for records of a content pack
  static constexpr size_t kFlagC = 416;              // u8
};
using IdRecordRef = RecordRef<IdRecordLayout::kSize>;
using IdRecord = RecordImage<IdRecordLayout::kSize>;

struct IdRecordExtensionLayout {
  static constexpr size_t kSize = 132;
};
using IdRecordExtension = RecordImage<IdRecordExtensionLayout::kSize>;

// Player record: an id record, its extension and eleven 10-byte slot entries.
struct PlayerRecordLayout {
  static constexpr size_t kSize = 752;
  static constexpr size_t kIdRecord = 0;
  static constexpr size_t kExtension = 420;
  // wins, losses and special wins (big-endian s32 each): in the bytes after
  // the extension, which neither the id record nor its extension use.
  static constexpr size_t kCounters = 552;
  static constexpr size_t kSlotEntries = 640;
  static constexpr size_t kSlotEntrySize = 10;
  static constexpr size_t kSlotEntryCount = 11;
  static constexpr size_t kInUseByte = IdRecordLayout::kName;  // first byte of the name
};
using PlayerRecordRef = RecordRef<PlayerRecordLayout::kSize>;
using PlayerRecord = RecordImage<PlayerRecordLayout::kSize>;

// Match settings: 76 single-byte fields.
struct MatchSettingsLayout {
  static constexpr size_t kSize = 76;
  static constexpr size_t kRulesByteSourceA = 0;
  static constexpr size_t kRulesByteSourceB = 1;
  static constexpr size_t kSetupValues = 21;  // four set-up values, bytes 21..24
  static constexpr size_t kRulesByte = 30;
  static constexpr size_t kSlotValueC = 37;  // the same for every position
  static constexpr size_t kSlotValueD = 38;  // + position 0..5
  static constexpr size_t kSlotValueA = 54;  // + position 0..5
  static constexpr size_t kSlotValueB = 60;  // + position 0..5
};
using MatchSettings = RecordImage<MatchSettingsLayout::kSize>;

// Compact settings: settings bytes 0, 1, 2, 21, 22, 23, 24.
struct CompactSettingsLayout {
  static constexpr size_t kSize = 7;
};
using CompactSettings = RecordImage<CompactSettingsLayout::kSize>;

// Record statics: the part of the player records saved with them.
struct RecordStaticsLayout {
  static constexpr size_t kSize = 7540;
  static constexpr size_t kChangedWord = 4;  // u32
  static constexpr size_t kIdFlags = 8;      // 88 bytes, unlock ids 0..87
  static constexpr size_t kItemFlags = 96;   // 10 slots x 200 items
  static constexpr size_t kItemFlagsPerSlot = 200;
  static constexpr size_t kTableAFlags = 2096;  // 2 groups x 100 entries
  static constexpr size_t kTableAFlagsPerGroup = 100;
  static constexpr size_t kDefaultSettings = 2296;  // 76 bytes
  static constexpr size_t kSetupText = 2372;        // 22 bytes
  static constexpr size_t kCompactSettings = 2394;  // 135 x 7 bytes, one per mode
  static constexpr size_t kCompactDefaults = 3339;  // 7 bytes
  // Bytes the sign-in and load flows write: inside the default settings, the
  // profile option byte, one flag byte per user and the user option byte;
  // after the compact defaults, the new-data byte (1 while new saved data are
  // being made).
  static constexpr size_t kProfileOptionByte = 2326;
  static constexpr size_t kUserFlagBytes = 2350;  // 4 bytes
  static constexpr size_t kUserOptionByte = 2366;
  static constexpr size_t kNewDataByte = 3346;
  // u16 ids of the two actor record entries the front end builds before the
  // mode that follows its last menu.
  static constexpr size_t kMenuEntryIdA = 3348;
  static constexpr size_t kMenuEntryIdB = 3360;
  // The two participant entries of a match are those records: {u16 id, two
  // bytes, u32 variant index, four bytes} each, fighter 0 first.
  static constexpr size_t kParticipantEntries = kMenuEntryIdA;
  static constexpr size_t kParticipantEntryBytes = 12;
  static constexpr size_t kParticipantVariant = 4;
  // Words of match control after them: the online word, the six stored
  // values of the menu's record operations (u16, u32, u32, u16, u32, u32)
  // and the menu's item-flag block (a header of {u16 100, u16 101, s32 -1,
  // s32 -1, u32 1} and 128 flag bytes).
  static constexpr size_t kOnlineWord = 3372;
  static constexpr size_t kStoredValues = 3376;  // 24 bytes
  static constexpr size_t kItemFlagBlock = 3400;
  static constexpr size_t kItemFlagHeaderBytes = 16;
  static constexpr size_t kItemFlagBytes = 128;
  // Four 32-bit words the system-service tasks write: the content key stamp
  // (key mask, level) first.
  static constexpr size_t kServiceWords = 3516;
  // The status word of the records sign-in (u32), cleared before a service
  // request: the statics' flag word, the changed mark itself (so a change to
  // the records asks for their save).
  static constexpr size_t kStatusWord = kChangedWord;
};
using RecordStatics = RecordImage<RecordStaticsLayout::kSize>;
using RecordStaticsRef = RecordRef<RecordStaticsLayout::kSize>;

// Slot data: one participant's place in a match, 276 bytes.
struct SlotDataLayout {
  static constexpr size_t kSize = 276;
  static constexpr size_t kPositionValues = 0;  // 4 x u8 from the match settings
  static constexpr size_t kPosition = 4;        // u8, 0..5, 6 = default
  static constexpr size_t kSlotWord = 8;        // u32
  static constexpr size_t kNoPosition = 12;     // u8
  static constexpr size_t kSide = 13;           // u8, read as signed
  static constexpr size_t kVariantCode = 16;    // u32, 51200 = empty slot
  static constexpr size_t kRecordValue = 20;    // u8
  static constexpr size_t kSlotByte = 21;       // u8
  static constexpr size_t kSlotValues = 22;     // 10 x u16
  static constexpr size_t kSlotValueCount = 10;
  // Bytes 42 and 44 only take the reset's values (InitSlotRecordData).
  static constexpr size_t kSlotNumber = 43;   // u8, number in the game root's table
  static constexpr size_t kName = 45;         // 97 bytes
  static constexpr size_t kSecondName = 142;  // 97 bytes
  static constexpr size_t kTextSize = 97;
  static constexpr size_t kUnlockThreshold = 240;  // u32
  static constexpr size_t kSlotValue = 244;        // u32
  static constexpr size_t kSlotByteA = 248;        // u8
  static constexpr size_t kShortTexts = 249;       // 3 x 8 bytes
  static constexpr size_t kShortTextSize = 8;
};
using SlotDataRef = RecordRef<SlotDataLayout::kSize>;
using SlotData = RecordImage<SlotDataLayout::kSize>;

// Slot record of a match set-up, 1,040 bytes.
struct SlotRecordLayout {
  static constexpr size_t kSize = 1040;
  static constexpr size_t kSlotData = 0;
  static constexpr size_t kAssignedId = 276;  // u32, 512 when cleared
  static constexpr size_t kImageFlag = 280;   // u32
  static constexpr size_t kCleared = 284;     // u32
  static constexpr size_t kImage = 288;       // 752-byte player record image
};

// Result entry of the match result block, 108 bytes.
struct ResultEntryLayout {
  static constexpr size_t kSize = 108;
  static constexpr size_t kAssignedId = 0;
  static constexpr size_t kSlotWord = 4;
  static constexpr size_t kVariantIndex = 8;
  static constexpr size_t kSide = 12;  // s32
  static constexpr size_t kResultCode = 16;
  static constexpr size_t kSpare = 20;
  static constexpr size_t kActorResult = 24;
  static constexpr size_t kNamed = 28;
  static constexpr size_t kPosition = 32;    // s32
  static constexpr size_t kSlotValues = 36;  // 10 x u16
  static constexpr size_t kSubRecord = 56;   // 52 bytes
  static constexpr size_t kSubRecordSize = 52;
};

// Match result block: the last 944 bytes of the match set-up.
struct MatchResultBlockLayout {
  static constexpr size_t kSize = 944;
  static constexpr size_t kState = 0;
  static constexpr size_t kModeIndex = 4;
  static constexpr size_t kOutcome = 8;
  static constexpr size_t kExtraSlotNumber = 12;  // s32
  static constexpr size_t kEntries = 16;          // 8 x 108 bytes
  static constexpr size_t kEntryCount = 8;
  static constexpr size_t kSideTable = 880;  // 8 x (u32 code, u32 zero)
  static constexpr size_t kSideCount = 8;
};
using MatchResultBlockRef = RecordRef<MatchResultBlockLayout::kSize>;
using MatchResultBlock = RecordImage<MatchResultBlockLayout::kSize>;

// Match set-up, 33,232 bytes.
struct MatchSetupLayout {
  static constexpr size_t kSize = 33232;
  static constexpr size_t kState = 0;
  static constexpr size_t kModeNumber = 4;
  static constexpr size_t kModeIndex = 8;
  static constexpr size_t kRules = 12;       // 64 bytes
  static constexpr size_t kSettings = 76;    // 76 bytes
  static constexpr size_t kSetupText = 152;  // 22 bytes
  // Byte 174, the two bytes after the pair values and word 196 only take
  // the rebuild's values (RebuildSlot).
  static constexpr size_t kValuePairFlag = 176;
  static constexpr size_t kPairValueA = 180;
  static constexpr size_t kPairValueB = 181;
  static constexpr size_t kExitChoice = 184;
  static constexpr size_t kPublishedByte = 188;  // u8: the commit copies it into the statics
  static constexpr size_t kFlagClearEnable = 192;
  static constexpr size_t kSetupValues = 200;  // 4 x s32
  static constexpr size_t kSwitches = 216;     // 4 x u32
  static constexpr size_t kWordA = 232;
  static constexpr size_t kWordB = 236;
  static constexpr size_t kStageCode = 240;
  static constexpr size_t kExtraChange = 244;
  static constexpr size_t kExtraIds = 248;       // 3 x u32
  static constexpr size_t kExtraSlotData = 260;  // 3 x 276 bytes
  static constexpr size_t kSlotRecords = 1088;   // 30 x 1040 bytes
  static constexpr size_t kSlotCount = 30;
  static constexpr size_t kResultBlock = 32288;
};

// Actor record entry: a record image and its rating, 756 bytes.
struct ActorRecordEntryLayout {
  static constexpr size_t kSize = 756;
  static constexpr size_t kImage = 0;
  static constexpr size_t kRating = 752;
};
using ActorRecordEntryRef = RecordRef<ActorRecordEntryLayout::kSize>;
using ActorRecordEntry = RecordImage<ActorRecordEntryLayout::kSize>;

static_assert(SlotRecordLayout::kImage + PlayerRecordLayout::kSize == SlotRecordLayout::kSize);
static_assert(MatchSetupLayout::kSlotRecords + MatchSetupLayout::kSlotCount * SlotRecordLayout::kSize ==
              MatchSetupLayout::kResultBlock);
static_assert(MatchSetupLayout::kResultBlock + MatchResultBlockLayout::kSize == MatchSetupLayout::kSize);
static_assert(MatchResultBlockLayout::kEntries +
                  MatchResultBlockLayout::kEntryCount * ResultEntryLayout::kSize ==
              MatchResultBlockLayout::kSideTable);
static_assert(RecordStaticsLayout::kCompactSettings + 135 * CompactSettingsLayout::kSize ==
              RecordStaticsLayout::kCompactDefaults);
static_assert(IdRecordLayout::kSecondText + IdRecordLayout::kSecondTextSize ==
              IdRecordLayout::kThirdDisplayField);
