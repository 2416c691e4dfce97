// Content pack images as a package's pack file brings them: walked segment
// by segment; every segment must lie inside the bytes, one after another.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screens/services/tasks/content_pack.h"

namespace {

struct PackWalkCheck {
  uint32_t size;
  uint32_t end = 0;
  uint32_t next = 0;
};

void CheckPackSegment(void* context, uint32_t k, ContentPackSegment segment) {
  auto* check = static_cast<PackWalkCheck*>(context);
  if (k != check->next++ || segment.length == 0 || segment.offset < check->end ||
      segment.length > check->size - segment.offset)
    std::abort();
  check->end = segment.offset + segment.length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (16u << 20)) return 0;
  // The image is exactly the input's bytes: a read past them is a fault.
  std::vector<uint8_t> image(data, data + size);
  PackWalkCheck check{uint32_t(image.size())};
  WalkContentPack(image.data(), uint32_t(image.size()), CheckPackSegment, &check);
  return 0;
}
