// Action-record banks from a pack blob, then look-ups and event dispatch.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/action_banks.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> blob(data, data + size);
  // The cache outlives this call and serves later inputs, so it is created only once.
  if (!gEntryCache16) CreateEntryCache16();
  ReloadActionBanks(blob.data(), uint32_t(blob.size()));
  for (uint16_t id = 0; id < 32; ++id)
    if (const ActionRecord* r = GetCachedEntry(id, uint8_t(id), 0)) DispatchActionEvents(r, id, nullptr);
  // Empties the banks before blob is freed, so the next input starts without this one's records.
  ClearActionBanks(gEntryCache16);
  return 0;
}
