/*
 * Unpacks two resource packs as their bytes arrive, one into the id record table and one through
 * the installed port functions. A Construct function builds a loader in the caller's memory and
 * starts the load. OnData then reads the delivered buffer and frees it if the loader owns it, and
 * OnReady deletes the loader, which must not be used after that. Pack work runs under a scoped
 * switch to the last heap.
 */
#include "screens/records/id_record_loaders.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "screens/front_end_helpers_data.h"

namespace fh = front_end_helpers_data;

// Both pointers start out null and OnData tests the one it needs, so a pack that arrives before
// they are installed is opened and released without storing a record.
IdRecordStorePort gIdRecordStorePort;

namespace {

// The record fields stored little-endian in the pack, turned to the
// records' own byte order.
constexpr size_t kSwappedFields[5] = {24, 26, 28, 398, 400};

// The loaders delete themselves from their ready notification.
template <typename Loader>
void DeleteLoader(Loader* loader) {
  DeleteHeapObject(loader, 1);
}

}  // namespace

void SetTableEntryA(int32_t i, const uint8_t* record) {
  if (record == nullptr) return;
  if (uint8_t* entry = GetIdRecordBlockRecord(i)) std::memcpy(entry, record, IdRecordLayout::kSize);
}

// Walks the table's positions, not the pack's entries: position i gives an id, and the id is
// looked up in the pack. The order of the pack therefore does not matter, and an id it lacks keeps
// its old table entry.
void LoadIdRecordTable(const uint8_t* blob, uint32_t size) {
  ScopedThreadHeap last(LastHeapIndex());
  PachHandle pack;
  PachOpen(&pack, blob, size, 0);
  uint8_t staging[kIdRecordStagingBytes];
  uint8_t record[IdRecordLayout::kSize];
  for (int32_t i = 0; i < kIdRecordTableEntries; ++i) {
    const int32_t id = int32_t(GetIdWordB(uint32_t(i)));
    if (IsIdKindOne(id) == 0) continue;
    const int32_t index = PachFindEntry(&pack, uint32_t(id));
    if (index < 0) continue;
    // An entry larger than the staging room is not unpacked into it.
    const uint32_t unpacked = PachEntryUnpackedSize(&pack, index);
    if (unpacked > kIdRecordStagingBytes) continue;
    std::memset(staging, 0, sizeof staging);
    if (PachUnpackEntry(&pack, staging, index, kIdRecordStagingBytes) == 0) continue;
    const ByteView entry(staging, unpacked);
    // An entry opens with two little-endian words, 1 and the entry size 424. That size is the 4
    // header bytes plus the 420-byte record, which is why the record is copied from offset 4.
    if (entry.LE16(0).value_or(0) != 1 || entry.LE16(2).value_or(0) != kIdRecordEntryBytes) continue;
    if (!entry.Has(4, IdRecordLayout::kSize)) continue;
    // A refused entry leaves its table entry as it was.
    std::memcpy(record, staging + 4, IdRecordLayout::kSize);
    // For example, the stored bytes 34 12 are read as 0x1234 and written back as 12 34.
    for (size_t f : kSwappedFields) StoreBE16(record + f, LoadLE16(record + f));
    SetTableEntryA(i, record);
  }
  PachRelease(&pack);
}

IdRecordTableLoader::~IdRecordTableLoader() { ResourceHandleDestroy(this); }

uint32_t IdRecordTableLoader::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr) LoadIdRecordTable(buffer, size);
  // The buffer is freed only after the walk, which reads straight from it.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void IdRecordTableLoader::OnReady() { DeleteLoader(this); }

IdRecordStoreLoader::~IdRecordStoreLoader() { ResourceHandleDestroy(this); }

uint32_t IdRecordStoreLoader::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr) {
    ScopedThreadHeap last(LastHeapIndex());
    PachHandle pack;
    PachOpen(&pack, buffer, size, 0);
    // A nonzero hold word in the game root keeps the stored records as they are. Without a root
    // there is no hold.
    const bool held = gGameRoot != nullptr && gGameRoot->head.words[RootHeadWord::kRecordHold] != 0;
    if (!held) {
      if (loadOnly != 0) {
        if (gIdRecordStorePort.loadPackIdRecords != nullptr) gIdRecordStorePort.loadPackIdRecords(&pack);
      } else if (gIdRecordStorePort.resetAndLoadPackIdRecords != nullptr) {
        gIdRecordStorePort.resetAndLoadPackIdRecords(&pack);
      }
    }
    PachRelease(&pack);
  }
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void IdRecordStoreLoader::OnReady() { DeleteLoader(this); }

IdRecordTableLoader* ConstructIdRecordTableLoader(void* memory) {
  if (memory == nullptr) return nullptr;
  auto* loader = new (memory) IdRecordTableLoader();
  ResourceHandleLoad(loader, fh::kIdRecordTablePackName, nullptr);
  return loader;
}

IdRecordStoreLoader* ConstructIdRecordStoreLoader(void* memory, int32_t loadOnly) {
  if (memory == nullptr) return nullptr;
  auto* loader = new (memory) IdRecordStoreLoader(loadOnly);
  ResourceHandleLoad(loader, fh::kIdRecordStorePackName, nullptr);
  return loader;
}
