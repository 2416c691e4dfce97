/*
 * Owns the set-up values and the directory index, and creates the request table and data cache
 * that the rest of the file layer shares. Init builds the index first, then resets the request
 * service and replaces both tables; shutdown destroys the index but only empties the cache.
 * Set-up, shutdown and flushing run under the file-system lock, while the lookups here take no
 * lock of their own. Name lookups ask the index first and fall back to files registered in memory.
 */
#include "engine/files/file_system.h"

#include <atomic>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/files_data.h"
#include "engine/files/memory_files.h"

namespace {

FileSystemParams gParams;
DirectoryIndex* gDirectoryIndex = nullptr;
std::recursive_mutex gFileSystemLock;

}  // namespace

const FileSystemParams& GetFileSystemParams() { return gParams; }
std::recursive_mutex& FileSystemLock() { return gFileSystemLock; }

void FileSystemInit(const FileSystemParams* params, const DataCacheParams* cacheParams) {
  std::lock_guard guard(gFileSystemLock);
  if (params) {
    gParams = *params;
    // Set whatever the caller passed, so that shutdown leaves the caller's buffer alone. In the
    // other branch the default of 0 stays, and shutdown frees the buffer allocated there.
    gParams.callerOwned = 1;
  } else {
    gParams = FileSystemParams{};
    gParams.indexBufferSize = files_data::kIndexBufferSize;
    // On the calling thread's heap; without room the index has no buffer.
    gParams.indexBuffer = static_cast<uint8_t*>(HeapAllocAligned(gParams.indexBufferSize, 64, kAllocPlain));
  }
  // The directory index lives on the calling thread's heap (null without
  // room). The request table and the data cache stay off the engine heaps:
  // they are never destroyed, so they outlive every heap layout.
  if (CreateHeapSingleton(gDirectoryIndex))
    DirectoryIndexInit(gDirectoryIndex,
                       {gParams.indexBuffer, gParams.indexBufferSize, gParams.sectorBias, GetThreadHeap()});
  FileRequestServiceReset();
  delete gFileRequestTable;
  gFileRequestTable = new (std::nothrow) FileRequestTable(gParams.requestRecords, 0);
  FileRequestPauseFlag = 0;
  CreateDataCache(cacheParams);
  FileRequestPauseFlag = 0;
}

// Takes no lock itself; FileSystemInit calls it with the file-system lock held. Copies held by the
// old cache go with it.
void CreateDataCache(const DataCacheParams* cacheParams) {
  delete gDataCache;
  gDataCache = new (std::nothrow) DataCache(cacheParams);
}

void FileSystemShutdown() {
  std::lock_guard guard(gFileSystemLock);
  DestroyHeapSingleton(gDirectoryIndex, [](DirectoryIndex* index, uint32_t flags) {
    // The name list is reached through the index, so it is released before the index is torn down
    // and its memory given back.
    DirectoryIndexFreeNameList(index);
    DirectoryIndexDestroy(index);
    DeleteHeapObject(index, flags);
  });
  if (!gParams.callerOwned && gParams.indexBuffer) HeapFree(gParams.indexBuffer, kAllocPlain);
  // Cleared for both kinds of owner, which also keeps a second shutdown from freeing the buffer
  // twice.
  gParams.indexBuffer = nullptr;
  // The tables live on; their records no longer name index nodes.
  if (gDataCache) DataCacheFlush(gDataCache);
}

namespace {
std::atomic<int32_t> gFileSystemHeap{0};
}  // namespace

void SetFileSystemHeap(int32_t heapIndex) { gFileSystemHeap.store(heapIndex); }
int32_t GetFileSystemHeap() { return gFileSystemHeap.load(); }

void FlushFileSystemCaches() {
  std::lock_guard guard(gFileSystemLock);
  if (!gDataCache) return;
  // Lock order is the file system first, then the cache; code that needs both must keep to it.
  std::lock_guard cacheGuard(gDataCache->lock);
  DataCacheFlush(gDataCache);
}

// Passes on a non-zero answer from the index, otherwise answers 1 for a file known only in memory.
// The memory check writes nothing to location, and a null location is accepted.
int32_t LookupFileByName(const char* name, FileLocation* location) {
  FileLocation scratch;
  const int32_t found = DirectoryIndexFind(gDirectoryIndex, name, location ? location : &scratch);
  if (found != 0) return found;
  // A file registered in memory exists too; it is opened through the file service.
  return FindMemoryFile(name, nullptr) != 0 ? 1 : 0;
}

uint32_t FileSizeByName(const char* name) {
  FileLocation scratch;
  if (!DirectoryIndexFind(gDirectoryIndex, name, &scratch)) {
    MemoryFileView view;
    return FindMemoryFile(name, &view) != 0 ? view.length : 0;
  }
  // The index counts in units of 256 bytes, so 9 units answer 2304; a file found only in memory
  // answers its length from the view.
  return scratch.sizeUnits * files_data::kSizeUnit;
}

uint32_t IsDataCacheEnabled() { return gDataCache ? gDataCache->enabled : 0; }
DirectoryIndex* GetDirectoryIndex() { return gDirectoryIndex; }

int32_t LoadIndexFile(const char* name, const uint8_t* buffer) {
  return DirectoryIndexLoadFile(gDirectoryIndex, name, buffer);
}

void RemoveIndexFile(DirectoryNode* first, DirectoryNode* last) {
  DirectoryIndexRemoveNode(gDirectoryIndex, first, last);
  FlushFileSystemCaches();
}

void SetIndexWriteEnd() { DirectoryIndexSetWriteEnd(gDirectoryIndex); }

// Passing references means FileSystemInit takes its caller-supplied branch, so the index buffer
// stays the caller's to free.
void InitFileRequestService(const FileSystemParams& configuration, const DataCacheParams& limits) {
  FileSystemInit(&configuration, &limits);
}
void ShutdownFileRequestService() { FileSystemShutdown(); }
uint32_t HasPendingFileRequests() { return uint32_t(FileRequestsPending()); }
void ServiceFileRequests() { FileRequestServicePump(); }
