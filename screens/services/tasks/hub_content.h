// The hub's content side: the entries the scans add, the sorted table of the
// accepted entries and what it answers (key mask, levels, ids), and the
// facade's record queries over the hub's content record table.
#pragma once

#include <cstdint>

class SystemServiceHub;
struct ContentEntry;

struct ScratchBlockPair;

// Starts a scan: stores the parameter and clears the last task result and
// the rejected flag, then in scan state 0 starts the scan task, in state 2
// the rescan task (1 and state 1 when accepted); 0 otherwise.
uint32_t HubBeginScan(SystemServiceHub* hub, int32_t parameter);
// In scan state 2 starts the release task (1 and state 3); else 0. The last
// task result is cleared either way.
uint32_t HubEndScan(SystemServiceHub* hub);
int32_t HubGetLastTaskResult(const SystemServiceHub* hub);
ScratchBlockPair* HubGetScratchBlock(SystemServiceHub* hub);

// Creates an entry for the item through the factory (on heap 0) and lists
// it; 1 when listed. A refused entry is destroyed.
uint32_t HubAddEntry(SystemServiceHub* hub, int32_t item);
// Rebuilds the sorted table from the candidates (nulls allowed): sorted by
// order key (equal keys in arrival order), each attached (prepared and
// applied), then the record table rebuilt and the poller started on the
// table's items. 1 when an entry was attached.
uint32_t HubRebuildEntryTable(SystemServiceHub* hub, ContentEntry* const candidates[]);
// The factory's grant (slot 3) for every table entry, none skipped; 1 when
// one added something; 0 at once when the last rebuild attached nothing.
uint32_t HubCheckEntries(SystemServiceHub* hub);
// The facade over the key stamp (tasks/key_stamp.h): a saved record
// block's stamp checked, the statics' stamp updated.
uint32_t HubCheckRecordBlock(SystemServiceHub* hub, uint32_t word, const uint32_t* blockStamp);
void HubUpdateStoreKeyMask(SystemServiceHub* hub);
// Releases the table's content and empties it; the entries stay listed. 1.
uint32_t HubReleaseEntries(SystemServiceHub* hub);
// Destroys the listed entries.
void HubClearEntryList(SystemServiceHub* hub);
uint32_t HubHasEntries(const SystemServiceHub* hub);
uint32_t HubHasEntryWithId(const SystemServiceHub* hub, int32_t id);
uint32_t HubAnyEntryActive(const SystemServiceHub* hub);
// The unsigned maximum of 1 and every table entry's level (1 for a null hub).
uint32_t HubMaxEntryLevel(const SystemServiceHub* hub);
// Bit k for every table entry whose order key k is below 32.
uint32_t HubEntryKeyMask(const SystemServiceHub* hub);
// 1 when the mask equals `wanted`, 3 when it holds all of it and more, 2
// when a bit of it is missing.
uint32_t HubCompareKeyMask(const SystemServiceHub* hub, uint32_t wanted);
ContentEntry* HubGetListEntry(const SystemServiceHub* hub, uint32_t index);

int32_t HubGetScanParameter(const SystemServiceHub* hub);
void HubSetRejectedFlag(SystemServiceHub* hub, int32_t value);
int32_t HubGetRejectedFlag(const SystemServiceHub* hub);
uint32_t HubRecordReadySlotAvailable(const SystemServiceHub* hub, uint32_t id);
uint32_t HubRecordListedSlotAAvailable(const SystemServiceHub* hub, uint32_t id);
uint32_t HubRecordListedSlotAListed(const SystemServiceHub* hub, uint32_t id);
uint32_t HubRecordListedSlotBAvailable(const SystemServiceHub* hub, uint32_t id);
uint32_t HubRecordListedSlotBListed(const SystemServiceHub* hub, uint32_t id);

// Loads an entry's pack data when its level is above 1 (the value chooses
// the pack file); 1.
uint32_t PrepareEntryContent(ContentEntry* entry, int32_t value);
// Releases an entry's pack data when its level is above 1.
void ReleaseEntryContent(ContentEntry* entry);
