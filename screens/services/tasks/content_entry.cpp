/*
 * Wraps a parsed catalog as a content entry and keeps the list that owns such entries, with one
 * entry per order key. An entry is parsed first, because adding it to the list compares the key
 * and version taken from its catalog.
 */
#include "screens/services/tasks/content_entry.h"

#include <new>

#include "engine/core/heap_object.h"

// Constructs in place; the caller provides storage large enough and aligned for an entry.
ContentEntry* ContentEntryInit(void* memory) { return new (memory) ContentEntry(); }

uint32_t ContentEntryParse(ContentEntry* entry, const uint8_t* data, int32_t size, const char* name) {
  if (ParseContentCatalog(&entry->catalog, data, size) == 0) return 0;
  // Order key 0 is refused after the parse, so the records are already allocated and stay with the
  // entry until it is released or destroyed.
  if (entry->catalog.orderKey == 0) return 0;
  SetCatalogName(&entry->catalog, name);
  return 1;
}

void ContentEntryReleaseData(ContentEntry* entry) { ReleaseCatalogRecords(&entry->catalog); }

uint32_t ContentEntryIsActive(const ContentEntry* entry) {
  return entry->descriptor.buffer != nullptr ? 1 : 0;
}

int32_t ContentEntryOrderKey(const ContentEntry* entry) {
  return static_cast<int32_t>(entry->catalog.orderKey);
}

uint32_t ContentEntryLevel(const ContentEntry* entry) { return entry->catalog.level; }

uint32_t ContentEntryVersion(const ContentEntry* entry) { return entry->catalog.version; }

uint32_t ContentEntryRecordCount(const ContentEntry* entry) {
  // A catalog whose records were released (or never allocated) lists none.
  return entry->catalog.items != nullptr ? entry->catalog.itemCount : 0;
}

const CatalogItemRecord* ContentEntryRecord(const ContentEntry* entry, uint32_t index) {
  return index < ContentEntryRecordCount(entry) ? &entry->catalog.items[index] : nullptr;
}

void DestroyContentEntry(ContentEntry* entry) {
  if (entry != nullptr) DeleteHeapObject(entry, 1);
}

ContentEntryList* InitEntryList(ContentEntryList* list) {
  list->count = 0;
  for (ContentEntry*& e : list->entries) e = nullptr;
  return list;
}

ContentEntry* FindEntryByKey(const ContentEntryList* list, int32_t key) {
  for (uint32_t i = 0; i < list->count && i < kMaxContentEntries; ++i) {
    ContentEntry* e = list->entries[i];
    if (e != nullptr && ContentEntryOrderKey(e) == key) return e;
  }
  return nullptr;
}

// Answer 1 passes ownership to the list; on 0 the caller still owns the entry. For a listed key
// only a higher version gets in: version 3 against a listed 3 is refused, version 4 takes over the
// slot.
uint32_t AddContentEntry(ContentEntryList* list, ContentEntry* entry, SystemTaskManager*) {
  if (list->count >= kMaxContentEntries) return 0;
  ContentEntry* listed = FindEntryByKey(list, ContentEntryOrderKey(entry));
  if (listed == nullptr) {
    list->entries[list->count++] = entry;
    return 1;
  }
  if (ContentEntryVersion(listed) >= ContentEntryVersion(entry)) return 0;
  for (uint32_t i = 0; i < list->count; ++i) {
    if (list->entries[i] == listed) list->entries[i] = entry;
  }
  // Destroyed only once its slot points to the new entry, so the list holds no freed pointer.
  DestroyContentEntry(listed);
  return 1;
}

void ClearEntryList(ContentEntryList* list) {
  for (uint32_t i = 0; i < list->count && i < kMaxContentEntries; ++i) {
    DestroyContentEntry(list->entries[i]);
    list->entries[i] = nullptr;
  }
  list->count = 0;
}
