// Content entries: one per accepted content package, holding the package's
// item index, the descriptor of its loaded pack data and its parsed
// catalog; and the owning list of up to 32 entries the hub keeps.
#pragma once

#include <cstdint>

#include "screens/services/service_data.h"
#include "screens/services/tasks/content_catalog.h"

class SystemTaskManager;

// The pack data loaded from the package: the image, the last and the
// first registration id (all 0 while nothing is loaded).
struct ContentPackDescriptor {
  uint8_t* buffer = nullptr;
  uint32_t lastId = 0;
  uint32_t firstId = 0;
};

struct ContentEntry {
  SystemTaskManager* manager = nullptr;  // whose content list holds the item
  int32_t id = 0;                        // the item's index in that list
  ContentPackDescriptor descriptor;
  ContentCatalog catalog;
};

struct ContentEntryList {
  uint32_t count = 0;
  ContentEntry* entries[kMaxContentEntries] = {};
};

// Constructs an entry in `memory` (manager, id and descriptor 0, an empty catalog).
ContentEntry* ContentEntryInit(void* memory);
// Parses the catalog image; 1 when it parsed with a non-zero order key (and
// the catalog then has `name`), else 0.
uint32_t ContentEntryParse(ContentEntry* entry, const uint8_t* data, int32_t size, const char* name);
// Releases the catalog's records; the entry stays.
void ContentEntryReleaseData(ContentEntry* entry);
uint32_t ContentEntryIsActive(const ContentEntry* entry);
int32_t ContentEntryOrderKey(const ContentEntry* entry);
uint32_t ContentEntryLevel(const ContentEntry* entry);
uint32_t ContentEntryVersion(const ContentEntry* entry);
// The catalog's item records (0 and null while it has none).
uint32_t ContentEntryRecordCount(const ContentEntry* entry);
const CatalogItemRecord* ContentEntryRecord(const ContentEntry* entry, uint32_t index);
// Frees an entry and its catalog's records (object kind 1); null does nothing.
void DestroyContentEntry(ContentEntry* entry);

ContentEntryList* InitEntryList(ContentEntryList* list);
ContentEntry* FindEntryByKey(const ContentEntryList* list, int32_t key);
// Lists the entry: appended for a new order key, or in place of a listed
// entry of the same key with a lower version (which is freed). 0 when the
// list is full or holds that key at an equal or newer version; the caller
// then destroys the entry.
uint32_t AddContentEntry(ContentEntryList* list, ContentEntry* entry, SystemTaskManager* manager);
// Frees every listed entry; count 0.
void ClearEntryList(ContentEntryList* list);
