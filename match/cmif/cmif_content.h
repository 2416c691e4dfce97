// The per-fighter behaviour content of the computer control: the content set
// (a locked holder owned by the CMIF service), the parsed content table file,
// and for each of the two fighters a side list of `width` items, each with a
// routine entry and a script entry whose data comes from a behaviour file
// (loaded by name), from another entry that holds the same name, or from the
// CMIF data pack.
//
// Every operation that reads or changes entries holds the set's lock: the
// requests and fills, the completions of the file loads (on the I/O thread),
// the rebuild on a new content table, and the CMIF pass while it reads the
// bound tables. A change bumps the set's generation, so deciders bound to
// older data rebind before they read again. File loads are detached under the
// lock and deleted after it is left, so a completion never waits for a lock
// held by the thread that waits for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "base/relaxed_atomic.h"
#include "engine/files/resource_handle.h"
#include "match/cmif/cmif_lock.h"
#include "match/cmif/cmif_service.h"

struct CmifContentSet;
class CmifContentEntry;

// --- the content table --------------------------------------------------
struct CmifContentPair {
  uint16_t first;   // record of column 0 (routine entries, `recordsA`)
  uint16_t second;  // record of column 1 (script entries, `recordsB`)
};
struct CmifFileRecord {
  uint16_t kind;
  uint8_t chars[8];  // the data name's characters
};
inline constexpr uint32_t kCmifFileRecordBytes = 10;

struct CmifContentTable {
  // ConstructCmifContentTable: everything empty.
  explicit CmifContentTable(uint32_t heapIndex) : heapIndex(heapIndex) {}
  // DeleteCmifContentTable's body: ClearCmifContentTable.
  virtual ~CmifContentTable();

  uint32_t heapIndex;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t* grid = nullptr;  // width x height, row-major
  uint32_t pairCount = 0;
  CmifContentPair* pairs = nullptr;
  uint32_t countA = 0;
  CmifFileRecord* recordsA = nullptr;
  uint32_t countB = 0;
  CmifFileRecord* recordsB = nullptr;
  uint32_t countC = 0;
  CmifFileRecord* recordsC = nullptr;
};
void ClearCmifContentTable(CmifContentTable* table);
// Parses the content table file (bytes, size); 1 when accepted. A wrong
// magic or version, or a file shorter than its counts say, leaves the table
// empty and answers 0.
uint32_t LoadCmifContentTable(CmifContentTable* table, const uint8_t* bytes, uint32_t size);
const uint16_t* GetContentGridRow(const CmifContentTable* table, uint32_t row);
const CmifFileRecord* GetContentRecordB(const CmifContentTable* table, uint32_t i);
const CmifContentPair* GetCmifScriptPair(const CmifContentTable* table, uint32_t id);
const CmifFileRecord* GetCmifFileRecord(const CmifContentTable* table, uint32_t index);

// --- entries ------------------------------------------------------------
enum CmifStoreSource : uint32_t { kCmifStoreNone = 0, kCmifStoreRoutine = 1, kCmifStoreScript = 2 };

struct CmifContentSource {
  uint32_t heapIndex;
  uint32_t contentId;
  char name[16];
  uint32_t storeSource;
};
void InitCmifContentSource(CmifContentSource* source);

// The file load of one entry.
class CmifEntryResource : public ResourceHandle {
 public:
  CmifEntryResource(CmifContentSet* set, CmifContentEntry* owner, uint32_t serial);
  ~CmifEntryResource() override;
  // CmifEntryResourceLoaded: under the set's lock, the owner's loaded
  // notification, unless the load was detached or the entry was reset or
  // reloaded since it started; the delivered buffer is freed.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  CmifContentSet* set;
  std::atomic<CmifContentEntry*> owner;
  uint32_t serial;
};

class CmifContentEntry {
 public:
  // ConstructCmifContentEntry.
  explicit CmifContentEntry(CmifContentSet* set);
  virtual ~CmifContentEntry();
  // The loaded notification of the entry's kind.
  virtual uint32_t Loaded(const uint8_t* bytes, uint32_t size) = 0;

  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t external = 0;
  RelaxedAtomic<uint32_t> valid;
  RelaxedAtomic<uint32_t> active;
  CmifContentSource source;
  uint32_t locked = 0;
  CmifContentSet* set;
  CmifEntryResource* loader = nullptr;  // the running or last load
  uint32_t loadSerial = 0;              // bumped by every reset, fill and load start
};
// Kind 0: a routine pack (key 100 of its file).
class CmifRoutineEntry : public CmifContentEntry {
 public:
  using CmifContentEntry::CmifContentEntry;
  uint32_t Loaded(const uint8_t* bytes, uint32_t size) override;
};
// Kind 1: a script pack (key 200 of its file).
class CmifScriptEntry : public CmifContentEntry {
 public:
  using CmifContentEntry::CmifContentEntry;
  uint32_t Loaded(const uint8_t* bytes, uint32_t size) override;
};

void ResetCmifEntry(CmifContentEntry* entry);
void FillCmifEntry(CmifContentEntry* entry, const CmifContentSource* source, const uint8_t* bytes,
                   uint32_t size, uint32_t external, uint32_t copy);
void RefillCmifEntryFromStore(CmifContentEntry* entry);
uint32_t CmifRoutineEntryLoaded(CmifContentEntry* entry, const uint8_t* bytes, uint32_t size);
uint32_t CmifScriptEntryLoaded(CmifContentEntry* entry, const uint8_t* bytes, uint32_t size);
// 0 when `active` is set and `valid` is not.
uint32_t IsCmifEntryIdle(const CmifContentEntry* entry);

// --- items and side lists ------------------------------------------------
struct CmifContentItem {
  CmifContentItem(CmifContentSet* set, uint32_t heapIndex);
  // DestroyCmifContentItem: the routine entry, then the script entry.
  virtual ~CmifContentItem();

  uint32_t heapIndex;
  CmifContentEntry* routineEntry = nullptr;
  CmifContentEntry* scriptEntry = nullptr;
};

struct CmifSideList {
  CmifSideList(CmifContentSet* set, uint32_t count, uint32_t heapIndex);
  // DestroyCmifSideList.
  virtual ~CmifSideList();

  uint32_t heapIndex;
  CmifContentItem** items = nullptr;
  uint32_t count = 0;
};

CmifContentEntry* GetSideEntry(const CmifSideList* list, uint32_t k, uint32_t j);
uint32_t IsSideListSettled(const CmifSideList* list);
void ResetCmifSideEntry(CmifSideList* list, uint32_t k, uint32_t j);
uint32_t FillSideEntry(CmifSideList* list, uint32_t k, uint32_t j, const CmifContentSource* source,
                       const uint8_t* bytes, uint32_t size, uint32_t external, uint32_t copy);
uint32_t StartSideEntryLoad(CmifSideList* list, uint32_t k, uint32_t j, const CmifContentSource* source);

// --- the set --------------------------------------------------------------
struct CmifContentSet {
  // ConstructCmifContentSet (heapIndex 0).
  CmifContentSet();
  // DestroyCmifContentSet: takes the lock, clears the set, detaches and
  // deletes its loads, then the lock goes.
  virtual ~CmifContentSet();

  CmifLock lock;
  uint32_t heapIndex = 0;
  CmifContentTable* table = nullptr;
  CmifSideList* sides[2] = {};
  // Bumped by every change of entry data or of the lists (under the lock).
  uint32_t generation = 1;
  // Loads taken from their entries under the lock, deleted after it.
  std::vector<CmifEntryResource*> retired;
};

CmifContentEntry* GetSetSideEntry(const CmifContentSet* set, int32_t side, uint32_t k, uint32_t j);
void ClearCmifContentSet(CmifContentSet* set);
// The delivery of the content table file: makes the service when there is
// none, then LoadCmifContentSet.
void CmifContentArrived(const uint8_t* bytes, uint32_t size);
void LoadCmifContentSet(CmifContentSet* set, const uint8_t* bytes, uint32_t size);
uint32_t CmifContentSetFill(CmifContentSet* set, int32_t side, uint32_t k, uint32_t j,
                            const CmifContentSource* source, const uint8_t* bytes, uint32_t size,
                            uint32_t external, uint32_t copy);
uint32_t CmifContentSetAcquire(CmifContentSet* set, int32_t side, uint32_t k, uint32_t j,
                               const CmifContentSource* source);
struct SideEntryRecord {
  uint32_t id;
  uint8_t sideByte;
};
uint32_t HasCmifSideContent(const CmifContentSet* set, const SideEntryRecord* record);
uint32_t IsCmifSideSettled(const CmifContentSet* set, int32_t side);
void LockCmifSideEntries(CmifContentSet* set, int32_t side, uint32_t value);
void RefreshCmifSideFromStore(CmifContentSet* set, int32_t side);
// Resets both entries of every item of the side (under the lock).
void ReleaseCmifFighterSlot(CmifContentSet* set, int32_t side);
// Deletes the loads retired under the lock; call with the lock left.
void DeleteRetiredCmifLoads(CmifContentSet* set);

// --- requests -------------------------------------------------------------
struct CmifContentRequest {
  uint32_t heapIndex;
  uint32_t side;
  uint32_t category;
  uint32_t byteField;
  uint32_t recordWord;
  uint32_t characterId;
  uint32_t row;  // the variant: the content table's grid row; 2 = none
};
// {0, 0, 512, 14, 0, 0} and row 2.
void InitCmifContentRequest(CmifContentRequest* request);
// A character record: its id, fighter slot byte, byte field and record word.
struct CmifCharacterRecord {
  uint32_t id;
  uint8_t fighterSlot;
  uint8_t byteField;
  uint32_t recordWord;
};
void FillCmifBehaviourRequest(CmifContentRequest* request, const CmifCharacterRecord* record);
// The source's 16-byte name: four characters, the separator, four more, and
// the number unless it is -1; never more than 15 characters.
void BuildCmifDataName(char* name, const uint8_t* chars, int32_t number);
// The content processor: under the set's lock, for each item j of the row
// either releases both entries (0xFFFF) or sets them up from the records of
// the script's column pair. Slot other than 0 or 1: 1. Row 2, no table, no
// row, a missing pair or record: 0.
uint32_t RequestCmifBehaviour(CmifContentSet* set, const CmifContentRequest* request);
