// An id record pack as the id record table loader walks it: every record
// id of kind one looked up, checked and taken into the player record
// store's table.
#include <cstddef>
#include <cstdint>

#include "engine/records/player_record_store.h"
#include "fuzz/fuzz_heaps.h"
#include "ui/records/id_record_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (gPlayerRecordStore == nullptr) CreatePlayerRecordStore();
  LoadIdRecordTable(data, uint32_t(size));
  return 0;
}
