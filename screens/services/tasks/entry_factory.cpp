#include "screens/services/tasks/entry_factory.h"

#include <cstring>
#include <set>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/files/file_service_port.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "render/display_timing.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_catalog.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/system_task.h"

namespace {

constexpr uint32_t kCatalogSectorBytes = 2048;

// Reads the catalog file into a sector-aligned block on the current heap
// and parses exactly the bytes read (never the rest of the block). 1 when
// the entry was loaded.
uint32_t LoadEntryCatalog(ContentEntry* entry, const char* path) {
  FileServicePort* port = GetFileServicePort();
  void* file = port->Open(path, kCatalogOpenMode, kCatalogOpenShare);
  if (file == nullptr) return 0;
  uint32_t loaded = 0;
  auto* buffer =
      static_cast<uint8_t*>(HeapAllocAligned(kMaxCatalogFileBytes, kCatalogSectorBytes, kAllocPlain));
  if (buffer != nullptr) {
    uint32_t bytesRead = 0;
    const uint32_t sectors =
        port->ReadSectors(file, buffer, kMaxCatalogFileBytes / kCatalogSectorBytes, &bytesRead);
    // A failed read, or a file as large as the block (it may go on), is no catalog.
    // Mended: a catalog cut short within its records was taken, its missing
    // records read as zeros (items of id 0); it is now skipped and named.
    if (sectors != 0 && bytesRead != 0 && bytesRead < kMaxCatalogFileBytes &&
        ContentCatalogRecordsFit(buffer, int32_t(bytesRead)))
      loaded = ContentEntryParse(entry, buffer, static_cast<int32_t>(bytesRead), path);
    HeapFree(buffer, kAllocPlain);
  }
  port->Close(file);
  return loaded;
}

}  // namespace

ContentEntryFactory::~ContentEntryFactory() = default;

ContentEntry* ContentEntryFactory::CreateContentEntry(int32_t item) {
  SystemTaskManager* manager = GetSystemTaskManager();
  if (manager == nullptr) return nullptr;
  void* memory = AllocHeapBlock(sizeof(ContentEntry), kAllocObject);
  if (memory == nullptr) return nullptr;
  ContentEntry* entry = ContentEntryInit(memory);
  entry->manager = manager;
  entry->id = item;
  char path[kContentPathBytes];
  manager->FormatContentFilePath(item, path, sizeof(path), kContentCatalogFileName);
  // The package by its folder name on the device, for the log.
  const XCONTENT_DATA* data =
      item >= 0 && uint32_t(item) < kContentListRecords ? &manager->contentList[item] : nullptr;
  const std::string package =
      data != nullptr ? std::string(data->szFileName, strnlen(data->szFileName, sizeof data->szFileName))
                      : "";
  if (LoadEntryCatalog(entry, path) == 1) {
    EngineLog().info(LOGLINE_CONTENT_PACKAGE({}) "{}): " LOGLINE_CONTENT_CATALOG({}, {}) ", version {} read",
                     package, path, entry->catalog.orderKey, entry->catalog.level, entry->catalog.version);
    return entry;
  }
  // Each content scan reads the packages again: a damaged one is warned of
  // once, and only noted at the later scans.
  static std::set<std::string> warned;
  if (warned.insert(package).second)
    EngineLog().warn(LOGLINE_CONTENT_PACKAGE({}) "{}): " LOGLINE_CONTENT_CATALOG_SKIPPED, package, path);
  else
    EngineLog().debug(LOGLINE_CONTENT_PACKAGE({}) "{}): " LOGLINE_CONTENT_CATALOG_SKIPPED, package, path);
  ContentEntryReleaseData(entry);
  DestroyContentEntry(entry);
  return nullptr;
}

void ContentEntryFactory::ApplyContentEntry(ContentEntry* entry, ContentEntryList* list) {
  if (entry == nullptr || list == nullptr || GetSystemTaskManager() == nullptr) return;
  for (uint32_t i = 0; i < ContentEntryRecordCount(entry); ++i) {
    auto* record = const_cast<CatalogItemRecord*>(ContentEntryRecord(entry, i));
    const bool listed = FindEntryByKey(list, static_cast<int32_t>(record->contentId)) != nullptr;
    record->availability = listed && record->selection != 0 ? 0 : 1;
  }
}

uint32_t ContentEntryFactory::GrantCatalogItems(ContentEntry* entry, ContentEntryList* list) {
  if (entry == nullptr || GetSystemTaskManager() == nullptr || list == nullptr) return 0;
  const uint8_t* base = GetRecordStoreBase();
  uint8_t* registry = GetObtainedItemRegistry();
  uint32_t added = 0;
  for (uint32_t i = 0; i < ContentEntryRecordCount(entry); ++i) {
    if (CountFilledEntryPairs(base) + 1 >= kGrantPairLimit) continue;
    const CatalogItemRecord* record = ContentEntryRecord(entry, i);
    if (FindEntryByKey(list, static_cast<int32_t>(record->contentId)) == nullptr || record->selection == 0)
      continue;
    const auto classValue = static_cast<int32_t>(GetCatalogItemValue(record, 1));
    if (IsGrantClass(classValue % 100) == 0) continue;
    const auto packed = static_cast<int32_t>(GetCatalogItemValue(record, 0));
    const auto group = static_cast<uint16_t>(packed / 10000 - 100);
    const auto number = static_cast<uint16_t>(packed % 10000);
    if (HasIdPair(registry, group, number) != 0) continue;
    AddIdPair(registry, group, number);
    added = 1;
  }
  return added;
}

uint32_t ContentEntryFactory::EntryFactoryQuery() { return DisplayStandard43Flag() != 0 ? 1 : 0; }

ContentEntryFactory* CreateEntryFactory() {
  void* memory = AllocHeapBlock(sizeof(ContentEntryFactory), kAllocObject);
  return memory != nullptr ? new (memory) ContentEntryFactory() : nullptr;
}

ContentEntryFactory* DeleteEntryFactory(ContentEntryFactory* factory, uint32_t flags) {
  return DeleteHeapObject(factory, flags);
}

uint32_t IsGrantClass(int32_t value) { return value >= kFirstGrantClass && value <= kLastGrantClass ? 1 : 0; }
