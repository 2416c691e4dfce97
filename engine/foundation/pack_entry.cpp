/*
 * Looks up pack entries by 16-bit key, turning a negative index into size 0 or null.
 */
#include "engine/foundation/pack_entry.h"

#include "base/blob.h"

uint32_t PachUnpackedSizeByKey(const PachHandle* handle, uint16_t key) {
  int32_t index = PachFindEntry(handle, key);
  return index < 0 ? 0 : PachEntryUnpackedSize(handle, index);
}

uint8_t* LookupPachEntry(const PachHandle* handle, uint16_t key) {
  int32_t index = PachFindEntry(handle, key);
  return index < 0 ? nullptr : PachExtractEntry(handle, index);
}

uint16_t PachLastKey16(const PachHandle* handle) {
  if (!handle || !handle->hasMagic || handle->count == 0) return 0;
  return PachEntryKey(handle, int32_t(handle->count - 1));
}

uint32_t PachEntryCount(const PachHandle* handle) {
  // A null handle or one without the magic counts as a single entry.
  if (!handle || !handle->hasMagic) return 1;
  // Reads the count from the blob's bytes, not from handle->count.
  return ByteView(handle->blob, handle->blobSize).LE32(4).value_or(0);
}
