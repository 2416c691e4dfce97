// An id record pack as the id record table loader walks it: every record
// id of kind one looked up, checked and taken into the player record
// store's table; then the same pack as the record stores' per-id defaults
// and their statics rebuild take it.
#include <cstddef>
#include <cstdint>

#include "engine/files/pach.h"
#include "engine/records/player_record_store.h"
#include "fuzz/fuzz_heaps.h"
#include "screens/records/id_record_loaders.h"
#include "screens/services/boot/record_store_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (gPlayerRecordStore == nullptr) CreatePlayerRecordStore();
  LoadIdRecordTable(data, uint32_t(size));
  PachHandle pack;
  PachOpen(&pack, data, uint32_t(size), 0);
  ResetRecordStoreDefaults(&pack);
  PachRelease(&pack);
  return 0;
}
