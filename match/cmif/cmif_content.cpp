/*
 * Parses the content table and keeps, for two sides, lists of items that hold a routine entry and
 * a script entry. A request picks a grid row, follows its ids to file records, and then copies
 * data already held, starts a load, or marks the entry for filling from the data store. Loads
 * finish in CmifEntryResource::OnData, which takes the set's lock and checks a serial before the
 * entry accepts the bytes. Replaced loads wait in the set's retired list until
 * DeleteRetiredCmifLoads deletes them outside its lock scope. The set's generation counter moves
 * when entries are cleared or the set is rebuilt.
 */
#include "match/cmif/cmif_content.h"

#include <cstdio>
#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_service.h"

namespace {

// Arrays of the content table (kind 2), null for a count of 0.
template <typename T>
T* NewArray(uint32_t count) {
  // Null means failure only when count is not 0, which is why the callers test both.
  if (count == 0) return nullptr;
  return static_cast<T*>(AllocHeapBlock(uint32_t(sizeof(T) * count), kAllocArray));
}
template <typename T>
void FreeArray(T*& array) {
  if (array != nullptr) HeapFree(array, kAllocArray);
  array = nullptr;
}

// A plain entry of a pack as a view.
CmifTableView PackEntry(const uint8_t* pack, uint32_t size, uint32_t key) {
  return size != 0 ? CmifPackEntry(pack, size, key) : CmifTableView{};
}

// Detaches a load without deleting it. Clearing owner makes a late OnData drop its bytes, and the
// load waits in the retired list because the caller may hold the set's lock, which OnData takes
// too.
void RetireLoad(CmifContentEntry* entry) {
  CmifEntryResource* load = entry->loader;
  if (load == nullptr) return;
  load->owner.store(nullptr);
  entry->set->retired.push_back(load);
  entry->loader = nullptr;
}

// The entry's own reset, without touching a running load: the load's serial
// no longer matches, so its data is dropped when it arrives.
void ClearEntry(CmifContentEntry* entry) {
  InitCmifContentSource(&entry->source);
  // Ownership is read here, before external is cleared below; in the other order, borrowed bytes
  // would be freed.
  if (entry->external == 0 && entry->data != nullptr) HeapFree(entry->data, kAllocPlain);
  entry->data = nullptr;
  entry->size = 0;
  entry->external = 0;
  entry->valid = 0;
  entry->active = 0;
  entry->locked = 0;
  ++entry->loadSerial;
  ++entry->set->generation;
}

// Only sides 0 and 1 have lists. Other values give null, which the callers treat as nothing to do.
CmifSideList* SideList(const CmifContentSet* set, int32_t side) {
  if (set == nullptr || side < 0 || side > 1) return nullptr;
  return set->sides[side];
}

uint32_t Width(const CmifContentSet* set) { return set->table != nullptr ? set->table->width : 0; }

}  // namespace

// --- the content table ---------------------------------------------------------

CmifContentTable::~CmifContentTable() { ClearCmifContentTable(this); }

// Works on a half-filled table too, since null arrays are skipped. Pointers and counts are cleared
// together, so the getters refuse every index afterwards.
void ClearCmifContentTable(CmifContentTable* table) {
  FreeArray(table->grid);
  FreeArray(table->pairs);
  FreeArray(table->recordsA);
  FreeArray(table->recordsB);
  FreeArray(table->recordsC);
  table->width = table->height = 0;
  table->pairCount = table->countA = table->countB = table->countC = 0;
}

namespace {

bool ReadRecords(ByteReader& r, uint32_t* countOut, CmifFileRecord** out) {
  const uint32_t count = r.LE16();
  // The count comes from the file, so the bytes it calls for are checked before anything is
  // allocated. The outputs are written only on success.
  if (!r.ok() || r.remaining() < size_t(count) * kCmifFileRecordBytes) return false;
  CmifFileRecord* records = NewArray<CmifFileRecord>(count);
  if (count != 0 && records == nullptr) return false;
  for (uint32_t i = 0; i < count; ++i) {
    records[i].kind = r.LE16();
    r.Bytes(records[i].chars, sizeof records[i].chars);
  }
  *out = records;
  *countOut = count;
  return true;
}

bool ParseContentTable(CmifContentTable* t, ByteReader& r) {
  for (uint8_t expected : kCmifContentTableMagic) {
    if (r.U8() != expected) return false;
  }
  if (r.LE16() != kCmifContentTableVersion) return false;
  const uint32_t width = r.LE16();
  const uint32_t height = r.LE16();
  // The product is taken in size_t and checked against the bytes left before the allocation. A 3
  // by 2 grid has 6 cells and needs 12 bytes.
  const size_t cells = size_t(width) * height;
  if (!r.ok() || r.remaining() < cells * 2) return false;
  t->grid = NewArray<uint16_t>(uint32_t(cells));
  if (cells != 0 && t->grid == nullptr) return false;
  for (size_t i = 0; i < cells; ++i) t->grid[i] = r.LE16();
  // Set once the grid is in place, so the table never shows a height without rows behind it.
  t->width = width;
  t->height = height;
  const uint32_t pairCount = r.LE16();
  if (!r.ok() || r.remaining() < size_t(pairCount) * 4) return false;
  t->pairs = NewArray<CmifContentPair>(pairCount);
  if (pairCount != 0 && t->pairs == nullptr) return false;
  for (uint32_t i = 0; i < pairCount; ++i) {
    t->pairs[i].first = r.LE16();
    t->pairs[i].second = r.LE16();
  }
  t->pairCount = pairCount;
  // Stops at the first list that fails. Arrays stored by then stay in the table, and
  // LoadCmifContentTable frees them when it clears a rejected one.
  return ReadRecords(r, &t->countA, &t->recordsA) && ReadRecords(r, &t->countB, &t->recordsB) &&
         ReadRecords(r, &t->countC, &t->recordsC) && r.ok();
}

}  // namespace

// Switches the thread to the table's heap for the arrays and puts the earlier heap back on the way
// out. Null bytes leave the current table untouched and return 0.
uint32_t LoadCmifContentTable(CmifContentTable* table, const uint8_t* bytes, uint32_t size) {
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(table->heapIndex);
  uint32_t accepted = 0;
  if (bytes != nullptr) {
    ClearCmifContentTable(table);
    ByteReader reader(ByteView(bytes, size));
    if (ParseContentTable(table, reader)) {
      accepted = 1;
    } else {
      // A wrong magic or version, or counts the file does not hold: an empty table.
      ClearCmifContentTable(table);
      EngineLog().warn("CMIF content table rejected ({} bytes)", size);
    }
  }
  SetThreadHeap(previous);
  return accepted;
}

const uint16_t* GetContentGridRow(const CmifContentTable* table, uint32_t row) {
  if (table == nullptr || table->grid == nullptr || row >= table->height) return nullptr;
  // Rows lie end to end: with a width of 5, row 2 starts at cell 10. The row holds width ids and
  // the caller must stay within that.
  return table->grid + size_t(row) * table->width;
}

const CmifFileRecord* GetContentRecordB(const CmifContentTable* table, uint32_t i) {
  if (table == nullptr || table->recordsB == nullptr || i >= table->countB) return nullptr;
  return &table->recordsB[i];
}

const CmifContentPair* GetCmifScriptPair(const CmifContentTable* table, uint32_t id) {
  if (table == nullptr || table->pairs == nullptr || id >= table->pairCount) return nullptr;
  return &table->pairs[id];
}

const CmifFileRecord* GetCmifFileRecord(const CmifContentTable* table, uint32_t index) {
  if (table == nullptr || table->recordsA == nullptr || index >= table->countA) return nullptr;
  return &table->recordsA[index];
}

// --- entries ---------------------------------------------------------------------

void InitCmifContentSource(CmifContentSource* source) {
  source->heapIndex = kCmifSourceDefaultHeap;
  source->contentId = kCmifSourceDefaultContent;
  std::memset(source->name, 0, sizeof source->name);
  source->storeSource = kCmifStoreNone;
}

CmifEntryResource::CmifEntryResource(CmifContentSet* owningSet, CmifContentEntry* entry, uint32_t loadSerial)
    : set(owningSet), owner(entry), serial(loadSerial) {}

CmifEntryResource::~CmifEntryResource() { ResourceHandleDestroy(this); }

uint32_t CmifEntryResource::OnData(uint8_t* buffer, uint32_t size) {
  {
    // Held while the entry takes the data, so a reset or rebuild under the same lock cannot remove
    // the entry between the check and the copy.
    CmifLockGuard guard(&set->lock);
    CmifContentEntry* entry = owner.load();
    // A detached load, or one the entry was reset or reloaded since, is dropped.
    if (entry != nullptr && entry->loadSerial == serial) entry->Loaded(buffer, size);
  }
  // The buffer can go now, because the routine and script entries copy the part they need.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

CmifContentEntry::CmifContentEntry(CmifContentSet* owningSet) : set(owningSet) {
  InitCmifContentSource(&source);
}

// Pushes a running load onto the set's retired list, so the set must outlive its entries and
// DeleteRetiredCmifLoads must follow.
CmifContentEntry::~CmifContentEntry() {
  RetireLoad(this);
  if (external == 0 && data != nullptr) HeapFree(data, kAllocPlain);
  data = nullptr;
}

uint32_t CmifRoutineEntry::Loaded(const uint8_t* bytes, uint32_t size) {
  return CmifRoutineEntryLoaded(this, bytes, size);
}
uint32_t CmifScriptEntry::Loaded(const uint8_t* bytes, uint32_t size) {
  return CmifScriptEntryLoaded(this, bytes, size);
}

// Does not look at locked and clears it, so a reset also empties and unlocks an entry that fills
// would leave alone.
void ResetCmifEntry(CmifContentEntry* entry) { ClearEntry(entry); }

// Gives the entry new data, either as its own copy (external 0 and copy not 0) or as a borrowed
// pointer. A locked entry is left unchanged. In the other cases the entry ends up valid, even with
// no data, so nobody goes on waiting for it.
void FillCmifEntry(CmifContentEntry* entry, const CmifContentSource* given, const uint8_t* bytes,
                   uint32_t size, uint32_t external, uint32_t copy) {
  if (entry->locked != 0) return;
  const CmifContentSource source = *given;  // the source may be the entry's own
  if (bytes != nullptr && bytes == entry->data) {
    // A fill from the entry's own data keeps it (the reset would free it first).
    entry->source = source;
    entry->valid = 1;
    ++entry->set->generation;
    return;
  }
  // Frees the old data and raises loadSerial, so a load still under way can no longer overwrite
  // this fill.
  ClearEntry(entry);
  if (external == 0 && copy != 0) {
    uint8_t* data = nullptr;
    if (bytes != nullptr && size != 0) {
      const uint32_t previous = GetThreadHeap();
      // The copy goes to the heap named by the source, not to the caller's heap.
      SetThreadHeap(source.heapIndex);
      data = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocPlain));
      SetThreadHeap(previous);
      if (data != nullptr) std::memcpy(data, bytes, size);
    }
    entry->data = data;
    // A failed allocation leaves an empty entry with size 0, so size never promises bytes that are
    // not there.
    entry->size = data != nullptr ? size : 0;
    entry->external = 0;
  } else {
    // Bytes that were not copied belong to someone else: the entry never frees them.
    entry->data = const_cast<uint8_t*>(bytes);
    entry->size = bytes != nullptr ? size : 0;
    entry->external = 1;
  }
  entry->valid = 1;
  entry->source = source;
}

// Replaces the entry's data with a copy from the data store. The source, including storeSource,
// survives the fill, so the entry can be refilled again later. If the store yields nothing, the
// entry becomes valid and empty.
void RefillCmifEntryFromStore(CmifContentEntry* entry) {
  CmifService* service = GetCmifService();
  if (IsCmifDataReady(service) == 0 || entry->source.storeSource == kCmifStoreNone) return;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (entry->source.storeSource == kCmifStoreRoutine) {
    CmifDataEntry(service->dataStore, &data, &size, kCmifKeyRoutine);
  } else if (entry->source.storeSource == kCmifStoreScript) {
    CmifDataEntry(service->dataStore, &data, &size, kCmifKeyScript);
  }
  FillCmifEntry(entry, &entry->source, data, size, 0, 1);
}

uint32_t CmifRoutineEntryLoaded(CmifContentEntry* entry, const uint8_t* bytes, uint32_t size) {
  // The loaded bytes are a pack, and only the part under the routine key is kept. An empty pack
  // gives an empty view, and the entry still becomes valid.
  const CmifTableView routine = PackEntry(bytes, size, kCmifKeyRoutine);
  FillCmifEntry(entry, &entry->source, routine.data, routine.size, 0, 1);
  return 0;
}

uint32_t CmifScriptEntryLoaded(CmifContentEntry* entry, const uint8_t* bytes, uint32_t size) {
  const CmifTableView script = PackEntry(bytes, size, kCmifKeyScript);
  FillCmifEntry(entry, &entry->source, script.data, script.size, 0, 1);
  return 0;
}

// Only an entry that is active and not yet valid is waiting. One that was never requested counts
// as idle too.
uint32_t IsCmifEntryIdle(const CmifContentEntry* entry) {
  return (entry->active != 0 && entry->valid == 0) ? 0u : 1u;
}

// --- items and side lists --------------------------------------------------------

CmifContentItem::CmifContentItem(CmifContentSet* set, uint32_t heap) : heapIndex(heap) {
  // NewHeapObject has no heap argument here, so the thread's heap is switched around both
  // allocations and then restored.
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(heap);
  routineEntry = NewHeapObject<CmifRoutineEntry>(set);
  scriptEntry = NewHeapObject<CmifScriptEntry>(set);
  SetThreadHeap(previous);
}

CmifContentItem::~CmifContentItem() {
  DeleteHeapObjectAndClear(routineEntry);
  DeleteHeapObjectAndClear(scriptEntry);
}

CmifSideList::CmifSideList(CmifContentSet* set, uint32_t itemCount, uint32_t heap) : heapIndex(heap) {
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(heap);
  if (itemCount != 0) {
    items = static_cast<CmifContentItem**>(AllocHeapBlock(uint32_t(sizeof(void*) * itemCount), kAllocArray));
  }
  // The count is set only when the array exists, so later loops run zero times after a failure.
  // Single items may still be null, which GetSideEntry checks.
  if (items != nullptr) {
    count = itemCount;
    for (uint32_t j = 0; j < count; ++j) items[j] = NewHeapObject<CmifContentItem>(set, heap);
  }
  SetThreadHeap(previous);
}

CmifSideList::~CmifSideList() {
  for (uint32_t j = 0; j < count; ++j) {
    DeleteHeapObjectAndClear(items[j]);
  }
  if (items != nullptr) HeapFree(items, kAllocArray);
  items = nullptr;
}

// Here k selects the kind, 0 for routine and 1 for script, and j selects the item. A bad index or
// a missing item gives null.
CmifContentEntry* GetSideEntry(const CmifSideList* list, uint32_t k, uint32_t j) {
  if (list == nullptr || j >= list->count || list->items[j] == nullptr) return nullptr;
  if (k == 0) return list->items[j]->routineEntry;
  if (k == 1) return list->items[j]->scriptEntry;
  return nullptr;
}

// Settled means that no entry is waiting for a load; it does not mean that the entries hold data.
uint32_t IsSideListSettled(const CmifSideList* list) {
  for (uint32_t j = 0; j < list->count; ++j) {
    for (uint32_t k = 0; k < 2; ++k) {
      const CmifContentEntry* e = GetSideEntry(list, k, j);
      if (e != nullptr && IsCmifEntryIdle(e) == 0) return 0;
    }
  }
  return 1;
}

void ResetCmifSideEntry(CmifSideList* list, uint32_t k, uint32_t j) {
  if (CmifContentEntry* e = GetSideEntry(list, k, j)) ResetCmifEntry(e);
}

// The result only says whether the entry exists. It is 1 even when a lock made FillCmifEntry leave
// the entry unchanged.
uint32_t FillSideEntry(CmifSideList* list, uint32_t k, uint32_t j, const CmifContentSource* source,
                       const uint8_t* bytes, uint32_t size, uint32_t external, uint32_t copy) {
  CmifContentEntry* e = GetSideEntry(list, k, j);
  if (e == nullptr) return 0;
  FillCmifEntry(e, source, bytes, size, external, copy);
  return 1;
}

uint32_t StartSideEntryLoad(CmifSideList* list, uint32_t k, uint32_t j, const CmifContentSource* source) {
  CmifContentEntry* e = GetSideEntry(list, k, j);
  if (e == nullptr) return 0;
  // A locked entry, or one that already carries this contentId, counts as served: the result is 1
  // and no load is started.
  if (e->locked != 0 || e->source.contentId == source->contentId) return 1;
  e->active = 1;
  e->source = *source;
  // The older load is detached and the serial raised before the new load is made, so the new one
  // carries the only number that OnData will accept.
  RetireLoad(e);
  ++e->loadSerial;
  const uint32_t previous = GetThreadHeap();
  const uint32_t previousTop = GetThreadAllocFromTop();
  SetThreadHeap(source->heapIndex);
  // The load object is allocated with mode 1; the thread's earlier mode and heap are both restored
  // straight after.
  SetHeapAllocMode(1);
  auto* load = NewHeapObject<CmifEntryResource>(e->set, e, e->loadSerial);
  SetHeapAllocMode(previousTop);
  SetThreadHeap(previous);
  if (load == nullptr) {
    // Without a load the entry would wait for ever: it stays empty.
    e->active = 0;
    EngineLog().warn("CMIF content: no room for the load of {}", source->name);
    return 1;
  }
  // Stored before the load starts, so the entry can already retire it by the time data arrives.
  e->loader = load;
  // One byte longer than the name size and zeroed, so the copied name always ends in a zero.
  char name[kCmifDataNameSize + 1] = {};
  std::memcpy(name, source->name, sizeof source->name);
  ResourceHandleLoad(load, name, nullptr);
  return 1;
}

// --- the set -----------------------------------------------------------------------

CmifContentSet::CmifContentSet() { InitCmifLock(&lock); }

CmifContentSet::~CmifContentSet() {
  {
    // Clearing retires the running loads of the entries, so the set is cleared first and the
    // retired loads are deleted once this scope has ended.
    CmifLockGuard guard(&lock);
    ClearCmifContentSet(this);
  }
  DeleteRetiredCmifLoads(this);
  // A pass that still holds the lock finishes before it goes.
  EnterCmifLock(&lock);
  LeaveCmifLock(&lock);
}

CmifContentEntry* GetSetSideEntry(const CmifContentSet* set, int32_t side, uint32_t k, uint32_t j) {
  return GetSideEntry(SideList(set, side), k, j);
}

// Leaves the retired list alone: deleting the side lists adds to it, and the caller empties it
// with DeleteRetiredCmifLoads.
void ClearCmifContentSet(CmifContentSet* set) {
  DeleteHeapObjectAndClear(set->table);
  for (CmifSideList*& list : set->sides) {
    DeleteHeapObjectAndClear(list);
  }
  ++set->generation;
}

void DeleteRetiredCmifLoads(CmifContentSet* set) {
  std::vector<CmifEntryResource*> retired;
  {
    CmifLockGuard guard(&set->lock);
    // The swap empties the shared list in one step. The deletions then run outside this lock
    // scope, because a load's OnData takes the same lock and a delete that waited for it would
    // never finish.
    retired.swap(set->retired);
  }
  for (CmifEntryResource* load : retired) DeleteHeapObject(load, 1);
}

// Entry point for a newly arrived content file. It works on heap 0 and creates the service if
// there is none yet, so the file may arrive first.
void CmifContentArrived(const uint8_t* bytes, uint32_t size) {
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(0);
  CmifService* service = GetCmifService();
  if (service == nullptr) service = CreateCmifService(0);
  if (service != nullptr && service->contentSet != nullptr)
    LoadCmifContentSet(service->contentSet, bytes, size);
  SetThreadHeap(previous);
}

void LoadCmifContentSet(CmifContentSet* set, const uint8_t* bytes, uint32_t size) {
  {
    // The rebuild is exclusive with the pass and the locked operations; the
    // loads of the old entries are detached here and deleted below.
    CmifLockGuard guard(&set->lock);
    const uint32_t previous = GetThreadHeap();
    SetThreadHeap(set->heapIndex);
    ClearCmifContentSet(set);
    set->table = NewHeapObject<CmifContentTable>(set->heapIndex);
    if (set->table != nullptr) {
      LoadCmifContentTable(set->table, bytes, size);
      // Both lists are sized to the table's width. A rejected table has width 0, so the lists hold
      // no items and lookups in them give null.
      for (CmifSideList*& list : set->sides)
        list = NewHeapObject<CmifSideList>(set, set->table->width, set->heapIndex);
    }
    ++set->generation;
    SetThreadHeap(previous);
  }
  DeleteRetiredCmifLoads(set);
}

uint32_t CmifContentSetFill(CmifContentSet* set, int32_t side, uint32_t k, uint32_t j,
                            const CmifContentSource* source, const uint8_t* bytes, uint32_t size,
                            uint32_t external, uint32_t copy) {
  CmifLockGuard guard(&set->lock);
  CmifSideList* list = SideList(set, side);
  if (list == nullptr) return 0;
  return FillSideEntry(list, k, j, source, bytes, size, external, copy);
}

// Looks for an idle entry of the same kind with the same name on both sides, side 0 first, and
// copies its data. A load starts only when none is found. Entries still waiting are passed over,
// so two requests close together for one name can each start a load.
uint32_t CmifContentSetAcquire(CmifContentSet* set, int32_t side, uint32_t k, uint32_t j,
                               const CmifContentSource* source) {
  CmifLockGuard guard(&set->lock);
  CmifSideList* target = SideList(set, side);
  if (target == nullptr) return 0;
  const uint32_t width = Width(set);
  for (int32_t s = 0; s < 2; ++s) {
    const CmifSideList* list = set->sides[s];
    for (uint32_t i = 0; i < width; ++i) {
      const CmifContentEntry* e = GetSideEntry(list, k, i);
      if (e == nullptr || IsCmifEntryIdle(e) == 0) continue;
      // Compares the whole name field, bytes after the end included. This works because
      // BuildCmifDataName zeroes the field before writing.
      if (std::memcmp(e->source.name, source->name, sizeof source->name) != 0) continue;
      // The target gets its own copy, so either entry can be reset without harming the other. If
      // the match is the target itself, FillCmifEntry keeps the data in place.
      FillSideEntry(target, k, j, source, e->data, e->size, 0, 1);
      return 1;
    }
  }
  return StartSideEntryLoad(target, k, j, source);
}

uint32_t HasCmifSideContent(const CmifContentSet* set, const SideEntryRecord* record) {
  const int32_t side = record->sideByte;
  if (side > 1) return 0;
  const CmifContentEntry* e = GetSetSideEntry(set, side, 0, 0);
  return (e != nullptr && e->source.contentId != 0) ? 1u : 0u;
}

// A side out of range or without a list has nothing to wait for and counts as settled.
uint32_t IsCmifSideSettled(const CmifContentSet* set, int32_t side) {
  const CmifSideList* list = SideList(set, side);
  if (side < 0 || side > 1) return 1;
  return list != nullptr ? IsSideListSettled(list) : 1u;
}

// A non-zero value shields the side's entries from fills and new loads, though not from resets; 0
// lifts it.
void LockCmifSideEntries(CmifContentSet* set, int32_t side, uint32_t value) {
  CmifSideList* list = SideList(set, side);
  if (list == nullptr) return;
  const uint32_t width = Width(set);
  for (uint32_t k = 0; k < 2; ++k) {
    for (uint32_t j = 0; j < width; ++j) {
      if (CmifContentEntry* e = GetSideEntry(list, k, j)) e->locked = value;
    }
  }
}

// Entries whose storeSource is kCmifStoreNone are skipped inside the refill, so loaded or shared
// data on the side stays as it is.
void RefreshCmifSideFromStore(CmifContentSet* set, int32_t side) {
  CmifSideList* list = SideList(set, side);
  if (list == nullptr) return;
  const uint32_t width = Width(set);
  for (uint32_t k = 0; k < 2; ++k) {
    for (uint32_t j = 0; j < width; ++j) {
      if (CmifContentEntry* e = GetSideEntry(list, k, j)) RefillCmifEntryFromStore(e);
    }
  }
}

// Empties both kinds of entry in the side's items, locked ones included, but keeps the items
// themselves for the next request.
void ReleaseCmifFighterSlot(CmifContentSet* set, int32_t side) {
  {
    CmifLockGuard guard(&set->lock);
    CmifSideList* list = SideList(set, side);
    if (list != nullptr) {
      for (uint32_t k = 0; k < 2; ++k) {
        for (uint32_t j = 0; j < list->count; ++j) ResetCmifSideEntry(list, k, j);
      }
    }
  }
  DeleteRetiredCmifLoads(set);
}

// --- requests ------------------------------------------------------------------------

void InitCmifContentRequest(CmifContentRequest* request) {
  *request = CmifContentRequest{0, 0, kCmifRequestDefaultCategory, kCmifRequestDefaultByte,
                                0, 0, kCmifSourceDefaultContent};
}

// Turns a character record into a request. The category is the id divided by 100 without
// remainder, so 1203 gives 12.
void FillCmifBehaviourRequest(CmifContentRequest* request, const CmifCharacterRecord* record) {
  request->heapIndex = record->recordWord + kCmifRequestHeapBias;
  request->side = record->fighterSlot;
  request->category = record->id / 100;
  request->byteField = record->byteField;
  request->recordWord = record->recordWord;
  request->characterId = record->id;
  // Slots 0 and 1 use grid row 0. Higher slots get the default value, which RequestCmifBehaviour
  // never looks up, as it returns 1 for sides above 1 first.
  request->row = record->fighterSlot >= 2 ? kCmifSourceDefaultContent : 0;
}

// Joins two groups of up to 4 characters with the separator, then adds up to 3 digits unless
// number is -1. A group ends early at a zero byte: ABCD and 12 give ABCD, the separator, then 12.
void BuildCmifDataName(char* name, const uint8_t* chars, int32_t number) {
  std::memset(name, 0, kCmifDataNameSize);
  size_t length = 0;
  auto append = [&](const char* text, size_t limit) {
    // Stops one short of the field size, so the zero written by memset always ends the name.
    for (size_t i = 0; i < limit && text[i] != '\0' && length < kCmifDataNameSize - 1; ++i)
      name[length++] = text[i];
  };
  // Five bytes for four characters: the last is never written and ends the text for both groups.
  char part[5] = {};
  std::memcpy(part, chars, 4);
  append(part, 4);
  append(kCmifDataNameSeparator, kCmifDataNameSize);
  std::memcpy(part, chars + 4, 4);
  append(part, 4);
  if (number != -1) {
    // Room for three digits and the closing zero; snprintf cuts anything longer.
    char digits[4] = {};
    std::snprintf(digits, sizeof digits, kCmifDataNameNumberFormat, number);
    append(digits, 3);
  }
}

// Returns 0 when the row, a pair or a file record is missing. Items handled before the failure
// keep their new state.
uint32_t RequestCmifBehaviour(CmifContentSet* set, const CmifContentRequest* request) {
  uint32_t result = 1;
  {
    // CmifContentSetAcquire and CmifContentSetFill take this lock again while it is held here, so
    // it must allow nested entry on one thread.
    CmifLockGuard guard(&set->lock);
    const CmifContentTable* table = set->table;
    const uint16_t* row = nullptr;
    if (request->side > 1) {
      result = 1;
    } else if (request->row == kCmifSourceDefaultContent || table == nullptr ||
               (row = GetContentGridRow(table, request->row)) == nullptr) {
      result = 0;
    } else {
      const auto side = int32_t(request->side);
      CmifSideList* list = set->sides[side];
      for (uint32_t j = 0; j < table->width && result != 0; ++j) {
        const uint16_t id = row[j];
        // An empty cell clears both entries of its item, so data from an earlier request does not
        // linger there.
        if (id == kCmifNoEntry) {
          ResetCmifSideEntry(list, 0, j);
          ResetCmifSideEntry(list, 1, j);
          continue;
        }
        const CmifContentPair* pair = GetCmifScriptPair(table, id);
        if (pair == nullptr) {
          result = 0;
          break;
        }
        // Column 0 is the routine, found through the pair's first index in recordsA; column 1 is
        // the script, found through the second index in recordsB. The break below leaves only this
        // loop, and result being 0 then ends the outer one.
        for (uint32_t column = 0; column < 2; ++column) {
          const CmifFileRecord* record =
              column == 0 ? GetCmifFileRecord(table, pair->first) : GetContentRecordB(table, pair->second);
          if (record == nullptr) {
            result = 0;
            break;
          }
          CmifContentSource source;
          InitCmifContentSource(&source);
          source.heapIndex = request->heapIndex;
          source.contentId = request->row;
          BuildCmifDataName(source.name, record->chars, -1);
          // Each column has its own kind values for sharing or loading by name and for taking data
          // from the store.
          const uint16_t share = column == 0 ? kCmifRecordShareRoutine : kCmifRecordShareScript;
          const uint16_t fromStore = column == 0 ? kCmifRecordStoreRoutine : kCmifRecordStoreScript;
          if (record->kind == share) {
            CmifContentSetAcquire(set, side, column, j, &source);
          } else {
            // Data from the CMIF data pack: key 100 for routines, 200 for scripts.
            if (record->kind == fromStore)
              source.storeSource = column == 0 ? kCmifStoreRoutine : kCmifStoreScript;
            // With no bytes and no copy, the entry becomes valid but empty. A source marked for
            // the store is filled later by RefreshCmifSideFromStore; a kind that matches neither
            // value keeps kCmifStoreNone and stays empty.
            CmifContentSetFill(set, side, column, j, &source, nullptr, 0, 0, 0);
          }
        }
      }
    }
  }
  // Outside the guarded scope, so the loads retired by this request are deleted after its lock is
  // released.
  DeleteRetiredCmifLoads(set);
  return result;
}
