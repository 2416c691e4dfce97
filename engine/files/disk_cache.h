// The engine's disk cache: copies of game files on the console's cache
// storage. The desktop has no cache storage, so this form keeps what it is
// told (its seven parameter words, the registered tables, the checks asked
// for, whether it is enabled) and is usable only when a test scripts it so;
// its operations answer 0 or kDiskCacheFailed as the console's do.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr int32_t kDiskCacheFailed = -9999;
inline constexpr uint32_t kDiskCacheParamWords = 7;
inline constexpr uint32_t kDiskCacheInfoBytes = 60;
inline constexpr uint32_t kDiskCacheMaxTables = 8;

// What a made cache reports (tests script it): usable, the information
// block's third word, and the answer and identical flag of a file check.
struct DiskCacheScript {
  uint32_t ready = 0;
  uint32_t infoWord2 = 0;
  int32_t checkAnswer = 0;
  uint32_t checkIdentical = 0;
};
void SetDiskCacheScript(const DiskCacheScript& script);

struct DiskCacheTable {
  uint32_t id;
  const void* table;
  uint32_t count;
};

class DiskCache {
 public:
  // Registers itself with the engine (gDiskCache).
  explicit DiskCache(const uint32_t* params);
  ~DiskCache();
  DiskCache(const DiskCache&) = delete;
  DiskCache& operator=(const DiskCache&) = delete;

  std::atomic<uint32_t> ready{0};
  uint32_t params[kDiskCacheParamWords] = {};
  uint32_t configureCount = 0;
  uint32_t resetCount = 0;
  uint32_t checkCount = 0;
  const char* lastChecked = nullptr;
  DiskCacheTable tables[kDiskCacheMaxTables] = {};
  uint32_t tableCount = 0;
  uint32_t enabled = 0;
};

// The engine's cache; null while none exists.
extern DiskCache* gDiskCache;

int32_t DiskCacheGetInfo(DiskCache* cache, uint8_t* block);
int32_t DiskCacheCheckFile(DiskCache* cache, const char* name, uint32_t* identical);
void DiskCacheResetConfig(DiskCache* cache);
void DiskCacheConfigure(DiskCache* cache, const uint32_t* params);
int32_t DiskCacheRegisterTable(DiskCache* cache, uint32_t id, const void* table, uint32_t count);
int32_t DiskCacheEnable(DiskCache* cache, uint32_t enable);
