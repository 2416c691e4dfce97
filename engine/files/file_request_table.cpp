/*
 * Keeps a fixed pool of request records in a recency list and builds the file data cache on the
 * same pool. A record's state says whether it is free, being worked on or holding a cached copy,
 * and list position decides which one is worked on, reused or evicted next, the front being the
 * most recent for the cache. A finished read is copied in by DataCacheStore, and DataCacheSatisfy
 * later copies it out to a request for the same file. Functions here call one another while
 * holding the table's lock, so that lock must allow the same thread to take it again.
 */
#include "engine/files/file_request_table.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/files_data.h"

// Leaves the heap id and the lock alone. The buffer pointer is dropped, not freed, so a caller
// that still owns the block must free it or save the pointer first.
void FileRequestRecordReset(FileRequestRecord* r) {
  std::memset(&r->location, 0, sizeof r->location);
  r->completion = FileCompletionRecord{};
  r->file = nullptr;
  r->buffer = nullptr;
  r->state = RequestFree;
  r->control = 0;
  r->serial = 0;
  r->storeInCache = 0;
  r->ownsBuffer = 0;
  r->readAttempts = 0;
  r->closed = 0;
}

// The list points into the record array, which keeps its size, so reordering the list never
// invalidates a record pointer held elsewhere.
FileRequestTable::FileRequestTable(uint32_t count, int32_t heap) {
  records.reset(new FileRequestRecord[count]);
  recordCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    FileRequestRecordReset(&records[i]);
    records[i].heap = heap;
    order.push_back(&records[i]);
  }
}

FileRequestTable::~FileRequestTable() = default;

DataCache::DataCache(const DataCacheParams* params)
    : FileRequestTable(params ? params->recordCount : files_data::kDataCacheRecordCount, 0) {
  DataCacheParams p = params ? *params : DataCacheParams{};
  // Keeps the low 16 bits alone: a count of 70000 would be stored as 4464.
  countLow = uint16_t(p.recordCount);
  cacheHeap = p.cacheHeap;
  enabled = p.enabled;
  spare = p.spare;
}

// The flush has to happen here, while the base class's records and lock still exist; the records
// hold plain pointers and would not free their blocks themselves.
DataCache::~DataCache() { DataCacheFlush(this); }

// Hands out the first reusable record from the front, already queued and with a new serial, or
// null when all are in use. It stays where it is in the list.
FileRequestRecord* FileRequestAlloc(FileRequestTable* table) {
  if (!table) return nullptr;
  std::lock_guard guard(table->lock);
  for (FileRequestRecord* r : table->order) {
    if (r->state == RequestFree || r->state == RequestCached || r->state == RequestDropped) {
      // A cached record handed out here gives up its data.
      if (r->state == RequestCached && r->buffer) {
        // A cache's block goes back through the cache's own release, whereas a plain table frees
        // just the blocks its record owns.
        if (auto* cache = dynamic_cast<DataCache*>(table))
          DataCacheFreeBuffer(cache, r->buffer, r->location.sizeUnits * files_data::kSizeUnit);
        else if (r->ownsBuffer)
          HeapFree(r->buffer, kAllocPlain);
      }
      FileRequestRecordReset(r);
      r->serial = table->serial++;
      r->state = RequestQueued;
      return r;
    }
  }
  return nullptr;
}

// Takes the first match in list order. Cancelled records are included because the worker still has
// to free their buffers and move them to the abandoned state.
FileRequestRecord* FileRequestNextToWork(FileRequestTable* table) {
  if (!table) return nullptr;
  std::lock_guard guard(table->lock);
  for (FileRequestRecord* r : table->order)
    if (r->state == RequestQueued || r->state == RequestCancel || r->state == RequestCancelled) return r;
  return nullptr;
}

uint32_t FileRequestCountQueued(FileRequestTable* table) {
  if (!table) return 0;
  std::lock_guard guard(table->lock);
  return uint32_t(std::count_if(table->order.begin(), table->order.end(),
                                [](FileRequestRecord* r) { return r->state == RequestQueued; }));
}

// Counts every record that is neither free nor cached, so an abandoned request still counts until
// it is released.
uint32_t FileRequestCountBusy(FileRequestTable* table) {
  if (!table) return 0;
  std::lock_guard guard(table->lock);
  return uint32_t(std::count_if(table->order.begin(), table->order.end(), [](FileRequestRecord* r) {
    return r->state != RequestFree && r->state != RequestCached;
  }));
}

// Takes no lock itself; FindFileRequest holds the table's lock around it. Sector and serial must
// both match, so an old id with serial 5 misses once its record has been reused under serial 9.
FileRequestRecord* FileRequestFindById(FileRequestTable* table, FileRequestId id) {
  if (!table) return nullptr;
  for (uint32_t i = 0; i < table->recordCount; ++i) {
    FileRequestRecord* r = &table->records[i];
    if (r->state != RequestFree && r->location.sector == id.sector && r->serial == id.serial) return r;
  }
  return nullptr;
}

void FileRequestMoveToFront(FileRequestTable* table, FileRequestRecord* record) {
  auto it = std::find(table->order.begin(), table->order.end(), record);
  if (it == table->order.end()) return;
  // Splicing relinks the existing list node, so nothing is allocated and other iterators stay
  // valid.
  table->order.splice(table->order.begin(), table->order, it);
}

void FileRequestMoveToBack(FileRequestTable* table, FileRequestRecord* record) {
  auto it = std::find(table->order.begin(), table->order.end(), record);
  if (it == table->order.end()) return;
  table->order.splice(table->order.end(), table->order, it);
}

FileRequestRecord* FileRequestLeastRecent(FileRequestTable* table) {
  return table->order.empty() ? nullptr : table->order.back();
}

// Nodes are compared by address, not by name.
bool SameFileIdentity(const FileLocation& a, const FileLocation& b) {
  return a.node == b.node && a.sector == b.sector && a.sizeUnits == b.sizeUnits;
}

namespace {

uint32_t SizeOf(const FileLocation& l) { return l.sizeUnits * files_data::kSizeUnit; }

// The block must be freed before the reset, which wipes both its pointer and the size.
void ReleaseHeld(DataCache* cache, FileRequestRecord* r) {
  if (r->state == RequestCached && r->buffer) DataCacheFreeBuffer(cache, r->buffer, SizeOf(r->location));
  FileRequestRecordReset(r);
}

}  // namespace

void DataCacheFreeBuffer(DataCache* cache, void* address, uint32_t) {
  if (!cache || !address) return;
  std::lock_guard guard(cache->lock);
  HeapFree(address, kAllocPlain);
}

// A hit also becomes the most recent record, which puts off its eviction. Moving it during the
// walk is harmless because the function returns at once.
FileRequestRecord* DataCacheFind(DataCache* cache, const FileLocation& location) {
  if (!cache) return nullptr;
  std::lock_guard guard(cache->lock);
  for (FileRequestRecord* r : cache->order) {
    if (r->state == RequestCached && r->buffer && SameFileIdentity(r->location, location)) {
      FileRequestMoveToFront(cache, r);
      return r;
    }
  }
  return nullptr;
}

// Allocates on whichever heap the calling thread has selected, so callers choose the heap with
// ScopedThreadHeap first.
void* DataCacheAllocForRequest(DataCache* cache, uint32_t size, uint32_t alignment) {
  if (!cache || size == 0) return nullptr;
  std::lock_guard guard(cache->lock);
  return HeapAllocAligned(size, alignment, kAllocPlain);
}

namespace {

// Evicts the least recent held record other than `keep`; false when none is left.
bool EvictOneExcept(DataCache* cache, const FileRequestRecord* keep) {
  for (auto it = cache->order.rbegin(); it != cache->order.rend(); ++it) {
    if ((*it)->state == RequestCached && *it != keep) {
      ReleaseHeld(cache, *it);
      return true;
    }
  }
  return false;
}

// A block of the cache's heap; least recent copies (never `keep`) make room.
void* AllocOnCacheHeap(DataCache* cache, uint32_t size, uint32_t alignment, const FileRequestRecord* keep) {
  if (size == 0) return nullptr;
  ScopedThreadHeap heap(uint32_t(cache->cacheHeap));
  if (!heap.Selected()) return nullptr;
  // Each failed attempt evicts one copy and tries again, so the loop ends at the latest when
  // nothing evictable remains. A block too large for the heap therefore costs every copy except
  // `keep` before null is returned.
  for (;;) {
    if (void* block = DataCacheAllocForRequest(cache, size, alignment)) return block;
    if (!EvictOneExcept(cache, keep)) return nullptr;
  }
}

}  // namespace

// Answers 1 once the request's buffer holds the file, and 0 when the disc must be read. The lock
// is held from lookup to copy so that the hit cannot be evicted in between.
int32_t DataCacheSatisfy(DataCache* cache, FileRequestRecord* request) {
  if (!cache || !request || !cache->enabled) return 0;
  std::lock_guard guard(cache->lock);
  FileRequestRecord* hit = DataCacheFind(cache, request->location);
  if (!hit) return 0;
  uint32_t size = SizeOf(request->location);
  if (!request->buffer) {
    // The requester always receives its own copy: on the cache's heap for
    // heap id -2 (the hit itself is never evicted for it), else on its heap.
    // Without room the request is not served here and reads the disc.
    uint32_t bytes = std::max<uint32_t>(size, 1);
    uint8_t* block = nullptr;
    if (request->heap == kDataCacheHeapId || request->heap == cache->cacheHeap) {
      // The hit is passed as `keep` because evicting it would free the very bytes copied below.
      block = static_cast<uint8_t*>(AllocOnCacheHeap(cache, bytes, 64, hit));
    } else {
      ScopedThreadHeap heap(uint32_t(request->heap));
      if (heap.Selected()) block = static_cast<uint8_t*>(DataCacheAllocForRequest(cache, bytes, 64));
    }
    if (!block) return 0;
    request->buffer = block;
    // Lets a cancel or failure free the block; on normal completion it passes to the requester.
    request->ownsBuffer = 1;
  }
  std::memcpy(request->buffer, hit->buffer, size);
  return 1;
}

void* DataCacheAlloc(DataCache* cache, uint32_t size, uint32_t alignment) {
  if (!cache || size == 0) return nullptr;
  std::lock_guard guard(cache->lock);
  return AllocOnCacheHeap(cache, size, alignment, nullptr);
}

// Every path returns 0, so the result does not tell whether a copy was kept.
int32_t DataCacheStore(DataCache* cache, FileRequestRecord* request) {
  if (!cache || !request || !request->buffer) return 0;
  std::lock_guard guard(cache->lock);
  uint32_t size = SizeOf(request->location);
  HeapInfo info{};
  // A file not smaller than the whole cache heap is not kept.
  if (size == 0 || cache->cacheHeap < 0 || !GetHeapInfo(uint32_t(cache->cacheHeap), &info) ||
      size >= info.totalBytes)
    return 0;
  // A file already held is not copied again, but the lookup has made it the most recent.
  if (DataCacheFind(cache, request->location)) return 0;
  void* block = DataCacheAlloc(cache, size, 64);
  if (!block) return 0;
  // Chosen after the allocation, since making room may already have emptied records. With four
  // records all holding copies, a fifth file displaces the one at the back even if the heap has
  // space left.
  FileRequestRecord* victim = FileRequestLeastRecent(cache);
  if (!victim) {
    DataCacheFreeBuffer(cache, block, size);
    return 0;
  }
  ReleaseHeld(cache, victim);
  std::memcpy(block, request->buffer, size);
  victim->buffer = static_cast<uint8_t*>(block);
  victim->file = nullptr;
  victim->location = request->location;
  victim->heap = cache->cacheHeap;
  victim->state = RequestCached;
  victim->storeInCache = 1;
  victim->ownsBuffer = 1;
  FileRequestMoveToFront(cache, victim);
  // The data was copied: the request keeps its own buffer.
  return 0;
}

uint32_t DataCacheCountHeld(DataCache* cache) {
  if (!cache) return 0;
  std::lock_guard guard(cache->lock);
  return uint32_t(std::count_if(cache->order.begin(), cache->order.end(),
                                [](FileRequestRecord* r) { return r->state == RequestCached && r->buffer; }));
}

// Drops the least recent copy with no exemption and answers 1, or 0 when nothing is cached.
int32_t DataCacheEvictOne(DataCache* cache) {
  if (!cache) return 0;
  std::lock_guard guard(cache->lock);
  for (auto it = cache->order.rbegin(); it != cache->order.rend(); ++it) {
    if ((*it)->state == RequestCached) {
      ReleaseHeld(cache, *it);
      return 1;
    }
  }
  return 0;
}

void DataCacheFlush(DataCache* cache) {
  if (!cache) return;
  std::lock_guard guard(cache->lock);
  // Records are reset in place and not relinked, so the walk stays valid. Buffers already
  // delivered are separate copies and are unaffected.
  for (FileRequestRecord* r : cache->order)
    if (r->state == RequestCached) ReleaseHeld(cache, r);
}
