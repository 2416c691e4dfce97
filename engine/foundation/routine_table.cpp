/*
 * Reads a short list of big-endian codes from a pack entry into a static array and serves them by
 * position. The count decides which codes can be seen: a load clears it first, and ParseCodes sets
 * it only after the whole entry has passed its checks.
 */
#include "engine/foundation/routine_table.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"

namespace {

int32_t gCodes[kRoutineTableCapacity] = {};
uint32_t gCount = 0;

// The routine table copies its codes: the unpacked entry is freed at once.
inline constexpr uint32_t kRoutineTableHeap = 47;

bool ParseCodes(ByteView view) {
  // An entry of fewer than four bytes reads as 0 here, which is not the magic, so it is refused
  // too.
  if (view.BE32(0).value_or(0) != kRoutineTableMagic) {
    EngineLog().error(LOGLINE_ROUTINE_TABLE_START "entry {} does not start with its magic",
                      kRoutineTableEntryKey);
    return false;
  }
  const auto count = view.BE32(4);
  // Three codes need 8 + 3 * 4 = 20 bytes; bytes beyond that are accepted and ignored. Once this
  // test has passed, each read in the copy loop is inside the entry.
  if (!count || *count > kRoutineTableCapacity || view.size() < 8 + size_t(*count) * 4) {
    EngineLog().error(LOGLINE_ROUTINE_TABLE_START
                      "entry {} announces {} codes in {} bytes (at most {} codes)",
                      kRoutineTableEntryKey, count.value_or(0), view.size(), kRoutineTableCapacity);
    return false;
  }
  for (uint32_t i = 0; i < *count; ++i) gCodes[i] = int32_t(view.BE32(8 + 4 * i).value_or(0));
  gCount = *count;
  return true;
}

}  // namespace

int32_t LoadRoutineTable(const uint8_t* blob, uint32_t blobSize) {
  // Clearing before any check means a failed reload leaves an empty table, not the codes of the
  // earlier one.
  ClearRoutineTable();
  if (blob == nullptr || blobSize == 0) {
    EngineLog().error("routine table: no boot pack to read it from");
    return 0;
  }
  ScopedThreadHeap scope(kRoutineTableHeap);
  PachHandle pack;
  PachOpen(&pack, blob, blobSize, 0);
  const int32_t index = PachFindEntry(&pack, kRoutineTableEntryKey);
  uint8_t* entry = index >= 0 ? PachExtractEntry(&pack, index) : nullptr;
  bool read = false;
  if (entry == nullptr) {
    EngineLog().error("routine table: the boot pack holds no entry {}", kRoutineTableEntryKey);
  } else {
    read = ParseCodes(ByteView(entry, PachEntryUnpackedSize(&pack, index)));
    HeapFree(entry, kAllocPlain);
  }
  PachRelease(&pack);
  if (read) EngineLog().info(LOGLINE_ROUTINE_TABLE_READ({}), gCount);
  return read ? 1 : 0;
}

int32_t RoutineTableCode(uint32_t slot) { return slot < gCount ? gCodes[slot] : -1; }

uint32_t RoutineTableCount() { return gCount; }

// The codes stay in the array; a count of 0 is enough to make each look-up answer -1.
void ClearRoutineTable() { gCount = 0; }
