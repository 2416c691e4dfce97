// The CMIF service: the singleton that owns the two shared, locked data
// holders of the computer control, the data store (the CMIF data pack: gate
// and break element tables, the delay tables, a routine and script data) and
// the content set (the per-fighter behaviour content, cmif_content.h).
//
// Loaded tables stay as they came (little-endian) and are read through
// bounds-checked views; every table a reader binds is checked once for the
// size its records need, and a table that is too short reads as absent.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"
#include "match/cmif/cmif_lock.h"

struct CmifContentSet;
struct CmifDataStore;
struct CmifBrain;

// A table in loaded data: its first byte and its size (both 0 when absent).
struct CmifTableView {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  bool present() const { return data != nullptr; }
};

// The pack's entry for the key when it is stored unpacked; absent otherwise.
CmifTableView CmifPackEntry(const uint8_t* pack, uint32_t size, uint32_t key);

// The resource handle that loads the CMIF data pack for its store.
class CmifDataResource : public ResourceHandle {
 public:
  explicit CmifDataResource(CmifDataStore* owner) : owner(owner) {}
  ~CmifDataResource() override;
  // CmifDataResourceLoaded.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  std::atomic<CmifDataStore*> owner;  // null once detached
};

enum CmifDataState : uint32_t { kCmifDataIdle = 0, kCmifDataRequested = 1, kCmifDataReady = 2 };

struct CmifDataStore {
  // ConstructCmifDataStore.
  explicit CmifDataStore(uint32_t heapIndex);
  // DestroyCmifDataStore: takes the lock (a pass or a load may hold it),
  // detaches and deletes the load, ReleaseCmifData, then the lock goes.
  virtual ~CmifDataStore();

  CmifLock lock;
  uint32_t heapIndex;
  uint8_t* data = nullptr;  // the 16-byte aligned copy of the pack
  uint32_t size = 0;
  std::atomic<uint32_t> state{kCmifDataIdle};
  CmifDataResource* resource = nullptr;
};

struct CmifService {
  // The constructor: on the heap, a content set and a data store (each null
  // when its allocation fails).
  explicit CmifService(uint32_t heapIndex);
  // DestroyCmifService: deletes the content set, then the data store.
  virtual ~CmifService();

  uint32_t heapIndex;
  CmifContentSet* contentSet = nullptr;
  CmifDataStore* dataStore = nullptr;
};

// The CMIF service global: null until created.
extern std::atomic<CmifService*> gCmifService;
inline CmifService* GetCmifService() { return gCmifService.load(std::memory_order_acquire); }
// The number of items a fighter has in the content table at hand (the
// decider's pairs); 0 without a service or a table.
uint32_t CmifContentWidth();

// Allocates and constructs the service on the current heap and stores it in
// the global (null when the allocation fails).
CmifService* CreateCmifService(uint32_t heapIndex);
// Clears the global, waits for the pass, deletes the service (bit 0 frees).
void DeleteCmifService(CmifService* service, uint32_t flags);
void DestroyCmifService(CmifService* service);
uint32_t IsCmifDataReady(const CmifService* service);
void RequestCmifDataFromService(CmifService* service);

void RequestCmifData(CmifDataStore* store);
uint32_t CmifDataResourceLoaded(CmifDataResource* resource, const uint8_t* bytes, uint32_t size);
void CmifDataStoreFill(CmifDataStore* store, const uint8_t* bytes, uint32_t size);
// Unbinds every brain of the actor table, waits for the pass, frees the copy.
void ReleaseCmifData(CmifDataStore* store);
// The entry of the key in the store's pack: data through dataOut and size
// through sizeOut when given (0 when absent); answers the data.
const uint8_t* CmifDataEntry(CmifDataStore* store, const uint8_t** dataOut, uint32_t* sizeOut, uint32_t key);
// The key's entry as a view of at least minSize bytes (absent otherwise).
CmifTableView CmifDataTable(CmifDataStore* store, uint32_t key, uint32_t minSize);

// The data cells of a brain and its delay record.
struct CmifDataCells {
  CmifTableView* cellA = nullptr;  // the gate element table (key 0)
  CmifTableView* cellB = nullptr;  // the break element table (key 1)
};
struct CmifDelayRecord {
  CmifTableView delayTable;      // key 10
  CmifTableView companionTable;  // key 11
};
struct CmifDelayHolder {
  CmifDelayRecord* record = nullptr;
};

// `cell` := the gate (entry 0) or break (entry 1) element table; the record
// := entries 10 and 11; nothing when the service has no data store.
void FetchCmifGateTable(CmifTableView* cell);
void FetchCmifBreakTable(CmifTableView* cell);
void FetchCmifDelayEntries(CmifDelayRecord* record);
// Byte (class x 3 + band) x 10 + 5 + column / + column of the delay table;
// 0 when it lies outside the table.
uint8_t DelayTableCount(const CmifDelayHolder* holder, int32_t cls, int32_t band, int32_t column);
uint8_t DelayTableBase(const CmifDelayHolder* holder, int32_t cls, int32_t band, int32_t column);
// Byte i (i + 5) of the companion table; 0 outside it.
uint8_t ReadHolderByte(const CmifDelayHolder* holder, int32_t i);
uint8_t CompanionTableByte(const CmifDelayHolder* holder, int32_t i);
uint8_t CompanionTableRangeByte(const CmifDelayHolder* holder, int32_t i);
// The 24-byte element record `index` (at 16 + 24 x index) of the table into
// buffer; 0 (and nothing copied) when the record lies outside the table.
uint32_t CmifCopyElementRecord(uint8_t* buffer, const CmifTableView* table, uint32_t index);
uint32_t CopyBreakElementRecord(uint8_t* buffer, const CmifDataCells* cells, uint32_t index);
