// 'ZLIB' entries: header checks and inflation into a bounded destination.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/zlib_entry.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (size < 2) return 0;
  uint32_t capacity = (uint32_t(data[0]) | (uint32_t(data[1]) << 8)) * 4;
  std::vector<uint8_t> entry = {'Z', 'L', 'I', 'B', 0x30, 0x12, 0, 0};
  uint32_t streamLength = uint32_t(size - 2);
  for (int i = 0; i < 4; ++i) entry.push_back(uint8_t(streamLength >> (8 * i)));
  for (int i = 0; i < 4; ++i) entry.push_back(uint8_t(capacity >> (8 * i)));
  entry.insert(entry.end(), data + 2, data + size);
  std::vector<uint8_t> out(capacity);
  InflateZlibEntry(out.data(), capacity, entry.data(), uint32_t(entry.size()));
  // The raw bytes as a whole entry too (header fields from the input).
  std::vector<uint8_t> raw(data, data + size);
  InflateZlibEntry(out.data(), capacity, raw.data(), uint32_t(raw.size()));
  return 0;
}
