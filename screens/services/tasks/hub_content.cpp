/*
 * Moves the hub through its scan states and keeps the table of content entries sorted by order
 * key. A begun scan leads to entries being created and listed, after which a rebuild sorts them
 * into the table, attaches their content and refills the record table and the notification poller
 * from it. The queries further down walk that table, while the entry list is a separate holder of
 * the same entries. Content is released through the table, so that has to happen before the list
 * destroys the entries.
 */
#include "screens/services/tasks/hub_content.h"

#include "engine/core/thread_heap.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_pack.h"
#include "screens/services/tasks/entry_factory.h"
#include "screens/services/tasks/key_stamp.h"
#include "screens/services/tasks/notification_poller.h"
#include "screens/services/tasks/system_task_set.h"

uint32_t PrepareEntryContent(ContentEntry* entry, int32_t value) {
  // Entries of level 2 and above carry pack data.
  if (ContentEntryLevel(entry) > 1) LoadContentPack(&entry->descriptor, entry, value);
  return 1;
}

void ReleaseEntryContent(ContentEntry* entry) {
  if (ContentEntryLevel(entry) > 1) ReleaseContentPack(&entry->descriptor);
}

uint32_t HubBeginScan(SystemServiceHub* hub, int32_t parameter) {
  hub->scanParameter = parameter;
  hub->lastTaskResult = 0;
  hub->contentRejected = 0;
  if (hub->taskSet == nullptr) return 0;
  uint32_t started = 0;
  // The running and releasing states match neither branch, so a request made during them returns
  // 0, although the parameter is already stored and the last result and rejected flag are already
  // cleared.
  if (hub->scanState == SystemServiceHub::kScanIdle)
    started = TaskSetStartScan(hub->taskSet);
  else if (hub->scanState == SystemServiceHub::kScanReady)
    started = TaskSetStartRescan(hub->taskSet);
  // The state moves only once the task set has accepted, so after a refused start the same call
  // can be tried again.
  if (started == 0) return 0;
  hub->scanState = SystemServiceHub::kScanRunning;
  return 1;
}

uint32_t HubEndScan(SystemServiceHub* hub) {
  hub->lastTaskResult = 0;
  if (hub->scanState != SystemServiceHub::kScanReady || hub->taskSet == nullptr) return 0;
  if (TaskSetStartRelease(hub->taskSet) == 0) return 0;
  hub->scanState = SystemServiceHub::kScanReleasing;
  return 1;
}

int32_t HubGetLastTaskResult(const SystemServiceHub* hub) { return hub->lastTaskResult; }

ScratchBlockPair* HubGetScratchBlock(SystemServiceHub* hub) { return &hub->scratchBlocks; }

uint32_t HubAddEntry(SystemServiceHub* hub, int32_t item) {
  if (hub->entryFactory == nullptr) return 0;
  // The heap scope lasts until the function returns, so a refused entry is also destroyed with
  // heap 0 current.
  ScopedThreadHeap onHeapZero(0);
  ContentEntry* entry = hub->entryFactory->CreateContentEntry(item);
  if (entry == nullptr) return 0;
  if (AddContentEntry(&hub->entryList, entry, gSystemTaskManager) == 1) return 1;
  ContentEntryReleaseData(entry);
  DestroyContentEntry(entry);
  return 0;
}

uint32_t HubRebuildEntryTable(SystemServiceHub* hub, ContentEntry* const candidates[]) {
  // Slots are only forgotten here, without releasing pack data; HubReleaseEntries does that and
  // belongs before a rebuild over a filled table.
  for (ContentEntry*& slot : hub->entryTable) slot = nullptr;
  hub->processedEntryCount = 0;
  for (uint32_t c = 0; c < kMaxContentEntries; ++c) {
    ContentEntry* candidate = candidates[c];
    if (candidate == nullptr) continue;
    for (uint32_t i = 0; i < kMaxContentEntries; ++i) {
      ContentEntry*& slot = hub->entryTable[i];
      if (slot == nullptr) {
        slot = candidate;
        break;
      }
      // Insertion sort: the strict comparison puts a candidate behind equal keys. Keys 5, 2, 5
      // give [5], then [2, 5], then [2, 5, 5] with the later 5 last. The shift runs from the end
      // so no slot is overwritten before it is copied, and nothing falls off, since there are no
      // more candidates than slots.
      if (ContentEntryOrderKey(slot) > ContentEntryOrderKey(candidate)) {
        for (uint32_t j = kMaxContentEntries - 1; j > i; --j) hub->entryTable[j] = hub->entryTable[j - 1];
        slot = candidate;
        break;
      }
    }
  }
  bool attached = false;
  for (ContentEntry* entry : hub->entryTable) {
    if (entry == nullptr) continue;
    ++hub->processedEntryCount;
    const uint32_t value = hub->entryFactory != nullptr ? hub->entryFactory->EntryFactoryQuery() : 0;
    PrepareEntryContent(entry, static_cast<int32_t>(value));
    // Availability is looked up in the entry list, not in this table, so the entries must all be
    // listed before the rebuild; one listed later counts only at the next rebuild.
    if (hub->entryFactory != nullptr) hub->entryFactory->ApplyContentEntry(entry, &hub->entryList);
    attached = true;
  }
  if (!attached) return 0;
  BuildContentRecordTable(&hub->recordTable, hub->entryTable);
  if (hub->pollerState != nullptr) {
    int32_t ids[kMaxContentEntries];
    int32_t count = 0;
    // Unused ids stay -1; the used ones are packed at the front in order-key order, and count
    // tells the poller how many there are.
    for (int32_t& id : ids) id = -1;
    for (ContentEntry* entry : hub->entryTable)
      if (entry != nullptr) ids[count++] = entry->id;
    StartNotificationPoller(hub->pollerState, ids, count);
  }
  return 1;
}

uint32_t HubCheckEntries(SystemServiceHub* hub) {
  if (hub->processedEntryCount == 0 || hub->entryFactory == nullptr) return 0;
  uint32_t granted = 0;
  for (ContentEntry* entry : hub->entryTable) {
    if (entry == nullptr) continue;
    // The result is only noted and the loop goes on, because stopping at the first grant would
    // leave later entries without theirs.
    if (hub->entryFactory->GrantCatalogItems(entry, &hub->entryList) != 0) granted = 1;
  }
  return granted;
}

uint32_t HubCheckRecordBlock(SystemServiceHub*, uint32_t word, const uint32_t* blockStamp) {
  return CheckRecordBlockKeys(word, blockStamp);
}

void HubUpdateStoreKeyMask(SystemServiceHub*) { UpdateEntryKeyStamp(); }

uint32_t HubReleaseEntries(SystemServiceHub* hub) {
  // Releasing reads the entry's level, so the extra entry and the table's entries must still exist
  // here. Each slot is nulled after its release, so a second call does not release it again.
  if (hub->extraEntry != nullptr) ReleaseEntryContent(hub->extraEntry);
  for (int32_t i = int32_t(kMaxContentEntries) - 1; i >= 0; --i) {
    if (hub->entryTable[i] != nullptr) ReleaseEntryContent(hub->entryTable[i]);
    hub->entryTable[i] = nullptr;
  }
  hub->processedEntryCount = 0;
  if (hub->pollerState != nullptr) ResetNotificationPollerState(hub->pollerState);
  ResetContentRecordTable(&hub->recordTable);
  hub->extraEntry = nullptr;
  return 1;
}

// Call this after HubReleaseEntries, as the table would otherwise keep pointers to destroyed
// entries.
void HubClearEntryList(SystemServiceHub* hub) { ClearEntryList(&hub->entryList); }

uint32_t HubHasEntries(const SystemServiceHub* hub) {
  for (const ContentEntry* e : hub->entryTable)
    if (e != nullptr) return 1;
  return 0;
}

uint32_t HubHasEntryWithId(const SystemServiceHub* hub, int32_t id) {
  for (const ContentEntry* e : hub->entryTable)
    if (e != nullptr && e->id == id) return 1;
  return 0;
}

uint32_t HubAnyEntryActive(const SystemServiceHub* hub) {
  for (const ContentEntry* e : hub->entryTable)
    if (e != nullptr && ContentEntryIsActive(e) != 0) return 1;
  return 0;
}

uint32_t HubMaxEntryLevel(const SystemServiceHub* hub) {
  uint32_t level = 1;
  // A null hub answers 1, which CheckRecordBlockKeys relies on when there is no hub.
  if (hub == nullptr) return level;
  for (const ContentEntry* e : hub->entryTable)
    if (e != nullptr && ContentEntryLevel(e) > level) level = ContentEntryLevel(e);
  return level;
}

uint32_t HubEntryKeyMask(const SystemServiceHub* hub) {
  uint32_t mask = 0;
  for (const ContentEntry* e : hub->entryTable) {
    if (e == nullptr) continue;
    const uint32_t key = static_cast<uint32_t>(ContentEntryOrderKey(e));
    // Keys 0 and 3 give mask 0x9. The cast turns a negative key into a large number, so this test
    // drops it too and the shift stays within 32 bits.
    if (key < 32) mask |= 1u << key;
  }
  return mask;
}

uint32_t HubCompareKeyMask(const SystemServiceHub* hub, uint32_t wanted) {
  const uint32_t mask = HubEntryKeyMask(hub);
  if (mask == wanted) return 1;
  // With mask 0x7, wanted 0x5 answers 3, as all its bits are there plus one more; wanted 0x9
  // answers 2, as bit 3 is missing.
  return (mask & wanted) == wanted ? 3 : 2;
}

ContentEntry* HubGetListEntry(const SystemServiceHub* hub, uint32_t index) {
  return index < kMaxContentEntries ? hub->entryList.entries[index] : nullptr;
}

int32_t HubGetScanParameter(const SystemServiceHub* hub) { return hub->scanParameter; }
void HubSetRejectedFlag(SystemServiceHub* hub, int32_t value) { hub->contentRejected = value; }
int32_t HubGetRejectedFlag(const SystemServiceHub* hub) { return hub->contentRejected; }

uint32_t HubRecordReadySlotAvailable(const SystemServiceHub* hub, uint32_t id) {
  return RecordTableReadySlotAvailable(&hub->recordTable, id);
}
uint32_t HubRecordListedSlotAAvailable(const SystemServiceHub* hub, uint32_t id) {
  return RecordTableListedSlotAAvailable(&hub->recordTable, id);
}
uint32_t HubRecordListedSlotAListed(const SystemServiceHub* hub, uint32_t id) {
  return RecordTableListedSlotAListed(&hub->recordTable, id);
}
uint32_t HubRecordListedSlotBAvailable(const SystemServiceHub* hub, uint32_t id) {
  return RecordTableListedSlotBAvailable(&hub->recordTable, id);
}
uint32_t HubRecordListedSlotBListed(const SystemServiceHub* hub, uint32_t id) {
  return RecordTableListedSlotBListed(&hub->recordTable, id);
}
