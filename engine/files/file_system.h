// The file layer's singletons: the file-system lock, the set-up parameters,
// the directory index, the request table and the data cache; their set-up
// and tear-down, the cache flush at every sequence switch, and the lookups
// the rest of the game uses.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/files/directory_index.h"
#include "engine/files/file_request_table.h"

struct FileSystemParams {
  uint32_t spareCount = 256;
  uint32_t requestRecords = 64;
  uint32_t indexBufferSize = 65536;
  uint8_t* indexBuffer = nullptr;
  uint32_t sectorBias = 8;
  uint32_t callerOwned = 0;
  uint32_t asyncMode = 0;
};

void FileSystemInit(const FileSystemParams* params, const DataCacheParams* cacheParams);
void CreateDataCache(const DataCacheParams* cacheParams);
void FileSystemShutdown();
void FlushFileSystemCaches();
// The heap the file-system core allocates from (0 until set; the record
// stores' boot set-up makes it the last heap).
void SetFileSystemHeap(int32_t heapIndex);
int32_t GetFileSystemHeap();
int32_t LookupFileByName(const char* name, FileLocation* location);
uint32_t FileSizeByName(const char* name);
uint32_t IsDataCacheEnabled();
DirectoryIndex* GetDirectoryIndex();
int32_t LoadIndexFile(const char* name, const uint8_t* buffer);
// Removes the nodes and empties the data cache, whose records name them.
void RemoveIndexFile(DirectoryNode* first, DirectoryNode* last);
void SetIndexWriteEnd();

// The names the engine core's boot and I/O service loop use.
void InitFileRequestService(const FileSystemParams& configuration,
                            const DataCacheParams& limits);  // FileSystemInit
void ShutdownFileRequestService();                           // FileSystemShutdown
uint32_t HasPendingFileRequests();                           // FileRequestsPending
void ServiceFileRequests();                                  // FileRequestServicePump

const FileSystemParams& GetFileSystemParams();
std::recursive_mutex& FileSystemLock();
