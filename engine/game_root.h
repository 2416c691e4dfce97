// The game root, one heap object shared by almost every subsystem, and the
// game statics, a fixed block of game-wide values. The root's larger parts
// are built by the system services; this unit fixes their places, the
// accessors and the boot's defaults.
#pragma once

#include <cstdint>

#include "engine/records/record_layouts.h"

inline constexpr int32_t kRootSlotCount = 33;
inline constexpr uint32_t kDefaultSlotId = 51200;
inline constexpr uint32_t kSlot0DefaultId = 10002;
inline constexpr uint32_t kSlot1DefaultId = 10102;

// Head of the root (`GameRootHead`): the system services' own 23 words.
inline constexpr int32_t kRootHeadWords = 23;
struct RootHead {
  uint32_t words[kRootHeadWords];
};
// The head words the front end's flows read and write.
struct RootHeadWord {
  static constexpr int32_t kActiveUser = 0;     // the active user's pad index; -1 (all ones) = none
  static constexpr int32_t kLoadedUser = 1;     // the user whose saved data was loaded
  static constexpr int32_t kGated = 2;          // 1: the system services may be used
  static constexpr int32_t kCurrentPlayer = 3;  // the front end's current player record
  static constexpr int32_t kAutoLoad = 4;       // 1 once the automatic load has run
  // The same word as the set-up word the mode set-up's commit clears.
  static constexpr int32_t kSetupWord = kAutoLoad;
  static constexpr int32_t kLoadedData = 6;  // 1 once saved data was loaded or created
  static constexpr int32_t kLoadedConfirmed = 7;
  // The two slot words (the in-game flow's controller-group words) and the
  // eight player-slot flags (its controller-presence words: 1 = slot i takes
  // part), which the match set-up's refresh rewrites.
  static constexpr int32_t kSlotWordA = 8;
  static constexpr int32_t kSlotWordB = 9;
  static constexpr int32_t kSlotFlags = 10;
  static constexpr int32_t kSlotFlagCount = 8;
  // Non-zero while the saved records are in use: the front end's record
  // loader then hands the per-id records over to nobody.
  static constexpr int32_t kRecordHold = 22;
};

// One slot entry is a slot data image (engine/records/record_layouts.h): the
// match set-up commits its slots into the first array, the match code and the
// screens read them. The boot defaults touch the side byte, the byte after it
// and the id word.
inline constexpr size_t kRootSlotSecondByte = SlotDataLayout::kSide + 1;

struct RootSlotTableBlock {
  int32_t head;  // -1 after construction
  SlotData slots[3][kRootSlotCount];
  uint32_t tail;  // 0 after construction
};

// The root record block (`RootRecordBlock`): six 60-byte variant records,
// a 92-byte area whose last 72 bytes are six 12-byte entries, then a table of
// one leading word and sixteen 120-byte records. Big-endian, like the slot
// data.
inline constexpr size_t kRootVariantRecordsBytes = 6 * 60;
inline constexpr size_t kRootEntryAreaBytes = 92;
inline constexpr size_t kRootEntryAreaLead = 20;  // the area's bytes before the entries
inline constexpr size_t kRootEntryBytes = 12;
inline constexpr size_t kRootEntryCount = 6;
inline constexpr size_t kRootTableRecordBytes = 120;
inline constexpr size_t kRootTableRecordCount = 16;
inline constexpr size_t kRootTableBytes = 4 + kRootTableRecordCount * kRootTableRecordBytes;
inline constexpr size_t kRootRecordBlockBytes =
    kRootVariantRecordsBytes + kRootEntryAreaBytes + kRootTableBytes;

struct RootServicePart {
  uint32_t words[32];
  uint8_t variantPart[kRootRecordBlockBytes];  // reset by ResetRootVariantPart
};

// The root's cycle part: two words the root's creation clears; the first
// is the banner variant counter, which match control cycles 0..11.
struct RootWordPair {
  uint32_t words[2];
};

// The root's last part: 14 words of game-state flags.
struct GameRootPart {
  // Non-zero while the game runs on the online layer.
  uint32_t sharedFrameMode;
  // Non-zero during a networked match; the sequence switch takes the
  // restart path while it is set.
  uint32_t onlineSessionWord;
  // Set with the launch mode by the front end's mode selection: makes the
  // notification pump request a relaunch.
  uint32_t relaunchModeWord;
  // words[kSignInPromptWord]: 1 while the automatic load waits for a user to
  // sign in; words[kModeSixFlag]: set by the front end's mode switch for mode 6.
  static constexpr int32_t kSignInPromptWord = 0;
  static constexpr int32_t kModeSixFlag = 1;
  // The online front end's words, carried from one of its sequences to the
  // next (`GameRootFlowRecord`): the entry pending without a link, the
  // session kind chosen (1..3), the flow word cleared on the way, the
  // operation variant, the scene sequence's flag, the two link words, the
  // no-link notice, the record flag, the leaderboard-open word and the
  // session word of the mode set-up. (Word 13 is not used: the banner
  // variant counter is the cycle part's first word.)
  static constexpr int32_t kPendingEntry = 2;
  static constexpr int32_t kSessionKind = 3;
  static constexpr int32_t kClearedFlowWord = 4;
  static constexpr int32_t kOperationVariant = 5;
  static constexpr int32_t kSceneSequenceFlag = 6;
  static constexpr int32_t kLinkWordA = 7;
  static constexpr int32_t kLinkWordB = 8;
  static constexpr int32_t kNoLinkNotice = 9;
  static constexpr int32_t kRecordFlag = 10;
  static constexpr int32_t kLeaderboardOpen = 11;
  static constexpr int32_t kSessionWord = 12;
  // Raised by the profile handler when the active user's sign-in changed
  // while it was clear; the front-end screens read and clear it.
  static constexpr int32_t kSignInChangeFlag = 14;
  // Raised when a screen showed the online failure notice, and when it
  // showed the profile notice; the owners of the online flow clear them.
  static constexpr int32_t kFailureNoticeFlag = 15;
  static constexpr int32_t kNoticeShownFlag = 16;
  // Non-zero asks the title's message box for the system message of its
  // own; cleared by the box once shown.
  static constexpr int32_t kSystemMessageFlag = 17;
  uint32_t words[18];
};
static_assert(sizeof(GameRootPart) == 21 * 4);

struct GameRoot {
  RootHead head;
  RootSlotTableBlock slotTable;
  RootServicePart servicePart;
  RootWordPair wordPair;
  GameRootPart lastPart;
};

// The root pointer: null before CreateCoreSingletons, after DestroyGameRoot
// or when the allocation failed.
extern GameRoot* gGameRoot;

// Game statics: a block of game-wide values, read and written by offset
// across the game (the match set-up publishes into it, the screens copy it
// whole), so it is kept as a byte image with named offsets. The first 688
// bytes are the set-up's; the bout results follow them.
inline constexpr uint32_t kGameStaticsBytes = 832;
struct GameStaticsLayout {
  static constexpr size_t kSize = kGameStaticsBytes;
  static constexpr size_t kRules = 0;  // 64 bytes of match rules
  // Two of the rules: the hold word (non-zero pauses the computer control
  // and the condition regeneration) and the control level byte (0..4, the
  // computer control's level and the column of the condition pause table).
  // A third: the model set selector (1 selects the alternative rope models
  // and motion bank 0 of the ring).
  // Rules read by the boot-created subsystems: the stage light table's key,
  // the event cues' bonus gate (0 lets a fighter's cue bonus apply) and the
  // round length in seconds (the round ends after it times the refresh
  // rate times 60 frames).
  static constexpr size_t kStageKeyWord = 48;      // u32 (bytes 40-42 are the bout rules below)
  static constexpr size_t kBonusGateWord = 44;     // u32
  static constexpr size_t kRoundLengthByte = 61;   // u8
  static constexpr size_t kModelSetSelector = 52;  // u32
  static constexpr size_t kHoldWord = 56;          // u32
  static constexpr size_t kControlLevelByte = 60;  // u8
  static constexpr size_t kStageCode = 64;         // u32; the boot's defaults flag
  // The same word as the scene parameter tables' row: values below 100 pick
  // a row (`SceneIndex`, the statics' seventeenth word).
  static constexpr size_t kSceneIndex = kStageCode;
  static constexpr size_t kDefaultsFlag = kStageCode;
  static constexpr size_t kExtraChangeByte = 69;
  // The set-up's commit clears bytes 70 and 72 (and 96) for each match;
  // nothing reads them. Byte 71 is 1 unless the set-up's rules clear it
  // (MatchSetupLayout::kFlagClearEnable).
  static constexpr size_t kClearableFlag = 71;
  // The match's judging byte, one the set-up's commit leaves alone: the
  // current round index, which the match control writes with its round
  // (SetCurrentRoundIndex, through SettledResult::SetRound) and the points
  // total reads as the last round that counts. The two bytes after it are
  // not used.
  static constexpr size_t kRoundByte = 73;
  static constexpr size_t kWordA = 76;        // u32
  static constexpr size_t kWordB = 80;        // u32
  static constexpr size_t kSwitchBytes = 84;  // 4 bytes
  static constexpr size_t kExitChoice = 88;
  static constexpr size_t kPublishedSetupByte = 89;  // the set-up's kPublishedByte
  static constexpr size_t kPairFlag = 90;
  static constexpr size_t kPairValueA = 91;
  static constexpr size_t kPairValueB = 92;
  static constexpr size_t kSkipTaskBuild = 93;
  static constexpr size_t kMatchRecord = 100;  // 480 bytes (RecordA)
  static constexpr size_t kMatchRecordSize = 480;
  // u32, the match record's second word: non-zero suspends contact handling
  // (cleared with the match record).
  static constexpr size_t kSuspendContacts = kMatchRecord + 4;
  // The bout's result in the match record: the round-end code (s32, the
  // codes of RoundEnd), then the winner and loser slot bytes (0xFF none).
  // SettledResult (engine/records/settled_result.h) owns them: it alone
  // writes them, and the fight, the screens and the records read them there.
  static constexpr size_t kRoundEndCode = kMatchRecord;
  static constexpr size_t kWinnerSlot = kMatchRecord + 8;
  static constexpr size_t kLoserSlot = kMatchRecord + 9;
  // The bout rules of the match rules (u8 each): the round length in
  // minutes (0 = no time limit) and the number of rounds (0 = no limit), the
  // bytes the in-game flow's clock reads; the tally limit (0 = rule off),
  // the count limit (0 = no counting) and the cue switch, chosen places
  // among the rules' bytes that nothing else reads.
  static constexpr size_t kRoundMinutes = kRules + 0;
  static constexpr size_t kRoundCount = kRules + 1;
  static constexpr size_t kTallyLimit = kRules + 40;
  static constexpr size_t kCountLimit = kRules + 41;
  static constexpr size_t kCueEnable = kRules + 42;
  // The scene id word (u32) is the stage code; the model builds' cancel
  // gate (u32, must be 1) a chosen word of the set-up's part.
  static constexpr size_t kSceneId = kStageCode;
  static constexpr size_t kCancelGate = kWordB;
  static constexpr size_t kSettings = 580;  // the 76-byte default record
  static constexpr size_t kDefaultRecord = kSettings;
  static constexpr size_t kSetupText = 656;           // 22 bytes
  static constexpr size_t kClosingByte = kSetupText;  // the byte after the default record
  static constexpr size_t kMemoryLayoutWord = 680;    // u32
  static constexpr size_t kNextSequenceCode = 684;    // u32; the set-up's mode number
  static constexpr size_t kModeNumber = kNextSequenceCode;
  static constexpr size_t kMatchWordCopy = 692;   // s32; the match word kept at the bout's end
  static constexpr size_t kDataReadyByte = 697;   // u8; non-zero: set-up goes on without the item list
  static constexpr size_t kBaseEntryIndex = 700;  // s32; the base blend entry
  static constexpr size_t kCurrentEntryId = 704;  // s32; the current entry id of the entry readers
  // Two FighterResult blocks of thirteen s32 words (table slot 0, then 1):
  // six category copies, five result sums, the result total, the grand total.
  // They are the match record's per-side blocks after its code and slot
  // bytes, which the results screen reads as the sides' gains and the match
  // result record keeps.
  static constexpr size_t kFighterResults = kMatchRecord + 12;
  static constexpr size_t kFighterResultWords = 13;
  static constexpr size_t kFighterResultBytes = kFighterResultWords * 4;
  static constexpr size_t kFighterCategoryCopy = 0;  // word offsets inside a block
  static constexpr size_t kFighterResultSums = 6;
  static constexpr size_t kFighterResultTotal = 11;
  static constexpr size_t kFighterGrandTotal = 12;
  // u32; the phase the sequence switches set (the cue state compares it
  // with 1, 4 and 7). The free word after the fighter results.
  static constexpr size_t kPhaseWord = 812;
  // The match flow's words, after the phase word: the fight's frame count
  // taken when it ended (u32), the result code the results choice sets, the
  // result's extra and spare bytes (u8 each), the fight sequence's skip of
  // the actor rebuild (u8), the opening's variant word (u32) and the fight
  // sequence request (u32).
  static constexpr size_t kFightTicks = 816;
  static constexpr size_t kResultCode = 820;
  static constexpr size_t kResultExtra = 821;
  static constexpr size_t kResultSpare = 822;
  static constexpr size_t kSkipActorRebuild = 823;
  static constexpr size_t kOpeningVariant = 824;
  static constexpr size_t kSequenceRequest = 828;
};
static_assert(GameStaticsLayout::kFighterResults + 2 * GameStaticsLayout::kFighterResultBytes <=
              kGameStaticsBytes);
static_assert(GameStaticsLayout::kFighterResults + 2 * GameStaticsLayout::kFighterResultBytes <=
                  GameStaticsLayout::kPhaseWord &&
              GameStaticsLayout::kPhaseWord + 4 <= kGameStaticsBytes);
static_assert(GameStaticsLayout::kSequenceRequest + 4 <= kGameStaticsBytes);
using GameStatics = RecordImage<kGameStaticsBytes>;

GameRoot* GetGameRoot();
RootSlotTableBlock* GetRootTable();
// Null for an index below 0 or above 32.
SlotData* GetRootSlot(int32_t index);
RootServicePart* GetRootServicePart();
RootWordPair* GetRootWordPair();
inline RootWordPair* GetRootCyclePart() { return GetRootWordPair(); }
GameRootPart* GetGameRootPart();
// The root's last part, null while there is no game root (before the boot
// makes it, and in tests without one).
inline GameRootPart* FindGameRootPart() { return gGameRoot != nullptr ? GetGameRootPart() : nullptr; }
// A word of that part, 0 while there is no game root.
inline uint32_t GameRootPartWord(int32_t word) {
  const GameRootPart* part = FindGameRootPart();
  return part != nullptr ? part->words[word] : 0;
}
GameStatics* GetGameStatics();
// 0 for an index outside the block.
uint8_t GetGameStaticsByte(int32_t index);

void ClearRootPart(GameRootPart* part);

// Registry of named objects (optional; null unless a subsystem installs it).
struct NamedObject {
  uint32_t word;
  char name[16];
};
struct NamedObjectNode {
  NamedObjectNode* next;
  NamedObject* object;
};
struct NamedObjectList {
  NamedObjectNode* head;
};
struct NamedObjectRegistry {
  NamedObjectList* list;
};
extern NamedObjectRegistry* gNamedObjectRegistry;
NamedObject* FindNamedObject(int32_t n);
uint32_t GetNamedObjectWord(int32_t n);

// RecordA (480 bytes): two words, three bytes, a flag byte, 468 bytes.
inline constexpr size_t kRecordABytes = 480;
using RecordA = RecordImage<kRecordABytes>;
void InitRecordA(uint8_t* record);
inline void InitRecordA(RecordA* record) { InitRecordA(record->data()); }

// The game root's variant part: six 60-byte variant records and the table
// that follows them.
inline constexpr size_t kVariantRecordBytes = 60;
inline constexpr size_t kVariantRecordCount = 6;
uint8_t* GetRootVariantPart();
// ResetRootVariantPart: the six variant records, the entry area and the
// table (InitRootRecordTable, last) at their defaults.
void ResetRootVariantPart(uint8_t* part);
// The block's construction with the game root: ResetRootVariantPart; answers
// the block.
inline uint8_t* ConstructRootRecordBlock(uint8_t* block) {
  ResetRootVariantPart(block);
  return block;
}
// The table's leading word 0 and its sixteen records at their defaults
// (record 0's first word 11).
void InitRootRecordTable(uint8_t* table);

// The second copy of the 33 root slot data (table + 9,112 + 276 k in the
// console layout); null for k outside 0..32.
SlotData* GetEntryB(RootSlotTableBlock* table, int32_t k);

// The launch buffer (C runtime allocation); null unless something set it.
extern void* gLaunchBuffer;
void ReleaseLaunchBuffer();

// Set or clear bit 0-31 of a flags word (the notification pump's suppress
// word); a bit number of 32 or more changes nothing.
void SetWordBit(uint32_t* word, uint32_t bit);
void ClearWordBit(uint32_t* word, uint32_t bit);

// The online layer's record words per user (1 while busy) and its run of
// flag words.
inline constexpr int32_t kUserRecordWordCount = 5;
inline constexpr int32_t kUserRecordFlagCount = 4;
// Each user's request slot: the state word (0 idle, 1 pending, 2 succeeded,
// 3 failed), the online library's five-word request handle and the result
// word.
inline constexpr int32_t kRequestHandleWords = 5;
// The lists and records the online layer's requests hand to the library
// belong to the online layer (null in a table made without them).
struct UserRecordObjects;
struct UserRecordTable {
  uint32_t stateWords[kUserRecordWordCount];
  uint32_t flagWords[kUserRecordFlagCount] = {};
  uint32_t requestWords[kUserRecordWordCount][kRequestHandleWords] = {};
  uint32_t resultWords[kUserRecordWordCount] = {};
  UserRecordObjects* objects = nullptr;
};
extern UserRecordTable* gUserRecordTable;
uint32_t AnyUserRecordInBusyState(const UserRecordTable* table);
