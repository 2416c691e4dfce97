// The data tables of the 'HMCl' machines: one record per state of the state
// machine (HmclStateTable) and of the mode panel (HmclModeTable). Each is a
// resource handle that loads one file of the game data (a pack, or a bare
// blob read as a pack of one entry), takes its entry, turns the records'
// 16-bit fields from the file's little-endian order into the game's
// big-endian order and answers lookups by state id. One design on two record
// layouts: HmclMachineResource.
//
// The data handler runs on the thread that delivers the file; lookups read
// the records only once the handle's ready word is set.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

inline constexpr uint32_t kHmclStateRecordBytes = 28;
inline constexpr uint32_t kHmclModeRecordBytes = 36;

// Bytes 0..19: five pairs of text ids; 20..21: the state id; 22..27 single
// bytes. The 16-bit fields are big-endian once loaded.
struct HmclStateRecord {
  uint8_t bytes[kHmclStateRecordBytes];
};
// Bytes 0..31: sixteen 16-bit fields; 32..33: the state id; 34, 35 single
// bytes.
struct HmclModeRecord {
  uint8_t bytes[kHmclModeRecordBytes];
};

// The layout a table reads: record size, the 16-bit fields converted (from
// byte 0 on), the state id's offset, the pack entry taken.
struct HmclTableLayout {
  uint32_t recordBytes;
  uint32_t convertedFields;
  uint32_t keyOffset;
  uint16_t entryKey;
};
inline constexpr HmclTableLayout kHmclStateTableLayout{kHmclStateRecordBytes, 11, 20, 0};
inline constexpr HmclTableLayout kHmclModeTableLayout{kHmclModeRecordBytes, 17, 32, 1};

class HmclMachineResource : public ResourceHandle {
 public:
  explicit HmclMachineResource(const HmclTableLayout& layout) : layout(layout) {}
  // Frees the record block.
  ~HmclMachineResource() override;
  HmclMachineResource(const HmclMachineResource&) = delete;
  HmclMachineResource& operator=(const HmclMachineResource&) = delete;
  // The data handler (OnHmclStateTableLoaded / OnHmclModeTableLoaded):
  // whole records of the entry only; a missing entry or a failed allocation
  // leaves the table empty. Answers 0 (the data were consumed).
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  const HmclTableLayout layout;
  uint8_t* records = nullptr;  // HeapNewArray on heap 44; null until the data arrived
  int32_t recordCount = 0;
  int32_t dataSize = 0;
};

// Starts loading the named file once (nothing when the handle has loaded
// or is loading already).
void LoadHmclMachineResource(HmclMachineResource* table, const char* fileName);
// Copies the first record whose state id equals stateId (the u16 id zero-
// extended) to out and answers 1; 0, out untouched, when none does.
int32_t FindHmclMachineRecord(const HmclMachineResource* table, int32_t stateId, uint8_t* out);
// The table's ready word: non-zero once its file has arrived.
uint32_t HmclMachineResourceLoaded(const HmclMachineResource* resource);

class HmclStateTable final : public HmclMachineResource {
 public:
  // ConstructHmclStateTable: empty; gHmclStateTable := this.
  HmclStateTable();
  // DestroyHmclStateTable's destruction: the records freed, the global
  // cleared.
  ~HmclStateTable() override;
};

class HmclModeTable final : public HmclMachineResource {
 public:
  HmclModeTable();
  ~HmclModeTable() override;
};

extern HmclStateTable* gHmclStateTable;
extern HmclModeTable* gHmclModeTable;

// The tables built in the memory given (null: null) and their deleting
// destructors (flag bit 0 frees the memory).
HmclStateTable* ConstructHmclStateTable(void* memory);
HmclModeTable* ConstructHmclModeTable(void* memory);
HmclStateTable* DestroyHmclStateTable(HmclStateTable* table, uint32_t flags);
HmclModeTable* DestroyHmclModeTable(HmclModeTable* table, uint32_t flags);
// CreateHmclStateTable: the state table allocated on the calling thread's
// heap and constructed (it stores itself in its global); the global stays
// as it was when the allocation fails. Answers the global.
HmclStateTable* CreateHmclStateTable();

inline int32_t FindHmclStateRecord(const HmclStateTable* table, int32_t stateId, HmclStateRecord* out) {
  return FindHmclMachineRecord(table, stateId, out != nullptr ? out->bytes : nullptr);
}
inline int32_t FindHmclModeRecord(const HmclModeTable* table, int32_t stateId, HmclModeRecord* out) {
  return FindHmclMachineRecord(table, stateId, out != nullptr ? out->bytes : nullptr);
}
