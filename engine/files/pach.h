// 'PACH' packs: a blob in memory holding a sorted directory of entries keyed
// by 16-bit numbers, each stored plain, byte-pair encoded ('BPE ') or
// zlib-compressed ('ZLIB'). All integers of the format are little-endian.
// A blob without the magic is a pack of one entry (key 0, the whole blob).
//
// Every offset and size of the directory is checked against the blob before
// it is used; malformed packs answer the failure values (null, 0, -1).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kPachMagic = 0x48434150;  // "PACH" read little-endian
inline constexpr uint32_t kPachDirectoryEntrySize = 12;
inline constexpr uint32_t kTagZlib = 0x42494C5A;  // "ZLIB" read little-endian

struct PachHandle {
  const uint8_t* blob = nullptr;
  uint32_t dataOffset = 0;  // start of the data area, or the size of a magic-less blob
  uint32_t owned = 0;       // 1: PachRelease frees the blob (HeapFree kind 0)
  uint32_t blobSize = 0;    // bytes of the blob, for the bounds checks
  uint32_t count = 0;       // directory entries (0 for a directory that does not fit)
  uint32_t hasMagic = 0;
};

void PachAttach(PachHandle* handle, const uint8_t* blob, uint32_t size);
void PachOpen(PachHandle* handle, const uint8_t* blob, uint32_t size, uint32_t owned);
void PachRelease(PachHandle* handle);

int32_t PachFindEntry(const PachHandle* handle, uint32_t key);
uint16_t PachEntryKey(const PachHandle* handle, int32_t index);
const uint8_t* PachEntryData(const PachHandle* handle, int32_t index);
uint32_t PachEntrySize(const PachHandle* handle, int32_t index);
uint32_t PachEntryUnpackedSize(const PachHandle* handle, int32_t index);

// 1 when the entry was unpacked completely into destination; 0 when it does
// not exist, does not fit capacity, or its compressed data is malformed.
int32_t PachUnpackEntry(const PachHandle* handle, uint8_t* destination, int32_t index, uint32_t capacity);
// A new plain block (HeapFree kind 0) of the calling thread's current heap
// with the unpacked entry, or null (also when the heap has no room).
uint8_t* PachExtractEntry(const PachHandle* handle, int32_t index);
// A new owned handle (an object of the current heap; PachDeleteHandle
// releases it) over the unpacked entry.
PachHandle* PachExtractNestedPack(const PachHandle* handle, int32_t index);
void PachDeleteHandle(PachHandle* handle);
void PachOpenEntryAsPack(PachHandle* newHandle, const PachHandle* pack, uint32_t key);

// Expands a 'BPE ' entry of entrySize bytes into destination (capacity bytes).
// true when exactly the unpacked size was produced from well-formed data.
bool BpeExpand(const uint8_t* entry, uint32_t entrySize, uint8_t* destination, uint32_t capacity);
