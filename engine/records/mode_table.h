// The table of the 135 match modes: a 72-byte entry and 64 bytes of rules
// per mode, loaded from two game-data files.
#pragma once

#include <cstdint>
#include <string>

#include "base/blob.h"

struct ModeEntryLayout {
  static constexpr size_t kSize = 72;
  // The third and fourth words: the texts of the mode's record screen, its
  // title and its request (99999: none).
  static constexpr size_t kTitleTextWord = 8;
  static constexpr size_t kRequestTextWord = 12;
  static constexpr size_t kPositionCount = 16;  // s16, the bout's positions (players)
  static constexpr size_t kSlotLayout = 18;     // 3 bytes per slot 0..5
  static constexpr size_t kSideByte = 19;       // + 3k
  static constexpr size_t kSlotWordByte = 20;   // + 3k
  static constexpr size_t kStageRule = 36;      // u32
  static constexpr size_t kFixedStage = 40;     // u32
  static constexpr size_t kCarryWord = 64;      // u32, the word a bout set-up carries
  static constexpr size_t kLoaded = 68;         // u8
};

struct ModeTableLayout {
  static constexpr size_t kEntries = 0;
  static constexpr size_t kRules = 9720;
  static constexpr size_t kRulesSize = 64;
  static constexpr size_t kSize = 18360;
  static constexpr size_t kFileHeader = 8;
};

// Null until the first load. 18,360 bytes: entries then rules.
extern uint8_t* gModeTable;
void CreateModeTable();
void DestroyModeTable();

// What makes a file image no table of its half, in words for the log, or an
// empty text when it is one: too short for its 135 records, an entry whose
// bout has more positions than its six slot layouts (or fewer than none,
// -1), rules whose round length, round count or count limit is past its
// bound (records_data.h), or with which a match of a mode whose loaded
// entry has players could never end (no count limit, and no time limit or
// no round limit).
std::string ModeEntriesFault(ByteView image);
std::string ModeRulesFault(ByteView image);

// Loaders of the two file images. An image with a fault (above) loads
// nothing and answers false.
bool LoadModeEntries(ByteView image, uint32_t unused = 0);
bool LoadModeRules(ByteView image, uint32_t unused = 0);

// Accessors take indices 0..134; an index outside, or no table, answers
// null / 0.
uint8_t* GetModeEntry(int32_t index);
uint8_t GetModeSideByte(int32_t index, int32_t k);
uint8_t GetModeSlotWordByte(int32_t index, int32_t k);
int16_t GetModePositionCount(int32_t index);
uint8_t* GetModeRules(int32_t index);
uint32_t GetModeStageRule(int32_t index);
uint32_t GetModeFixedStage(int32_t index);
