// The sound manager's bank member: the loaded cue data (the cue engine's
// sound and wave banks and the buffers they were made from, the cue names)
// and the table of 100 cue records. A record is the game's bookkeeping of
// one playing cue; its index (0..99) is the cue handle callers keep, 0xffff
// none.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/audio/xact3.h"

inline constexpr uint32_t kCueRecordCount = 100;
inline constexpr uint16_t kNoCueHandle = 0xFFFF;
// A reset record's state: no cue started on it yet.
inline constexpr uint32_t kCueStateIdle = 0;
inline constexpr uint32_t kCueIndexNone = 222;  // CueIdToIndex of an id naming no cue
inline constexpr uint32_t kCueNameSlotBytes = 32;

struct CueRecord {
  uint32_t cueIndex;  // 16-bit value; 0xffff none
  uint32_t active;
  uint32_t paused;
  uint32_t state;
  int32_t fadeTime;  // milliseconds of the timed stop
  float level;
  float step;
  float target;
  int32_t category;
  int32_t block;
  int32_t volumePercent;
  int32_t fadeMode;  // 0 none, 1 down, 2 up
  int32_t dimMark;
  int32_t lastVolume;
  xaudio::IXACT3Cue* cue;
  xaudio::XACT_NOTIFICATION_DESCRIPTION stopNotification;
};

// Puts a record in its default state (inactive, no cue).
void ResetCueRecord(CueRecord* record);

// The sound data's cue-id remap table: `count` pairs of words; the second
// word of pair k (1-based) is the cue id that cue id 100000 + k plays as.
struct CueRemapTable {
  uint32_t count = 0;
  const uint32_t* entries = nullptr;  // count pairs; the second word is the id
};

class CueRecordTable {
 public:
  CueRecordTable();           // CueRecordTableInit
  virtual ~CueRecordTable();  // CueRecordTableDtor
  CueRecordTable(const CueRecordTable&) = delete;
  CueRecordTable& operator=(const CueRecordTable&) = delete;

  // The per-frame service the sound manager calls once the data is loaded;
  // the tables give it no work.
  virtual void Service();

  uint8_t* settingsBuffer = nullptr;
  uint8_t* waveBankBuffer = nullptr;
  uint8_t* soundBankBuffer = nullptr;
  CueRecord records[kCueRecordCount];
  char (*cueNames)[kCueNameSlotBytes] = nullptr;
  uint32_t cueNameCount = 0;
  CueRemapTable cueRemap;  // owned entries; empty until the data has one
};

class SoundBankSet final : public CueRecordTable {
 public:
  SoundBankSet();            // SoundBankSetInit
  ~SoundBankSet() override;  // SoundBankSetDtor
  // A free record's index (made active, in its default state), or 0xffff.
  uint16_t AllocateCueRecord();

  // Written by the loader on the I/O thread, read by the game thread.
  std::atomic<xaudio::IXACT3WaveBank*> inMemoryWaveBank{nullptr};
  std::atomic<xaudio::IXACT3WaveBank*> streamingWaveBank{nullptr};
  std::atomic<xaudio::IXACT3WaveBank*> thirdWaveBank{nullptr};
  std::atomic<xaudio::IXACT3SoundBank*> soundBank{nullptr};
};

// Allocates (current heap) and constructs a bank set; null when the heap
// has no room.
SoundBankSet* CreateSoundBankSet();
SoundBankSet* SoundBankSetDelete(SoundBankSet* set, uint32_t flags);
CueRecordTable* CueRecordTableDelete(CueRecordTable* table, uint32_t flags);

// Record i for i below 100 (unsigned), else null (so 0xffff gives null).
CueRecord* GetCueRecord(CueRecordTable* table, uint32_t index);
uint16_t AllocateCueRecord(SoundBankSet* set);

// 0..221, 10000..10221, ... are valid; negative ids are not.
uint32_t IsValidCueId(int32_t id);
// The id's remainder modulo 10000 when below 222, else 222 (no cue).
uint32_t CueIdToIndex(int32_t id);

// Under heap `heap`: `size` bytes aligned to 2048 into the named buffer (a
// buffer already set is overwritten, not freed). Null when the heap has no
// room; the loader checks.
uint8_t* AllocSettingsBuffer(CueRecordTable* set, uint32_t size, uint32_t heap);
uint8_t* AllocWaveBankBuffer(CueRecordTable* set, uint32_t size, uint32_t heap);
uint8_t* AllocSoundBankBuffer(CueRecordTable* set, uint32_t size, uint32_t heap);
// Stores the count and copies the names (32-byte slots; a name of 32 or
// more characters leaves its slot empty) into a new array on heap `heap`.
// A previous array is not freed. Answers 0 when the array could not be
// allocated (the count is then 0).
uint32_t SetCueNameTable(CueRecordTable* set, const uint8_t* names, uint32_t count, uint32_t heap);
// Copies `count` pairs of little-endian words into the set's remap table
// (heap `heap`); 0 (the table stays empty) when there is no room.
uint32_t SetCueRemapTable(CueRecordTable* set, const uint8_t* pairs, uint32_t count, uint32_t heap);
