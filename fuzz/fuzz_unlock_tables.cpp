// The unlock id and link tables of the record store, then the flag queries
// and the link propagation over them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/records/player_record_store.h"
#include "engine/records/unlock_store.h"
#include "fuzz/fuzz_record_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureRecordStore();
  std::vector<uint8_t> image(data, data + size);
  // The same bytes as either table: a seed of one kind reaches the other's
  // checks too.
  LoadUnlockIdTable(ByteView(image.data(), image.size()));
  LoadUnlockLinkTable(ByteView(image.data(), image.size()));
  ResetIdFlagsToDefaults();
  for (int32_t id = -1; id < 80; ++id) {
    TestIdFlag(id, 1);
    UnlockMessageId(id);
    IsRecordAvailable(id);
  }
  for (int32_t id = 0; id < 16; ++id) {
    SetIdFlagBits(id, 1);
    PropagateIdLinks(id);
  }
  DestroyUnlockStore();
  return 0;
}
