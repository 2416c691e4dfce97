/*
 * Unpacks a 'ZLIB' pack entry into a buffer of the caller's, checking its header before zlib sees
 * any data. zlib gets its memory through InflateAlloc and InflateFree, which prefer two static
 * slots and fall back to the heap chosen with SetInflateHeap. The slot flags are shared between
 * threads and guarded by one lock; the inflation itself runs outside it.
 */
#include "engine/files/zlib_entry.h"

#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/files_data.h"
#include "engine/files/pach.h"

namespace {

constexpr uint32_t kZlibHeaderSize = 16;

struct StateSlots {
  MutexRecord lock;
  alignas(64) uint8_t slot[2][files_data::kInflateStateSlotSize];
  bool inUse[2] = {false, false};
};
StateSlots gSlots;
std::atomic<uint32_t> gInflateHeap{0};

}  // namespace

MutexRecord* InflateSlotsLock() { return &gSlots.lock; }

void InitInflateSlotsLock() {
  MutexInit(&gSlots.lock);
  std::atexit(DestroyInflateSlotsLock);
}

void DestroyInflateSlotsLock() { MutexRelease(&gSlots.lock); }

namespace {
// The start-up table: the lock is ready before main, on the start-up thread.
const bool kInflateSlotsLockReady = (InitInflateSlotsLock(), true);
}  // namespace

void SetInflateHeap(uint32_t heapIndex) { gInflateHeap = heapIndex; }
uint32_t GetInflateHeap() { return gInflateHeap.load(); }

void* InflateHeapAlloc(void*, unsigned itemCount, unsigned itemSize) {
  // Multiplied in 64 bits so that an oversized request is refused: 65536 items of 65536 bytes
  // would wrap to 0 in 32 bits.
  uint64_t size = uint64_t(itemCount) * itemSize;
  if (size == 0 || size > UINT32_MAX) return nullptr;
  // A heap that does not exist gives no block.
  return HeapAllocOn(gInflateHeap.load(), uint32_t(size), 0, kAllocPlain);
}

void InflateHeapFree(void*, void* address) {
  if (address) HeapFree(address, kAllocPlain);
}

void* InflateAlloc(void* opaque, unsigned itemCount, unsigned itemSize) {
  size_t size = size_t(itemCount) * itemSize;
  // The host zlib's state block is smaller than the console's; any block
  // that fits a slot is served from one.
  if (size <= files_data::kInflateStateSlotSize) {
    MutexRecordLock lock(&gSlots.lock);
    for (int i = 0; i < 2; ++i) {
      if (!gSlots.inUse[i]) {
        gSlots.inUse[i] = true;
        return gSlots.slot[i];
      }
    }
  }
  return InflateHeapAlloc(opaque, itemCount, itemSize);
}

// The address alone tells where a block came from. A slot only has its flag cleared and must not
// reach HeapFree.
void InflateFree(void* opaque, void* address) {
  {
    MutexRecordLock lock(&gSlots.lock);
    for (int i = 0; i < 2; ++i) {
      if (address == gSlots.slot[i]) {
        gSlots.inUse[i] = false;
        return;
      }
    }
  }
  InflateHeapFree(opaque, address);
}

int InflateSlotsInUse() {
  MutexRecordLock lock(&gSlots.lock);
  return int(gSlots.inUse[0]) + int(gSlots.inUse[1]);
}

int32_t InflateZlibEntry(uint8_t* destination, uint32_t unpackedSize, const uint8_t* entry,
                         uint32_t storedSize, uint32_t* produced) {
  if (produced) *produced = 0;
  ByteView view(entry, storedSize);
  // An entry too short to hold these fields fails the comparison too. The unpacked size in the
  // header is not read; the caller's unpackedSize is the limit.
  if (view.LE32(0) != kTagZlib || view.LE16(4) != files_data::kZlibEntryVersion) return 0;
  uint32_t streamLength = view.LE32(8).value_or(0);
  // The stream must lie inside the entry's stored bytes.
  if (!view.Has(kZlibHeaderSize, streamLength)) return 0;
  if (unpackedSize && !destination) return 0;

  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  stream.next_in = const_cast<Bytef*>(entry + kZlibHeaderSize);
  stream.avail_in = streamLength;
  stream.next_out = destination;
  stream.avail_out = unpackedSize;
  stream.zalloc = InflateAlloc;
  stream.zfree = InflateFree;
  stream.opaque = nullptr;
  if (inflateInit(&stream) != Z_OK) return 0;

  int32_t result = 1;
  bool ended = false;
  while (stream.avail_in != 0) {
    int r = inflate(&stream, Z_NO_FLUSH);
    if (r == Z_STREAM_END) {
      ended = true;
      break;
    }
    if (r != Z_OK) {
      // No room left with input remaining: the destination is full.
      if (!(r == Z_BUF_ERROR && stream.avail_out == 0)) result = 0;
      ended = true;
      break;
    }
  }
  // Reached with room left when the input ran out before the stream's end. Without more input
  // Z_FINISH reports an error, so a truncated stream gives 0, though produced still tells how much
  // was written.
  while (result == 1 && !ended && stream.total_out < unpackedSize) {
    int r = inflate(&stream, Z_FINISH);
    if (r == Z_STREAM_END) break;
    if (r != Z_OK) result = 0;
  }
  if (produced) *produced = uint32_t(stream.total_out);
  inflateEnd(&stream);
  return result;
}
