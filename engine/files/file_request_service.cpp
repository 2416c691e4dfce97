#include "engine/files/file_request_service.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xthread.h"

std::atomic<uint32_t> FileRequestHoldWord{0};

FileRequestTable* gFileRequestTable = nullptr;
DataCache* gDataCache = nullptr;
uint32_t FileRequestPauseFlag = 0;

namespace {

std::atomic<FileRequestRecord*> gCurrentRequest{nullptr};
thread_local bool tInCompletion = false;

uint32_t SizeBytes(const FileRequestRecord* r) { return r->location.sizeUnits * files_data::kSizeUnit; }
uint32_t SectorsOf(const FileRequestRecord* r) { return (r->location.sizeUnits + 7) / 8; }

bool AsyncMode() { return GetFileSystemParams().asyncMode != 0; }

void FreeOwnedBuffer(FileRequestRecord* r) {
  if (r->ownsBuffer && r->buffer) HeapFree(r->buffer, kAllocPlain);
  r->buffer = nullptr;
  r->ownsBuffer = 0;
}

void ClearRecord(FileRequestRecord* r) { FileRequestRecordReset(r); }

void CloseFileObject(FileRequestRecord* r) {
  if (r->file && !r->closed) GetFileServicePort()->Close(r->file);
  r->file = nullptr;
  r->closed = 1;
}

// Completes the request with a failure: the file object is closed, an
// owned buffer freed, and the callback told with a null buffer.
void FailToRequester(FileRequestRecord* r) {
  CloseFileObject(r);
  FreeOwnedBuffer(r);
  FileCompletionRecord completion = r->completion;
  {
    // Cleared under the table's lock, which FindFileRequest holds.
    std::lock_guard tableGuard(gFileRequestTable->lock);
    FileRequestMoveToBack(gFileRequestTable, r);
    ClearRecord(r);
  }
  gCurrentRequest = nullptr;
  if (completion.callback) {
    tInCompletion = true;
    completion.callback(nullptr, 0, completion.argument);
    tInCompletion = false;
  }
}

void Complete(FileRequestRecord* r) {
  if (r->control == 2) {
    r->state = RequestCancel;
    return;
  }
  if (r->storeInCache && gDataCache) DataCacheStore(gDataCache, r);
  {
    std::lock_guard tableGuard(gFileRequestTable->lock);
    FileRequestMoveToBack(gFileRequestTable, r);
  }
  FileCompletionRecord completion = r->completion;
  uint8_t* buffer = r->buffer;
  uint32_t size = SizeBytes(r);
  if (completion.callback) {
    tInCompletion = true;
    completion.callback(buffer, size, completion.argument);
    tInCompletion = false;
  }
  {
    std::lock_guard tableGuard(gFileRequestTable->lock);
    ClearRecord(r);
  }
  gCurrentRequest = nullptr;
}

// A queued request: answered from the cache when it holds the file, else a
// buffer found (the caller's or one of its own) and the container opened.
void OpenRequestFile(FileRequestRecord* r, FileServicePort* port, bool async, bool cancelRequested) {
  if (gDataCache) {
    std::lock_guard cacheGuard(gDataCache->lock);
    if (DataCacheSatisfy(gDataCache, r)) {
      r->state = RequestComplete;
      return;
    }
  }
  // A name the index does not know has nothing to open.
  if (!r->location.node || r->location.node->name[0] == 0) {
    r->state = RequestFailed;
    FailToRequester(r);
    return;
  }
  if (!r->buffer) {
    r->buffer = static_cast<uint8_t*>(AllocRequestBuffer(SizeBytes(r), r->heap));
    if (!r->buffer) {
      FailToRequester(r);
      return;
    }
    r->ownsBuffer = 1;
  }
  r->file =
      async ? port->OpenAsync(r->location.node->name, 4, 511) : port->Open(r->location.node->name, 4, 511);
  r->closed = 0;
  if (r->file) {
    r->control = cancelRequested ? 2 : 1;
    r->state = RequestOpening;
  } else {
    r->state = RequestOpenFailed;
  }
}

// The open, seek or read under way: an asynchronous one's result, once it
// has one, moves the request on to `next` or to `failed`.
void AwaitAsyncStep(FileRequestRecord* r, FileServicePort* port, FileRequestState next,
                    FileRequestState failed) {
  const int32_t res = port->AsyncResult(r->file);
  if (res == kAsyncPending) return;
  r->state = res == kAsyncFailed ? failed : next;
}

void StartSeek(FileRequestRecord* r, FileServicePort* port, bool async) {
  if (async)
    port->SeekAsync(r->file, r->location.sector, 0, 0);
  else
    port->Seek(r->file, r->location.sector, 0, 0);
  r->state = RequestSeeking;
}

void StartRead(FileRequestRecord* r, FileServicePort* port, bool async) {
  if (async) {
    port->ReadAsync(r->file, r->buffer, SectorsOf(r));
  } else {
    uint32_t bytes = 0;
    port->ReadSectors(r->file, r->buffer, SectorsOf(r), &bytes);
    // A short transfer left the file's bytes unread: a failed read.
    if (port->Status(r->file) == kFileServiceFinished && bytes < SizeBytes(r)) {
      r->state = RequestReadFailed;
      return;
    }
  }
  r->state = RequestReading;
}

void AwaitRead(FileRequestRecord* r, FileServicePort* port, bool async) {
  if (async) {
    AwaitAsyncStep(r, port, RequestClose, RequestReadFailed);
    return;
  }
  const int32_t st = port->Status(r->file);
  if (st == kFileServiceFinished)
    r->state = RequestClose;
  else if (st == kFileServiceFailed)
    r->state = RequestReadFailed;
}

void CloseRequestFile(FileRequestRecord* r, FileServicePort* port, bool async) {
  if (async)
    port->CloseAsync(r->file);
  else
    port->Close(r->file);
  r->file = nullptr;
  r->closed = 1;
  r->state = RequestClosing;
}

// A cancel: a transfer under way is cancelled, a file at rest closed, one
// in any other state dropped at once.
void CancelRequest(FileRequestRecord* r, FileServicePort* port, bool async) {
  if (!r->file || r->closed) {
    r->state = RequestCancelled;
    return;
  }
  const int32_t st = port->Status(r->file);
  if (st == kFileServiceBusy) {
    port->Cancel(r->file, !async);
    r->state = RequestCancelling;
  } else if (st == kFileServiceIdle || st == kFileServiceFinished) {
    r->state = RequestClose;
  } else {
    CloseFileObject(r);
    r->state = RequestCancelled;
  }
}

// A seek or read that failed is tried again a few times; then the disc is
// damaged.
void RetryTransferOrFail(FileRequestRecord* r) {
  if (++r->readAttempts < files_data::kReadRetryLimit) {
    r->state = RequestSeek;  // seek again, then read again
    return;
  }
  EngineLog().error("file request: sector {} of the container \"{}\"" LOGLINE_FILE_NOT_READ
                    "; the disc is damaged",
                    r->location.sector, r->location.node != nullptr ? r->location.node->name : "");
  ShowDamagedDiscScreen();
  FailToRequester(r);
}

void Step(FileRequestRecord* r) {
  FileServicePort* port = GetFileServicePort();
  bool async = AsyncMode();
  bool cancelRequested = r->control == 2;
  switch (r->state) {
    case RequestQueued:
      OpenRequestFile(r, port, async, cancelRequested);
      break;
    case RequestOpening:
      if (async)
        AwaitAsyncStep(r, port, RequestSeek, RequestOpenFailed);
      else
        r->state = RequestSeek;
      break;
    case RequestSeek:
      if (cancelRequested)
        r->state = RequestCancel;
      else
        StartSeek(r, port, async);
      break;
    case RequestSeeking:
      if (async)
        AwaitAsyncStep(r, port, RequestRead, RequestSeekFailed);
      else
        r->state = port->Status(r->file) == kFileServiceFailed ? RequestSeekFailed : RequestRead;
      break;
    case RequestRead:
      if (cancelRequested)
        r->state = RequestCancel;
      else
        StartRead(r, port, async);
      break;
    case RequestReading:
      AwaitRead(r, port, async);
      break;
    case RequestClose:
      CloseRequestFile(r, port, async);
      break;
    case RequestClosing:
      r->state = cancelRequested ? RequestCancelled : RequestComplete;
      break;
    case RequestComplete:
      Complete(r);
      break;
    case RequestDropped:
      FreeOwnedBuffer(r);
      r->file = nullptr;
      gCurrentRequest = nullptr;
      break;
    case RequestCancel:
      CancelRequest(r, port, async);
      break;
    case RequestCancelling: {
      int32_t st = port->Status(r->file);
      if (st == kFileServiceIdle || st == kFileServiceFinished) r->state = RequestClose;
      break;
    }
    case RequestCancelled:
      CloseFileObject(r);
      FreeOwnedBuffer(r);
      gCurrentRequest = nullptr;
      r->state = RequestAbandoned;
      break;
    case RequestOpenFailed:
      // The index names this container, so failing to open it is a disc fault.
      EngineLog().error("file request: the container \"{}\" could not be opened; the disc is damaged",
                        r->location.node != nullptr ? r->location.node->name : "");
      ShowDamagedDiscScreen();
      FailToRequester(r);
      break;
    case RequestSeekFailed:
    case RequestReadFailed:
      RetryTransferOrFail(r);
      break;
    case RequestCloseFailed:
      r->file = nullptr;
      r->closed = 1;
      r->state = RequestComplete;
      break;
    case RequestFailed:
      FailToRequester(r);
      break;
    default:
      break;
  }
}

}  // namespace

bool InFileCompletion() { return tInCompletion; }

void FileRequestServiceReset() { gCurrentRequest = nullptr; }

void ShowDamagedDiscScreen() {
  XamShowDirtyDiscErrorUI(0);
  XamLoaderLaunchTitle(nullptr, 0);
}

int32_t DataCacheHeapId() {
  if (!gDataCache) return 0;
  std::lock_guard guard(gDataCache->lock);
  return gDataCache->cacheHeap;
}

void* AllocRequestBuffer(uint32_t size, int32_t heap) {
  uint64_t rounded =
      (uint64_t(size) + files_data::kSectorSize - 1) / files_data::kSectorSize * files_data::kSectorSize;
  if (rounded == 0) rounded = files_data::kSectorSize;
  if (rounded > files_data::kMaxUnpackedEntrySize) return nullptr;
  // Without a data cache, -2 stays -2 and names the calling thread's heap.
  int32_t cacheHeap = gDataCache ? DataCacheHeapId() : kDataCacheHeapId;
  const bool cacheChoice = heap == kDataCacheHeapId;
  if (cacheChoice) heap = cacheHeap;
  if (gDataCache && gDataCache->enabled && heap == cacheHeap) {
    std::lock_guard cacheGuard(gDataCache->lock);
    if (void* block = DataCacheAlloc(gDataCache, uint32_t(rounded), files_data::kSectorSize)) return block;
    // A file the emptied cache heap cannot hold: a requester that left the
    // choice to the cache gets it on the calling thread's heap instead.
    if (!cacheChoice) return nullptr;
    return HeapAllocAligned(uint32_t(rounded), 64, kAllocPlain);
  }
  // The cache's heap with the cache disabled means the calling thread's heap.
  if (heap != cacheHeap && heap < 0) return nullptr;
  uint32_t target = heap == cacheHeap ? GetThreadHeap() : uint32_t(heap);
  // A heap that does not exist gives no buffer.
  return HeapAllocOn(target, uint32_t(rounded), 64, kAllocPlain);
}

void SubmitFileRequest(FileRequestId* id, const FileLocation* location, void* buffer, int32_t heap,
                       const FileCompletionRecord* completion) {
  if (id) *id = FileRequestId{};
  if (!gFileRequestTable || !location) return;
  std::lock_guard tableGuard(gFileRequestTable->lock);
  FileRequestRecord* r = FileRequestAlloc(gFileRequestTable);
  if (!r) return;
  // The record is filled under the table's lock alone: the worker takes a
  // record only under that lock, and every other path locks record, then table.
  r->file = nullptr;
  r->buffer = static_cast<uint8_t*>(buffer);
  r->heap = heap;
  r->storeInCache = (gDataCache && gDataCache->enabled && heap != gDataCache->cacheHeap) ? 1 : 0;
  r->location = *location;
  r->completion = completion ? *completion : FileCompletionRecord{};
  if (id) {
    id->sector = r->location.sector;
    id->serial = r->serial;
  }
}

void RequestFileByName(FileRequestId* id, const char* name, int32_t heap,
                       const FileCompletionRecord* completion) {
  FileLocation location;
  LookupFileByName(name, &location);
  SubmitFileRequest(id, &location, nullptr, heap, completion);
}

void RequestFileIntoBuffer(FileRequestId* id, const char* name, void* buffer,
                           const FileCompletionRecord* completion) {
  FileLocation location;
  LookupFileByName(name, &location);
  // The heap that owns the caller's buffer (-1 for a buffer of no heap).
  SubmitFileRequest(id, &location, buffer, int32_t(HeapIndexOfBlock(buffer)), completion);
}

FileRequestRecord* FindFileRequest(FileRequestId id) {
  if (!gFileRequestTable) return nullptr;
  std::lock_guard guard(gFileRequestTable->lock);
  return FileRequestFindById(gFileRequestTable, id);
}

namespace {

// Cancels under the record's and the table's locks; with an expected id the
// record must still carry it (it may have completed and been reused since
// it was looked up), otherwise the request is gone already.
int32_t CancelLocked(FileRequestRecord* r, int32_t force, const FileRequestId* expected) {
  if (!r || !gFileRequestTable) return 1;
  std::lock_guard recordGuard(r->lock);
  std::lock_guard tableGuard(gFileRequestTable->lock);
  if (expected &&
      (r->state == RequestFree || r->location.sector != expected->sector || r->serial != expected->serial))
    return 1;
  if (r->state == RequestFree || r->state == RequestCached) return 1;
  if (r->state == RequestComplete) return 0;
  if (force) {
    if (r == gCurrentRequest.load()) {
      if (r->file && !r->closed) GetFileServicePort()->Cancel(r->file, false);
      gCurrentRequest = nullptr;
    }
    CloseFileObject(r);
    FreeOwnedBuffer(r);
    ClearRecord(r);
    FileRequestMoveToBack(gFileRequestTable, r);
    return 1;
  }
  r->control = 2;
  if (!r->file)
    r->state = RequestCancelled;
  else if (r->state == RequestReading && !AsyncMode())
    r->state = RequestCancel;
  return 1;
}

}  // namespace

int32_t CancelFileRequest(FileRequestRecord* r, int32_t force) { return CancelLocked(r, force, nullptr); }

void CancelFileRequestWait(FileRequestRecord* r) {
  // Bounded as the key's release is: a request the forced cancel keeps
  // refusing gives the caller back after the limit, with a log line.
  for (uint32_t waited = 0; !CancelFileRequest(r, 1); ++waited) {
    if (waited >= files_data::kStreamReleaseWaitLimitMs) {
      EngineLog().error("file request still running after {} ms; no longer waited for", waited);
      return;
    }
    Sleep(1);
  }
}

int32_t CancelFileRequestNoForce(FileRequestRecord* r) { return CancelFileRequest(r, 0); }

int32_t ReleaseAbandonedRequest(FileRequestRecord* r) {
  if (!r || r->state != RequestAbandoned) return 0;
  CancelFileRequest(r, 1);
  return 1;
}

uint32_t PendingFileRequestCount() {
  uint32_t n = FileRequestCountQueued(gFileRequestTable);
  return n + (gCurrentRequest.load() ? 1 : 0);
}

int32_t FileRequestsPending() {
  if (gCurrentRequest.load()) return 1;
  return FileRequestCountBusy(gFileRequestTable) ? 1 : 0;
}

int32_t FileRequestCompletionDue() {
  const FileRequestRecord* r = gCurrentRequest.load();
  return r != nullptr && r->state == RequestComplete ? 1 : 0;
}

void FileRequestServicePump() {
  std::lock_guard fsGuard(FileSystemLock());
  if (!FileRequestPauseFlag) FileRequestWorker();
}

void FileRequestWorker() {
  if (!gFileRequestTable) return;
  if (!gCurrentRequest.load()) {
    std::lock_guard tableGuard(gFileRequestTable->lock);
    gCurrentRequest = FileRequestNextToWork(gFileRequestTable);
    if (!gCurrentRequest.load()) return;
  }
  FileRequestRecord* r = gCurrentRequest.load();
  std::lock_guard recordGuard(r->lock);
  Step(r);
}

int32_t PackCheckA(FileRequestId id) {
  FileRequestRecord* r = FindFileRequest(id);
  return (r && r->state >= RequestQueued && r->state <= RequestRead) ? 1 : 0;
}

int32_t PackCheckB(FileRequestId id) {
  FileRequestRecord* r = FindFileRequest(id);
  return (r && r->state == RequestReading) ? 1 : 0;
}

int32_t RequestIdComplete(FileRequestId id) {
  FileRequestRecord* r = FindFileRequest(id);
  return (r && r->state == RequestComplete) ? 1 : 0;
}

void RequestIdRelease(FileRequestId id) {
  // The wait is bounded: a request that never leaves the state the forced
  // reset refuses gives the caller back after the limit, with a log line,
  // instead of holding it for ever.
  for (uint32_t waited = 0;; ++waited) {
    FileRequestRecord* r = FindFileRequest(id);
    if (!r) return;
    // Inside its own completion the request is finishing already.
    if (tInCompletion && r->state == RequestComplete) return;
    if (CancelLocked(r, 1, &id)) return;
    if (waited >= files_data::kStreamReleaseWaitLimitMs) {
      EngineLog().error("file request {}:{} still running after {} ms; no longer waited for", id.sector,
                        id.serial, waited);
      return;
    }
    Sleep(1);
  }
}

int32_t TryResetStreamRequest(FileRequestId id) {
  FileRequestRecord* r = FindFileRequest(id);
  return r != nullptr ? CancelLocked(r, 0, &id) : 0;
}

int32_t RequestIdReleaseAbandoned(FileRequestId id) {
  FileRequestRecord* r = FindFileRequest(id);
  if (!r || r->state != RequestAbandoned) return 0;
  CancelLocked(r, 1, &id);
  return 1;
}
