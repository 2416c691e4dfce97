/*
 * Copies the records of one pack entry into the holder's own array and publishes them as the
 * resource table. The global pointer and the published table belong together: the constructor sets
 * both and the destructor withdraws both. The create and destroy functions manage the single
 * holder on a heap.
 */
#include "engine/foundation/resource_table_holder.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"

ResourceTableHolder* gResourceTableHolder = nullptr;

namespace {
inline constexpr uint32_t kTemporaryHeap = 47;
}

ResourceTableHolder::ResourceTableHolder(const uint8_t* blob, uint32_t blobSize) {
  // The global is set before anything is loaded, so a holder whose entry is missing still counts
  // as existing and CreateResourceTableHolder will not try again.
  gResourceTableHolder = this;
  std::memset(records, 0, sizeof records);
  ScopedThreadHeap scope(kTemporaryHeap);
  PachHandle pack;
  PachOpen(&pack, blob, blobSize, 0);
  int32_t index = PachFindEntry(&pack, kResourceTableEntryKey);
  uint8_t* entry = index >= 0 ? PachExtractEntry(&pack, index) : nullptr;
  if (!entry) {
    EngineLog().warn("resource table: the pack holds no entry {}; no table published",
                     kResourceTableEntryKey);
    PachRelease(&pack);
    return;
  }
  ByteView view(entry, PachEntryUnpackedSize(&pack, index));
  uint32_t n = view.LE32(4).value_or(0);
  // After 8 header bytes each record takes 16: an entry of 100 bytes holds (100 - 8) / 16 = 5
  // whole records. The size test keeps the unsigned subtraction from wrapping on a shorter entry.
  uint32_t present = view.size() >= 8 ? uint32_t((view.size() - 8) / 16) : 0;
  // The storage holds 128 records and the entry only what its bytes hold.
  uint32_t kept = n < present ? n : present;
  if (kept > kResourceTableCapacity) kept = kResourceTableCapacity;
  if (kept != n) EngineLog().warn("resource table: {} records announced, {} kept", n, kept);
  // The entry stores little-endian words and the records big-endian ones, so each word is turned
  // round: bytes 01 02 03 04 become 04 03 02 01.
  for (uint32_t i = 0; i < kept; ++i)
    for (uint32_t w = 0; w < 4; ++w)
      StoreBE32(records[i].bytes + 4 * w, LoadLE32(view.data() + 8 + 16 * i + 4 * w));
  count = int32_t(kept);
  SetResourceTable(records, count);
  // Said at the info level: it is the boot's word that the boot pack held its table.
  EngineLog().info("resource table: {}" LOGLINE_RESOURCE_TABLE_PUBLISHED, count);
  HeapFree(entry, kAllocPlain);
  PachRelease(&pack);
}

ResourceTableHolder::~ResourceTableHolder() {
  // Only the current holder withdraws the table; a holder that a later one has replaced must leave
  // the newer table published.
  if (gResourceTableHolder == this) {
    gResourceTableHolder = nullptr;
    SetResourceTable(nullptr, 0);
  }
}

void CreateResourceTableHolder(uint32_t heapIndex, const uint8_t* blob, uint32_t blobSize) {
  if (gResourceTableHolder) return;
  ScopedThreadHeap scope(heapIndex);
  CreateHeapSingleton(gResourceTableHolder,
                      [&](void* memory) { return new (memory) ResourceTableHolder(blob, blobSize); });
}

void DestroyResourceTableHolder() {
  DestroyHeapSingleton(gResourceTableHolder,
                       [](ResourceTableHolder* holder) { holder->~ResourceTableHolder(); });
}
