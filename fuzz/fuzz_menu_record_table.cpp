// The menu record table's load callback over a delivered pack, then the
// raw bytes as an unpacked table, and every lookup over what loaded.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_heaps.h"
#include "screens/manager/pack_record_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  static PackRecordSetResource* resource = new PackRecordSetResource();
  LoadPackRecordSet(resource, data, uint32_t(size));
  ParsePackRecords(resource, data, uint32_t(size));
  TakeOverPackRecords(&resource->table);
  const PackRecordTable& t = resource->table;
  for (int32_t i = 0; i < t.count && i < 256; ++i) {
    if (t.records == nullptr) break;
    const PackRecord& r = t.records[i];
    FindPackRecord(&t, r.key);
    FindPackRecordInGroup(&t, r.groupKey, r.sequence);
    FindPackRecordByTag(resource, r.kind, uint16_t(i), r.tag);
  }
  FindPackRecordInGroup(&t, -1, 0);
  FindPackRecordInGroup(&t, 0x7FFFFFFF, 0);
  return 0;
}
