#include "engine/files/pach.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/files_data.h"
#include "engine/files/zlib_entry.h"

namespace {

constexpr uint32_t kTagBpe = 0x20455042;  // "BPE " little-endian
constexpr uint32_t kCompressedHeaderSize = 16;

bool IndexValid(const PachHandle* h, int32_t index) {
  if (!h || !h->blob) return false;
  if (!h->hasMagic) return index == 0;
  return uint32_t(index) < h->count;
}

// Directory fields of entry index (index already checked).
struct DirEntry {
  uint32_t key, offset, size;
};
DirEntry ReadDir(const PachHandle* h, int32_t index) {
  const uint8_t* e = h->blob + 8 + size_t(index) * kPachDirectoryEntrySize;
  return {LoadLE32(e), LoadLE32(e + 4), LoadLE32(e + 8)};
}

uint32_t TagOf(const uint8_t* data, uint32_t size) { return size >= 4 ? LoadLE32(data) : 0; }

}  // namespace

void PachAttach(PachHandle* handle, const uint8_t* blob, uint32_t size) {
  if (!handle) return;
  handle->blob = blob;
  handle->blobSize = blob ? size : 0;
  handle->count = 0;
  handle->hasMagic = 0;
  ByteView view(blob, handle->blobSize);
  if (view.LE32(0) == kPachMagic) {
    handle->hasMagic = 1;
    uint32_t n = view.LE32(4).value_or(0);
    uint64_t dirEnd = 8 + uint64_t(n) * kPachDirectoryEntrySize;
    if (view.size() >= 8 && dirEnd <= view.size()) {
      handle->count = n;
      handle->dataOffset = uint32_t(dirEnd);
    } else {
      // A directory that does not fit the blob is no directory at all.
      handle->dataOffset = uint32_t(view.size());
    }
  } else {
    handle->dataOffset = size;
  }
}

void PachOpen(PachHandle* handle, const uint8_t* blob, uint32_t size, uint32_t owned) {
  if (!handle) return;
  PachAttach(handle, blob, size);
  handle->owned = owned;
}

void PachRelease(PachHandle* handle) {
  if (handle && handle->owned) HeapFree(const_cast<uint8_t*>(handle->blob), kAllocPlain);
}

int32_t PachFindEntry(const PachHandle* handle, uint32_t key) {
  if (!handle || !handle->blob) return -1;
  uint16_t k = uint16_t(key);
  if (!handle->hasMagic) return k == 0 ? 0 : -1;
  uint32_t n = handle->count;
  if (n == 0) return -1;
  if (k < ReadDir(handle, 0).key || k > ReadDir(handle, int32_t(n - 1)).key) return -1;
  int32_t lo = 0, hi = int32_t(n) - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    uint32_t mk = ReadDir(handle, mid).key;
    if (mk == k) return mid;
    if (k < mk)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

uint16_t PachEntryKey(const PachHandle* handle, int32_t index) {
  if (!IndexValid(handle, index)) return 0;
  if (!handle->hasMagic) return 0;
  return uint16_t(ReadDir(handle, index).key);
}

const uint8_t* PachEntryData(const PachHandle* handle, int32_t index) {
  if (!IndexValid(handle, index)) return nullptr;
  if (!handle->hasMagic) return handle->blob;
  DirEntry d = ReadDir(handle, index);
  uint64_t start = uint64_t(handle->dataOffset) + d.offset;
  // The entry must lie inside the blob.
  if (start + d.size > handle->blobSize) return nullptr;
  return handle->blob + start;
}

uint32_t PachEntrySize(const PachHandle* handle, int32_t index) {
  if (!IndexValid(handle, index)) return 0;
  if (!handle->hasMagic) return handle->blobSize < handle->dataOffset ? handle->blobSize : handle->dataOffset;
  if (!PachEntryData(handle, index)) return 0;
  return ReadDir(handle, index).size;
}

uint32_t PachEntryUnpackedSize(const PachHandle* handle, int32_t index) {
  const uint8_t* data = PachEntryData(handle, index);
  if (!data) return 0;
  uint32_t stored = PachEntrySize(handle, index);
  uint32_t tag = TagOf(data, stored);
  if (tag == kTagBpe || tag == kTagZlib) {
    if (stored < kCompressedHeaderSize) return 0;
    // The size is the entry's own claim: callers allocate it, so a damaged
    // or hostile header claiming gigabytes is no entry at all.
    uint32_t claimed = LoadLE32(data + 12);
    return claimed <= files_data::kMaxUnpackedEntrySize ? claimed : 0;
  }
  return stored;
}

int32_t PachUnpackEntry(const PachHandle* handle, uint8_t* destination, int32_t index, uint32_t capacity) {
  const uint8_t* data = PachEntryData(handle, index);
  if (!data || !destination) return 0;
  uint32_t stored = PachEntrySize(handle, index);
  uint32_t unpacked = PachEntryUnpackedSize(handle, index);
  // The destination must hold the whole entry.
  if (unpacked > capacity) return 0;
  uint32_t tag = TagOf(data, stored);
  // A compressed entry whose claimed size is refused unpacks to nothing.
  if ((tag == kTagBpe || tag == kTagZlib) && unpacked == 0 && stored >= kCompressedHeaderSize &&
      LoadLE32(data + 12) != 0)
    return 0;
  if (tag == kTagBpe) {
    if (stored < kCompressedHeaderSize) return 0;
    return BpeExpand(data, stored, destination, unpacked) ? 1 : 0;
  }
  if (tag == kTagZlib) {
    if (stored < kCompressedHeaderSize) return 0;
    uint32_t produced = 0;
    // A stream that stops short of the unpacked size leaves bytes unwritten:
    // that is a damaged entry, not a success.
    return (InflateZlibEntry(destination, unpacked, data, stored, &produced) && produced == unpacked) ? 1 : 0;
  }
  if (stored) std::memcpy(destination, data, stored);
  return 1;
}

uint8_t* PachExtractEntry(const PachHandle* handle, int32_t index) {
  if (!IndexValid(handle, index)) return nullptr;
  uint32_t size = PachEntryUnpackedSize(handle, index);
  if (size == 0 || size > files_data::kMaxUnpackedEntrySize) return nullptr;
  // The calling thread's current heap, by bytes or by units as its mode says.
  auto* buffer = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocPlain));
  if (!buffer) return nullptr;
  if (!PachUnpackEntry(handle, buffer, index, size)) {
    HeapFree(buffer, kAllocPlain);
    return nullptr;
  }
  return buffer;
}

PachHandle* PachExtractNestedPack(const PachHandle* handle, int32_t index) {
  uint8_t* buffer = PachExtractEntry(handle, index);
  if (!buffer) return nullptr;
  auto* nested = NewHeapObject<PachHandle>();
  if (!nested) {
    HeapFree(buffer, kAllocPlain);
    return nullptr;
  }
  PachAttach(nested, buffer, PachEntryUnpackedSize(handle, index));
  nested->owned = 1;
  return nested;
}

void PachDeleteHandle(PachHandle* handle) {
  if (!handle) return;
  PachRelease(handle);
  DeleteHeapObject(handle, 1);
}

void PachOpenEntryAsPack(PachHandle* newHandle, const PachHandle* pack, uint32_t key) {
  if (!newHandle) return;
  *newHandle = PachHandle{};
  int32_t index = PachFindEntry(pack, key);
  if (index < 0) return;
  const uint8_t* data = PachEntryData(pack, index);
  if (!data) return;
  uint32_t stored = PachEntrySize(pack, index);
  uint32_t tag = TagOf(data, stored);
  if (tag == kTagBpe || tag == kTagZlib) {
    uint8_t* buffer = PachExtractEntry(pack, index);
    if (!buffer) return;
    PachAttach(newHandle, buffer, PachEntryUnpackedSize(pack, index));
    newHandle->owned = 1;
    return;
  }
  // A stored entry is opened in place; the parent must outlive the handle.
  PachAttach(newHandle, data, stored);
  newHandle->owned = 0;
}

bool BpeExpand(const uint8_t* entry, uint32_t entrySize, uint8_t* destination, uint32_t capacity) {
  if (!entry || entrySize < kCompressedHeaderSize) return false;
  uint32_t unpacked = LoadLE32(entry + 12);
  if (unpacked == 0) return true;
  if (!destination || unpacked > capacity) return false;
  uint8_t* out = destination;
  uint8_t* const end = destination + unpacked;
  const uint8_t* in = entry + kCompressedHeaderSize;
  const uint8_t* const inEnd = entry + entrySize;
  uint8_t left[256];
  uint8_t right[256] = {};
  uint8_t stack[files_data::kBpeStackSize];

  while (out < end) {
    for (int c = 0; c < 256; ++c) left[c] = uint8_t(c);
    // Pair table.
    uint32_t c = 0;
    while (c < 256) {
      if (in >= inEnd) return false;
      uint32_t k = *in++;
      if (k > 127) {
        c += k - 127;
        k = 0;
        if (c == 256) break;
        if (c > 256) return false;  // a group may not carry c past 256
      }
      for (uint32_t i = 0; i <= k; ++i, ++c) {
        if (c >= 256) return false;
        if (in >= inEnd) return false;
        uint8_t l = *in++;
        left[c] = l;
        if (l != c) {
          if (in >= inEnd) return false;
          right[c] = *in++;
        }
      }
    }
    if (inEnd - in < 2) return false;
    uint32_t length = uint32_t(in[0]) | (uint32_t(in[1]) << 8);
    in += 2;
    if (uint32_t(inEnd - in) < length) return false;
    for (uint32_t i = 0; i < length; ++i) {
      uint32_t sp = 0;
      uint8_t v = *in++;
      for (;;) {
        while (left[v] != v) {
          // Cyclic or runaway pair tables end here instead of looping.
          if (sp >= sizeof stack) return false;
          stack[sp++] = right[v];
          v = left[v];
        }
        if (out >= end) return false;
        *out++ = v;
        if (sp == 0) break;
        v = stack[--sp];
      }
    }
  }
  return out == end;
}
