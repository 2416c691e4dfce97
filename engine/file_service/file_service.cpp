/*
 * Carries out file operations on pooled objects, either at once on the calling thread or by
 * posting a request for the service thread. A posted request goes from posted to taken to
 * complete; FileServicePass takes one at a time and FileServiceGetResult hands the outcome to the
 * poller. Chunked reads end in completion routines that run during the loop's alertable sleep and
 * post the next chunk themselves. The functions that work on an object hold that object's lock,
 * not the service's. EndFileServiceThread has to run before the service is destroyed, since the
 * loop keeps using the pool.
 */
#include "engine/file_service/file_service.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xthread.h"

FileService* gFileService = nullptr;

FileService::FileService(const ThreadParams* params) : EngineThread(params) {
  lock.held = 0;
  lock.initialised = 0;
  MutexInit(&lock);
  pool = static_cast<PooledFile**>(AllocHeapBlock(kFileServicePoolCount * sizeof(PooledFile*), kAllocArray));
  if (pool == nullptr) {
    // With a count of 0 the pool scans do nothing, so every open returns null.
    poolCount = 0;
    EngineLog().error("file service: no room for its pool table");
  } else {
    uint32_t missing = 0;
    for (uint32_t i = 0; i < kFileServicePoolCount; ++i) {
      pool[i] = NewHeapObject<PooledFile>();
      if (pool[i] == nullptr) ++missing;
    }
    // The scans skip missing entries; the pool is only that much smaller.
    if (missing != 0)
      EngineLog().warn("file service: {} of its file objects could not be allocated", missing);
  }
  gFileService = this;
}

FileService::~FileService() {
  if (gFileService == this) gFileService = nullptr;
  if (pool != nullptr) {
    for (uint32_t i = 0; i < poolCount; ++i) {
      if (pool[i] != nullptr) DeletePooledFile(pool[i], 1);
      pool[i] = nullptr;
    }
    HeapFree(pool, kAllocArray);
    pool = nullptr;
  }
  MutexRelease(&lock);
}

FileService* DeleteFileService(FileService* service, uint32_t flags) {
  return DeleteHeapObject(service, flags);
}

PooledFile* ClaimPooledFile(FileService* service) {
  for (uint32_t i = 0; i < service->poolCount; ++i) {
    PooledFile* file = service->pool[i];
    if (file == nullptr) continue;
    // The test and the claim happen under one hold of the lock, so two threads cannot claim the
    // same object.
    MutexRecordLock guard(&file->lock);
    if (PooledFileIsFree(file) != 0) {
      file->claimed = 1;
      return file;
    }
  }
  return nullptr;
}

PooledFile* TakePostedFile(FileService* service) {
  for (uint32_t i = 0; i < service->poolCount; ++i) {
    PooledFile* file = service->pool[i];
    if (file == nullptr) continue;
    MutexRecordLock guard(&file->lock);
    if (file->requestState == kRequestPosted) {
      // Marked as taken under the lock, so a later pass does not pick it up again. The scan starts
      // at index 0, so lower entries are served first.
      file->requestState = kRequestTaken;
      return file;
    }
  }
  return nullptr;
}

uint32_t FileServiceWorkInFlight(FileService* service) {
  if (service == nullptr || service->pool == nullptr) return 0;
  for (uint32_t i = 0; i < service->poolCount; ++i) {
    PooledFile* file = service->pool[i];
    if (file == nullptr) continue;
    // Without the file's lock: this runs between short sleeps while a frame
    // settles, over the whole pool. What the request left is read later
    // under the lock.
    const uint32_t state = file->requestState.load(std::memory_order_acquire);
    // A chunked read alternates between these two states until it completes, so it counts as in
    // flight between chunks too.
    if (state == kRequestPosted || state == kRequestTaken) return 1;
  }
  return 0;
}

PooledFile* FileServiceOpen(FileService* service, const char* name, uint32_t flags, uint32_t,
                            uint32_t async) {
  PooledFile* file = ClaimPooledFile(service);
  if (file == nullptr) return nullptr;
  MutexRecordLock guard(&file->lock);
  // Flags 4 give read access to an existing file, unbuffered; 0x0A gives read and write access,
  // creates the file if absent, and is buffered. The buffering chosen here later decides whether a
  // posted read goes in chunks.
  const DWORD access = (flags & (kOpenFlagWriteA | kOpenFlagWriteB)) != 0 ? 0xC0000000u : 0x80000000u;
  DWORD disposition = OPEN_EXISTING;
  DWORD attributes = FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING;
  if ((flags & kOpenFlagAlways) != 0) {
    disposition = OPEN_ALWAYS;
    attributes = FILE_FLAG_OVERLAPPED;
  }
  PooledFilePrepareOpen(file, name, access, FILE_SHARE_READ, disposition, attributes);
  if (async != 0) {
    PooledFilePost(file, kFileRequestOpen);
    // The caller gets the object before the file is open and has to poll; a failed open shows up
    // as result -1.
    return file;
  }
  if (PooledFileOpenNow(file) != 0) return file;
  PooledFileReset(file);
  return nullptr;
}

uint32_t FileServiceRead(FileService*, PooledFile* file, void* buffer, DWORD byteCount, uint32_t async) {
  MutexRecordLock guard(&file->lock);
  if (file->handle == nullptr) return 0;
  PooledFilePrepareRead(file, buffer, byteCount, kFileReadChunkLimit);
  if (async != 0) {
    PooledFilePost(file, kFileRequestRead);
    return 1;
  }
  return PooledFileReadNow(file);
}

void FileServiceClose(FileService*, PooledFile* file, uint32_t async) {
  MutexRecordLock guard(&file->lock);
  if (async != 0) {
    // The object stays claimed until FileServiceGetResult collects the finished close; only then
    // does it return to the pool.
    PooledFilePost(file, kFileRequestClose);
    return;
  }
  if (file->handle != nullptr) PooledFileCloseHandle(file);
  PooledFileReset(file);
}

uint32_t FileServiceCancel(FileService*, PooledFile* file, uint32_t noWait) {
  uint32_t ask = 0;
  {
    MutexRecordLock guard(&file->lock);
    if (file->ioState == kIoDone) return 1;
    if (file->ioState == kIoInProgress) {
      if (noWait != 0) {
        // Only the flag is set: the chunk in flight may still write to the caller's buffer after
        // this returns, so the buffer must stay valid until the request completes.
        file->cancel = 1;
        return 1;
      }
      ask = PooledFileRequestCancel(file);
    }
  }
  if (ask == 0) return 0;
  for (;;) {
    SleepEx(1, TRUE);
    // Taken anew each round and released before the next sleep, so that the service thread can get
    // the lock and finish the read.
    MutexRecordLock guard(&file->lock);
    if (file->ioState == kIoIdle || file->ioState == kIoDone) break;
  }
  return 1;
}

uint32_t FileServiceSeek(FileService*, PooledFile* file, DWORD low, DWORD high, uint32_t, uint32_t async) {
  MutexRecordLock guard(&file->lock);
  if (file->handle == nullptr) return 0;
  // The offset is absolute, as the origin argument is ignored. No file call is needed, so the
  // asynchronous form completes here without the service thread.
  file->overlapped.Offset = low;
  file->overlapped.OffsetHigh = high;
  if (async != 0) {
    file->result = 1;
    file->requestState = kRequestComplete;
  }
  return 1;
}

uint32_t FileServiceResetCount(FileService*, PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  if (file->handle == nullptr) return 0;
  // Chunked reads store at buffer + transferred, so the count has to be 0 before a new one starts
  // at the front of its buffer.
  file->transferred = 0;
  return 1;
}

uint32_t FileServiceGetSize(FileService*, PooledFile* file, DWORD* high) {
  MutexRecordLock guard(&file->lock);
  if (file->handle == nullptr) return 0;
  // When the file is not open, high is left untouched; a return of 0 may also mean an empty file.
  if (high != nullptr) *high = file->sizeHigh;
  return file->sizeLow;
}

uint32_t FileServiceGetResult(FileService*, PooledFile* file, int32_t* result) {
  MutexRecordLock guard(&file->lock);
  if (file->requestState != kRequestComplete) return 0;
  *result = file->result;
  // The result is copied out first because the reset clears it. After a failed open or a finished
  // close the object is back in the pool: the caller must drop its pointer.
  if ((file->requestCode == kFileRequestOpen && file->result == -1) ||
      file->requestCode == kFileRequestClose) {
    PooledFileReset(file);
  }
  return 1;
}

uint32_t FileServiceGetIoState(FileService*, PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  // 3 lies outside the kIo values and means not open.
  if (file->handle == nullptr) return 3;
  return file->ioState;
}

uint32_t FileServicePass(FileService* service) {
  PooledFile* file = TakePostedFile(service);
  if (file == nullptr) return 0;
  MutexRecordLock guard(&file->lock);
  switch (file->requestCode) {
    case kFileRequestOpen:
      file->result = (file->cancel == 0 && PooledFileOpenNow(file) != 0) ? 1 : -1;
      file->requestState = kRequestComplete;
      break;
    case kFileRequestRead:
      if (file->cancel != 0) {
        // Reached when a cancel arrives between two chunks. Going idle is also what ends the wait
        // in FileServiceCancel.
        file->ioState = kIoIdle;
        file->result = -1;
        file->requestState = kRequestComplete;
      } else if (PooledFileReadStep(file) == 0) {
        // A buffered file is read here in one go, so its request completes
        // with the read's real outcome instead of staying taken.
        const uint32_t ok = PooledFileReadNow(file);
        if (ok != 0) {
          // PooledFileReadNow leaves the position alone, so it is moved here by the bytes read, as
          // the chunked path does in its completion routine.
          const uint64_t position = PooledFilePosition(file) + file->transferred;
          file->overlapped.Offset = static_cast<DWORD>(position);
          file->overlapped.OffsetHigh = static_cast<DWORD>(position >> 32);
        }
        file->result = ok != 0 ? 1 : -1;
        file->requestState = kRequestComplete;
        file->ioState = ok != 0 ? kIoDone : kIoIdle;
      }
      break;
    case kFileRequestClose:
      if (file->handle != nullptr) PooledFileCloseHandle(file);
      file->result = 1;
      file->requestState = kRequestComplete;
      break;
    default:
      break;
  }
  return 1;
}

DWORD FileServiceLoop(void* argument) {
  // The argument has to be an EngineThread pointer turned into void*, since the casts retrace that
  // path.
  auto* service = static_cast<FileService*>(static_cast<EngineThread*>(argument));
  // Completion routines run here and may allocate: the thread keeps a heap
  // selection of its own.
  RegisterHeapThread(GetCurrentThreadId());
  while (service->stopRequested.load() == 0) {
    // The sleep must be alertable: the chunk reads were started on this thread, and their
    // completion routines run only in such a wait.
    SleepEx(kFileServicePassMs, TRUE);
    FileServicePass(service);
  }
  return 0;
}

void EndFileServiceThread(FileService* service) {
  if (service == nullptr || service->threadHandle == nullptr) return;
  // Set before the resume, so a thread still suspended finds it at its first loop test.
  service->stopRequested = 1;
  ResumeThread(service->threadHandle);  // a thread never started starts and leaves
  WaitForSingleObject(service->threadHandle, INFINITE);
}
