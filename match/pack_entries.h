// A pack's entries as the match's loaders take them: present or not, and
// their unpacked bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/pach.h"

// The entry's index when it is present (a pack, the entry found and with
// data), else -1.
inline int32_t PresentPackEntry(const PachHandle* pack, uint32_t key) {
  if (pack == nullptr) return -1;
  const int32_t index = PachFindEntry(pack, key);
  return index >= 0 && PachEntryData(pack, index) != nullptr ? index : -1;
}

// The unpacked bytes of the entry at `index` (-1 for none); none when it is
// absent, has no data or bytes, or does not unpack.
inline std::vector<uint8_t> UnpackedPackEntryAt(const PachHandle* pack, int32_t index) {
  if (index < 0 || PachEntryData(pack, index) == nullptr) return {};
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  std::vector<uint8_t> bytes(size);
  if (size == 0 || PachUnpackEntry(pack, bytes.data(), index, size) == 0) return {};
  return bytes;
}

inline std::vector<uint8_t> UnpackedPackEntry(const PachHandle* pack, uint32_t key) {
  return UnpackedPackEntryAt(pack, PachFindEntry(pack, key));
}
