// The file cache controller: the game's one owner of the console libraries'
// file cache. It starts and stops the cache with a parameter block, switches
// it between its active and idle settings, hands it lists of names, asks it
// for its status, checks that the copy of a file the cache serves equals the
// file as the file service reads it, and answers the cache's busy question.
#pragma once

#include <cstdint>

#include "engine/core/mutex_record.h"

inline constexpr int32_t kFileCacheFailed = -9999;
inline constexpr uint32_t kFileCacheBusyAnswer = 0x800003E8u;

struct FileCacheParams {
  uint32_t w[7];
};
// Used when no block is given.
inline constexpr FileCacheParams kDefaultFileCacheParams = {{0xC0000010u, 0x400000, 0, 2, 0, 0, 0}};

class FileCacheController {
 public:
  FileCacheController(const FileCacheParams* block);  // ConstructFileCacheController
  virtual ~FileCacheController();                     // DestroyFileCacheController

  MutexRecord lock;
  uint32_t started = 0;
  uint32_t idle = 0;
};

extern FileCacheController* gFileCacheController;

FileCacheController* DeleteFileCacheController(FileCacheController* controller, uint32_t flags);
void StartFileCache(FileCacheController* controller, const FileCacheParams* block);
void StopFileCache(FileCacheController* controller);
int32_t SetFileCacheIdle(FileCacheController* controller, uint32_t idle);
int32_t ApplyFileCacheList(FileCacheController* controller, uint32_t kind, const char* const* names,
                           uint32_t count);
int32_t QueryFileCacheStatus(FileCacheController* controller, uint8_t* status);
// Result 1 when the file read through the cache (the cache's copy) has the
// size and bytes of the file read through the file service; 0 when they
// differ or either read fails (also without a file service).
int32_t VerifyCachedFile(FileCacheController* controller, const char* path, uint32_t* result);
uint32_t FileCacheBusyCallback(void* context);
