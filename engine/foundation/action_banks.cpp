/*
 * Loads banks of action records from a pack, finds records by id and two keys, and sends a
 * record's events to the gFacadeActionQuery callback. LoadActionBanks turns pack entries into
 * banks, GetCachedEntry searches a small cache of recent finds before the banks, and
 * DispatchActionEvents goes from a record back to its bank through bankIndex. The cache slots
 * point into the banks' own memory, so freeing the banks must also empty the slots.
 */
#include "engine/foundation/action_banks.h"

#include <algorithm>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"

EntryCache16* gEntryCache16 = nullptr;
FacadeActionQueryFn gFacadeActionQuery = nullptr;

void InitEntryCache16(EntryCache16* cache) {
  cache->banks = nullptr;
  cache->bankCount = 0;
  for (const ActionRecord*& s : cache->slots) s = nullptr;
}

void CreateEntryCache16() {
  CreateHeapSingleton(gEntryCache16, [](void* memory) {
    auto* cache = static_cast<EntryCache16*>(memory);
    InitEntryCache16(cache);
    return cache;
  });
}

void DestroyEntryCache16Singleton() { DestroyHeapSingleton(gEntryCache16, &DestroyEntryCache16); }

const ActionRecord* FindCachedEntry(const EntryCache16* cache, uint32_t id, uint32_t keyA, uint32_t keyB) {
  for (const ActionRecord* r : cache->slots) {
    // Slots fill from the front without gaps, so the first empty one ends the search.
    if (!r) return nullptr;
    if (r->id == id && r->keyA == keyA && r->keyB == keyB) return r;
  }
  return nullptr;
}

// An exact match in any bank wins, the earliest bank first. Failing that, the last record of the
// id's run is returned, taken from the last bank that has the id. With id 7 stored under keys
// (1,0) and (2,0), asking for (3,0) gives the (2,0) record. The binary search needs the records of
// a bank sorted by id.
const ActionRecord* FindActionRecord(const EntryCache16* cache, uint16_t id, uint8_t keyA, uint8_t keyB) {
  const ActionRecord* fallback = nullptr;
  for (uint32_t b = 0; b < cache->bankCount; ++b) {
    const ActionBank& bank = cache->banks[b];
    if (!bank.records || bank.recordCount == 0) continue;
    const ActionRecord* begin = bank.records;
    const ActionRecord* end = bank.records + bank.recordCount;
    const ActionRecord* run =
        std::lower_bound(begin, end, id, [](const ActionRecord& r, uint16_t key) { return r.id < key; });
    if (run == end || run->id != id) continue;
    for (const ActionRecord* r = run; r != end && r->id == id; ++r) {
      if (r->keyA == keyA && r->keyB == keyB) return r;
      if (r + 1 == end || (r + 1)->id != id) fallback = r;
    }
  }
  return fallback;
}

// The newest record goes to slot 0 and the oldest drops off the end. A record already present
// keeps its place, so the order is that of insertion, not of last use.
void InsertCachedEntry(EntryCache16* cache, const ActionRecord* record) {
  for (const ActionRecord* r : cache->slots)
    if (r == record) return;
  for (int i = kEntryCacheSlots - 1; i > 0; --i) cache->slots[i] = cache->slots[i - 1];
  cache->slots[0] = record;
}

const ActionRecord* GetCachedEntry(uint16_t id, uint8_t keyA, uint8_t keyB) {
  EntryCache16* cache = gEntryCache16;
  if (!cache) return nullptr;
  if (const ActionRecord* r = FindCachedEntry(cache, id, keyA, keyB)) return r;
  const ActionRecord* r = FindActionRecord(cache, id, keyA, keyB);
  // A fallback record is cached under its own keys, not those asked for. The same request
  // therefore misses the cache again and searches the banks, and the duplicate check keeps the
  // record from filling further slots.
  if (r) InsertCachedEntry(cache, r);
  return r;
}

// Records and events share one block, records first, so freeing bank->block releases both. On
// failure the bank has no records, events or block, and only recordSize may be set.
bool ConvertActionBank(ActionBank* bank, ByteView data, uint16_t bankIndex) {
  *bank = ActionBank{};
  ByteReader header(data);
  uint32_t recordSize = header.LE32();
  uint32_t recordCount = header.LE32();
  bank->recordSize = recordSize;
  if (!header.ok()) {
    EngineLog().warn("action bank {}: {} bytes hold no header; bank left empty", bankIndex, data.size());
    return false;
  }
  // Look-ups step through records 16 bytes apart: any other size would mix
  // the fields of neighbouring records, so such a bank is refused.
  if (recordSize != kActionRecordSize) {
    EngineLog().warn("action bank {}: record size {} is not {}; bank left empty", bankIndex, recordSize,
                     kActionRecordSize);
    return false;
  }
  uint64_t recordBytes = uint64_t(recordCount) * kActionRecordSize;
  if (!data.Has(kActionBankHeaderSize, recordBytes)) {
    EngineLog().warn("action bank {}: {} records do not fit in {} bytes; bank left empty", bankIndex,
                     recordCount, data.size());
    return false;
  }
  ByteReader reader(data, kActionBankHeaderSize);
  uint32_t eventTotal = 0;
  // Byte 10 of a record is its event count. The sum is needed before the block can be sized.
  for (uint32_t i = 0; i < recordCount; ++i) eventTotal += data.data()[kActionBankHeaderSize + i * 16 + 10];
  // Event items past the end of the bank are not there: keep those present.
  uint64_t eventRoom = (data.size() - kActionBankHeaderSize - recordBytes) / kActionEventSize;
  uint32_t eventCount = uint32_t(std::min<uint64_t>(eventTotal, eventRoom));
  if (eventCount < eventTotal)
    EngineLog().warn("action bank {}: {} of {} event items present", bankIndex, eventCount, eventTotal);

  uint64_t blockBytes = recordBytes + uint64_t(eventCount) * sizeof(ActionEvent);
  void* block = HeapAlloc(uint32_t(blockBytes), kAllocPlain);
  // A bank with no records and no events needs no block, so null is a failure only when bytes were
  // asked for.
  if (!block && blockBytes > 0) return false;
  auto* records = static_cast<ActionRecord*>(block);
  auto* events = reinterpret_cast<ActionEvent*>(static_cast<uint8_t*>(block) + recordBytes);
  for (uint32_t i = 0; i < recordCount; ++i) {
    ActionRecord& r = records[i];
    r.id = reader.LE16();
    r.keyA = reader.U8();
    r.keyB = reader.U8();
    r.wordA = reader.LE16();
    r.wordB = reader.LE16();
    r.firstEvent = reader.LE16();
    r.eventCount = reader.U8();
    r.byteC = reader.U8();
    // Bytes 12 and 13 are skipped, but must be read to keep the reader in step. The bank index
    // comes from the caller instead.
    reader.LE16();
    r.bankIndex = bankIndex;
    r.wordC = reader.LE16();
  }
  for (uint32_t i = 0; i < eventCount; ++i) {
    events[i].value = reader.LE16();
    events[i].key = int16_t(reader.LE16());
  }
  bank->block = block;
  bank->recordCount = recordCount;
  bank->records = recordCount ? records : nullptr;
  bank->events = eventCount ? events : nullptr;
  bank->eventCount = eventCount;
  return true;
}

// Overwrites cache->banks without freeing it, so a filled cache must go through ClearActionBanks
// first.
void LoadActionBanks(EntryCache16* cache, const uint8_t* blob, uint32_t blobSize, uint32_t heapIndex) {
  ScopedThreadHeap scope(LastHeapIndex());
  PachHandle pack;
  PachOpen(&pack, blob, blobSize, 0);
  // A blob without the pack magic is treated as a single bank.
  uint32_t count = pack.hasMagic ? pack.count : 1;
  if (!blob || blobSize == 0) count = 0;
  {
    ScopedThreadHeap bankHeap(heapIndex);
    cache->bankCount = 0;
    cache->banks = count ? HeapNewArray<ActionBank>(count) : nullptr;
    if (cache->banks) {
      cache->bankCount = count;
      for (uint32_t i = 0; i < count; ++i) {
        cache->banks[i] = ActionBank{};
        uint8_t* data = PachExtractEntry(&pack, int32_t(i));
        // The bank stays empty but keeps its place, so later banks still match their entry
        // numbers.
        if (!data) continue;
        ConvertActionBank(&cache->banks[i], ByteView(data, PachEntryUnpackedSize(&pack, int32_t(i))),
                          uint16_t(i));
        HeapFree(data, kAllocPlain);
      }
    }
  }
  PachRelease(&pack);
}

namespace {
void FreeBanks(EntryCache16* cache) {
  for (uint32_t i = 0; i < cache->bankCount; ++i) HeapFree(cache->banks[i].block, kAllocPlain);
  for (const ActionRecord*& s : cache->slots) s = nullptr;
  HeapDeleteArray(cache->banks);
}
}  // namespace

void ClearActionBanks(EntryCache16* cache) {
  if (cache->banks) FreeBanks(cache);
  for (const ActionRecord*& s : cache->slots) s = nullptr;
  cache->banks = nullptr;
  cache->bankCount = 0;
}

// Meant for a cache about to go away: bankCount is left as it was, unlike in ClearActionBanks.
void DestroyEntryCache16(EntryCache16* cache) {
  if (!cache->banks) return;
  FreeBanks(cache);
  cache->banks = nullptr;
}

void ReloadActionBanks(const uint8_t* blob, uint32_t blobSize) {
  if (!gEntryCache16) return;
  ClearActionBanks(gEntryCache16);
  LoadActionBanks(gEntryCache16, blob, blobSize, 0);
  uint32_t records = 0;
  for (uint32_t i = 0; i < gEntryCache16->bankCount; ++i) records += gEntryCache16->banks[i].recordCount;
  EngineLog().info(LOGLINE_ACTION_BANKS_LOADED({}, {}), gEntryCache16->bankCount, records);
}

// Sends the events of the record's run whose key equals the given one. The run must be sorted by
// key, as the loop stops at the first larger key.
void DispatchActionEvents(const ActionRecord* record, int32_t key, void* target) {
  EntryCache16* cache = gEntryCache16;
  if (!record || !cache || record->bankIndex >= cache->bankCount) return;
  const ActionBank& bank = cache->banks[record->bankIndex];
  // The record's run must lie inside the events its bank holds.
  uint32_t first = record->firstEvent;
  uint32_t end = first + record->eventCount;
  if (end > bank.eventCount) end = bank.eventCount;
  for (uint32_t i = first; i < end; ++i) {
    const ActionEvent& e = bank.events[i];
    if (e.key == key) {
      // The value's low byte comes first, after a zero: 5 is sent as 0, 5 with length 2, and
      // 0x0123 as 0, 0x23, 0x01, 0 with length 4.
      uint8_t code[4] = {0, uint8_t(e.value), uint8_t(e.value >> 8), 0};
      uint32_t length = int16_t(e.value) <= 255 ? 2 : 4;
      if (gFacadeActionQuery) gFacadeActionQuery(target, code, length);
    } else if (key < e.key) {
      break;
    }
  }
}
