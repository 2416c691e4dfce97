// Saved data read from a storage device: whatever the bytes, the check and
// the apply answer 0, 1 or 3 and touch nothing outside the record store;
// an image answered 0 is applied and, built again, gives the same sections.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/records/player_record_store.h"
#include "engine/records/record_store_image.h"
#include "screens/manager/save_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CreatePlayerRecordStore();
  static uint8_t side[kRecordStoreSideBlockBytes];
  gRecordStoreSideBlock = side;
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* image = bytes.empty() ? nullptr : bytes.data();
  const uint32_t check = CheckSaveImage(image, size);
  if (check != kSaveImageApplied && check != kSaveImageDamaged && check != kSaveImageInconsistent)
    __builtin_trap();
  const uint32_t applied = ApplySaveImageBytes(image, size, 1);
  if (applied != check) __builtin_trap();
  if (applied == kSaveImageApplied) {
    std::vector<uint8_t> rebuilt(SaveImageLength());
    BuildSaveImageInto(rebuilt.data());
    // The statics and the side block come back byte for byte.
    const size_t statics = SaveImageLayout::kStatics;
    if (std::memcmp(rebuilt.data() + statics, bytes.data() + statics, SaveImageLayout::kSize - statics) != 0)
      __builtin_trap();
  }
  // Unchecked: any image of full length is taken as it is.
  ApplySaveImageBytes(image, size, 0);
  return 0;
}
