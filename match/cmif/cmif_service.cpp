/*
 * Loads the CMIF data pack once, keeps an aligned copy in the data store and hands out
 * bounds-checked views into it. A request starts a resource load, whose completion fills the store
 * under its lock and marks it ready; the fetch functions then bind tables for the brains. Those
 * views point into the copy, so releasing it means unbinding the brains and waiting for the pass
 * before the memory is freed. The service owns the store and the content set and is reached
 * through one atomic global.
 */
#include "match/cmif/cmif_service.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_lock.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"

std::atomic<CmifService*> gCmifService{nullptr};

namespace {

const CmifDelayRecord* RecordOf(const CmifDelayHolder* holder) {
  return holder != nullptr ? holder->record : nullptr;
}

// The signed 64-bit offset lets a negative index fail the range test instead of wrapping to a
// large position.
uint8_t ByteAt(const CmifTableView& table, int64_t offset) {
  if (table.data == nullptr || offset < 0 || offset >= int64_t(table.size)) return 0;
  return table.data[offset];
}

// Three bands per class, one row each: class 2, band 1, column 3 is row 7, so with 10-byte rows
// the offset is 73. The column is not checked against the row, and a large one reads into the
// following row.
int64_t DelayOffset(int32_t cls, int32_t band, int32_t column) {
  return (int64_t(cls) * 3 + band) * kCmifDelayRowBytes + column;
}

}  // namespace

// --- the data store ------------------------------------------------------------

CmifDataResource::~CmifDataResource() { ResourceHandleDestroy(this); }

// The store takes its own copy, so an owned buffer can be freed straight after. A null buffer is
// still passed on, since the store must learn that the load failed.
uint32_t CmifDataResource::OnData(uint8_t* buffer, uint32_t size) {
  CmifDataResourceLoaded(this, buffer, size);
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

CmifDataStore::CmifDataStore(uint32_t heap) : heapIndex(heap) { InitCmifLock(&lock); }

CmifDataStore::~CmifDataStore() {
  // The load is detached under the lock and deleted outside it: its
  // completion may be waiting for the lock.
  CmifDataResource* load = nullptr;
  {
    CmifLockGuard guard(&lock);
    load = resource;
    resource = nullptr;
    // From here on a completion that reads owner finds null and drops its bytes.
    if (load != nullptr) load->owner.store(nullptr);
  }
  if (load != nullptr) DeleteHeapObject(load, 1);
  // Comes after the load is deleted, so a copy delivered in the meantime is freed as well.
  ReleaseCmifData(this);
  // A pass or a load that still holds the lock finishes before it goes.
  EnterCmifLock(&lock);
  LeaveCmifLock(&lock);
}

void RequestCmifData(CmifDataStore* store) {
  if (store == nullptr) return;
  // Held from the idle test until the load has started: two callers cannot both start one, and a
  // completion on another thread waits in CmifDataStoreFill until the resource and state are set.
  CmifLockGuard guard(&store->lock);
  if (store->data != nullptr || store->state.load() != kCmifDataIdle) return;
  // The load lives on the store's heap, as the copy it fills does: the last
  // heap is re-carved by the front end while the store keeps the load.
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(store->heapIndex);
  store->state.store(kCmifDataRequested);
  auto* resource = NewHeapObject<CmifDataResource>(store);
  if (resource != nullptr) {
    store->resource = resource;
    ResourceHandleLoad(resource, kCmifDataFileName, nullptr);
  } else {
    // Without a load the request would never complete: the next one tries again.
    store->state.store(kCmifDataIdle);
    EngineLog().warn("CMIF data: no room for the load of {}", kCmifDataFileName);
  }
  // Success and failure both pass here; an early return above would leave the thread allocating
  // from the store's heap.
  SetThreadHeap(previous);
}

uint32_t CmifDataResourceLoaded(CmifDataResource* resource, const uint8_t* bytes, uint32_t size) {
  CmifDataStore* store = resource->owner.load();
  if (store != nullptr) CmifDataStoreFill(store, bytes, size);
  return 0;
}

void CmifDataStoreFill(CmifDataStore* store, const uint8_t* bytes, uint32_t size) {
  CmifLockGuard guard(&store->lock);
  if (store->data != nullptr) {
    // Brains point into the copy that is there: a second delivery is dropped.
    EngineLog().warn("CMIF data: a second delivery of {} is ignored", kCmifDataFileName);
    return;
  }
  if (bytes == nullptr || size == 0) {
    // Back to idle, because RequestCmifData refuses any other state and could never ask again.
    store->state.store(kCmifDataIdle);
    EngineLog().warn("CMIF data: {}" LOGLINE_FILE_NOT_READ, kCmifDataFileName);
    return;
  }
  const uint32_t previous = GetThreadHeap();
  // The delivering thread may have another heap current, so the store's heap is selected just for
  // this allocation.
  SetThreadHeap(store->heapIndex);
  auto* copy = static_cast<uint8_t*>(HeapAllocAligned(size, 16, kAllocPlain));
  SetThreadHeap(previous);
  if (copy == nullptr) {
    store->state.store(kCmifDataIdle);
    EngineLog().warn("CMIF data: no room for the {} bytes of {}", size, kCmifDataFileName);
    return;
  }
  std::memcpy(copy, bytes, size);
  store->data = copy;
  store->size = size;
  // Set last: IsCmifDataReady reads the state without the lock, and whoever sees ready must find
  // data and size in place.
  store->state.store(kCmifDataReady);
}

// The order matters: unbind the brains so no new pass picks up a pointer, wait for the pass that
// may hold one, then free. The lock stays held, so no fill or CmifDataTable lookup comes in
// between.
void ReleaseCmifData(CmifDataStore* store) {
  CmifLockGuard guard(&store->lock);
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    if (TaskCMIF* task = FindActorCmifTask(actor)) UnbindTaskBrain(task);
  }
  // A pass that read a pointer before the unbinding ends before the copy goes.
  CmifWaitForPass();
  if (store->data != nullptr) HeapFree(store->data, kAllocPlain);
  store->data = nullptr;
}

// Takes no lock, unlike CmifDataTable, so the caller must keep the copy from being filled or
// released meanwhile. Both outputs are written even when the entry is absent.
const uint8_t* CmifDataEntry(CmifDataStore* store, const uint8_t** dataOut, uint32_t* sizeOut, uint32_t key) {
  CmifTableView view;
  if (store != nullptr) view = CmifPackEntry(store->data, store->size, key);
  if (dataOut != nullptr) *dataOut = view.data;
  if (sizeOut != nullptr) *sizeOut = view.size;
  return view.data;
}

// The lock covers the lookup only. The view returned stays valid until ReleaseCmifData frees the
// copy.
CmifTableView CmifDataTable(CmifDataStore* store, uint32_t key, uint32_t minSize) {
  CmifTableView view;
  if (store == nullptr) return view;
  CmifLockGuard guard(&store->lock);
  view = CmifPackEntry(store->data, store->size, key);
  // An absent entry has size 0 and fails any positive minimum; a minimum of 0 accepts every
  // length.
  if (view.size < minSize) return CmifTableView{};
  return view;
}

// --- the service -------------------------------------------------------------

CmifService::CmifService(uint32_t heap) : heapIndex(heap) {
  // The thread's heap is switched so that both parts land on the service's heap, then put back for
  // the caller.
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(heap);
  contentSet = NewHeapObject<CmifContentSet>();
  dataStore = NewHeapObject<CmifDataStore>(heap);
  SetThreadHeap(previous);
}

CmifService::~CmifService() { DestroyCmifService(this); }

void DestroyCmifService(CmifService* service) {
  DeleteHeapObjectAndClear(service->contentSet);
  DeleteHeapObjectAndClear(service->dataStore);
}

CmifService* CreateCmifService(uint32_t heapIndex) {
  CmifService* service = NewHeapObject<CmifService>(heapIndex);
  // The release store pairs with the acquire load in GetCmifService, so a thread that sees the
  // pointer also sees the finished object.
  gCmifService.store(service, std::memory_order_release);
  return service;
}

void DeleteCmifService(CmifService* service, uint32_t flags) {
  if (service == nullptr) return;
  CmifService* expected = service;
  // Clears the global only while it still names this service; one created since then stays
  // published.
  gCmifService.compare_exchange_strong(expected, nullptr);
  // No pass may still read through the snapshot's pointer.
  CmifWaitForPass();
  // Done after the wait, when no pass is reading the snapshot, and before the delete, so the
  // pointer never outlives the service.
  if (gCmifSnapshot.service == service) gCmifSnapshot.service = nullptr;
  DeleteHeapObject(service, flags);
}

uint32_t IsCmifDataReady(const CmifService* service) {
  if (service == nullptr || service->dataStore == nullptr) return 0;
  return service->dataStore->state.load() == kCmifDataReady ? 1u : 0u;
}

void RequestCmifDataFromService(CmifService* service) {
  if (service != nullptr) RequestCmifData(service->dataStore);
}

// --- the brains' tables --------------------------------------------------------

namespace {

// Null both without a service and when the store's allocation failed, so the fetch functions need
// a single test.
CmifDataStore* ServiceStore() {
  CmifService* service = GetCmifService();
  return service != nullptr ? service->dataStore : nullptr;
}

// With a 16-byte header and 24-byte records, 10 records need 16 + 240 = 256 bytes.
constexpr uint32_t ElementTableBytes(uint32_t records) {
  return kCmifTableHeader + kCmifElementRecordSize * records;
}

}  // namespace

// Two outcomes differ: without a store the cell keeps its old view, while a missing or short table
// overwrites it with an absent one.
void FetchCmifGateTable(CmifTableView* cell) {
  CmifDataStore* store = ServiceStore();
  if (store != nullptr && cell != nullptr)
    *cell = CmifDataTable(store, kCmifKeyGateElements, ElementTableBytes(kCmifGateRecordCount));
}

void FetchCmifBreakTable(CmifTableView* cell) {
  CmifDataStore* store = ServiceStore();
  if (store != nullptr && cell != nullptr)
    *cell = CmifDataTable(store, kCmifKeyBreakElements, ElementTableBytes(kCmifBreakRecordCount));
}

void FetchCmifDelayEntries(CmifDelayRecord* record) {
  CmifDataStore* store = ServiceStore();
  if (store == nullptr || record == nullptr) return;
  record->delayTable = CmifDataTable(store, kCmifKeyDelayTable, kCmifDelayTableBytes);
  // Any length is accepted because the readers check each byte's offset on their own.
  record->companionTable = CmifDataTable(store, kCmifKeyCompanionTable, 0);
}

// A 0 may be a stored value, a missing record or a position outside the table; callers cannot tell
// these apart.
uint8_t DelayTableCount(const CmifDelayHolder* holder, int32_t cls, int32_t band, int32_t column) {
  const CmifDelayRecord* record = RecordOf(holder);
  return record != nullptr ? ByteAt(record->delayTable, DelayOffset(cls, band, column) + 5) : 0;
}

uint8_t DelayTableBase(const CmifDelayHolder* holder, int32_t cls, int32_t band, int32_t column) {
  const CmifDelayRecord* record = RecordOf(holder);
  return record != nullptr ? ByteAt(record->delayTable, DelayOffset(cls, band, column)) : 0;
}

uint8_t ReadHolderByte(const CmifDelayHolder* holder, int32_t i) {
  const CmifDelayRecord* record = RecordOf(holder);
  return record != nullptr ? ByteAt(record->companionTable, i) : 0;
}

uint8_t CompanionTableByte(const CmifDelayHolder* holder, int32_t i) { return ReadHolderByte(holder, i); }

uint8_t CompanionTableRangeByte(const CmifDelayHolder* holder, int32_t i) {
  const CmifDelayRecord* record = RecordOf(holder);
  // Widened before the addition, so an index near the int32_t maximum cannot overflow.
  return record != nullptr ? ByteAt(record->companionTable, int64_t(i) + 5) : 0;
}

// The buffer must hold a whole record. Index 3 starts at 16 + 72 = 88, so the table needs at least
// 112 bytes; the 64-bit sum keeps a huge index from wrapping back into range.
uint32_t CmifCopyElementRecord(uint8_t* buffer, const CmifTableView* table, uint32_t index) {
  if (table == nullptr || table->data == nullptr) return 0;
  const uint64_t offset = kCmifTableHeader + uint64_t(kCmifElementRecordSize) * index;
  if (offset + kCmifElementRecordSize > table->size) return 0;
  std::memcpy(buffer, table->data + offset, kCmifElementRecordSize);
  return 1;
}

uint32_t CopyBreakElementRecord(uint8_t* buffer, const CmifDataCells* cells, uint32_t index) {
  if (cells == nullptr) return 0;
  return CmifCopyElementRecord(buffer, cells->cellB, index);
}

uint32_t CmifContentWidth() {
  CmifService* service = GetCmifService();
  if (service == nullptr || service->contentSet == nullptr) return 0;
  CmifContentSet* set = service->contentSet;
  // Keeps the table pointer from changing, under the same lock, between the null test and the read
  // of its width.
  CmifLockGuard guard(&set->lock);
  return set->table != nullptr ? set->table->width : 0;
}
