/*
 * Answers disk cache calls from a script of preset results and records what callers asked for.
 * SetDiskCacheScript replaces the script under a lock; a cache copies the ready flag once, when it
 * is built, while info and check answers are read from the script at the time of the call.
 */
#include "engine/files/disk_cache.h"

#include <cstring>
#include <mutex>

#include "base/blob.h"

DiskCache* gDiskCache = nullptr;

namespace {

std::mutex gDiskCacheScriptLock;
DiskCacheScript gDiskCacheScript;

}  // namespace

void SetDiskCacheScript(const DiskCacheScript& script) {
  std::lock_guard lock(gDiskCacheScriptLock);
  gDiskCacheScript = script;
}

DiskCache::DiskCache(const uint32_t* words) {
  if (words != nullptr) std::memcpy(params, words, sizeof params);
  DiskCacheScript script;
  {
    std::lock_guard lock(gDiskCacheScriptLock);
    script = gDiskCacheScript;
  }
  ready.store(script.ready);
  gDiskCache = this;
}

DiskCache::~DiskCache() {
  // A newer cache may have taken the pointer, and then it must stay.
  if (gDiskCache == this) gDiskCache = nullptr;
}

// Writes just bytes 8 to 11 of the block, so the caller fills the rest.
int32_t DiskCacheGetInfo(DiskCache* cache, uint8_t* block) {
  if (cache == nullptr || block == nullptr || cache->ready.load() == 0) return kDiskCacheFailed;
  std::lock_guard lock(gDiskCacheScriptLock);
  StoreBE32(block + 8, gDiskCacheScript.infoWord2);
  return 0;
}

// The flag is set to 1 or left alone, so the caller has to clear it beforehand. A cache that is
// not ready counts nothing.
int32_t DiskCacheCheckFile(DiskCache* cache, const char* name, uint32_t* identical) {
  if (cache == nullptr || cache->ready.load() == 0) return kDiskCacheFailed;
  ++cache->checkCount;
  cache->lastChecked = name;
  std::lock_guard lock(gDiskCacheScriptLock);
  if (gDiskCacheScript.checkIdentical != 0 && identical != nullptr) *identical = 1;
  return gDiskCacheScript.checkAnswer;
}

void DiskCacheResetConfig(DiskCache* cache) {
  if (cache != nullptr) ++cache->resetCount;
}

void DiskCacheConfigure(DiskCache* cache, const uint32_t* words) {
  if (cache == nullptr) return;
  if (words != nullptr) std::memcpy(cache->params, words, sizeof cache->params);
  ++cache->configureCount;
}

int32_t DiskCacheRegisterTable(DiskCache* cache, uint32_t id, const void* table, uint32_t count) {
  if (cache == nullptr || cache->ready.load() == 0 || cache->tableCount >= kDiskCacheMaxTables)
    return kDiskCacheFailed;
  cache->tables[cache->tableCount++] = DiskCacheTable{id, table, count};
  return 0;
}

int32_t DiskCacheEnable(DiskCache* cache, uint32_t enable) {
  if (cache == nullptr) return kDiskCacheFailed;
  // Stored even when the cache is not ready and the call reports failure.
  cache->enabled = enable;
  return cache->ready.load() != 0 ? 0 : kDiskCacheFailed;
}
