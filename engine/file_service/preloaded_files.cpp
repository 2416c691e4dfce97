/*
 * Keeps a process-wide list of named entries behind one mutex. Registration builds an entry and
 * adds it, the lookups scan the list by name, and the entry's own destructor takes it out again,
 * so each way of deleting goes through the same removal. The lookups release the lock before they
 * return, so the pointer they hand out is not protected by it.
 */
#include "engine/file_service/preloaded_files.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"

namespace {

// The registry's lock is taken before any heap lock (an entry is allocated
// under it), never the other way round.
struct PreloadedRegistry {
  std::mutex lock;
  std::vector<PreloadedFile*> entries;
};

PreloadedRegistry& Registry() {
  static PreloadedRegistry registry;
  return registry;
}

PreloadedFile* FindLocked(PreloadedRegistry& r, const char* name) {
  for (PreloadedFile* entry : r.entries)
    if (entry->name == name) return entry;
  return nullptr;
}

}  // namespace

PreloadedFile::PreloadedFile(const char* fileName, uint8_t* fileData, uint32_t fileSize)
    : data(fileData), size(fileSize), name(fileName) {}

PreloadedFile::~PreloadedFile() {
  {
    PreloadedRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Erasing by value does nothing when the entry is not listed, which is the case once
    // DeleteAllPreloadedFiles has emptied the list.
    std::erase(r.entries, this);
  }
  HeapFree(data, kAllocPlain);
  data = nullptr;
}

PreloadedFile* RegisterPreloadedFile(const char* name, uint8_t* data, uint32_t size) {
  if (name == nullptr || name[0] == 0) return nullptr;
  PreloadedRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // The check and the push_back share one hold of the lock; otherwise two threads could both find
  // the name free and both add it.
  if (FindLocked(r, name)) return nullptr;
  PreloadedFile* entry = NewHeapObject<PreloadedFile>(name, data, size);
  if (entry == nullptr) return nullptr;
  entry->loaded.store(1);
  r.entries.push_back(entry);
  return entry;
}

PreloadedFile* FindPreloadedFile(const char* name) {
  if (name == nullptr) return nullptr;
  PreloadedRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return FindLocked(r, name);
}

uint32_t PreloadedFileReady(const char* name) {
  if (name == nullptr) return 0;
  PreloadedRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  PreloadedFile* entry = FindLocked(r, name);
  return entry ? entry->loaded.load() : 0;
}

PreloadedFile* DeletePreloadedFile(PreloadedFile* entry, uint32_t flags) {
  return DeleteHeapObject(entry, flags);
}

void DeleteAllPreloadedFiles() {
  std::vector<PreloadedFile*> entries;
  {
    PreloadedRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The list is moved out and the lock released before anything is deleted: each destructor
    // locks the same non-recursive mutex and would deadlock here.
    entries = std::move(r.entries);
    r.entries.clear();
  }
  for (PreloadedFile* entry : entries) DeletePreloadedFile(entry, 1);
}
