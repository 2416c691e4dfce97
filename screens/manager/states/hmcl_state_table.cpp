/*
 * Loads the two record tables and answers lookups by state id, with one shared loader and lookup
 * driven by a layout that gives record size, converted fields, key offset and pack entry. A load
 * request leads to OnData, which unpacks the entry and swaps its 16-bit fields in place; lookups
 * then scan the records linearly. Constructing a table registers it in its global pointer, and
 * destroying it unregisters it.
 */
#include "screens/manager/states/hmcl_state_table.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"

HmclStateTable* gHmclStateTable = nullptr;
HmclModeTable* gHmclModeTable = nullptr;

HmclMachineResource::~HmclMachineResource() {
  // A delivery still running on the I/O thread replaces the records: it is
  // waited for before they go.
  ResourceHandleDestroy(this);
  HeapDeleteArray(records);
  records = nullptr;
}

uint32_t HmclMachineResource::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr) {
    PachHandle pack{};
    PachOpen(&pack, buffer, size, 0);
    const int32_t index = PachFindEntry(&pack, layout.entryKey);
    const uint32_t bytes = index >= 0 ? PachEntryUnpackedSize(&pack, index) : 0;
    // A second delivery replaces the first table.
    HeapDeleteArray(records);
    records = nullptr;
    recordCount = 0;
    dataSize = 0;
    // Keeps the entry's full size, tail included: a 100-byte state entry gives dataSize 100 but
    // recordCount 3 (3 * 28 = 84).
    dataSize = int32_t(bytes);
    if (bytes > 0) {
      {
        // The heap switch is scoped to this one allocation, so the unpacking below runs with the
        // thread's previous heap.
        ScopedThreadHeap onHeap{uint32_t(ManagerHeapIndex())};
        records = HeapNewArray<uint8_t>(bytes);
      }
      // A part record at the end is not read.
      const uint32_t count = bytes / layout.recordBytes;
      if (records != nullptr && PachUnpackEntry(&pack, records, index, bytes) != 0) {
        recordCount = int32_t(count);
        for (uint32_t r = 0; r < count; ++r) {
          uint8_t* record = records + r * layout.recordBytes;
          // The state id lies inside the converted range: 11 fields cover bytes 0..21 of a state
          // record, 17 cover 0..33 of a mode record. The single bytes after them stay as loaded.
          for (uint32_t f = 0; f < layout.convertedFields; ++f) std::swap(record[2 * f], record[2 * f + 1]);
        }
      } else {
        // No room, or an entry that does not unpack: an empty table.
        HeapDeleteArray(records);
        records = nullptr;
      }
    }
    PachRelease(&pack);
  }
  // Freed last, since the pack was opened over this buffer.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void LoadHmclMachineResource(HmclMachineResource* table, const char* fileName) {
  // Once: a handle that has a name has been asked to load already.
  if (table == nullptr || table->ready.load() != 0 || table->name.text[0] != '\0') return;
  ResourceHandleLoad(table, fileName, nullptr);
}

int32_t FindHmclMachineRecord(const HmclMachineResource* table, int32_t stateId, uint8_t* out) {
  if (table == nullptr || table->records == nullptr) return 0;
  const uint32_t recordBytes = table->layout.recordBytes;
  for (int32_t r = 0; r < table->recordCount; ++r) {
    const uint8_t* record = table->records + uint32_t(r) * recordBytes;
    // Bytes 0x01, 0x2C give 300. A negative stateId becomes a value above 0xFFFF and so matches no
    // record.
    const uint32_t id = uint32_t(record[table->layout.keyOffset]) << 8 | record[table->layout.keyOffset + 1];
    if (id != uint32_t(stateId)) continue;
    if (out != nullptr) std::memcpy(out, record, recordBytes);
    return 1;
  }
  return 0;
}

uint32_t HmclMachineResourceLoaded(const HmclMachineResource* resource) {
  return resource != nullptr ? resource->ready.load() : 0;
}

HmclStateTable::HmclStateTable() : HmclMachineResource(kHmclStateTableLayout) { gHmclStateTable = this; }

HmclStateTable::~HmclStateTable() {
  // A table constructed later may have taken over the global, which then stays. This runs before
  // the base destructor, so the pointer is gone before the records are freed.
  if (gHmclStateTable == this) gHmclStateTable = nullptr;
}

HmclModeTable::HmclModeTable() : HmclMachineResource(kHmclModeTableLayout) { gHmclModeTable = this; }

HmclModeTable::~HmclModeTable() {
  if (gHmclModeTable == this) gHmclModeTable = nullptr;
}

HmclStateTable* ConstructHmclStateTable(void* memory) {
  return memory != nullptr ? new (memory) HmclStateTable() : nullptr;
}

HmclModeTable* ConstructHmclModeTable(void* memory) {
  return memory != nullptr ? new (memory) HmclModeTable() : nullptr;
}

HmclStateTable* DestroyHmclStateTable(HmclStateTable* table, uint32_t flags) {
  if (table == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(table, 1);
  // Without bit 0 only the destructor runs; the memory stays with the caller and its address is
  // returned.
  table->~HmclStateTable();
  return table;
}

HmclModeTable* DestroyHmclModeTable(HmclModeTable* table, uint32_t flags) {
  if (table == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(table, 1);
  table->~HmclModeTable();
  return table;
}

HmclStateTable* CreateHmclStateTable() {
  ConstructHmclStateTable(AllocHeapBlock(uint32_t(sizeof(HmclStateTable)), kAllocObject));
  return gHmclStateTable;
}
