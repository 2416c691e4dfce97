// The menu record table (`PackRecordSetResource`): up to 65,536 records,
// each with a unique key, a group key and a sequence number within its
// group, read from entry 0 of a 'PACH' pack (116-byte big-endian file
// records after a 40-byte header) and indexed by group. Lookups never fail:
// what finds nothing answers the table's fallback record of unset values.
//
// The game manager names the file and starts the load; the load's callback
// runs on the thread that completes the file request. It builds the new
// records aside and hands them over under the table's lock; the game
// thread's next lookup takes them over and frees the old ones, so a lookup
// never sees a table being filled.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/files/resource_handle.h"

struct PackRecord {
  int32_t key = -1;
  int32_t tag = -1;
  int32_t groupKey = 0;
  uint16_t sequence = 0xFFFF;
  uint8_t kind = 255;
  uint8_t level = 1;
  int32_t flagId = -1;
  int32_t valueA = -1;
  int32_t limitLow = 99999999;
  int32_t limitHigh = 99999999;
  int32_t valueB = 0;
  int32_t valueC = 0;
  uint32_t flags = 0;
  int32_t params[8] = {};
};

struct PackRecordGroup {
  uint32_t first = 0;
  uint16_t runLength = 0;
  uint8_t kind = 0;
  uint8_t zero = 0;
  int32_t tag = 0;
};

// The records and groups handed over by a load, waiting for the game thread.
struct PackRecordArrays {
  int32_t count = 0;
  PackRecord* records = nullptr;
  int32_t groupCount = 0;
  PackRecordGroup* groups = nullptr;
  uint32_t* tagOrder = nullptr;
};

struct PackRecordTable {
  int32_t count = 0;
  PackRecord* records = nullptr;
  PackRecord fallback;
  int32_t groupCount = 0;
  PackRecordGroup* groups = nullptr;
  // The indices of the groups that hold records and of the first empty
  // one, in the order of their kind, their tag and their index, after a
  // word that counts them (null when it could not be had): the tag
  // lookup's search, which finds the first group of a kind and tag as a
  // walk over them all would.
  uint32_t* tagOrder = nullptr;

  // The hand-over from a load (see above).
  mutable std::mutex lock;
  mutable PackRecordArrays pending;  // guarded by lock
  mutable std::atomic<bool> pendingSet{false};
};

inline constexpr int32_t kPackRecordLimit = 65536;
// The most groups built: one per record a table can hold. A larger group
// key gives no groups at all (the lookups by group scan the records).
inline constexpr int64_t kPackRecordGroupLimit = kPackRecordLimit;
inline constexpr uint32_t kPackRecordFileHeader = 40;
inline constexpr uint32_t kPackRecordFileRecord = 116;

void PackRecordTableInit(PackRecordTable* table);
void ClearPackRecordTable(PackRecordTable* table);
// count < 1: 0 and nothing changes. Otherwise the table is cleared and
// holds count unset records on the heap (none when they cannot be had);
// answers 1.
int32_t AllocPackRecords(PackRecordTable* table, int32_t count, int32_t heap);
void StorePackRecord(PackRecordTable* table, int32_t index, const PackRecord& record);
// Groups 0..the largest group key: per group its first record, the run of
// consecutive records of that key, their kind and tag (one pass). None when
// the largest key is kPackRecordGroupLimit or more.
void BuildPackRecordGroups(PackRecordTable* table, int32_t heap);
// The game thread's take-over of records loaded meanwhile; the lookups do it
// first.
void TakeOverPackRecords(const PackRecordTable* table);
const PackRecord* FindPackRecord(const PackRecordTable* table, int32_t key);
const PackRecord* FindPackRecordInGroup(const PackRecordTable* table, int32_t groupKey, uint16_t sequence);
// 0 when flagId is -1, else the keyed record store's flag test.
int32_t TestPackRecordFlag(const PackRecord* record);

struct PackRecordSelectionSlot {
  int32_t key = -1;
  int32_t group = 0;
  uint16_t sequence = 0xFFFF;
  uint8_t kind = 255;
  uint8_t extra = 0;
};

class PackRecordSet {
 public:
  // PackRecordSetInit.
  PackRecordSet();
  // PackRecordSetDtor.
  virtual ~PackRecordSet();

  PackRecordTable table;
  uint8_t selFlag = 0;
  int32_t selValue = 0;
  int32_t selKey = -1;
  uint16_t selSequence = 0xFFFF;
  PackRecordSelectionSlot slots[8];
  int32_t heap = 0;  // where the records and groups go
};

void ResetPackRecordSlots(PackRecordSet* set);
// The first group whose kind and tag match: its record `offset` (checked
// against the record count only), else the fallback.
const PackRecord* FindPackRecordByTag(const PackRecordSet* set, uint8_t kind, uint16_t offset, int32_t tag);
// Converts an unpacked file into the set's table; 1 on success, 0 when the
// header's counts are outside 1..65,536 or the file is shorter than its
// records (the table is kept then).
int32_t ParsePackRecords(PackRecordSet* set, const uint8_t* data, uint32_t size);

class PackRecordSetResource final : public PackRecordSet, public ResourceHandle {
 public:
  // PackRecordSetResourceInit: records on the last heap.
  PackRecordSetResource();
  ~PackRecordSetResource() override;
  // LoadPackRecordSet, the load callback.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
};

void LoadPackRecordSetResource(PackRecordSetResource* resource, const char* name, int32_t heap, void* target);
// The load callback's body over a delivered pack.
uint32_t LoadPackRecordSet(PackRecordSetResource* resource, const uint8_t* pack, uint32_t size);
