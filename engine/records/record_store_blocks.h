// The blocks of the player-record store kept beside its records: the ten
// colour sets, the seven per-record state records and the 64 KB element
// block. Static storage for the whole run, constructed by the store's
// start-up initialisers; all fields big-endian, as saved.
#pragma once

#include <cstddef>
#include <cstdint>

struct ColourSetLayout {
  static constexpr size_t kSize = 32;
  static constexpr size_t kColourWords = 0;  // four u32, byte channels
  static constexpr size_t kColourWordCount = 4;
  static constexpr size_t kWord = 16;  // u32; twelve further bytes follow
  static constexpr uint32_t kResetColour = 255;
  static constexpr int32_t kCount = 10;
};

// The stored item set (PlayerStateRecord, engine/records/state_records.h).
struct PlayerStateRecordLayout {
  static constexpr size_t kSize = 1748;
  static constexpr size_t kHeaderWords = 0;  // five u32
  static constexpr size_t kHeaderWordCount = 5;
  static constexpr size_t kFormat = 0;         // u32, 33
  static constexpr size_t kChecksumWord = 12;  // u32, the first checksum copy
  static constexpr size_t kModeWord = 16;      // u32, the listing mode the items were filled with
  static constexpr size_t kDetailEntry = 20;   // the extra item record
  static constexpr size_t kDetailEntrySize = 100;
  static constexpr size_t kExpandedRecord = 120;
  static constexpr size_t kExpandedRecordSize = 1624;
  static constexpr size_t kTableChecksum = 1740;  // u32, the table's checksum word (second copy)
  static constexpr size_t kLastWord = 1744;       // u32, the checksum that CheckPlayerStateRecord compares
  static constexpr uint32_t kHeaderStart[kHeaderWordCount] = {33, 1, 2, 0, 2};
  static constexpr int32_t kCount = 7;
};

struct RecordElementBlockLayout {
  static constexpr size_t kSize = 64 * 1024;
  // Slot items {u16 slot, u16 item id, u16 value, u16 extra}.
  static constexpr size_t kElementSize = 8;
  static constexpr int32_t kElementCount = int32_t(kSize / kElementSize);
};

// The first colour set, state record and element of the blocks.
uint8_t* GetColourSets();
uint8_t* GetPlayerStateRecords();
uint8_t* GetRecordElementBlock();

// Each of the ten sets: the four colour words 255, the fifth word 0; the
// twelve bytes after them are left as they are.
void ResetColourSets(uint8_t* first);
// The sets' constructor: their reset state.
void ConstructColourSets(uint8_t* first);
