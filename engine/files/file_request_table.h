// File requests and the data cache: fixed pools of request records threaded
// on a list in recency order. The request table holds the requests of the
// file-request service; the data cache (same record kind) keeps copies of
// recently read files, keyed by the file's full identity (the index node
// that holds it, its first sector and its size), never by its short path.
//
// Every buffer the cache hands to a requester is the requester's own copy,
// so evicting or flushing the cache can never pull data from under it.
// The cached copies are plain blocks of the cache's heap (cacheHeap); when
// that heap is full the least recent copies are evicted to make room.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "engine/files/directory_index.h"

enum FileRequestState : uint32_t {
  RequestFree = 0,
  RequestQueued = 1,
  RequestOpening = 2,
  RequestSeek = 3,
  RequestSeeking = 4,
  RequestRead = 5,
  RequestReading = 6,
  RequestClose = 7,
  RequestClosing = 8,
  RequestComplete = 9,
  RequestCached = 11,
  RequestDropped = 12,
  RequestCancel = 13,
  RequestCancelling = 14,
  RequestCancelled = 15,
  RequestAbandoned = 16,
  RequestOpenFailed = 17,
  RequestSeekFailed = 18,
  RequestReadFailed = 19,
  RequestCloseFailed = 20,
  RequestFailed = 21,
};

// Completion: callback(buffer, size in bytes, argument). A request that
// fails is completed with a null buffer and size 0.
using FileCompletionCallback = void (*)(void* buffer, uint32_t size, void* argument);
struct FileCompletionRecord {
  FileCompletionCallback callback = nullptr;
  void* argument = nullptr;
  uintptr_t reservedA = 0;
  uintptr_t reservedB = 0;
};

struct FileRequestId {
  uint32_t sector = 0;
  uint16_t serial = 0;
};

inline constexpr int32_t kDataCacheHeapId = -2;

struct FileRequestRecord {
  std::recursive_mutex lock;
  FileLocation location{};
  FileCompletionRecord completion{};
  void* file = nullptr;
  uint8_t* buffer = nullptr;
  std::atomic<uint32_t> state{RequestFree};  // polled by requesters without the record's lock
  uint32_t control = 0;
  int32_t heap = 0;
  uint16_t serial = 0;
  uint32_t storeInCache = 0;
  uint32_t ownsBuffer = 0;
  uint32_t readAttempts = 0;  // failed reads so far
  uint32_t closed = 0;        // the file object was closed already
};

void FileRequestRecordReset(FileRequestRecord* record);

class FileRequestTable {
 public:
  FileRequestTable(uint32_t recordCount, int32_t heap);
  virtual ~FileRequestTable();
  FileRequestTable(const FileRequestTable&) = delete;
  FileRequestTable& operator=(const FileRequestTable&) = delete;

  std::list<FileRequestRecord*> order;  // front = most recent
  std::unique_ptr<FileRequestRecord[]> records;
  uint32_t recordCount = 0;
  std::recursive_mutex lock;
  uint16_t serial = 0;
};

struct DataCacheParams {
  uint32_t recordCount = 32;
  int32_t cacheHeap = 0;
  uint32_t enabled = 1;
  uint32_t spare = 0;
};

class DataCache final : public FileRequestTable {
 public:
  explicit DataCache(const DataCacheParams* params);
  ~DataCache() override;

  uint16_t countLow = 0;
  int32_t cacheHeap = 0;
  uint32_t enabled = 1;
  uint32_t spare = 0;
};

FileRequestRecord* FileRequestAlloc(FileRequestTable* table);
FileRequestRecord* FileRequestNextToWork(FileRequestTable* table);
uint32_t FileRequestCountQueued(FileRequestTable* table);
uint32_t FileRequestCountBusy(FileRequestTable* table);
FileRequestRecord* FileRequestFindById(FileRequestTable* table, FileRequestId id);
void FileRequestMoveToFront(FileRequestTable* table, FileRequestRecord* record);
void FileRequestMoveToBack(FileRequestTable* table, FileRequestRecord* record);
FileRequestRecord* FileRequestLeastRecent(FileRequestTable* table);

// Same file: same index node, first sector and size.
bool SameFileIdentity(const FileLocation& a, const FileLocation& b);

int32_t DataCacheSatisfy(DataCache* cache, FileRequestRecord* request);
int32_t DataCacheStore(DataCache* cache, FileRequestRecord* request);
FileRequestRecord* DataCacheFind(DataCache* cache, const FileLocation& location);
// A block of the cache's heap, evicting least recent copies until it fits;
// null when it does not fit even in the emptied heap.
void* DataCacheAlloc(DataCache* cache, uint32_t size, uint32_t alignment);
// A plain block (kind 0) of the calling thread's current heap; null without room.
void* DataCacheAllocForRequest(DataCache* cache, uint32_t size, uint32_t alignment);
void DataCacheFreeBuffer(DataCache* cache, void* address, uint32_t size);
uint32_t DataCacheCountHeld(DataCache* cache);
int32_t DataCacheEvictOne(DataCache* cache);
void DataCacheFlush(DataCache* cache);
