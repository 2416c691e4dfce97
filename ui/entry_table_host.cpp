/*
 * Makes and destroys the single entry table host, and reports the loader entries as idle or busy
 * from a flag that only the test setter changes.
 */
#include "ui/entry_table_host.h"

#include <new>

#include "engine/core/heap_object.h"

EntryTableHost* gEntryTableHost = nullptr;

EntryTableHost* ConstructEntryTableHost(void* memory) { return new (memory) EntryTableHost{0, nullptr}; }

void DestroyEntryTableHost(EntryTableHost* host) {
  // Clearing both fields keeps a repeated call from freeing the array twice.
  if (host->entries != nullptr) HeapFree(host->entries, kAllocArray);
  host->entries = nullptr;
  host->entryCount = 0;
}

void CreateEntryTableHost() { CreateHeapSingleton(gEntryTableHost, &ConstructEntryTableHost); }

void DestroyEntryTableHostSingleton() { DestroyHeapSingleton(gEntryTableHost, &DestroyEntryTableHost); }

namespace {
int32_t gLoaderEntriesBusy = 0;
}

int32_t ScanEntries36() { return gLoaderEntriesBusy != 0 ? 0 : 1; }
void SetLoaderEntriesBusyForTests(int32_t busy) { gLoaderEntriesBusy = busy; }
