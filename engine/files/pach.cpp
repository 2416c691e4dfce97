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

namespace {

// One block's pair table: left[c] == c marks a literal, else c stands for
// (left[c], right[c]). Answers where the table ends, or null for a table
// cut short or one whose group carries c past 256.
const uint8_t* ReadPairTable(const uint8_t* in, const uint8_t* inEnd, uint8_t left[256], uint8_t right[256]) {
  for (int c = 0; c < 256; ++c) left[c] = uint8_t(c);
  uint32_t c = 0;
  while (c < 256) {
    if (in >= inEnd) return nullptr;
    uint32_t k = *in++;
    if (k > 127) {
      c += k - 127;
      k = 0;
      if (c == 256) break;
      if (c > 256) return nullptr;
    }
    for (uint32_t i = 0; i <= k; ++i, ++c) {
      if (c >= 256 || in >= inEnd) return nullptr;
      const uint8_t l = *in++;
      left[c] = l;
      if (l != c) {
        if (in >= inEnd) return nullptr;
        right[c] = *in++;
      }
    }
  }
  return in;
}

// The bytes a symbol expands to under one block's table, found once per
// symbol (0: not yet); kEndless for a symbol whose pairs refer to each
// other in a cycle, which would expand for ever. The pairs of a table
// without cycles nest at most 256 deep, so the recursion is bounded.
constexpr uint64_t kEndless = ~uint64_t(0);
uint64_t SymbolLength(uint8_t c, const uint8_t left[256], const uint8_t right[256], uint64_t length[256],
                      uint8_t visiting[256]) {
  if (left[c] == c) return 1;
  if (length[c] != 0) return length[c];
  if (visiting[c]) return kEndless;
  visiting[c] = 1;
  const uint64_t a = SymbolLength(left[c], left, right, length, visiting);
  const uint64_t b = a == kEndless ? kEndless : SymbolLength(right[c], left, right, length, visiting);
  visiting[c] = 0;
  // Far past any unpacked size, and clear of wrapping round.
  constexpr uint64_t kFar = uint64_t(1) << 62;
  length[c] = (a == kEndless || b == kEndless) ? kEndless : (a + b > kFar ? kFar : a + b);
  return length[c];
}

// A block's data length and bytes after its table; null when the input
// holds less.
const uint8_t* ReadBlockData(const uint8_t* in, const uint8_t* inEnd, uint32_t* length) {
  if (inEnd - in < 2) return nullptr;
  *length = uint32_t(in[0]) | (uint32_t(in[1]) << 8);
  in += 2;
  return uint32_t(inEnd - in) < *length ? nullptr : in;
}

}  // namespace

bool BpeExpand(const uint8_t* entry, uint32_t entrySize, uint8_t* destination, uint32_t capacity) {
  if (!entry || entrySize < kCompressedHeaderSize) return false;
  const uint32_t unpacked = LoadLE32(entry + 12);
  if (unpacked == 0) return true;
  if (!destination || unpacked > capacity) return false;
  const uint8_t* const first = entry + kCompressedHeaderSize;
  const uint8_t* const inEnd = entry + entrySize;
  uint8_t left[256];
  uint8_t right[256] = {};

  // First the blocks are measured, nothing written: a stream that is
  // malformed, or makes more or fewer bytes than the header declares, is
  // refused at the cost of reading its bytes once, however far its pairs
  // would have expanded.
  {
    uint64_t total = 0;
    const uint8_t* in = first;
    while (total < unpacked) {
      in = ReadPairTable(in, inEnd, left, right);
      uint32_t length = 0;
      if (in == nullptr || (in = ReadBlockData(in, inEnd, &length)) == nullptr) return false;
      uint64_t symbolLength[256] = {};
      uint8_t visiting[256] = {};
      for (uint32_t i = 0; i < length; ++i) {
        const uint64_t n = SymbolLength(in[i], left, right, symbolLength, visiting);
        if (n == kEndless || n > unpacked - total) return false;
        total += n;
      }
      in += length;
    }
  }

  // Then written, depth-first, left member before right. A pair already
  // expanded in this block is copied from where it was written, so the
  // work is the bytes written, not the pairs walked.
  enum class FrameStage : uint8_t { kLeftNext = 0, kRightNext = 1, kDone = 2 };
  struct Frame {
    uint8_t symbol;
    FrameStage stage;
    uint32_t start;
  };
  Frame frames[257];
  uint8_t* out = destination;
  uint8_t* const end = destination + unpacked;
  const uint8_t* in = first;
  while (out < end) {
    in = ReadPairTable(in, inEnd, left, right);
    uint32_t length = 0;
    if (in == nullptr || (in = ReadBlockData(in, inEnd, &length)) == nullptr) return false;
    uint64_t symbolLength[256] = {};
    uint8_t visiting[256] = {};
    constexpr uint32_t kNotWritten = ~uint32_t(0);
    uint32_t writtenAt[256];
    for (uint32_t& at : writtenAt) at = kNotWritten;
    int32_t depth = 0;
    // Writes a literal or a pair written before, or opens a frame.
    auto enter = [&](uint8_t c) {
      if (left[c] == c) {
        *out++ = c;
      } else if (writtenAt[c] != kNotWritten) {
        const uint64_t n = SymbolLength(c, left, right, symbolLength, visiting);
        std::memcpy(out, destination + writtenAt[c], size_t(n));
        out += n;
      } else {
        frames[depth++] = Frame{c, FrameStage::kLeftNext, uint32_t(out - destination)};
      }
    };
    for (uint32_t i = 0; i < length; ++i) {
      enter(in[i]);
      while (depth > 0) {
        Frame& f = frames[depth - 1];
        if (f.stage == FrameStage::kLeftNext) {
          f.stage = FrameStage::kRightNext;
          enter(left[f.symbol]);
        } else if (f.stage == FrameStage::kRightNext) {
          f.stage = FrameStage::kDone;
          enter(right[f.symbol]);
        } else {
          writtenAt[f.symbol] = f.start;
          --depth;
        }
      }
    }
    in += length;
  }
  return out == end;
}
