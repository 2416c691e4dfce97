// The entry table host: parameter records and sub-objects, made once at boot.
#pragma once

#include <cstdint>

struct EntryTableHost {
  uint32_t entryCount;
  void* entries;  // null until a table is loaded
};

// Null while absent.
extern EntryTableHost* gEntryTableHost;

EntryTableHost* ConstructEntryTableHost(void* memory);
// Releases what the host holds; the caller frees it.
void DestroyEntryTableHost(EntryTableHost* host);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateEntryTableHost();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyEntryTableHostSingleton();

// 1 when all twelve loader entries of the boot-created loaders are idle, 0
// while one is busy (ScanEntries36). Least form: the loaders are not built
// and report busy only while a test holds them so.
int32_t ScanEntries36();
void SetLoaderEntriesBusyForTests(int32_t busy);
