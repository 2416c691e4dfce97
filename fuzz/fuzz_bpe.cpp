// Byte-pair expansion of 'BPE ' entries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/pach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> entry = {'B', 'P', 'E', ' ', 0, 0, 0, 0, 0, 0, 0, 0};
  if (size < 2) return 0;
  // The first two bytes give the unpacked size (up to 64 KB).
  uint32_t unpacked = uint32_t(data[0]) | (uint32_t(data[1]) << 8);
  for (int i = 0; i < 4; ++i) entry.push_back(uint8_t(unpacked >> (8 * i)));
  entry.insert(entry.end(), data + 2, data + size);
  std::vector<uint8_t> out(unpacked);
  BpeExpand(entry.data(), uint32_t(entry.size()), out.data(), uint32_t(out.size()));
  return 0;
}
