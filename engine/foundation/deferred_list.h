// The deferred list: steps that must run while no barrier participant is
// inside its frame. Owners add and remove entries from any thread under the
// list's lock; the between-frame callback walks the list under the same lock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/mutex_record.h"

struct DeferredEntry {
  void (*step)(void* object);
  void* object;
};

struct DeferredList {
  DeferredList();
  ~DeferredList();
  DeferredList(const DeferredList&) = delete;
  DeferredList& operator=(const DeferredList&) = delete;

  MutexRecord lock;
  std::vector<DeferredEntry> entries;
};

// Null until something makes the list; the frame callback skips it then.
extern DeferredList* gDeferredList;

void DeferredListAdd(DeferredList* list, DeferredEntry entry);
// Removes the first entry with this step and object; 1 when one was found.
uint32_t DeferredListRemove(DeferredList* list, DeferredEntry entry);
// Runs every entry's step in the order they were added.
void DeferredListFrameStep(DeferredList* list);
