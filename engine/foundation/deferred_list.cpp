#include "engine/foundation/deferred_list.h"

#include <algorithm>

DeferredList* gDeferredList = nullptr;

DeferredList::DeferredList() { MutexInit(&lock); }

DeferredList::~DeferredList() { MutexRelease(&lock); }

void DeferredListAdd(DeferredList* list, DeferredEntry entry) {
  MutexRecordLock hold(&list->lock);
  list->entries.push_back(entry);
}

uint32_t DeferredListRemove(DeferredList* list, DeferredEntry entry) {
  MutexRecordLock hold(&list->lock);
  auto it = std::find_if(list->entries.begin(), list->entries.end(), [&](const DeferredEntry& e) {
    return e.step == entry.step && e.object == entry.object;
  });
  if (it == list->entries.end()) return 0;
  list->entries.erase(it);
  return 1;
}

void DeferredListFrameStep(DeferredList* list) {
  MutexRecordLock hold(&list->lock);
  // By index: a step may add an entry (the lock is re-entrant), which then
  // runs in the same walk.
  for (size_t i = 0; i < list->entries.size(); ++i) {
    const DeferredEntry entry = list->entries[i];
    if (entry.step != nullptr) entry.step(entry.object);
  }
}
