// The entry image's header (default.xex) as the runtime checks it before
// the game starts: whatever the bytes, the check answers success or a
// failure without reading outside them, and a header it accepts lies
// inside the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/host/runtime.h"
#include "runtime/status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so any read past it is reported.
  const std::vector<uint8_t> bytes(data, data + size);
  zorn::XexImageHeader header;
  const uint32_t status = zorn::ParseXexHeader(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &header);
  if (status == zorn::kStatusSuccess && header.headerSize > size) __builtin_trap();
  return 0;
}
